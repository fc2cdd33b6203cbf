// The caret's moves without a window: the text and its rows come from a small
// stand-in that lays lines out in cells from the left, wrapped or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text/text_cursor.h"
#include "core/layout/wrap_layout.h"

using namespace glintra;

namespace {

// Lines of ASCII, a cell a character, each row starting at x 0; with `width`
// set, lines are wrapped into pieces as the view wraps them.
class Cells final : public CursorText {
public:
    // Splits each line into rows and appends them in text order, so an index into rows_ is the row
    // number that the other methods take. A width of 0 skips the wrapping and gives one row a
    // line.
    Cells(std::vector<std::u16string> lines, std::size_t width) : lines_(std::move(lines)) {
        for (std::size_t line = 0; line < lines_.size(); ++line) {
            std::vector<WrapPiece> pieces;
            if (width > 0) pieces = WrapPieces(lines_[line], width);
            // Each line must own at least one row, or RowOf would find nothing for it and fall
            // back to row 0. An empty line gets the piece {0, 0, 0}.
            if (pieces.empty()) pieces.push_back(WrapPiece{0, lines_[line].size(), lines_[line].size()});
            for (const WrapPiece& piece : pieces) rows_.push_back(Row{line, piece});
        }
    }
    std::size_t LineCount() const override { return lines_.size(); }
    std::size_t LineLength(std::size_t line) const override { return lines_[line].size(); }
    // The view points into lines_, so it must not outlive this object.
    std::u16string_view LineChars(std::size_t line, std::size_t from, std::size_t to) const override {
        const std::u16string_view chars = lines_[line];
        // substr throws when its start lies past the end, hence the clamp; a `to` past the end is
        // cut by substr itself. `from` must not exceed `to`, as the unsigned difference would
        // wrap.
        from = std::min(from, chars.size());
        return chars.substr(from, to - from);
    }
    std::uint64_t RowCount() const override { return rows_.size(); }
    // A row owns the columns from begin up to, but not including, next, so blanks dropped at a
    // wrap belong to the row before them. The column at the line's end lies in no such range, and
    // the line's last row is returned for it: in "abcdefgh" at width 4, column 4 is on row 1 by
    // the range and column 8 by the fallback.
    std::uint64_t RowOf(TextPos pos) const override {
        std::uint64_t last = 0;
        for (std::uint64_t r = 0; r < rows_.size(); ++r) {
            if (rows_[r].line != pos.line) continue;
            last = r;
            if (pos.col >= rows_[r].piece.begin && pos.col < rows_[r].piece.next) return r;
        }
        return last;
    }
    // Cells from the row's start. Columns among the blanks dropped at a wrap all give the x of the
    // row's end. In "aaaa bbbb cccc" at 5, column 7 is on the row that begins at 5, so x is 2.
    std::int64_t XOf(TextPos pos) const override {
        const WrapPiece& piece = rows_[RowOf(pos)].piece;
        return static_cast<std::int64_t>(std::min(pos.col, piece.end) - piece.begin);
    }
    TextPos PosAtX(std::uint64_t row, std::int64_t x) const override {
        const Row& r = rows_[row];
        // The clamp is done on signed values, so a negative x lands on the row's start and one
        // beyond the text on its end: x 5 on the row "ab" gives column 2.
        const auto col = r.piece.begin + static_cast<std::size_t>(std::clamp<std::int64_t>(x, 0, static_cast<std::int64_t>(r.piece.end - r.piece.begin)));
        return TextPos{r.line, KeepOnRow(r, col)};
    }
    TextPos RowStart(std::uint64_t row) const override { return TextPos{rows_[row].line, rows_[row].piece.begin}; }
    TextPos RowEnd(std::uint64_t row) const override { return TextPos{rows_[row].line, KeepOnRow(rows_[row], rows_[row].piece.end)}; }

private:
    struct Row {
        std::size_t line;
        WrapPiece piece;
    };
    // The end of a row cut without a blank is the next row's start: the caret
    // stays before the row's last character, as in the view.
    std::size_t KeepOnRow(const Row& r, std::size_t col) const {
        const WrapPiece& p = r.piece;
        // All four conditions are needed: no blank was dropped at the cut, the row is not the
        // line's last (there the end is a real caret place), the column has reached the cut, and
        // the row has a character to step back over. "abcdefgh" at 4 gives 3 for the end of the
        // first row, but 8 for the second.
        if (p.next == p.end && p.end < lines_[r.line].size() && col >= p.end && p.end > p.begin) return p.end - 1;
        return col;
    }
    std::vector<std::u16string> lines_;
    std::vector<Row> rows_;
};

using M = CursorMove;

struct MoveCase {
    const char* name;
    std::vector<std::u16string> lines;
    std::size_t wrapWidth;  // 0: no wrapping
    TextPos from;
    std::vector<CursorMove> moves;
    TextPos to;
    // Last and with a default, so that a table row can leave it out; "aPageOfManyRows" sets 3 and
    // goes from row 4 to row 1.
    std::uint64_t page = 2;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MoveCase. Failures then show the case's name.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Moves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Moves, endWhereTheTableSays) {
    const MoveCase& c = GetParam();
    const Cells text(c.lines, c.wrapWidth);
    TextCursor cursor;
    cursor.MoveTo(text, c.from, false);
    // One cursor makes all the moves, so the goal column set by one vertical move is there for the
    // next.
    for (const CursorMove move : c.moves) cursor.Move(text, move, false, c.page);
    EXPECT_EQ(cursor.Caret(), c.to);
    EXPECT_EQ(cursor.Anchor(), c.to);  // without Shift the anchor goes along
}

const std::vector<std::u16string> kTwo{u"ab", u"cd"};
const std::vector<std::u16string> kWords{u"foo bar  baz", u"next"};
const std::vector<std::u16string> kRagged{u"abcdef", u"ab", u"", u"abcdef"};
const std::vector<std::u16string> kFive{u"l0", u"l1", u"l2", u"l3", u"l4"};

// In kWords the words start at 0, 4 and 9, with two blanks before the last.
// "aSideStepForgetsTheGoal" goes down from column 5 to {1, 2}, left to {1, 1}, which drops goal 5,
// then down through the empty line with goal 1 to {3, 1}. "wrappedPageDownCountsRows" goes from
// row 0, x 1, to row 2, which begins at 10, hence column 11.
INSTANTIATE_TEST_SUITE_P(
    Table, Moves,
    ::testing::Values(
        MoveCase{"charLeftAtLineStartGoesToPreviousEnd", kTwo, 0, {1, 0}, {M::CharLeft}, {0, 2}},
        MoveCase{"charLeftAtTextStartStays", kTwo, 0, {0, 0}, {M::CharLeft}, {0, 0}},
        MoveCase{"charRightAtLineEndGoesToNextStart", kTwo, 0, {0, 2}, {M::CharRight}, {1, 0}},
        MoveCase{"charRightAtTextEndStays", kTwo, 0, {1, 2}, {M::CharRight}, {1, 2}},
        MoveCase{"wordLeftInsideAWordGoesToItsStart", kWords, 0, {0, 11}, {M::WordLeft}, {0, 9}},
        MoveCase{"wordLeftFromAWordStartGoesToThePrevious", kWords, 0, {0, 9}, {M::WordLeft}, {0, 4}},
        MoveCase{"wordLeftAtLineStartGoesToPreviousEnd", kWords, 0, {1, 0}, {M::WordLeft}, {0, 12}},
        MoveCase{"wordRightSkipsTheWordAndItsBlanks", kWords, 0, {0, 5}, {M::WordRight}, {0, 9}},
        MoveCase{"wordRightAtLineEndGoesToNextStart", kWords, 0, {0, 12}, {M::WordRight}, {1, 0}},
        MoveCase{"wordRightAtTextEndStays", kWords, 0, {1, 4}, {M::WordRight}, {1, 4}},
        MoveCase{"downKeepsTheGoalThroughShortLines", kRagged, 0, {0, 5}, {M::RowDown, M::RowDown, M::RowDown}, {3, 5}},
        MoveCase{"downThenUpComesBack", kRagged, 0, {0, 5}, {M::RowDown, M::RowUp}, {0, 5}},
        MoveCase{"aSideStepForgetsTheGoal", kRagged, 0, {0, 5}, {M::RowDown, M::CharLeft, M::RowDown, M::RowDown}, {3, 1}},
        MoveCase{"upOnTheFirstRowStaysAtTheGoal", kRagged, 0, {0, 3}, {M::RowUp}, {0, 3}},
        MoveCase{"downOnTheLastRowStays", kRagged, 0, {3, 2}, {M::RowDown}, {3, 2}},
        MoveCase{"pageDownMovesAPageOfRows", kFive, 0, {0, 1}, {M::PageDown}, {2, 1}},
        MoveCase{"pageDownStopsAtTheLastRow", kFive, 0, {3, 1}, {M::PageDown}, {4, 1}},
        MoveCase{"pageUpStopsAtTheFirstRow", kFive, 0, {1, 2}, {M::PageUp}, {0, 2}},
        MoveCase{"aPageOfManyRows", kFive, 0, {4, 0}, {M::PageUp}, {1, 0}, 3},
        MoveCase{"lineStartAndEnd", kWords, 0, {0, 5}, {M::LineEnd}, {0, 12}},
        MoveCase{"lineStart", kWords, 0, {0, 5}, {M::LineStart}, {0, 0}},
        MoveCase{"textStart", kWords, 0, {1, 3}, {M::TextStart}, {0, 0}},
        MoveCase{"textEnd", kWords, 0, {0, 3}, {M::TextEnd}, {1, 4}},
        // "aaaa bbbb cccc" at 5 columns: rows [0,4) [5,9) [10,14).
        MoveCase{"wrappedDownGoesARow", {u"aaaa bbbb cccc"}, 5, {0, 2}, {M::RowDown}, {0, 7}},
        MoveCase{"wrappedUpFromTheSecondRow", {u"aaaa bbbb cccc"}, 5, {0, 7}, {M::RowUp}, {0, 2}},
        MoveCase{"wrappedRowStart", {u"aaaa bbbb cccc"}, 5, {0, 7}, {M::RowStart}, {0, 5}},
        MoveCase{"wrappedRowEnd", {u"aaaa bbbb cccc"}, 5, {0, 7}, {M::RowEnd}, {0, 9}},
        MoveCase{"wrappedLineStartIsTheLines", {u"aaaa bbbb cccc"}, 5, {0, 12}, {M::LineStart}, {0, 0}},
        MoveCase{"wrappedLineEndIsTheLines", {u"aaaa bbbb cccc"}, 5, {0, 2}, {M::LineEnd}, {0, 14}},
        // "abcdefgh" at 4: cut without a blank, the caret stays on its row.
        MoveCase{"rowEndOfACutRowStaysOnIt", {u"abcdefgh"}, 4, {0, 1}, {M::RowEnd}, {0, 3}},
        MoveCase{"rowEndOfTheLastRowIsTheLineEnd", {u"abcdefgh"}, 4, {0, 5}, {M::RowEnd}, {0, 8}},
        MoveCase{"rowStartOfTheSecondRow", {u"abcdefgh"}, 4, {0, 6}, {M::RowStart}, {0, 4}},
        MoveCase{"wrappedPageDownCountsRows", {u"aaaa bbbb cccc", u"x"}, 5, {0, 1}, {M::PageDown}, {0, 11}},
        MoveCase{"wrappedDownIntoTheNextLine", {u"aaaa bbbb cccc", u"xyz"}, 5, {0, 12}, {M::RowDown}, {1, 2}}));

TEST(Cursor, shiftKeepsTheAnchorAndAPlainMoveDropsTheSelection) {
    const Cells text({u"hello world", u"second"}, 0);
    TextCursor cursor;
    cursor.MoveTo(text, TextPos{0, 2}, false);
    cursor.Move(text, M::WordRight, true);
    // WordRight has put the caret at {0, 6}, and "second" is just long enough for goal 6.
    cursor.Move(text, M::RowDown, true);
    EXPECT_EQ(cursor.Anchor(), (TextPos{0, 2}));
    EXPECT_EQ(cursor.Caret(), (TextPos{1, 6}));
    EXPECT_TRUE(cursor.HasSelection());
    EXPECT_EQ(cursor.SelectionStart(), (TextPos{0, 2}));
    cursor.Move(text, M::RowUp, true);  // back above the anchor: start and end swap
    // RowUp came back to {0, 6}, still after the anchor at column 2; this step takes the caret
    // before it, so the caret becomes the selection's start.
    cursor.Move(text, M::LineStart, true);
    EXPECT_EQ(cursor.SelectionStart(), (TextPos{0, 0}));
    EXPECT_EQ(cursor.SelectionEnd(), (TextPos{0, 2}));
    cursor.Move(text, M::CharRight, false);
    EXPECT_FALSE(cursor.HasSelection());
}

TEST(Cursor, placesAreClampedToTheText) {
    const Cells text({u"abc", u"de"}, 0);
    TextCursor cursor;
    // The line is clamped first, to 1, and the column then to that line's length, 2.
    cursor.MoveTo(text, TextPos{7, 9}, false);
    EXPECT_EQ(cursor.Caret(), (TextPos{1, 2}));
    cursor.SetAnchor(text, TextPos{0, 99});
    EXPECT_EQ(cursor.Anchor(), (TextPos{0, 3}));
    const Cells empty({u""}, 0);
    // The caret is still at {1, 2}, a line the empty text does not have, so it goes back to the
    // start before the texts are switched.
    cursor.Reset();
    // No reset between the moves: each has to leave the caret at the start for the next.
    for (const CursorMove move : {M::CharLeft, M::CharRight, M::WordLeft, M::WordRight, M::RowUp, M::RowDown, M::PageUp,
                                  M::PageDown, M::LineStart, M::LineEnd, M::RowStart, M::RowEnd, M::TextStart, M::TextEnd}) {
        cursor.Move(empty, move, false);
        EXPECT_EQ(cursor.Caret(), TextPos{}) << static_cast<int>(move);
    }
}

TEST(Cursor, theGoalIsKeptOnlyByVerticalMoves) {
    const Cells text({u"abcdef", u"a", u"abcdef"}, 0);
    TextCursor cursor;
    cursor.MoveTo(text, TextPos{0, 4}, false);
    // -1 stands for no goal.
    EXPECT_EQ(cursor.GoalX(), -1);
    cursor.Move(text, M::RowDown, false);
    EXPECT_EQ(cursor.GoalX(), 4);
    // The caret is at {1, 1} on the short line; only the kept goal brings it to column 4 below.
    cursor.Move(text, M::PageDown, false, 1);
    EXPECT_EQ(cursor.GoalX(), 4);
    EXPECT_EQ(cursor.Caret(), (TextPos{2, 4}));
    cursor.MoveTo(text, TextPos{2, 1}, false, true);  // a move told to keep it
    EXPECT_EQ(cursor.GoalX(), 4);
    cursor.Move(text, M::LineEnd, false);
    EXPECT_EQ(cursor.GoalX(), -1);
}

TEST(Cursor, aWordIsSelectedWithTheBlanksAfterIt) {
    const Cells text({u"one two  three", u""}, 0);
    TextCursor cursor;
    // "two" begins at 4 and its two blanks end at 9, where "three" begins.
    cursor.SelectWord(text, TextPos{0, 5});
    EXPECT_EQ(cursor.Anchor(), (TextPos{0, 4}));
    EXPECT_EQ(cursor.Caret(), (TextPos{0, 9}));
    cursor.SelectWord(text, TextPos{0, 14});  // past the last character: the last word
    EXPECT_EQ(cursor.Anchor(), (TextPos{0, 9}));
    EXPECT_EQ(cursor.Caret(), (TextPos{0, 14}));
    cursor.SelectWord(text, TextPos{1, 0});  // an empty line: just the caret
    EXPECT_FALSE(cursor.HasSelection());
    EXPECT_EQ(cursor.Caret(), (TextPos{1, 0}));
    // The last line is empty, so the selection ends at its column 0 and takes in the line break
    // before it.
    cursor.SelectAll(text);
    EXPECT_EQ(cursor.SelectionStart(), TextPos{});
    EXPECT_EQ(cursor.SelectionEnd(), (TextPos{1, 0}));
}

}  // namespace
