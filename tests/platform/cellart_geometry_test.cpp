// The CP437 block, shade and box characters drawn as cell geometry, checked in
// device pixels at the view's font sizes and at several device pixel ratios.
#include <gtest/gtest.h>

#include <QPainter>
#include <map>
#include <set>

#include "cellart_test_support.h"
#include "platform/cell_art.h"

namespace glintra::test {
namespace {

// Draws CP437 art into images and checks the pixels by counting, by comparing cell edges, by
// counting connected regions or by comparing whole images. Most tests walk AllSizes, turn each
// Size into a CellGrid with GridFor, and hand OEM text to RenderArt, which returns an image that
// can be asked about its cells and foreground pixels. Later tests call DrawCellArt or
// DrawCellArtRun themselves, and two of those compare the outcome with the image from RenderArt.
// The expected figures come from the geometry of the characters, not from stored pictures.
struct Size {
    int points;
    double dpr;
    bool wholeLogical = false;
};

// Each font size at each ratio, with cells of whole device pixels and, at the
// fractional ratios, of whole logical pixels.
std::vector<Size> AllSizes() {
    std::vector<Size> sizes;
    for (int points : kArtPoints) {
        for (double dpr : kArtRatios) {
            sizes.push_back({points, dpr});
            // A cell of whole logical pixels can end inside a device pixel only when the ratio is
            // fractional: 9 logical pixels at 1.5 are 13.5 device pixels. The drawing then has to
            // round its edges, which this second grid puts to the test.
            if (dpr != std::floor(dpr)) sizes.push_back({points, dpr, true});
        }
    }
    return sizes;
}

std::string SizeName(const Size& s) {
    return std::to_string(s.points) + "pt@" + std::to_string(s.dpr) + (s.wholeLogical ? " logical grid" : "");
}

CellGrid GridFor(const Size& s) { return GridForFont(s.points, s.dpr, s.wholeLogical); }

// Turns each row into OEM bytes, one for each cell, whereas a box character in UTF-8 takes three
// bytes. Grid columns therefore match string indexes only after this step.
std::vector<std::string> Rows(const std::vector<std::string>& utf8Rows) {
    std::vector<std::string> rows;
    for (const auto& r : utf8Rows) rows.push_back(Oem(r));
    return rows;
}

// Appends the whole string n times, because a character of several UTF-8 bytes does not fit the
// repeating constructor of std::string.
std::string Repeat(const std::string& utf8, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += utf8;
    return s;
}

TEST(CellArt, IsCellArtIsExactlyTheBlockShadeAndBoxCharacters) {
    int count = 0;
    for (int b = 0; b < 256; ++b) {
        // 0xB0 to 0xDF are 48 bytes, and the square at 0xFE makes 49.
        const bool expected = (b >= 0xB0 && b <= 0xDF) || b == 0xFE;
        EXPECT_EQ(IsCellArt(static_cast<unsigned char>(b)), expected) << "byte " << b;
        count += expected ? 1 : 0;
    }
    EXPECT_EQ(count, 49);
}

TEST(CellArt, FullBlocksLeaveNoBackgroundInsideAndNothingOutside) {
    for (const Size& size : AllSizes()) {
        SCOPED_TRACE(SizeName(size));
        const auto art = RenderArt(Rows(std::vector<std::string>(6, Repeat("█", 10))), GridFor(size));
        const QRect block = art.Cells(0, 0, 10, 6);
        // A full count inside the block means no seam between neighbouring cells. The same count
        // over the whole image, on the next line, means nothing was painted around them.
        EXPECT_EQ(art.FgCount(block), block.width() * block.height());
        EXPECT_EQ(art.FgCount(art.image.rect()), block.width() * block.height());
        EXPECT_EQ(art.StrayPixels(), 0);
    }
}

TEST(CellArt, HalfBlocksAreComplementaryHalves) {
    const std::vector<std::pair<std::string, std::string>> pairs = {{"▀", "▄"}, {"▌", "▐"}};
    for (const Size& size : AllSizes()) {
        SCOPED_TRACE(SizeName(size));
        const CellGrid grid = GridFor(size);
        for (const auto& [a, b] : pairs) {
            SCOPED_TRACE(a + b);
            const auto first = RenderArt(Rows(std::vector<std::string>(3, Repeat(a, 4))), grid);
            const auto second = RenderArt(Rows(std::vector<std::string>(3, Repeat(b, 4))), grid);
            const QRect block = first.Cells(0, 0, 4, 3);
            const int total = block.width() * block.height();
            int both = 0, either = 0;
            // Goes over the whole image and not just the block, so a pixel painted outside the
            // cells would also count in either.
            for (int y = 0; y < first.image.height(); ++y) {
                for (int x = 0; x < first.image.width(); ++x) {
                    both += first.Fg(x, y) && second.Fg(x, y);
                    either += first.Fg(x, y) || second.Fg(x, y);
                }
            }
            EXPECT_EQ(both, 0);
            // No pixel in both and a full count in either mean that the two halves meet without
            // overlap or gap, even where the cell has an odd number of pixels.
            EXPECT_EQ(either, total);
            // An odd cell cannot be split evenly: 7 pixels become 3 and 4, which is 43 and 57
            // percent. The tolerance of a tenth of the area leaves room for that.
            EXPECT_NEAR(first.FgCount(block), total / 2, total / 10);
            EXPECT_EQ(first.StrayPixels() + second.StrayPixels(), 0);
        }
    }
}

TEST(CellArt, SquareIsCentredAndSquare) {
    for (const Size& size : AllSizes()) {
        SCOPED_TRACE(SizeName(size));
        const auto art = RenderArt({Oem("■")}, GridFor(size));
        const QRect cell = art.Cell(0, 0);
        QRect box;
        for (int y = 0; y < art.image.height(); ++y) {
            for (int x = 0; x < art.image.width(); ++x) {
                // Uniting with an empty QRect gives the other rectangle, so the first pixel starts
                // the box and later ones widen it to the bounds of the drawing.
                if (art.Fg(x, y)) box |= QRect(x, y, 1, 1);
            }
        }
        // Stops here when nothing was drawn, as an empty box would make the measurements below
        // meaningless.
        ASSERT_FALSE(box.isEmpty());
        EXPECT_EQ(box.width(), box.height());
        // The bounds alone would also fit a hollow or ragged shape; the count shows that the
        // square is filled.
        EXPECT_EQ(art.FgCount(box), box.width() * box.height());
        EXPECT_TRUE(cell.contains(box));
        // Margins may differ by one pixel, since an odd remainder cannot be shared equally: 3
        // spare pixels become 1 and 2. QRect::right() is the last column inside, so both margins
        // are measured alike.
        EXPECT_LE(std::abs((box.left() - cell.left()) - (cell.right() - box.right())), 1);
        EXPECT_LE(std::abs((box.top() - cell.top()) - (cell.bottom() - box.bottom())), 1);
        EXPECT_GE(box.width() * 2, cell.width());
    }
}

TEST(CellArt, ShadesCoverTheirShareAndTileWithoutSeams) {
    const std::vector<std::pair<std::string, double>> shades = {{"░", 0.25}, {"▒", 0.5}, {"▓", 0.75}};
    for (const Size& size : AllSizes()) {
        SCOPED_TRACE(SizeName(size));
        const CellGrid grid = GridFor(size);
        for (const auto& [shade, share] : shades) {
            SCOPED_TRACE(shade);
            const auto art = RenderArt(Rows(std::vector<std::string>(8, Repeat(shade, 12))), grid);
            const QRect area = art.Cells(0, 0, 12, 8);
            // The share is taken over 12 by 8 cells rather than one, so that a pattern cut off at
            // a single cell's edge weighs little against the tolerance of 0.03.
            EXPECT_NEAR(static_cast<double>(art.FgCount(area)) / (area.width() * area.height()), share, 0.03);
            EXPECT_EQ(art.FgCount(art.image.rect()), art.FgCount(area)) << "drew outside the cells";
            EXPECT_EQ(art.StrayPixels(), 0);
            // One small period over the whole area: the pattern runs on across
            // cell and row boundaries instead of restarting in every cell.
            const int px = Period(art, area, true, 32), py = Period(art, area, false, 32);
            EXPECT_GT(px, 0);
            EXPECT_GT(py, 0);
            // A quarter of the area is three cells across and, on the next line, two cells down;
            // the repeat has to be shorter than that.
            EXPECT_LT(px, area.width() / 4);
            EXPECT_LT(py, area.height() / 4);
        }
    }
}

// Which lines leave each box character through each edge: 0 none, 1 single,
// 2 double. From the characters' Unicode names.
struct Arms {
    const char* glyph;
    int up, down, left, right;
};
// The numbers follow the order up, down, left, right. ╡ has single lines up and down, a double
// line to the left and nothing to the right, so its row reads 1, 1, 2, 0. A new row has to keep
// this order, because the edge test below pairs each number with one side of the cell.
const std::vector<Arms> kBoxArms = {
    // clang-format off
    {"│", 1, 1, 0, 0}, {"┤", 1, 1, 1, 0}, {"╡", 1, 1, 2, 0}, {"╢", 2, 2, 1, 0}, {"╖", 0, 2, 1, 0},
    {"╕", 0, 1, 2, 0}, {"╣", 2, 2, 2, 0}, {"║", 2, 2, 0, 0}, {"╗", 0, 2, 2, 0}, {"╝", 2, 0, 2, 0},
    {"╜", 2, 0, 1, 0}, {"╛", 1, 0, 2, 0}, {"┐", 0, 1, 1, 0}, {"└", 1, 0, 0, 1}, {"┴", 1, 0, 1, 1},
    {"┬", 0, 1, 1, 1}, {"├", 1, 1, 0, 1}, {"─", 0, 0, 1, 1}, {"┼", 1, 1, 1, 1}, {"╞", 1, 1, 0, 2},
    {"╟", 2, 2, 0, 1}, {"╚", 2, 0, 0, 2}, {"╔", 0, 2, 0, 2}, {"╩", 2, 0, 2, 2}, {"╦", 0, 2, 2, 2},
    {"╠", 2, 2, 0, 2}, {"═", 0, 0, 2, 2}, {"╬", 2, 2, 2, 2}, {"╧", 1, 0, 2, 2}, {"╨", 2, 0, 1, 1},
    {"╤", 0, 1, 2, 2}, {"╥", 0, 2, 1, 1}, {"╙", 2, 0, 0, 1}, {"╘", 1, 0, 0, 2}, {"╒", 0, 1, 0, 2},
    {"╓", 0, 2, 0, 1}, {"╫", 2, 2, 1, 1}, {"╪", 1, 1, 2, 2}, {"┘", 1, 0, 1, 0}, {"┌", 0, 1, 0, 1},
};
// clang-format on

using Profile = std::vector<bool>;

// Reads one line of pixels along an edge of the cell: the column x = at when vertical is true,
// otherwise the row y = at. The left and right edges need the vertical reading, the top and bottom
// edges the other.
Profile EdgeProfile(const ArtImage& art, const QRect& cell, bool vertical, int at) {
    Profile p;
    if (vertical) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) p.push_back(art.Fg(at, y));
    } else {
        for (int x = cell.left(); x <= cell.right(); ++x) p.push_back(art.Fg(x, at));
    }
    return p;
}

