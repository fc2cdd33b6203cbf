// Long lines broken into pieces for the view's width, and the rows of a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/text/text_buffer.h"
#include "core/layout/wrap_layout.h"

using glintra::TextBuffer;
using glintra::WrapIndex;
using glintra::WrapPieces;

namespace {

struct WrapCase {
    const char* name;
    std::u16string line;
    std::size_t width;
    std::vector<std::u16string> pieces;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, piecesAsTheTableSays) {
    const WrapCase& c = GetParam();
    std::vector<std::u16string> shown;
    for (const auto& piece : WrapPieces(c.line, c.width)) {
        shown.push_back(c.line.substr(piece.begin, piece.end - piece.begin));
        EXPECT_TRUE(piece.next == piece.end || (piece.next == piece.end + 1 && (c.line[piece.end] == u' ' || c.line[piece.end] == u'\t')));
    }
    EXPECT_EQ(shown, c.pieces);
}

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
    for (int i = 0; i < 5000; ++i) longLine += (i % 7 == 0) ? "x " : "abc ";
    std::string accents;
    for (int i = 0; i < 8; ++i) accents += "\xC3\xA9";
    const std::string bytes = "short\r\n" + std::string(25, 'q') + "\r\n\r\n\tt\tt\r\n" + accents + "\r\n" + longLine + "\r\nend\r\nabcdef \r\ng\t";
    const TextBuffer text = TextBuffer::FromBytes(bytes);
    ASSERT_EQ(text.LineLength(4), 8u);
    std::u16string scratch;
    const WrapIndex::LineChars chars = [&](std::size_t line, std::size_t from, std::size_t to) {
        scratch = Chars(text.Line(line));
        from = std::min(from, scratch.size());
        return std::u16string_view(scratch).substr(from, to - from);
    };
    for (std::size_t width : {1u, 6u, 10u, 80u}) {
        WrapIndex index;
        index.Build(text, width, chars);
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
            ASSERT_EQ(index.PieceOfColumn(l, line, l.size()), pieces.size() - 1);
        }
        EXPECT_EQ(index.RowCount(), row);
    }
}

// Texts of many lines, in blocks of lines that fit and lines that do not.
std::string ManyLines(const char* eol, std::size_t lines, std::size_t every, std::size_t wideLine) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        if (i % every == 0) text += std::string(wideLine, 'w') + (i % 3 ? " tail" : "");
        else if (i % 97 == 5) text += "a\tb c\td";
        else text += std::string(i % 70, i % 2 ? 'x' : ' ') + "end";
        // The break of the kind asked for, or by turns every kind.
        static const char* const kinds[] = {"\r\n", "\n", "\r"};
        text += *eol ? eol : kinds[i % 3];
    }
    return text;
}

struct IndexCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class PartsIndex : public ::testing::TestWithParam<IndexCase> {};

// The rows of every line are its pieces, however the index was made: in one
// part or several, afresh or after other widths of the same text.
TEST_P(PartsIndex, equalsTheOnePassIndex) {
    const TextBuffer text = TextBuffer::FromBytes(GetParam().bytes);
    WrapIndex kept;
    for (std::size_t width : {80u, 7u, 79u, 1u, 40u, 200u, 80u}) {
        WrapIndex one;
        one.Build(text, width, {}, 1);
        std::uint64_t rows = 0;
        for (std::size_t line = 0; line < text.LineCount(); ++line) {
            const std::string_view raw = text.Line(line);
            const std::size_t pieces = WrapPieces(std::u16string(raw.begin(), raw.end()), width).size();
            ASSERT_EQ(one.PieceCount(line), pieces) << "line " << line << " width " << width;
            rows += pieces;
        }
        ASSERT_EQ(one.RowCount(), rows);
        for (std::size_t parts : {2u, 3u, 8u, 0u}) {
            WrapIndex split;
            split.Build(text, width, {}, parts);
            EXPECT_TRUE(split == one) << "width " << width << " parts " << parts;
        }
        kept.Build(text, width, {}, 3);
        EXPECT_TRUE(kept == one) << "width " << width << " after other widths";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PartsIndex,
    ::testing::Values(
        IndexCase{"crlf", ManyLines("\r\n", 2000, 41, 90)},
        IndexCase{"lf", ManyLines("\n", 2000, 300, 79)},
        IndexCase{"cr", ManyLines("\r", 1000, 7, 81)},
        IndexCase{"mixed_breaks", ManyLines("", 3001, 128, 300)},
        IndexCase{"checkpointed_lines", ManyLines("\r\n", 600, 250, 3 * WrapIndex::kCheckpointChars + 11)},
        IndexCase{"bare_breaks", std::string(1000, '\n')},
        IndexCase{"one_line", std::string(20000, 'q')},
        IndexCase{"no_final_break", ManyLines("\r\n", 130, 129, 10) + "\t\t"}),
    [](const auto& info) { return std::string(info.param.name); });

// What an index keeps of a text is never taken for another one: the same
// bytes read another way, or a text of the same size, lines and characters
// made where the last one was.
TEST(WrapIndex, keptShapesFollowTheText) {
    std::string accents;
    for (int i = 0; i < 30; ++i) accents += "\xC3\xA9";  // 30 characters in 60 bytes
    const TextBuffer utf8 = TextBuffer::FromBytes(ManyLines("\r\n", 300, 1000, 0) + accents, glintra::EncodingChoice::Utf8);
    const std::optional<TextBuffer> cp437 = utf8.Redecode(glintra::EncodingChoice::Cp437);
    ASSERT_TRUE(cp437);
    WrapIndex kept;
    for (const TextBuffer* text : {&utf8, &*cp437, &utf8}) {
        WrapIndex fresh;
        fresh.Build(*text, 40);
        kept.Build(*text, 40);
        EXPECT_TRUE(kept == fresh);
        EXPECT_EQ(kept.PieceCount(300), text == &utf8 ? 1u : 2u);
    }

    std::string shortLines;
    for (int i = 0; i < 300; ++i) shortLines += "abc\r\n";
    std::string oneLong = shortLines;
    std::string blanks;
    for (int i = 0; i < 20; ++i) blanks += "\r\n";
    oneLong.replace(200 * 5, 21 * 5, std::string(63, 'x') + "\r\n" + blanks);
    ASSERT_EQ(oneLong.size(), shortLines.size());
    {
        const TextBuffer first = TextBuffer::FromBytes(shortLines);
        kept.Build(first, 40);
    }
    const TextBuffer second = TextBuffer::FromBytes(oneLong);
    ASSERT_EQ(second.LineCount(), 301u);
    WrapIndex fresh;
    fresh.Build(second, 40);
    kept.Build(second, 40);
    EXPECT_TRUE(kept == fresh);
    EXPECT_EQ(kept.PieceCount(200), 2u);
}

}  // namespace
