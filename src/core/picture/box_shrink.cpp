/*
 * Shrinks a picture by area averaging while its rows arrive. The constructor works out once which
 * source columns each result column covers and how much of each. AddRow uses those shares to
 * shrink a row sideways into rowSums_, then adds it to sums_ by the height it has in common with
 * the result row, and EmitRow turns finished sums into pixels. Rows must come from the top down,
 * since sourceRow_ alone places them.
 */
#include "core/picture/box_shrink.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace glintra {

namespace {

// The parts of the source span [a, b) that each whole source unit takes,
// handed to `take(index, part)`.
template <class F>
void Cover(double a, double b, int limit, F&& take) {
    // From 5 columns to 2 the step is 2.5: [0, 2.5) takes units 0 and 1 whole and half of unit 2,
    // and [2.5, 5) takes the rest. The limit stops a rounded-up end from naming a unit past the
    // source.
    for (int i = static_cast<int>(std::floor(a)); i < limit && i < b; ++i) {
        const double part = std::min<double>(b, i + 1) - std::max<double>(a, i);
        if (part > 0) take(i, part);
    }
}

std::uint32_t Mean(const double* rgb, double area) {
    auto channel = [&](int k) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(rgb[k] / area), 0L, 255L));
    };
    return 0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2);
}

}  // namespace

BoxShrink::BoxShrink(int sourceWidth, int sourceHeight, int width, int height)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight), width_(width), height_(height) {
    if (width < 1 || height < 1 || width > sourceWidth || height > sourceHeight)
        throw std::invalid_argument("BoxShrink: the result must be at least 1 and no larger than the source");
    columns_.resize(static_cast<std::size_t>(width));
    const double step = static_cast<double>(sourceWidth) / width;
    for (int x = 0; x < width; ++x)
        Cover(x * step, (x + 1) * step, sourceWidth, [&](int i, double part) {
            columns_[static_cast<std::size_t>(x)].push_back({i, part});
        });
    sums_.assign(static_cast<std::size_t>(width) * 3, 0);
    rowSums_.assign(static_cast<std::size_t>(width) * 3, 0);
    pixels_.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

void BoxShrink::AddRow(const std::uint32_t* row) {
    if (sourceRow_ >= sourceHeight_) return;
    // The row shrunk sideways once, then shared among the result rows it touches.
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        double r = 0, g = 0, b = 0;
        for (const Share& s : columns_[x]) {
            const std::uint32_t p = row[s.x];
            r += ((p >> 16) & 0xFF) * s.weight;
            g += ((p >> 8) & 0xFF) * s.weight;
            b += (p & 0xFF) * s.weight;
        }
        rowSums_[3 * x] = r;
        rowSums_[3 * x + 1] = g;
        rowSums_[3 * x + 2] = b;
    }
    const double step = static_cast<double>(sourceHeight_) / height_;
    const double top = sourceRow_, bottom = sourceRow_ + 1.0;
    ++sourceRow_;
    while (true) {
        // The result row being made follows from the pixels already emitted.
        const int y = static_cast<int>(pixels_.size() / columns_.size());
        if (y >= height_) return;
        // The last row ends at the exact source height, so rounding in the step cannot leave it
        // unfinished.
        const double end = y + 1 == height_ ? sourceHeight_ : (y + 1) * step;
        const double part = std::min(bottom, end) - std::max(top, y * step);
        if (part > 0) {
            for (std::size_t k = 0; k < sums_.size(); ++k) sums_[k] += rowSums_[k] * part;
            rowCovered_ += part;
        }
        // From 5 rows to 2, source row 2 ends at 3 and result row 0 at 2.5: row 0 is emitted with
        // half of it, and the loop gives row 1 the other half.
        if (end > bottom + 1e-9) return;  // the result row goes on into the next source row
        EmitRow();
        if (end >= bottom - 1e-9) return;
    }
}

void BoxShrink::EmitRow() {
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        double covered = 0;
        for (const Share& s : columns_[x]) covered += s.weight;
        // Dividing by the area really summed, not the nominal one, keeps a single colour exact
        // despite rounding in the shares.
        pixels_.push_back(Mean(&sums_[3 * x], covered * rowCovered_));
    }
    std::fill(sums_.begin(), sums_.end(), 0);
    rowCovered_ = 0;
}

}  // namespace glintra