// Counts the unbroken stretches of foreground. A double line crossing an edge gives two, a single
// line one and an empty edge none, which are the same numbers that Arms uses.
int Runs(const Profile& p) {
    int runs = 0;
    // A stretch is counted at its first pixel, where the one before is background. The test for i
    // == 0 covers a stretch that starts at the very edge and keeps p[i - 1] in range.
    for (std::size_t i = 0; i < p.size(); ++i) runs += p[i] && (i == 0 || !p[i - 1]);
    return runs;
}

// Every line that leaves a cell through an edge crosses it in the same pixels
// as every other line of its kind: so any two box characters that meet, single
// to single or double to double, join without a step or a gap.
TEST(CellArt, BoxLinesReachTheEdgesAndJoinEveryNeighbour) {
    ASSERT_EQ(kBoxArms.size(), 40u);
    std::string all;
    for (const auto& a : kBoxArms) all += a.glyph;
    std::set<unsigned char> bytes;
    for (char b : Oem(all)) bytes.insert(static_cast<unsigned char>(b));
    // 0xB3 to 0xDA is a range of exactly 40 values, so 40 different bytes with these two as
    // smallest and largest leave no box character out and none listed twice.
    EXPECT_EQ(bytes.size(), 40u);
    EXPECT_EQ(*bytes.begin(), 0xB3);
    EXPECT_EQ(*bytes.rbegin(), 0xDA);

    for (const Size& size : AllSizes()) {
        SCOPED_TRACE(SizeName(size));
        const CellGrid grid = GridFor(size);
        // One long row serves the left and right edges, and one long column the top and bottom
        // edges. In both, the index in kBoxArms is also the position of the cell.
        const auto row = RenderArt({Oem(all)}, grid);
        std::vector<std::string> column;
        for (const auto& a : kBoxArms) column.push_back(Oem(a.glyph));
        const auto col = RenderArt(column, grid);
        EXPECT_EQ(row.StrayPixels() + col.StrayPixels(), 0);

        // Side and end profiles are kept apart because they differ in length: a side has one entry
        // for each pixel of the cell's height, an end one for each pixel of its width. Both maps
        // are made anew for each size, as line positions change with the grid.
        std::map<int, Profile> sideProfile, endProfile;  // by line kind
        for (std::size_t i = 0; i < kBoxArms.size(); ++i) {
            const Arms& a = kBoxArms[i];
            SCOPED_TRACE(a.glyph);
            const QRect h = row.Cell(static_cast<int>(i), 0), v = col.Cell(0, static_cast<int>(i));
            // The order matters: the loop below takes the first two entries as sides and the last
            // two as ends.
            const std::pair<int, Profile> edges[] = {
                {a.left, EdgeProfile(row, h, true, h.left())},
                {a.right, EdgeProfile(row, h, true, h.right())},
                {a.up, EdgeProfile(col, v, false, v.top())},
                {a.down, EdgeProfile(col, v, false, v.bottom())},
            };
            for (int e = 0; e < 4; ++e) {
                const auto& [kind, profile] = edges[e];
                EXPECT_EQ(Runs(profile), kind) << "edge " << e;
                auto& seen = e < 2 ? sideProfile : endProfile;
                // The count above has already shown that this edge is empty, and there is no line
                // whose position could be compared.
                if (kind == 0) continue;
                // The first character with a line of this kind sets the pattern for the others. │
                // supplies it for single lines at top and bottom, ┤ for single lines at the sides.
                if (!seen.count(kind)) seen[kind] = profile;
                EXPECT_EQ(profile, seen[kind]) << "edge " << e << " does not meet its neighbours";
            }
        }
    }
}

