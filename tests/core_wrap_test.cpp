// Long lines broken into pieces for the view's width, and the rows of a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text_buffer.h"
#include "core/wrap_layout.h"

using glintra::TextBuffer;
using glintra::WrapIndex;
using glintra::WrapPieces;

namespace {

// One row of the table: a line, the view's width in columns, and the text of each piece WrapPieces
// must give. The name doubles as the test's name, so it has to be unique and hold only letters,
// digits and underscores.
struct WrapCase {
    const char* name;
    std::u16string line;
    std::size_t width;
    std::vector<std::u16string> pieces;
};

// GoogleTest finds this by its name and argument type and prints the case's name on a failure;
// without it the struct would be dumped as raw bytes.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, piecesAsTheTableSays) {
    const WrapCase& c = GetParam();
    std::vector<std::u16string> shown;
    for (const auto& piece : WrapPieces(c.line, c.width)) {
        shown.push_back(c.line.substr(piece.begin, piece.end - piece.begin));
        // A break may drop at most one character, and only a space or tab: next is where the
        // following piece starts, either at end itself or one past the blank there.
        EXPECT_TRUE(piece.next == piece.end || (piece.next == piece.end + 1 && (c.line[piece.end] == u' ' || c.line[piece.end] == u'\t')));
    }
    EXPECT_EQ(shown, c.pieces);
}

// In blanks_in_a_row_stay the first four columns are "ab" and two blanks; the third blank, just
// past the width, is the one dropped. In tab_counts_to_its_stop the tab runs from column 1 to 8,
// so "b" fills the ninth column and the blank after it is the break.
INSTANTIATE_TEST_SUITE_P(
    Table, Wrap,
    ::testing::Values(
        WrapCase{"fits", u"hello world", 11, {u"hello world"}},
        WrapCase{"empty", u"", 5, {u""}},
        WrapCase{"at_last_blank", u"one two three four", 9, {u"one two", u"three", u"four"}},
        WrapCase{"blank_just_past_the_width", u"abcd efgh", 4, {u"abcd", u"efgh"}},
        WrapCase{"no_blank_cut_at_width", u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}},
        WrapCase{"word_longer_than_the_view", u"ab cdefghij k", 4, {u"ab", u"cdef", u"ghij", u"k"}},
        WrapCase{"blanks_in_a_row_stay", u"ab   cd", 4, {u"ab  ", u"cd"}},
        WrapCase{"trailing_blank_ends_the_line", u"abc ", 3, {u"abc"}},
        WrapCase{"leading_blank_is_no_break", u" abcdef", 3, {u" ab", u"cde", u"f"}},
        WrapCase{"tab_counts_to_its_stop", u"a\tb c", 9, {u"a\tb", u"c"}},
        WrapCase{"tab_wider_than_the_view", u"\tx", 4, {u"\t", u"x"}},
        WrapCase{"width_zero_is_one", u"abc", 0, {u"a", u"b", u"c"}},
        WrapCase{"art_without_blanks", u"\u2588\u2588\u2588\u2588\u2588\u2588", 4, {u"\u2588\u2588\u2588\u2588", u"\u2588\u2588"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The characters of a line of ASCII and two-byte UTF-8 sequences.
std::u16string Chars(std::string_view bytes) {
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // C3 A9 gives (3 << 6) | 29 hex = E9. A lead byte with nothing after it is kept as its own
        // value.
        if (c >= 0xC0 && i + 1 < bytes.size()) {
            out += static_cast<char16_t>(((c & 0x1F) << 6) | (static_cast<unsigned char>(bytes[i + 1]) & 0x3F));
            ++i;
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

TEST(WrapIndex, rowsMatchThePiecesOfEveryLine) {
    // Short, wrapped, empty and tabbed lines, one of two-byte characters that
    // fits by characters though not by bytes, one long enough for checkpoints,
    // and two that take one row once the blank they end in is dropped.
    std::string longLine;
    // Words of one and three letters mixed, 18570 characters in all, so that breaks do not fall at
    // one regular distance.
    for (int i = 0; i < 5000; ++i) longLine += (i % 7 == 0) ? "x " : "abc ";
    std::string accents;
    for (int i = 0; i < 8; ++i) accents += "\xC3\xA9";
    const std::string bytes = "short\r\n" + std::string(25, 'q') + "\r\n\r\n\tt\tt\r\n" + accents + "\r\n" + longLine + "\r\nend\r\nabcdef \r\ng\t";
    const TextBuffer text = TextBuffer::FromBytes(bytes);
    // Eight characters from sixteen bytes: the buffer took the bytes as UTF-8, as Chars does.
    // Otherwise the two would count different columns.
    ASSERT_EQ(text.LineLength(4), 8u);
    std::u16string scratch;
    // The view returned points into scratch, so it holds only until the next call.
    const WrapIndex::LineChars chars = [&](std::size_t line, std::size_t from, std::size_t to) {
        scratch = Chars(text.Line(line));
        // substr throws when its start lies past the end; a count that is too long it cuts by
        // itself.
        from = std::min(from, scratch.size());
        return std::u16string_view(scratch).substr(from, to - from);
    };
    // At 6 "abcdef " loses its blank and stays one row; at 10 the eight accents fit although their
    // bytes would not.
    for (std::size_t width : {1u, 6u, 10u, 80u}) {
        WrapIndex index;
        index.Build(text, width, chars);
        // Counts the pieces of all lines so far, which is the row the index must give for the next
        // line's start.
        std::uint64_t row = 0;
        for (std::size_t line = 0; line < text.LineCount(); ++line) {
            const std::u16string l = Chars(text.Line(line));
            const auto pieces = WrapPieces(l, width);
            ASSERT_EQ(index.FirstRowOf(line), row) << "line " << line << " width " << width;
            ASSERT_EQ(index.PieceCount(line), pieces.size());
            for (std::size_t k = 0; k < pieces.size(); ++k, ++row) {
                ASSERT_EQ(index.LineOfRow(row), std::make_pair(line, k)) << "row " << row;
                ASSERT_EQ(index.Piece(l, line, k), pieces[k]);
                // Every character of the piece, and the blank it broke at, belong to it.
                for (std::size_t b = pieces[k].begin; b < pieces[k].next; b += 37)
                    ASSERT_EQ(index.PieceOfColumn(l, line, b), k) << "line " << line << " char " << b;
            }
            // The place after the last character belongs to the last piece, also when a dropped
            // blank ends the line; an empty line has piece 0.
            ASSERT_EQ(index.PieceOfColumn(l, line, l.size()), pieces.size() - 1);
        }
        EXPECT_EQ(index.RowCount(), row);
    }
}

}  // namespace
