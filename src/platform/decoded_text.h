#pragma once
// The characters of a loaded text, line by line: a single-byte text through
// its chosen page or the one of the view font's character set, UTF-8 and
// UTF-16 through Qt's decoders. Only the lines asked for are decoded, and of a
// long line only the parts asked for.
#include <QByteArray>
#include <QString>
#include <string_view>

#include "core/text/codepages.h"
#include "core/text/text_buffer.h"
#include "core/text/text_copy.h"

namespace glintra {

// Line `i` of `text` as characters, text.LineLength(i) of them: a byte or
// sequence that cannot be read is U+FFFD; a tab stays a tab.
QString DecodedLine(const TextBuffer& text, std::size_t i, const CodePageTable& fontTable);

// The page a single-byte line of `text` reads through (PageOf).
const CodePageTable& LineTable(const TextBuffer& text, const CodePageTable& fontTable);

// The menu's choice that reads `text` as it is shown: what Auto picked, or for
// a single-byte text left to the font, the choice of the font's page (Auto
// when none has it).
EncodingChoice PickedItem(const TextBuffer& text, const CodePageTable& fontTable);

// Bytes of a line from a decode boundary (see DecodeBoundary) as characters,
// by the rules of DecodedLine; `atEnd` says they reach the line's end. The
// parts of a line cut at its decode boundaries, decoded one by one, give the
// characters of the whole line's decoding.
QString DecodedBytes(std::string_view bytes, TextEncoding encoding, const CodePageTable& table, bool atEnd);

// The first decode boundary of `line` (its bytes) at or after byte `at`: an
// offset where no character is cut and no decoding is left pending (after an
// ASCII byte or a whole sequence for UTF-8, between whole pairs for UTF-16).
std::size_t DecodeBoundary(std::string_view line, TextEncoding encoding, std::size_t at);

// The characters of `range` as UTF-8, lines joined by LF, made from the bytes
// (for the clipboard: no UTF-16 copy of a large selection on the way).
QByteArray Utf8OfRange(const TextBuffer& text, TextRange range, const CodePageTable& fontTable);

// Whether two texts read as the same characters, line by line.
bool SameDecodedText(const TextBuffer& a, const TextBuffer& b, const CodePageTable& fontTable);

}  // namespace glintra