// A small drawing with the number of connected areas it must have in each colour. The background
// count includes the area outside the frame.
struct Frame {
    const char* name;
    std::vector<std::string> rows;
    int foregroundRegions;
    int backgroundRegions;
};

TEST(CellArt, FramesAreClosed) {
    // A broken line often leaves the foreground in one piece but lets two background areas run
    // together, so both are counted. For single down, double across: outside is 1 and the insides
    // are 4. The gap of the top line and that of the bottom line stay whole, while the crossing
    // cuts the middle one in two, which adds 4 and makes 9.
    const std::vector<Frame> frames = {
        {"single", {"┌──┐", "│  │", "└──┘"}, 1, 2},
        // Outer and inner ring; outside, the gap between the lines, inside.
        {"double", {"╔══╗", "║  ║", "╚══╝"}, 2, 3},
        {"single grid", {"┌─┬─┐", "│ │ │", "├─┼─┤", "│ │ │", "└─┴─┘"}, 1, 5},
        // The frame's outer ring and each cell's inner ring; one network of gaps.
        {"double grid", {"╔═╦═╗", "║ ║ ║", "╠═╬═╣", "║ ║ ║", "╚═╩═╝"}, 5, 6},
        // Outside, four insides and the gaps that the single lines cut up.
        {"single down, double across", {"╒═╤═╕", "│ │ │", "╞═╪═╡", "│ │ │", "╘═╧═╛"}, 1, 9},
        {"double down, single across", {"╓─╥─╖", "║ ║ ║", "╟─╫─╢", "║ ║ ║", "╙─╨─╜"}, 1, 9},
    };
    for (const Size& size : AllSizes()) {
        SCOPED_TRACE(SizeName(size));
        const CellGrid grid = GridFor(size);
        for (const Frame& frame : frames) {
            SCOPED_TRACE(frame.name);
            const auto art = RenderArt(Rows(frame.rows), grid);
            EXPECT_EQ(CountRegions(art, true), frame.foregroundRegions);
            EXPECT_EQ(CountRegions(art, false), frame.backgroundRegions);
            EXPECT_EQ(art.StrayPixels(), 0);
        }
    }
}

