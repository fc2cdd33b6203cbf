/*
 * Converts between positions in a line and display columns, and between lines and pixel positions
 * in the view. Lines with tabs or per-unit widths get a column mark at regular intervals, so a
 * lookup starts at the nearest earlier mark instead of the line's start. Other lines need only
 * arithmetic, and an empty marks_ is what tells the two apart.
 */
#include "core/layout/memo_layout.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace glintra {

LineColumns::LineColumns(std::string_view line) : bytes_(line.size()), columns_(line.size()), narrow_(line.data()) {
    if (std::memchr(line.data(), '\t', line.size())) Mark(line.data());
}

LineColumns::LineColumns(std::u16string_view line, const UnitWidths* widths, std::size_t startColumn)
    : bytes_(line.size()), start_(startColumn), columns_(startColumn + line.size()), wide_(line.data()) {
    if (widths) {
        widths_ = widths->advance;
        tabStop_ = std::max<std::size_t>(1, widths->tabStop);
    }
    if (widths_ || line.find(u'\t') != std::u16string_view::npos) Mark(line.data());
}

template <typename T>
void LineColumns::Mark(const T* units) {
    marks_.reserve(bytes_ / kColumnMarkStride + 1);
    std::size_t column = start_;
    for (std::size_t i = 0; i < bytes_; ++i) {
        if (i % kColumnMarkStride == 0) marks_.push_back(column);
        // Through the unsigned type a byte 0xE9 becomes 0x00E9; a signed char would be extended to
        // 0xFFE9.
        column = Next(column, static_cast<char16_t>(static_cast<std::make_unsigned_t<T>>(units[i])));
    }
    // Even a line without units gets one mark, since an empty marks_ means one column per unit.
    if (marks_.empty()) marks_.push_back(start_);
    columns_ = column;
}

std::size_t LineColumns::ColumnOf(std::size_t b) const {
    b = std::min(b, bytes_);
    if (marks_.empty()) return start_ + b;
    if (b == bytes_) return columns_;
    std::size_t i = b / kColumnMarkStride * kColumnMarkStride;
    std::size_t column = marks_[i / kColumnMarkStride];
    for (; i < b; ++i) column = Next(column, Unit(i));
    return column;
}

std::size_t LineColumns::ByteAtColumn(std::size_t column) const {
    if (column < start_) return 0;
    if (marks_.empty()) return std::min(column - start_, bytes_);
    if (column >= columns_) return bytes_;
    // The last mark at or before the column, then unit by unit from there.
    const auto it = std::upper_bound(marks_.begin(), marks_.end(), static_cast<std::uint64_t>(column));
    // marks_ begins with start_ and smaller columns have returned above, so `it` is past the first
    // mark and the subtraction cannot wrap.
    std::size_t i = static_cast<std::size_t>(it - marks_.begin() - 1) * kColumnMarkStride;
    std::size_t at = marks_[i / kColumnMarkStride];
    for (; i < bytes_; ++i) {
        const std::size_t next = Next(at, Unit(i));
        // A column inside a tab gives the tab itself: with stops every 8, a tab at column 2 ends
        // at 8, so column 5 returns its index.
        if (next > column) return i;
        at = next;
    }
    return bytes_;
}

std::size_t LineColumns::NearestBoundary(double column) const {
    if (column <= static_cast<double>(start_)) return 0;
    const std::size_t whole = static_cast<std::size_t>(column);
    const std::size_t byte = ByteAtColumn(whole);
    if (byte >= bytes_) return bytes_;
    const double start = static_cast<double>(ColumnOf(byte));
    const double end = static_cast<double>(ColumnOf(byte + 1));
    // An exact middle stays on the near side: for a unit from 2 to 8, 5.0 gives the boundary
    // before it and 5.1 the one after.
    return column - start > (end - start) / 2 ? byte + 1 : byte;
}

std::size_t ColumnAfter(std::u16string_view chars, std::size_t column, const UnitWidths* widths) {
    const std::uint16_t* advance = widths ? widths->advance : nullptr;
    const std::size_t tabStop = widths ? std::max<std::size_t>(1, widths->tabStop) : kTabWidth;
    if (!advance) {
        // A cell each, tabs to their stops.
        std::size_t from = 0;
        // With stops every 8, starting at column 3 with a tab at index 2: (3 + 2) / 8 + 1 = 1, so
        // the column becomes 8.
        for (std::size_t tab; (tab = chars.find(u'\t', from)) != std::u16string_view::npos; from = tab + 1)
            column = ((column + tab - from) / tabStop + 1) * tabStop;
        return column + chars.size() - from;
    }
    for (const char16_t c : chars) column = c == u'\t' ? (column / tabStop + 1) * tabStop : column + advance[c];
    return column;
}

std::size_t MemoGeometry::FullRows() const {
    return static_cast<std::size_t>(std::max(1, viewHeight / std::max(1, cellHeight)));
}

std::int64_t MemoGeometry::LineX(std::size_t columns) const {
    // A blockWidth of zero or more gives all lines one left edge; a negative one centres each line
    // by its own width.
    const std::int64_t width = blockWidth >= 0 ? blockWidth : static_cast<std::int64_t>(columns) * cellWidth;
    const std::int64_t left = width < viewWidth ? (viewWidth - width) / 2 : 0;
    return left - scrollX;
}

std::int64_t TextBlockWidth(std::size_t longestLine, int cellWidth) {
    // The cap comes before the multiplication, to keep a huge length from overflowing the signed
    // product.
    return static_cast<std::int64_t>(std::min<std::uint64_t>(longestLine, std::uint64_t{1} << 40)) * cellWidth;
}

std::int64_t MemoGeometry::LineAtY(int y) const {
    const int h = std::max(1, cellHeight);
    // Rounds down above the top edge too: with h = 16, y = -1 and y = -16 give row -1, where plain
    // division would put -1 in row 0.
    const int row = y >= 0 ? y / h : -((-y + h - 1) / h);
    return static_cast<std::int64_t>(firstLine) + row;
}

std::int64_t MemoGeometry::RowY(std::size_t line) const {
    return (static_cast<std::int64_t>(line) - static_cast<std::int64_t>(firstLine)) * cellHeight;
}

}  // namespace glintra
