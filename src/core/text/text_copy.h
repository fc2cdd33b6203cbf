#pragma once
// A part of the text as UTF-8, made straight from the bytes held: a
// single-byte text through its code page, UTF-8 as it stands, UTF-16
// converted. What the clipboard is given; no UTF-16 copy of a large
// selection is made on the way.
#include <cstddef>
#include <string>

#include "core/text/codepages.h"
#include "core/text/text_buffer.h"

namespace glintra {

// From line `fromLine`, column `fromCol` to line `toLine`, column `toCol`,
// columns in characters (UTF-16 units) as the view counts them.
struct TextRange {
    std::size_t fromLine = 0, fromCol = 0;
    std::size_t toLine = 0, toCol = 0;
};

// The page a single-byte text reads through: the chosen one, the one the
// detector picked while the font is on the DOS character set, or the font's.
const CodePageTable& PageOf(const TextBuffer& text, const CodePageTable& fontTable);

// The most bytes WriteUtf8 writes for `range`.
std::size_t Utf8Bound(const TextBuffer& text, TextRange range);
// Writes the characters of `range` as UTF-8, lines joined by LF, and returns
// the end of what it wrote. The characters are those the view shows: a tab
// stays a tab, a byte or sequence that cannot be read is U+FFFD, and so is
// half of a surrogate pair that the range cuts.
char* WriteUtf8(const TextBuffer& text, TextRange range, const CodePageTable& page, char* out);
std::string Utf8Of(const TextBuffer& text, TextRange range, const CodePageTable& page);

}  // namespace glintra