// The lines of a plain frame run unbroken from corner to corner, through every
// joint between cells.
TEST(CellArt, FrameLinesRunUnbrokenThroughEachJoint) {
    // Both frames measure 5 by 4 cells, and the cell numbers below rely on that: corners in
    // columns 0 and 4 and rows 0 and 3, plain line pieces in between.
    const std::vector<std::vector<std::string>> frames = {{"┌───┐", "│   │", "│   │", "└───┘"},
                                                          {"╔═══╗", "║   ║", "║   ║", "╚═══╝"}};
    for (const Size& size : AllSizes()) {
        SCOPED_TRACE(SizeName(size));
        const CellGrid grid = GridFor(size);
        for (const auto& frame : frames) {
            SCOPED_TRACE(frame[0]);
            const auto art = RenderArt(Rows(frame), grid);
            const QRect all = art.Cells(0, 0, 5, 4);
            // Rows of the top and bottom lines, found in a middle cell; columns
            // of the side lines likewise.
            for (int frameRow : {0, 3}) {
                const QRect mid = art.Cell(2, frameRow);
                for (int y = mid.top(); y <= mid.bottom(); ++y) {
                    const int x0 = mid.center().x();
                    // Only pixel rows that belong to a line at the middle of the cell are
                    // followed. A double line has two such groups of rows, and both are checked.
                    if (!art.Fg(x0, y)) continue;
                    // Starts in the middle and widens both ways until the first background pixel
                    // or the edge of the frame, so a single missing pixel at a joint ends the run
                    // early.
                    int first = x0, last = x0;
                    while (first > all.left() && art.Fg(first - 1, y)) --first;
                    while (last < all.right() && art.Fg(last + 1, y)) ++last;
                    // The run must get past the inner edge of the corner cell. It need not reach
                    // the outer edge, because the corner's own line turns inside the cell.
                    EXPECT_LT(first, art.Cell(0, frameRow).right()) << "line at row " << y << " stops short";
                    EXPECT_GT(last, art.Cell(4, frameRow).left()) << "line at row " << y << " stops short";
                }
            }
            for (int frameCol : {0, 4}) {
                const QRect mid = art.Cell(frameCol, 1);
                for (int x = mid.left(); x <= mid.right(); ++x) {
                    // The same walk turned by a quarter: start at the middle height of a side
                    // cell, then widen up and down into the corner cells.
                    const int y0 = mid.center().y();
                    if (!art.Fg(x, y0)) continue;
                    int first = y0, last = y0;
                    while (first > all.top() && art.Fg(x, first - 1)) --first;
                    while (last < all.bottom() && art.Fg(x, last + 1)) ++last;
                    EXPECT_LT(first, art.Cell(frameCol, 0).bottom()) << "line at column " << x << " stops short";
                    EXPECT_GT(last, art.Cell(frameCol, 3).top()) << "line at column " << x << " stops short";
                }
            }
        }
    }
}

