// The line painter on its own, into a plain image: text in one colour on the
// caller's background, cells with colours of their own (colour art), and the
// selection over both.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "core/layout/tfont.h"
#include "platform/cell_metrics.h"
#include "platform/dos_screen_face.h"
#include "platform/line_painter.h"

namespace glintra {
namespace {

// One row of characters, with or without colours of its own.
class Cells final : public RowSource {
public:
    explicit Cells(std::u16string chars, std::vector<CellColours> colours = {})
        : chars_(std::move(chars)), colours_(std::move(colours)), columns_(chars_) {}
    RowLayout At(std::size_t, std::size_t) const override { return Layout(); }
    RowLayout AtColumn(std::size_t) const override { return Layout(); }
    std::size_t Size() const { return chars_.size(); }

private:
    RowLayout Layout() const {
        return RowLayout{nullptr, &columns_, chars_, 0, colours_.empty() ? nullptr : colours_.data()};
    }
    std::u16string chars_;
    std::vector<CellColours> colours_;
    LineColumns columns_;
};

constexpr QRgb kBack = 0xFF000000u;
constexpr QRgb kLime = 0xFF00FF00u;
const PaintColours kColours{QColor(kLime), QColor(Qt::white), QColor(Qt::blue)};

struct Painted {
    QImage image;
    int cellWidth;
    int cellHeight;
    // The colour in the middle of cell `k`.
    QRgb Middle(int k) const { return image.pixel(k * cellWidth + cellWidth / 2, cellHeight / 2); }
};

Painted Paint(const Cells& cells, std::size_t selBegin = 0, std::size_t selEnd = 0) {
    const CellMetrics metrics(DesignViewFont(), 1);
    Painted out{QImage(static_cast<int>(cells.Size()) * metrics.CellWidth(), metrics.CellHeight(), QImage::Format_RGB32),
                metrics.CellWidth(), metrics.CellHeight()};
    out.image.fill(kBack);
    QPainter painter(&out.image);
    PaintedRow row;
    row.end = cells.Size();
    row.clipRight = out.image.width();
    row.selBegin = selBegin;
    row.selEnd = selEnd;
    LinePainter(metrics, kColours).PaintRow(painter, cells, row);
    return out;
}

TEST(LinePainter, plainCellsTakeTheTextColourOnTheCallersBackground) {
    // A full block, a blank, a full block.
    const Painted p = Paint(Cells(u"\u2588 \u2588"));
    EXPECT_EQ(p.Middle(0), kLime);
    EXPECT_EQ(p.Middle(1), kBack);
    EXPECT_EQ(p.Middle(2), kLime);
}

TEST(LinePainter, cellsOfColourArtTakeTheirOwnColoursAndTheSelectionTakesItsOwn) {
    // Blocks show the foreground, blanks the background, each cell its own.
    const std::vector<CellColours> colours = {
        {0xFFFF0000u, 0xFF0000FFu}, {0xFFFF0000u, 0xFF00FFFFu}, {0xFFFFFF00u, 0xFF808080u}, {0xFF00FF00u, 0xFFFF00FFu}};
    const Cells cells(u"\u2588 \u2588 ", colours);
    const Painted p = Paint(cells);
    EXPECT_EQ(p.Middle(0), 0xFFFF0000u);
    EXPECT_EQ(p.Middle(1), 0xFF00FFFFu);
    EXPECT_EQ(p.Middle(2), 0xFFFFFF00u);
    EXPECT_EQ(p.Middle(3), 0xFFFF00FFu);
    // Selected: the selection's background and text colour, whatever the cell's own.
    const Painted selected = Paint(cells, 1, 3);
    EXPECT_EQ(selected.Middle(0), 0xFFFF0000u);
    EXPECT_EQ(selected.Middle(1), QColor(Qt::blue).rgb());
    EXPECT_EQ(selected.Middle(2), QColor(Qt::white).rgb());
    EXPECT_EQ(selected.Middle(3), 0xFFFF00FFu);
}

// The DOS screen face draws its own bitmaps, frames and blocks too, every
// pixel of a glyph a square of whole pixels in the text's colour and nothing
// in between; in 9-pixel cells only C0-DF carry their eighth column on.
TEST(LinePainter, theDosScreenFaceDrawsItsBitmapsAndTheNinthColumnAsTheVgaDid) {
    const DosFace* face = SystemDosFace();
    if (!face) GTEST_SKIP() << "no console fonts (console-setup-linux)";
    TFont font = DesignViewFont();
    font.SetName(DosScreenFaceName());
    // A frame line (C4), a frame's side (B3, outside C0-DF), a letter, a block.
    const std::u16string chars = u"\u2500\u2502A\u2588";
    const unsigned char bytes[] = {0xC4, 0xB3, 'A', 0xDB};
    const Cells cells(chars);
    for (const int spacing : {8, 9})
        for (const qreal scale : {1.0, 2.0}) {
            SCOPED_TRACE("cells of " + std::to_string(spacing) + " at scale " + std::to_string(scale));
            const CellMetrics metrics(font, scale, spacing);
            ASSERT_NE(metrics.Dos(), nullptr);
            const int k = static_cast<int>(scale);
            ASSERT_EQ(metrics.CellWidth(), spacing * k);
            ASSERT_EQ(metrics.CellHeight(), 16 * k);
            QImage image(4 * metrics.CellWidth(), metrics.CellHeight(), QImage::Format_RGB32);
            image.fill(kBack);
            {
                QPainter painter(&image);
                PaintedRow row;
                row.end = cells.Size();
                row.clipRight = image.width();
                LinePainter(metrics, kColours).PaintRow(painter, cells, row);
            }
            int wrong = 0, ninth = 0;
            for (int c = 0; c < 4; ++c)
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < metrics.CellWidth(); ++x) {
                        const unsigned row = face->glyphs[bytes[c]][static_cast<std::size_t>(y / k)];
                        const int px = x / k;
                        const bool lit = px < 8 ? (row >> (7 - px) & 1u) != 0 : CarriesNinthColumn(bytes[c]) && (row & 1u) != 0;
                        const QRgb got = image.pixel(c * metrics.CellWidth() + x, y);
                        wrong += got != (lit ? kLime : kBack);
                        ninth += px == 8 && got == kLime;
                    }
            EXPECT_EQ(wrong, 0);
            // The line and the block run on; the side and the letter do not.
            if (spacing == 9) {
                EXPECT_GT(ninth, 0);
            }
        }
}

}  // namespace
}  // namespace glintra
