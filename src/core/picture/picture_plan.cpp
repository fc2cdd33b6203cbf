/*
 * Works out a picture's size in pixels and how many text lines go into each strip. A picture that
 * is too large is still planned, and WidthFits and Fits tell the caller.
 */
#include "core/picture/picture_plan.h"

#include <algorithm>

namespace glintra {

PicturePlan PlanPicture(std::uint64_t lines, std::uint64_t columns, int cellWidth, int cellHeight, std::size_t stripBytes) {
    PicturePlan plan;
    // Saturate instead of overflowing: anything past the limit is refused anyway.
    static constexpr std::uint64_t kCap = std::uint64_t{1} << 40;
    const auto side = [](std::uint64_t count, int cell) {
        return static_cast<std::int64_t>(std::min(kCap, std::max<std::uint64_t>(1, count)) * static_cast<std::uint64_t>(std::max(1, cell)));
    };
    plan.width = side(columns, cellWidth);
    plan.height = side(lines, cellHeight);
    const auto lineHeight = static_cast<std::uint64_t>(std::max(1, cellHeight));
    // With cells 16 high, 256 MiB / 64 gives 4194304 pixels, so here memory is the tighter bound.
    plan.maxWidth = std::min<std::int64_t>(kMaxPaintableWidth, static_cast<std::int64_t>(kMaxStripBytes / (4 * lineHeight)));
    // For 80 columns of 8 x 16 cells a line takes 640 * 4 * 16 = 40960 bytes, so 4 MiB holds 102
    // lines.
    const std::uint64_t stripRowBytes = static_cast<std::uint64_t>(std::min(plan.width, plan.maxWidth)) * 4 * lineHeight;
    plan.linesPerStrip = static_cast<std::size_t>(std::max<std::uint64_t>(1, stripBytes / std::max<std::uint64_t>(1, stripRowBytes)));
    return plan;
}

}  // namespace glintra
