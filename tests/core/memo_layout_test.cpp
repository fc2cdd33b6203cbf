// The view's layout arithmetic: tab stops, the column under a point, centred
// lines and rows.
#include <gtest/gtest.h>

#include "core/layout/memo_layout.h"

using glintra::LineColumns;
using glintra::MemoGeometry;
using glintra::TextBlockWidth;

namespace {

struct ColumnCase {
    const char* name;
    const char* line;
    std::vector<std::size_t> columnOfByte;  // for bytes 0..size
};

class TabStops : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(TabStops, columnsOfEveryByteAndBack) {
    const ColumnCase& c = GetParam();
    const LineColumns columns{std::string_view(c.line)};
    ASSERT_EQ(c.columnOfByte.size(), columns.Bytes() + 1);
    for (std::size_t b = 0; b <= columns.Bytes(); ++b) EXPECT_EQ(columns.ColumnOf(b), c.columnOfByte[b]) << "byte " << b;
    EXPECT_EQ(columns.Columns(), c.columnOfByte.back());
    // Every column maps back to the byte whose cell covers it.
    for (std::size_t b = 0; b < columns.Bytes(); ++b)
        for (std::size_t col = c.columnOfByte[b]; col < c.columnOfByte[b + 1]; ++col)
            EXPECT_EQ(columns.ByteAtColumn(col), b) << "column " << col;
    EXPECT_EQ(columns.ByteAtColumn(columns.Columns()), columns.Bytes());
    EXPECT_EQ(columns.ByteAtColumn(columns.Columns() + 100), columns.Bytes());
}

INSTANTIATE_TEST_SUITE_P(
    Columns, TabStops,
    ::testing::Values(ColumnCase{"plain", "abc", {0, 1, 2, 3}},
                      ColumnCase{"empty", "", {0}},
                      ColumnCase{"tab_after_one", "a\tb", {0, 1, 8, 9}},
                      ColumnCase{"leading_tabs", "\t\tx", {0, 8, 16, 17}},
                      ColumnCase{"tab_at_seven_is_one_wide", "1234567\tx", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                      ColumnCase{"tab_at_eight_is_eight_wide", "12345678\tx", {0, 1, 2, 3, 4, 5, 6, 7, 8, 16, 17}},
                      ColumnCase{"trailing_tab", "ab\t", {0, 1, 2, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabStops, nearestBoundaryRoundsToTheCloserEdge) {
    const LineColumns columns{std::string_view("a\tb")};  // cells: a | tab x7 | b
    EXPECT_EQ(columns.NearestBoundary(-3.0), 0u);
    EXPECT_EQ(columns.NearestBoundary(0.4), 0u);
    EXPECT_EQ(columns.NearestBoundary(0.6), 1u);
    EXPECT_EQ(columns.NearestBoundary(4.0), 1u);  // left half of the tab
    EXPECT_EQ(columns.NearestBoundary(5.0), 2u);  // right half of the tab
    EXPECT_EQ(columns.NearestBoundary(8.6), 3u);
    EXPECT_EQ(columns.NearestBoundary(99.0), 3u);
}

// Long lines keep only some of their columns and work out the rest: every
// byte and column agrees with a walk from the line's start, across the marks,
// for narrow and wide lines alike.
TEST(TabStops, longLinesAgreeWithAWalkFromTheStart) {
    std::uint32_t seed = 7;
    for (int round = 0; round < 40; ++round) {
        std::string line(static_cast<std::size_t>(round * 97 % 1500), 'x');
        for (char& c : line) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % (round % 3 + 2) == 0) c = '\t';
        }
        const std::u16string wide(line.begin(), line.end());
        const LineColumns narrowColumns{std::string_view(line)};
        const LineColumns wideColumns{std::u16string_view(wide)};
        std::vector<std::size_t> walk{0};
        for (char c : line) walk.push_back(c == '\t' ? (walk.back() / 8 + 1) * 8 : walk.back() + 1);
        for (const LineColumns* columns : {&narrowColumns, &wideColumns}) {
            ASSERT_EQ(columns->Columns(), walk.back()) << round;
            for (std::size_t b = 0; b <= line.size(); ++b) ASSERT_EQ(columns->ColumnOf(b), walk[b]) << round << " byte " << b;
            for (std::size_t b = 0; b < line.size(); ++b)
                for (std::size_t col = walk[b]; col < walk[b + 1]; ++col)
                    ASSERT_EQ(columns->ByteAtColumn(col), b) << round << " column " << col;
            ASSERT_EQ(columns->ByteAtColumn(walk.back()), line.size());
        }
    }
}

// What a line's columns hold does not grow with its tabs: a line of nothing
// but tabs holds a thirty-second of a byte a tab, a line without any nothing.
TEST(TabStops, columnsHoldLittleWhateverTheTabs) {
    const std::string tabs(1 << 20, '\t');
    const LineColumns columns{std::string_view(tabs)};
    EXPECT_EQ(columns.Columns(), std::size_t{8} << 20);
    EXPECT_LE(columns.HeldBytes(), tabs.size() / 32 + 64);
    const std::string letters(1 << 20, 'x');
    EXPECT_EQ(LineColumns{std::string_view(letters)}.HeldBytes(), 0u);
}

TEST(Geometry, linesAreCentredAndWideOnesStartAtTheLeftEdge) {
    MemoGeometry g;
    g.cellWidth = 7;
    g.cellHeight = 14;
    g.viewWidth = 700;
    g.viewHeight = 100;
    EXPECT_EQ(g.LineX(0), 350);
    EXPECT_EQ(g.LineX(10), (700 - 70) / 2);
    EXPECT_EQ(g.LineX(100), 0);   // exactly the width
    EXPECT_EQ(g.LineX(1000), 0);  // wider: from the left edge
    g.scrollX = 30;
    EXPECT_EQ(g.LineX(10), (700 - 70) / 2 - 30);  // sideways scroll moves every line
    EXPECT_EQ(g.LineX(1000), -30);
    EXPECT_EQ(g.FullRows(), 7u);
}

TEST(Geometry, asAWholeEveryLineStartsAtTheBlocksCentredLeftEdge) {
    MemoGeometry g;
    g.cellWidth = 8;
    g.viewWidth = 800;
    // The block as wide as a 60-character line: 480 pixels, centred from 160.
    g.blockWidth = TextBlockWidth(60, 8);
    EXPECT_EQ(g.blockWidth, 480);
    const struct {
        std::size_t columns;
        std::int64_t x;
    } cases[] = {{0, 160}, {1, 160}, {30, 160}, {60, 160}, {200, 160}};  // a wider line (tabs) goes on to the right
    for (const auto& c : cases) EXPECT_EQ(g.LineX(c.columns), c.x) << c.columns;
    g.scrollX = 25;
    EXPECT_EQ(g.LineX(30), 135);
    // A block wider than the view starts at its left edge.
    g.scrollX = 0;
    g.blockWidth = TextBlockWidth(101, 8);
    EXPECT_EQ(g.LineX(3), 0);
    g.blockWidth = TextBlockWidth(100, 8);  // exactly the width
    EXPECT_EQ(g.LineX(3), 0);
    g.blockWidth = TextBlockWidth(99, 8);
    EXPECT_EQ(g.LineX(3), 4);
    // Off: each line centred by itself, as before.
    g.blockWidth = -1;
    EXPECT_EQ(g.LineX(30), (800 - 240) / 2);
    // An empty text is a block of no width.
    EXPECT_EQ(TextBlockWidth(0, 8), 0);
}

TEST(Geometry, rowsAndLines) {
    MemoGeometry g;
    g.cellHeight = 12;
    g.firstLine = 5;
    EXPECT_EQ(g.LineAtY(0), 5);
    EXPECT_EQ(g.LineAtY(11), 5);
    EXPECT_EQ(g.LineAtY(12), 6);
    EXPECT_EQ(g.LineAtY(-1), 4);
    EXPECT_EQ(g.LineAtY(-13), 3);
    EXPECT_EQ(g.RowY(5), 0);
    EXPECT_EQ(g.RowY(7), 24);
    EXPECT_EQ(g.RowY(4), -12);
    g.viewHeight = 5;
    EXPECT_EQ(g.FullRows(), 1u);  // never fewer than one row
}

}  // namespace