TEST(CellArt, LinesGrowWithTheFont) {
    auto strokeWidth = [](int points, double dpr) {
        const auto art = RenderArt({Oem("│")}, GridForFont(points, dpr));
        const QRect cell = art.Cell(0, 0);
        int w = 0;
        // The middle pixel row crosses just the one upright line, so its foreground count is the
        // width of the stroke in device pixels.
        for (int x = cell.left(); x <= cell.right(); ++x) w += art.Fg(x, cell.center().y());
        return w;
    };
    // However small the font, a line must not round away to nothing.
    EXPECT_GE(strokeWidth(9, 1), 1);
    EXPECT_GT(strokeWidth(24, 1), strokeWidth(9, 1));
    // The same font at twice the ratio has to be exactly twice as thick in device pixels, not
    // merely thicker.
    EXPECT_EQ(strokeWidth(9, 2), 2 * strokeWidth(9, 1));
}

// Every art byte, at the font sizes and at tiny ones, draws inside its cell and
// nowhere else, even when the cell does not start on a device pixel.
TEST(CellArt, EveryArtByteDrawsInsideItsCellOnly) {
    std::vector<Size> sizes = AllSizes();
    // Tiny cells leave few pixels for two lines and a gap or for a shade pattern, and each byte
    // must still draw something without leaving its cell.
    for (int tiny : {3, 4, 5}) sizes.push_back({tiny, 1.0});
    for (const Size& size : sizes) {
        SCOPED_TRACE(SizeName(size));
        const CellGrid grid = GridFor(size);
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            if (!IsCellArt(byte)) continue;
            SCOPED_TRACE(b);
            // The origin has fractions, so the cell edges fall between device pixels and have to
            // be rounded. One byte is drawn at a time, which leaves no neighbour to hide a pixel
            // outside the cell.
            const auto art = RenderArt({std::string(1, static_cast<char>(byte))}, grid, QPointF(5.4, 4.6));
            const QRect cell = art.Cell(0, 0);
            const int inside = art.FgCount(cell);
            EXPECT_GT(inside, 0);
            // Art other than the full block must leave some background in its cell. The full block
            // 0xDB may fill it, so its limit is one higher and a count equal to the area passes.
            EXPECT_LT(inside, cell.width() * cell.height() + (b == 0xDB ? 1 : 0));
            EXPECT_EQ(art.FgCount(art.image.rect()), inside);
            EXPECT_EQ(art.StrayPixels(), 0);
        }
    }
}

