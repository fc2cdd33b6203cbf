#pragma once
// The size of a picture of the whole text and the strips it is drawn in, so
// that drawing and writing it takes bounded memory whatever the text's length.
#include <cstddef>
#include <cstdint>

namespace glintra {

// The tallest picture: PNG's own limit on a side.
inline constexpr std::int64_t kMaxPictureHeight = 0x7FFFFFFF;
// Qt's painter draws nothing beyond 2^23 pixels from an image's edge.
inline constexpr std::int64_t kMaxPaintableWidth = (std::int64_t{1} << 23) - 1;
// A strip holds at least one whole line, so the width is also bounded by the
// memory one line's strip of 32-bit pixels may take.
inline constexpr std::uint64_t kMaxStripBytes = std::uint64_t{256} << 20;
// The largest side of a picture made whole in memory, as Qt's images take it.
inline constexpr std::int64_t kMaxImageSide = 32767;

struct PicturePlan {
    std::int64_t width = 0;   // columns x cell width
    std::int64_t height = 0;  // lines x cell height
    std::size_t linesPerStrip = 1;
    std::int64_t maxWidth = kMaxPaintableWidth;  // for these cells
    bool WidthFits() const { return width <= maxWidth; }
    bool Fits() const { return WidthFits() && height <= kMaxPictureHeight; }
};

// A picture of `lines` lines, the widest `columns` columns (at least one is
// drawn), with cells of the given size; strips of at most about `stripBytes`
// of 32-bit pixels, and never less than one line.
PicturePlan PlanPicture(std::uint64_t lines, std::uint64_t columns, int cellWidth, int cellHeight,
                        std::size_t stripBytes = std::size_t{4} << 20);

// Follows a long picture. Due() is asked often and must be cheap; when it
// says yes, Report() is told how far the work has come (`total` 0 while it is
// unknown) and may let the program handle its events. False from Report()
// stops the work.
class PictureSteps {
public:
    virtual ~PictureSteps() = default;
    virtual bool Due() = 0;
    virtual bool Report(std::uint64_t done, std::uint64_t total) = 0;
};

}  // namespace glintra
