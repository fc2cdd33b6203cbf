#pragma once
// The size of a picture of the whole text and the strips it is drawn in, so
// that drawing and writing it takes bounded memory whatever the text's length.
#include <cstddef>
#include <cstdint>

namespace glintra {

// The largest side, in pixels, a picture may have: what image readers and
// Qt's own images take.
inline constexpr std::int64_t kMaxPictureSide = 32767;

struct PicturePlan {
    std::int64_t width = 0;   // columns x cell width
    std::int64_t height = 0;  // lines x cell height
    std::size_t linesPerStrip = 1;
    bool Fits() const { return width <= kMaxPictureSide && height <= kMaxPictureSide; }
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
