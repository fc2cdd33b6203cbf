#pragma once
// Layout arithmetic of the text view, without Qt: columns of a line with tab
// stops every 8 columns, the x of a centred line, the line at a y. The view lays
// its text out on a grid of cells of one width and one height.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace glintra {

inline constexpr std::size_t kTabWidth = 8;

// The display columns of one line. A line without tabs maps byte (or
// character) n to column n and holds nothing; a line with tabs keeps the
// column of every kColumnMarkStride-th unit and works out the rest from the
// units themselves, so it holds a thirty-second of a byte a unit, however
// many of them are tabs. It reads the line it was made from, which must
// outlive it and stay unchanged.
// Widths of the characters of a proportional face: the columns of a line laid
// out with them are pixels, a character taking its own advance and a tab
// reaching the next multiple of `tabStop`.
struct UnitWidths {
    const std::uint16_t* advance = nullptr;  // 65536 entries, by UTF-16 code unit
    std::size_t tabStop = kTabWidth;
};

class LineColumns {
public:
    static constexpr std::size_t kColumnMarkStride = 256;

    LineColumns() = default;
    explicit LineColumns(std::string_view line);
    // The same for a line of characters (UTF-16 code units, one cell each, or
    // each its own width when `widths` is given; `widths` must outlive this).
    // A part of a line starts at the column `startColumn` of its line: the
    // columns given and taken are the line's, tab stops included.
    explicit LineColumns(std::u16string_view line, const UnitWidths* widths = nullptr, std::size_t startColumn = 0);

    std::size_t Bytes() const { return bytes_; }
    // The column after the last unit: the columns the whole line takes.
    std::size_t Columns() const { return columns_; }
    // The column where byte `b` starts (b == Bytes() gives the line's end).
    std::size_t ColumnOf(std::size_t b) const;
    // The byte whose cell covers `column` (Bytes() past the end).
    std::size_t ByteAtColumn(std::size_t column) const;
    // The caret position (0..Bytes()) nearest to `column`, a fraction of cells.
    std::size_t NearestBoundary(double column) const;
    // The column after a unit `unit` that starts at `column`.
    std::size_t Next(std::size_t column, char16_t unit) const {
        if (unit == u'\t') return (column / tabStop_ + 1) * tabStop_;
        return column + (widths_ ? widths_[unit] : 1);
    }
    // Memory held beyond the object itself.
    std::size_t HeldBytes() const { return marks_.capacity() * sizeof(marks_[0]); }

private:
    template <typename T>
    void Mark(const T* units);
    char16_t Unit(std::size_t i) const { return wide_ ? wide_[i] : static_cast<unsigned char>(narrow_[i]); }

    std::size_t bytes_ = 0;
    std::size_t start_ = 0;
    std::size_t columns_ = 0;
    const char* narrow_ = nullptr;
    const char16_t* wide_ = nullptr;
    const std::uint16_t* widths_ = nullptr;  // null: one column each
    std::size_t tabStop_ = kTabWidth;
    std::vector<std::uint64_t> marks_;  // column of unit k * stride; empty without tabs
};

// The column after `chars` laid out from `column` (with `widths`, or a cell each).
std::size_t ColumnAfter(std::u16string_view chars, std::size_t column, const UnitWidths* widths);

// Where the lines go in the viewport, in device pixels.
struct MemoGeometry {
    int cellWidth = 8;
    int cellHeight = 12;
    int viewWidth = 0;
    int viewHeight = 0;
    std::int64_t scrollX = 0;   // pixels the picture is shifted to the left
    std::size_t firstLine = 0;  // line shown in the top row
    // Centred as a whole: the width of the text's block, which every line
    // starts at the left edge of; -1 centres each line by itself.
    std::int64_t blockWidth = -1;

    // Rows that fit whole (at least 1).
    std::size_t FullRows() const;
    // Left edge of a line of `columns` cells: centred (or the block's left edge
    // when blockWidth is set), a line or block wider than the view starts at
    // the left edge; then shifted by the sideways scroll.
    std::int64_t LineX(std::size_t columns) const;
    // Line under viewport y (may be past the text; y < 0 gives lines above).
    std::int64_t LineAtY(int y) const;
    // Top of the row that shows `line`.
    std::int64_t RowY(std::size_t line) const;
};

// The block of a text whose longest line has `longestLine` characters, in
// pixels of cells `cellWidth` wide. Tabs are not counted: a line they widen
// beyond the block still starts at its left edge.
std::int64_t TextBlockWidth(std::size_t longestLine, int cellWidth);

}  // namespace glintra
