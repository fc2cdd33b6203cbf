/*
 * Works out a thumbnail by stateless arithmetic: PlanThumbnail picks and shrinks the part shown,
 * ThumbnailDrawScale then takes that plan to limit the drawing scale, and TopOfText cuts the text.
 */
#include "core/thumbnail_plan.h"

#include <algorithm>
#include <cmath>

namespace glintra {

ThumbnailPlan PlanThumbnail(std::int64_t pictureWidth, std::int64_t pictureHeight, int cellWidth, int size) {
    ThumbnailPlan plan;
    pictureWidth = std::max<std::int64_t>(pictureWidth, 1);
    pictureHeight = std::max<std::int64_t>(pictureHeight, 1);
    const std::int64_t widest = std::int64_t{kThumbnailColumns} * std::max(cellWidth, 1);
    plan.width = std::min(pictureWidth, widest);
    plan.height = std::min(pictureHeight, plan.width);
    plan.left = (pictureWidth - plan.width) / 2;
    // The height was capped at the width, so the width is the larger side. With 8-pixel cells and
    // size 256, a 5000 x 300 picture gives width 2048, left 1476, factor 0.125 and a 256 x 38
    // thumbnail.
    const double factor = std::min(1.0, static_cast<double>(std::max(size, 1)) / static_cast<double>(plan.width));
    auto shrunk = [&](std::int64_t side) {
        return static_cast<int>(std::clamp<std::int64_t>(std::llround(static_cast<double>(side) * factor), 1, side));
    };
    plan.thumbnailWidth = shrunk(plan.width);
    plan.thumbnailHeight = shrunk(plan.height);
    return plan;
}

double ThumbnailDrawScale(int scale, const ThumbnailPlan& plan, int cellHeight, int size) {
    const double larger = static_cast<double>(std::max(plan.width, plan.height));
    const double enough = static_cast<double>(kThumbnailOversample) * std::max(size, 1);
    if (larger <= enough || cellHeight <= kThumbnailSmallestCell) return scale;
    // The larger quotient wins, so the smallest cell height outranks the pixel saving: larger side
    // 2048, size 256 and cells of 32 give max(0.25, 0.75) = 0.75.
    const double factor = std::max(enough / larger, static_cast<double>(kThumbnailSmallestCell) / cellHeight);
    return factor >= 1 ? scale : scale * factor;
}

std::size_t TopOfText(std::string_view bytes) {
    std::size_t cut = bytes.rfind('\n');
    if (cut == std::string_view::npos) cut = bytes.rfind('\r');
    if (cut == std::string_view::npos) return bytes.size();
    ++cut;
    // "\n\0" at an even offset is a UTF-16 LE line break: it ends after its zero.
    if (cut % 2 == 1 && cut < bytes.size() && bytes[cut] == '\0') ++cut;
    return cut;
}

}  // namespace glintra
