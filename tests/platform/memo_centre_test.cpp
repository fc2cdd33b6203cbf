// Centring the text as a whole: every line, and every wrapped row, starts at
// the left edge of the text's block, which is centred in the view; off, each
// line is centred by itself, as before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>

#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;

namespace {

class Centre : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::ShowActive(memo, 400, 240)); }
    void Show(const std::string& bytes) { memo.SetText(TextBuffer::FromBytes(bytes)); }
    int Width() const { return memo.viewport()->width(); }
    QImage Grab() { return memo.viewport()->grab().toImage(); }
    TMemo memo;
};

// A two-column table whose lines were not padded to one width.
const std::string kTable =
    "Supplier ....: The Group\r\n"
    "Release Date : 2026-12-25\r\n"
    "Size ........: 1 disk\r\n"
    "\r\n"
    "Cracker .....: someone with a long name\r\n";
constexpr std::size_t kLongest = 39;

TEST_F(Centre, everyLineStartsAtTheCentredBlocksLeftEdge) {
    Show(kTable);
    const int cell = memo.CellWidth();
    ASSERT_LT(static_cast<int>(kLongest) * cell, Width());
    // Today: each line centred by itself, so the left edges differ.
    EXPECT_NE(memo.PointOf(TextPos{0, 0}).x(), memo.PointOf(TextPos{4, 0}).x());
    memo.SetCentreAsWhole(true);
    const int edge = (Width() - static_cast<int>(kLongest) * cell) / 2;
    for (std::size_t line = 0; line < 5; ++line) {
        EXPECT_EQ(memo.PointOf(TextPos{line, 0}).x(), edge) << line;
        if (line != 3) {  // empty
            EXPECT_EQ(memo.PointOf(TextPos{line, 3}).x(), edge + 3 * cell) << line;
        }
        // A click finds the characters where they are drawn.
        EXPECT_EQ(memo.PosAt(QPoint(edge + 2 * cell + 1, memo.PointOf(TextPos{line, 0}).y() + 1)), (TextPos{line, line == 3 ? 0u : 2u}));
    }
    // The longest line is where it was: centred.
    memo.SetCentreAsWhole(false);
    const int longest = memo.PointOf(TextPos{4, 0}).x();
    memo.SetCentreAsWhole(true);
    EXPECT_EQ(memo.PointOf(TextPos{4, 0}).x(), longest);
}

TEST_F(Centre, aBlockWiderThanTheViewStartsAtItsLeftEdgeAndWrappedRowsToo) {
    const std::string wide = std::string(200, '\xDB');
    Show("short\r\n" + wide + "\r\nend");
    memo.SetCentreAsWhole(true);
    for (std::size_t line = 0; line < 3; ++line) EXPECT_EQ(memo.PointOf(TextPos{line, 0}).x(), 0) << line;
    memo.SetWordWrap(true);
    const int row = memo.CellHeight();
    const std::size_t perRow = static_cast<std::size_t>(Width() / memo.CellWidth());
    ASSERT_LT(perRow, wide.size());
    // The long line's rows each start at the edge, below one another.
    for (std::size_t k = 0; k * perRow < wide.size(); ++k) {
        const QPoint at = memo.PointOf(TextPos{1, k * perRow});
        EXPECT_EQ(at.x(), 0) << k;
        EXPECT_EQ(at.y(), static_cast<int>(1 + k) * row) << k;
    }
    EXPECT_EQ(memo.PointOf(TextPos{0, 0}).x(), 0);
    // Without it the short last row of the wrapped line is centred by itself.
    memo.SetCentreAsWhole(false);
    EXPECT_GT(memo.PointOf(TextPos{1, wide.size() - 1}).x() - memo.PointOf(TextPos{1, (wide.size() - 1) / perRow * perRow}).x(), 0);
    EXPECT_GT(memo.PointOf(TextPos{1, (wide.size() - 1) / perRow * perRow}).x(), 0);
}

TEST_F(Centre, offIsTodaysViewPixelForPixel) {
    Show(kTable);
    memo.SetSelection(TextPos{1, 2}, TextPos{4, 6});
    const QImage before = Grab();
    memo.SetCentreAsWhole(true);
    EXPECT_NE(Grab(), before);
    memo.SetCentreAsWhole(false);
    EXPECT_EQ(Grab(), before);
}

TEST_F(Centre, thePictureDrawsWhatTheViewDraws) {
    // Blocks, which fill their cells: a line's first lit pixel is its left edge.
    Show("\xDB\xDB\r\n\xDB\xDB\xDB\xDB\xDB\xDB\r\n\xDB\xDB\xDB\xDB");
    auto leftEdges = [this] {
        const QImage picture = memo.Picture(1);
        std::vector<int> edges;
        for (int line = 0; line < 3; ++line) {
            const int y = line * memo.CellHeight() + memo.CellHeight() / 2;
            int x = 0;
            while (x < picture.width() && picture.pixelColor(x, y) == QColor(Qt::black)) ++x;
            edges.push_back(x);
        }
        return edges;
    };
    const int cell = memo.CellWidth();
    EXPECT_EQ(leftEdges(), (std::vector<int>{2 * cell, 0, cell}));
    memo.SetCentreAsWhole(true);
    EXPECT_EQ(leftEdges(), (std::vector<int>{0, 0, 0}));
}

}  // namespace
