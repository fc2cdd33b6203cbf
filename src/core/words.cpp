/*
 * Finds word boundaries in a line of UTF-16 units, where a word is a run of non-blanks; columns
 * are unit indexes.
 */
#include "core/words.h"

#include <algorithm>

#include "core/ascii.h"

namespace glintra {

namespace {

// Without the range test the cast could make U+0120 a space, 0x20.
bool IsBlankUnit(char16_t c) { return c < 0x80 && IsBlank(static_cast<char>(c)); }

}  // namespace

// `at` must be below line.size(), as line[at] is read unchecked.
TextSpan RunAt(std::u16string_view line, std::size_t at) {
    const bool blank = IsBlankUnit(line[at]);
    std::size_t a = at, b = at + 1;
    while (a > 0 && IsBlankUnit(line[a - 1]) == blank) --a;
    while (b < line.size() && IsBlankUnit(line[b]) == blank) ++b;
    return {a, b};
}

// Takes the blanks after the word too: in "ab  cd", at 1 gives {0, 4}.
TextSpan WordAt(std::u16string_view line, std::size_t at) { return {RunAt(line, at).begin, WordRightOf(line, at)}; }

std::size_t WordLeftOf(std::u16string_view line, std::size_t col) {
    std::size_t i = std::min(col, line.size());
    while (i > 0 && IsBlankUnit(line[i - 1])) --i;
    while (i > 0 && !IsBlankUnit(line[i - 1])) --i;
    return i;
}

std::size_t WordRightOf(std::u16string_view line, std::size_t col) {
    std::size_t i = std::min(col, line.size());
    while (i < line.size() && !IsBlankUnit(line[i])) ++i;
    while (i < line.size() && IsBlankUnit(line[i])) ++i;
    return i;
}

}  // namespace glintra