// A run of equal bytes draws exactly the pixels of its cells one by one.
TEST(CellArt, RunsDrawTheSamePixelsAsSingleCells) {
    for (const Size& size : AllSizes()) {
        SCOPED_TRACE(SizeName(size));
        const CellGrid grid = GridFor(size);
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            if (!IsCellArt(byte)) continue;
            SCOPED_TRACE(b);
            const auto cells = RenderArt({std::string(7, static_cast<char>(byte))}, grid);
            // The run is drawn on a canvas of the same size, ratio, background, origin and colour
            // as the image from RenderArt, because the images are compared pixel by pixel. A
            // change to any of these in one place has to be made in the other as well.
            QImage run(cells.image.size(), QImage::Format_RGB32);
            run.setDevicePixelRatio(grid.dpr);
            run.fill(Qt::black);
            QPainter painter(&run);
            painter.translate(cells.origin);
            DrawCellArtRun(painter, QRectF(0, 0, grid.width, grid.height), 7, byte, QColor(0, 255, 0));
            painter.end();
            EXPECT_EQ(run, cells.image);
        }
    }
}

// The view may paint with antialiasing on; art stays crisp and the painter
// keeps its hints.
TEST(CellArt, AntialiasedPainterStillDrawsCrispArtAndKeepsItsHint) {
    // At a ratio of 1.5 cell edges can fall inside device pixels, where antialiasing would mix the
    // colours.
    const CellGrid grid = GridForFont(9, 1.5);
    const std::string text = Oem("╔═╦▒░▓█▀▄■┼╪");
    const auto plain = RenderArt({text}, grid);
    QImage image(plain.image.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(grid.dpr);
    image.fill(Qt::black);
    {
        // The inner block destroys the painter, which ends the painting before the image is
        // compared below. The hint has to be read inside it, while the painter still exists.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(plain.origin);
        for (std::size_t i = 0; i < text.size(); ++i) {
            DrawCellArt(painter, QRectF(static_cast<double>(i) * grid.width, 0, grid.width, grid.height),
                        static_cast<unsigned char>(text[i]), QColor(0, 255, 0));
        }
        EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
    }
    // A single blended pixel would make the images differ, so equality also shows that the art is
    // crisp.
    EXPECT_EQ(image, plain.image);
}

// Text and selection colours alternate along a line; each cell keeps its own.
TEST(CellArt, EachCellTakesTheColourItIsGiven) {
    const CellGrid grid = GridForFont(12, 1.25);
    // No two neighbours share a colour, so paint that spills into the next cell can be told from
    // that cell's own. Black is left out because it is the background.
    const std::vector<QColor> colours = {Qt::red, Qt::white, Qt::blue, Qt::red, Qt::yellow, Qt::white};
    for (unsigned char byte : {0xB0, 0xB1, 0xB2, 0xDB, 0xC5}) {
        SCOPED_TRACE(int(byte));
        QImage image(200, 60, QImage::Format_RGB32);
        image.setDevicePixelRatio(grid.dpr);
        image.fill(Qt::black);
        QPainter painter(&image);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            DrawCellArt(painter, QRectF(static_cast<double>(i) * grid.width, 0, grid.width, grid.height), byte,
                        colours[i]);
        }
        painter.end();
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // Both edges are rounded from the full distance, so the right edge of one cell is the
            // left edge of the next and no column is skipped or read twice. With a cell 12.5
            // device pixels wide, the first takes columns 0 to 12 and the second 13 to 24.
            const int l = static_cast<int>(std::lround(static_cast<double>(i) * grid.width * grid.dpr));
            const int r = static_cast<int>(std::lround(static_cast<double>(i + 1) * grid.width * grid.dpr));
            const int b = static_cast<int>(std::lround(grid.height * grid.dpr));
            int own = 0, other = 0;
            for (int y = 0; y < b; ++y) {
                for (int x = l; x < r; ++x) {
                    const QRgb p = image.pixel(x, y);
                    // A pixel that is neither the cell's colour nor black counts as foreign, be it
                    // a neighbour's colour or a blend of two.
                    if (p == colours[i].rgb()) ++own;
                    else if (p != qRgb(0, 0, 0)) ++other;
                }
            }
            EXPECT_GT(own, 0) << "cell " << i;
            EXPECT_EQ(other, 0) << "cell " << i;
        }
    }
}

TEST(CellArt, OtherBytesDrawNothing) {
    const CellGrid grid = GridForFont(12, 1.0);
    // Among these bytes are the direct neighbours of the art ranges: 0xAF and 0xE0 around the long
    // one, 0xFD and 0xFF around the square at 0xFE.
    const auto art = RenderArt({"AZaz09~ \x80\xAF\xE0\xFD\xFF"}, grid);
    EXPECT_EQ(art.FgCount(art.image.rect()), 0);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // DrawCellArt may be called with a byte that is no art and must then leave the picture alone.
    // The pixel read below lies in the middle of the cell passed here.
    for (unsigned char b : {0x41, 0x80, 0xAF, 0xE0, 0xFF}) DrawCellArt(painter, QRectF(0, 0, 10, 10), b, Qt::green);
    painter.end();
    EXPECT_EQ(image.pixel(5, 5), QColor(Qt::black).rgb());
}

}  // namespace
}  // namespace glintra::test
