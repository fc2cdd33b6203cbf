#pragma once
// Words in a line of the view, as a text field takes them: a word is a run of
// characters that are not blanks (space, tab), and the blanks between words
// are runs of their own. Positions count the UTF-16 code units of the line.
#include <cstddef>
#include <functional>
#include <string_view>

namespace glintra {

struct TextSpan {
    std::size_t begin = 0, end = 0;  // [begin, end)
    bool operator==(const TextSpan&) const = default;
};

// The run of blanks, or of other characters, that holds `at` (< line.size()).
TextSpan RunAt(std::u16string_view line, std::size_t at);

// What a double click at `at` (< line.size()) takes: the word there with the
// blanks after it, or on blanks, the blanks.
TextSpan WordAt(std::u16string_view line, std::size_t at);

// A step a word to the left from `col`: to the start of the word before it.
std::size_t WordLeftOf(std::u16string_view line, std::size_t col);

// A step a word to the right from `col`: past the rest of the word there and
// the blanks after it (the end of the word a double click takes).
std::size_t WordRightOf(std::u16string_view line, std::size_t col);

// The same on a line read in pieces, for a line too long to be read whole:
// chars(from, to) gives its characters [from, to), fewer at its end (valid
// until the next call), and `length` is how many it has. Each looks at the
// characters up to the boundary it finds, a piece at a time.
using LineCharsAt = std::function<std::u16string_view(std::size_t from, std::size_t to)>;
TextSpan RunAt(const LineCharsAt& chars, std::size_t length, std::size_t at);
TextSpan WordAt(const LineCharsAt& chars, std::size_t length, std::size_t at);
std::size_t WordLeftOf(const LineCharsAt& chars, std::size_t length, std::size_t col);
std::size_t WordRightOf(const LineCharsAt& chars, std::size_t length, std::size_t col);

}  // namespace glintra
