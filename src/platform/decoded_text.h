#pragma once
// The characters of a loaded text, line by line: a single-byte text through
// its chosen page or the one of the view font's character set, UTF-8 and
// UTF-16 through Qt's decoders. Only the lines asked for are decoded.
#include <QByteArray>
#include <QString>

#include "core/codepages.h"
#include "core/text_buffer.h"
#include "core/text_copy.h"

namespace glintra {

// Line `i` of `text` as characters, text.LineLength(i) of them: a byte or
// sequence that cannot be read is U+FFFD; a tab stays a tab.
QString DecodedLine(const TextBuffer& text, std::size_t i, const CodePageTable& fontTable);

// How Auto reads for a view whose font's page is `fontPage`: weighed on the
// DOS character set (CP437), through the font's page on any other.
inline AutoRule AutoRuleFor(const CodePageTable& fontPage) {
    return &fontPage == &tables::kCp437 ? AutoRule::Weighed : AutoRule::FontPage;
}

// The menu's choice that reads `text` as it is shown: what Auto picked, or for
// a single-byte text left to the font, the choice of the font's page (Auto
// when none has it).
EncodingChoice PickedItem(const TextBuffer& text, const CodePageTable& fontTable);

// The characters of `range` as UTF-8, lines joined by LF, made from the bytes
// (for the clipboard: no UTF-16 copy of a large selection on the way).
QByteArray Utf8OfRange(const TextBuffer& text, TextRange range, const CodePageTable& fontTable);

// Whether two texts read as the same characters, line by line.
bool SameDecodedText(const TextBuffer& a, const TextBuffer& b, const CodePageTable& fontTable);

}  // namespace glintra
