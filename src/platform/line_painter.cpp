#include "platform/line_painter.h"

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>

#include "platform/cell_art.h"
#include "platform/dos_screen_face.h"

namespace glintra {

void RowSource::Links(std::size_t, std::size_t, std::vector<std::pair<std::size_t, std::size_t>>&) const {}

namespace {

// A run of equal block or frame pieces side by side, drawn as one.
struct ArtCell {
    QRect rect;  // the first cell
    int count;
    unsigned char byte;
    std::size_t ink;  // index into the row's inks
};

// A character of the DOS screen face: its bitmap at the cell.
struct DosCell {
    QPoint at;
    int byte;
    std::size_t ink;
};

// Glyphs of one colour, drawn as one run. Ink 0 is the text's colour, ink 1
// the selected text's; colour art adds its own.
struct Ink {
    QColor colour;
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
};

// Underline and strike-out are drawn across the cells drawn, in the colour
// of each stretch.
struct Stretch {
    int left, right;
    std::size_t ink;
};

}  // namespace

void LinePainter::PaintRow(QPainter& painter, const RowSource& source, const PaintedRow& row) const {
    if (row.end <= row.begin) return;
    const CellMetrics& m = metrics_;
    const int unit = m.UnitWidth();
    const int cellHeight = m.CellHeight();
    const std::int64_t x0 = row.x;
    const std::int64_t left = row.clipLeft - x0;
    const std::int64_t right = row.clipRight - x0;
    if (right <= 0) return;
    // Only the characters of the visible columns are decoded and looked at, so
    // a line of many megabytes costs no more than a short one.
    const std::size_t firstColumn = left > 0 ? static_cast<std::size_t>(left / unit) : 0;
    const std::size_t endColumn = static_cast<std::size_t>((right + unit - 1) / unit);
    RowLayout layout = source.AtColumn(firstColumn);
    std::size_t c = layout.first + layout.columns->ByteAtColumn(firstColumn);  // a character of the line
    if (c >= row.end) return;
    std::size_t column = layout.ColumnOf(c);
    const std::size_t selA = row.selBegin, selB = row.selEnd;
    const int y = row.y;

    static thread_local std::vector<Ink> inks;
    static thread_local std::vector<ArtCell> art;
    static thread_local std::vector<Stretch> stretches;
    static thread_local std::vector<DosCell> dosCells;
    dosCells.clear();
    inks.resize(2);
    for (Ink& ink : inks) {
        ink.glyphs.clear();
        ink.positions.clear();
    }
    inks.resize(2);
    inks[0].colour = colours_.text;
    inks[1].colour = colours_.selectedText;
    art.clear();
    stretches.clear();
    // The ink of a cell's own foreground colour.
    const auto inkOf = [](QRgb rgb) {
        const QColor colour = QColor::fromRgb(rgb);
        for (std::size_t k = 2; k < inks.size(); ++k)
            if (inks[k].colour == colour) return k;
        inks.push_back(Ink{colour, {}, {}});
        return inks.size() - 1;
    };
    const bool decorated = m.Underline() || m.StrikeOut();
    const int baseline = y + m.Ascent();
    // Window by window of a long line, until the visible columns are drawn;
    // the addresses of each are underlined last, over the text.
    struct Drawn {
        RowLayout layout;
        std::size_t from, to;
    };
    std::vector<Drawn> drawn;
    std::size_t linksFrom = c;
    while (true) {
        const LineColumns& columns = *layout.columns;
        const std::size_t stop = std::min(row.end, layout.End());
        for (; c < stop && column < endColumn; ++c) {
            const char16_t ch = layout.chars[c - layout.first];
            const std::size_t width = columns.Next(column, ch) - column;
            const int x = static_cast<int>(x0 + static_cast<std::int64_t>(column) * unit);
            const int cellWidth = static_cast<int>(width) * unit;
            const bool selected = c >= selA && c < selB;
            std::size_t ink = selected ? 1 : 0;
            if (selected) {
                painter.fillRect(QRect(x, y, cellWidth, cellHeight), colours_.selection);
            } else if (layout.colours) {
                const CellColours& own = layout.colours[c - layout.first];
                painter.fillRect(QRect(x, y, cellWidth, cellHeight), QColor::fromRgb(own.background));
                ink = inkOf(own.foreground);
            }
            column += width;
            if (decorated) {
                const int end = x + cellWidth;
                if (!stretches.empty() && stretches.back().right == x && stretches.back().ink == ink)
                    stretches.back().right = end;
                else
                    stretches.push_back(Stretch{x, end, ink});
            }
            if (ch == '\t' || ch == ' ') continue;
            // The face's own bitmaps, frames and blocks among them: that is what it is for.
            if (m.Dos()) {
                if (const int byte = DosFaceByteOf(*m.Dos(), ch); byte >= 0) {
                    dosCells.push_back(DosCell{QPoint(x, y), byte, ink});
                    continue;
                }
            }
            // Block and frame pieces fill their cells, whatever encoding gave them.
            if (const unsigned char piece = CellArtByteOf(ch)) {
                if (!art.empty() && art.back().byte == piece && art.back().ink == ink &&
                    art.back().rect.width() == cellWidth && art.back().rect.x() + art.back().count * cellWidth == x)
                    ++art.back().count;
                else
                    art.push_back(ArtCell{QRect(x, y, cellWidth, cellHeight), 1, piece, ink});
                continue;
            }
            inks[ink].glyphs.push_back(m.GlyphOf(ch));
            inks[ink].positions.push_back(QPointF(x, baseline));
        }
        drawn.push_back(Drawn{layout, linksFrom, c});
        if (c >= row.end || column >= endColumn) break;
        layout = source.At(c, c + 1);
        linksFrom = c;
    }
    for (std::size_t k = 0; k < inks.size() && m.Raw().isValid(); ++k) {
        if (inks[k].glyphs.empty()) continue;
        QGlyphRun run;
        run.setRawFont(m.Raw());
        run.setRawData(inks[k].glyphs.data(), inks[k].positions.data(), static_cast<int>(inks[k].glyphs.size()));
        painter.setPen(inks[k].colour);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    for (const DosCell& cell : dosCells) {
        const QImage& glyph = m.DosGlyph(cell.byte, inks[cell.ink].colour.rgb());
        if (!glyph.isNull()) painter.drawImage(cell.at, glyph);
    }
    for (const ArtCell& cell : art) DrawCellArtRun(painter, QRectF(cell.rect), cell.count, cell.byte, inks[cell.ink].colour);
    for (const Stretch& stretch : stretches) {
        const QColor& colour = inks[stretch.ink].colour;
        const int width = stretch.right - stretch.left;
        if (m.Underline())
            painter.fillRect(QRect(stretch.left, baseline + m.UnderlineY(), width, m.LineWidth()), colour);
        if (m.StrikeOut())
            painter.fillRect(QRect(stretch.left, baseline - m.StrikeOutY(), width, m.LineWidth()), colour);
    }
    // Addresses: underlined in the text's colour, where an underlined face's line goes.
    static thread_local std::vector<std::pair<std::size_t, std::size_t>> links;
    const int lineY = baseline + m.UnderlineY();
    for (const Drawn& d : drawn) {
        if (d.from >= d.to) continue;
        links.clear();
        source.Links(d.from, d.to, links);
        for (const auto& [begin, end] : links) {
            const std::size_t a = std::max(begin, d.from);
            const std::size_t z = std::min(end, d.to);
            // Runs of selected and unselected characters get their own colours.
            std::size_t run = a;
            while (run < z) {
                const bool selected = run >= selA && run < selB;
                std::size_t next = run + 1;
                while (next < z && ((next >= selA && next < selB) == selected)) ++next;
                const std::int64_t from = x0 + static_cast<std::int64_t>(d.layout.ColumnOf(run)) * unit;
                const std::int64_t to = x0 + static_cast<std::int64_t>(d.layout.ColumnOf(next)) * unit;
                painter.fillRect(QRect(static_cast<int>(from), lineY, static_cast<int>(to - from), m.LineWidth()),
                                 selected ? colours_.selectedText : colours_.text);
                run = next;
            }
        }
    }
}

}  // namespace glintra
