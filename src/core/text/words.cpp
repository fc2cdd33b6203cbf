/*
 * Finds word boundaries by testing units for blankness and walking until the answer changes. One
 * set of overloads walks a line held whole; the other fetches pieces through a callback, using
 * SkipForward and SkipBackward. In both, a step left crosses blanks and then a word, while a step
 * right crosses the word and then its blanks.
 */
#include "core/text/words.h"

#include <algorithm>

#include "core/text/ascii.h"

namespace glintra {

namespace {

// The range test comes first because the cast drops the high byte: U+0120 would otherwise become
// 0x20, a space.
bool IsBlankUnit(char16_t c) { return c < 0x80 && IsBlank(static_cast<char>(c)); }

// Characters looked at a piece.
constexpr std::size_t kPiece = 4096;

// The end of the run of blanks (or of other characters) that starts at `i`.
std::size_t SkipForward(const LineCharsAt& chars, std::size_t length, std::size_t i, bool blank) {
    while (i < length) {
        const std::u16string_view piece = chars(i, std::min(length, i + kPiece));
        // An empty piece would leave `i` where it is and loop forever, so it counts as the line's
        // end.
        if (piece.empty()) return length;
        std::size_t k = 0;
        while (k < piece.size() && IsBlankUnit(piece[k]) == blank) ++k;
        i += k;
        if (k < piece.size()) return i;
    }
    return length;
}

// The start of the run of blanks (or of other characters) that ends at `i`.
std::size_t SkipBackward(const LineCharsAt& chars, std::size_t i, bool blank) {
    while (i > 0) {
        const std::size_t from = i > kPiece ? i - kPiece : 0;
        const std::u16string_view piece = chars(from, i);
        // `k` is turned into a position by adding `from`, which holds only for a full piece; a
        // short one stops the walk at `i`.
        if (piece.size() != i - from) return i;
        std::size_t k = piece.size();
        while (k > 0 && IsBlankUnit(piece[k - 1]) == blank) --k;
        if (k > 0) return from + k;
        i = from;
    }
    return 0;
}

}  // namespace

TextSpan RunAt(std::u16string_view line, std::size_t at) {
    const bool blank = IsBlankUnit(line[at]);
    std::size_t a = at, b = at + 1;
    while (a > 0 && IsBlankUnit(line[a - 1]) == blank) --a;
    while (b < line.size() && IsBlankUnit(line[b]) == blank) ++b;
    return {a, b};
}

// In "ab  cd", `at` 0 gives [0, 4) and `at` 2 gives [2, 4), as WordRightOf then finds no word to
// cross.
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

TextSpan RunAt(const LineCharsAt& chars, std::size_t length, std::size_t at) {
    const std::u16string_view here = chars(at, at + 1);
    if (here.empty()) return {at, at};
    // Kept as a bool because the next `chars` call may invalidate `here`.
    const bool blank = IsBlankUnit(here[0]);
    return {SkipBackward(chars, at, blank), SkipForward(chars, length, at + 1, blank)};
}

TextSpan WordAt(const LineCharsAt& chars, std::size_t length, std::size_t at) {
    return {RunAt(chars, length, at).begin, WordRightOf(chars, length, at)};
}

std::size_t WordLeftOf(const LineCharsAt& chars, std::size_t length, std::size_t col) {
    const std::size_t i = SkipBackward(chars, std::min(col, length), true);
    return SkipBackward(chars, i, false);
}

std::size_t WordRightOf(const LineCharsAt& chars, std::size_t length, std::size_t col) {
    const std::size_t i = SkipForward(chars, length, std::min(col, length), false);
    return SkipForward(chars, length, i, true);
}

}  // namespace glintra
