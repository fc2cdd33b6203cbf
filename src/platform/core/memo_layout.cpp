/*
 * Maps byte offsets in a line to display columns and back, and view pixels to text lines and back.
 * LineColumns records each tab's offset and end column in two parallel ascending vectors, which
 * the lookups binary-search, so plain text costs no storage. MemoGeometry derives its results from
 * the current scroll position and cell size.
 */
#include "platform/core/memo_layout.h"

#include <algorithm>
#include <cstring>

namespace glintra {

LineColumns::LineColumns(std::string_view line) : bytes_(line.size()) {
    const char* base = line.data();
    std::size_t pos = 0;
    while (pos < line.size()) {
        const void* tab = std::memchr(base + pos, '\t', line.size() - pos);
        if (!tab) break;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(tab) - base);
        AddTab(at);
        pos = at + 1;
    }
}

// Offsets here count UTF-16 units, so for a line built this way every "byte" in this class means
// one unit.
LineColumns::LineColumns(std::u16string_view line) : bytes_(line.size()) {
    for (std::size_t at = line.find(u'\t'); at != std::u16string_view::npos; at = line.find(u'\t', at + 1)) AddTab(at);
}

// Tabs must arrive left to right: each end column builds on the earlier ones, and the searches
// need sorted vectors.
void LineColumns::AddTab(std::size_t at) {
    const std::size_t column = ColumnOf(at);
    tabs_.push_back(at);
    tabEnds_.push_back((column / kTabWidth + 1) * kTabWidth);
}

std::size_t LineColumns::ColumnOf(std::size_t b) const {
    b = std::min(b, bytes_);
    // Tabs before b: the last of them fixes the column, plain bytes add one each.
    const auto it = std::lower_bound(tabs_.begin(), tabs_.end(), b);
    if (it == tabs_.begin()) return b;
    const std::size_t k = static_cast<std::size_t>(it - tabs_.begin()) - 1;
    return tabEnds_[k] + (b - tabs_[k] - 1);
}

std::size_t LineColumns::ByteAtColumn(std::size_t column) const {
    const auto it = std::upper_bound(tabEnds_.begin(), tabEnds_.end(), column);
    const std::size_t k = static_cast<std::size_t>(it - tabEnds_.begin());  // first tab ending after column
    std::size_t byte = column;
    if (k > 0) byte = tabs_[k - 1] + 1 + (column - tabEnds_[k - 1]);
    // With tabs 8 wide, "a\tb" has its tab at byte 1 ending at column 8, so column 5 first gives
    // byte 5 and is pulled back to 1.
    if (k < tabs_.size() && byte >= tabs_[k]) byte = tabs_[k];  // inside that tab's cells
    return std::min(byte, bytes_);
}

std::size_t LineColumns::NearestBoundary(double column) const {
    if (column <= 0) return 0;
    const std::size_t whole = static_cast<std::size_t>(column);
    const std::size_t byte = ByteAtColumn(whole);
    if (byte >= bytes_) return bytes_;
    const double start = static_cast<double>(ColumnOf(byte));
    const double end = static_cast<double>(ColumnOf(byte + 1));
    // An exact half stays on the left boundary.
    return column - start > (end - start) / 2 ? byte + 1 : byte;
}

std::size_t MemoGeometry::FullRows() const {
    return static_cast<std::size_t>(std::max(1, viewHeight / std::max(1, cellHeight)));
}

std::int64_t MemoGeometry::LineX(std::size_t columns) const {
    const std::int64_t width = static_cast<std::int64_t>(columns) * cellWidth;
    const std::int64_t left = width < viewWidth ? (viewWidth - width) / 2 : 0;
    return left - scrollX;
}

std::int64_t MemoGeometry::LineAtY(int y) const {
    const int h = std::max(1, cellHeight);
    // Division truncates toward zero, so negative y is rounded away from it: with h 16, y = -1
    // gives row -1, not 0. The resulting line is not clamped to the text.
    const int row = y >= 0 ? y / h : -((-y + h - 1) / h);
    return static_cast<std::int64_t>(firstLine) + row;
}

std::int64_t MemoGeometry::RowY(std::size_t line) const {
    // Signed casts keep lines above firstLine negative instead of wrapping.
    return (static_cast<std::int64_t>(line) - static_cast<std::int64_t>(firstLine)) * cellHeight;
}

}  // namespace glintra
