#pragma once
// Rows of text cells painted into any QPainter (the view's viewport, a strip
// of a picture, a thumbnail's region): a glyph a cell in the text's colour,
// block, shade and frame pieces as cell geometry (platform/cell_art), the
// selection, the face's underline and strike-out, and the addresses
// underlined. It knows nothing of widgets: the view, the pictures and
// glintra-render all draw through it.
//
// A row is painted in one call, PaintRow, from a RowSource that hands out the
// row's characters a layout at a time (a short line whole, a window of a long
// line, a piece of a wrapped one), so that a line of megabytes costs no more
// than the columns drawn.
//
// Colour art: a RowLayout may carry each character's own colours (`colours`,
// parallel to `chars`). Such a cell is filled with its background and its
// glyph or piece drawn in its foreground; without them every cell is drawn in
// PaintColours::text on what the painter already holds (the caller fills the
// background once). A selected cell takes the selection's colours either way.
#include <QColor>
#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/layout/memo_layout.h"
#include "platform/cell_metrics.h"

class QPainter;

namespace glintra {

// One cell's own colours (colour art).
struct CellColours {
    QRgb foreground = 0;
    QRgb background = 0;
};

// Characters of a row laid out in columns: index 0 of `columns` and `chars`
// is character `first` of the line.
struct RowLayout {
    std::shared_ptr<const void> keep;      // what `columns`, `chars` and `colours` read
    const LineColumns* columns = nullptr;  // index 0 is character `first` of the line
    std::u16string_view chars;             // columns->Bytes() characters from `first`
    std::size_t first = 0;
    // Each character's colours, chars.size() of them, or nullptr: the
    // painter's text colour on the background already painted.
    const CellColours* colours = nullptr;
    std::size_t End() const { return first + chars.size(); }
    // The column of character `col` of the line, first <= col <= End().
    std::size_t ColumnOf(std::size_t col) const { return columns->ColumnOf(col - first); }
};

// Where the painter finds a row's characters.
class RowSource {
public:
    virtual ~RowSource() = default;
    // The layout holding the place before character `col` (and the
    // characters up to `to`).
    virtual RowLayout At(std::size_t col, std::size_t to) const = 0;
    // The layout holding the character whose cell covers `column` (the row's
    // end past it).
    virtual RowLayout AtColumn(std::size_t column) const = 0;
    // The addresses touching characters [from, to), as [begin, end) of the
    // line, appended to `out`: underlined over the text. None by default.
    virtual void Links(std::size_t from, std::size_t to, std::vector<std::pair<std::size_t, std::size_t>>& out) const;
};

struct PaintColours {
    QColor text;          // the font's colour
    QColor selectedText;  // of selected cells
    QColor selection;     // behind selected cells
};

// One row: characters [begin, end) of its line, at `x` (the left edge of its
// layouts' column 0) and `y` (its top), in the painter's device pixels.
// Only the cells that reach into [clipLeft, clipRight) are drawn; the
// selected characters are [selBegin, selEnd).
struct PaintedRow {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::int64_t x = 0;
    int y = 0;
    std::int64_t clipLeft = 0;
    std::int64_t clipRight = 0;
    std::size_t selBegin = 0;
    std::size_t selEnd = 0;
};

class LinePainter {
public:
    // Both must outlive the painter.
    LinePainter(const CellMetrics& metrics, PaintColours colours) : metrics_(metrics), colours_(colours) {}

    const CellMetrics& Metrics() const { return metrics_; }
    const PaintColours& Colours() const { return colours_; }

    // Paints the row; the background of cells without colours of their own is
    // the caller's. Throws what the source throws (no memory for a window).
    void PaintRow(QPainter& painter, const RowSource& source, const PaintedRow& row) const;

private:
    const CellMetrics& metrics_;
    PaintColours colours_;
};

}  // namespace glintra
