#pragma once
// Shrinking a picture given row by row, by area averaging: each pixel of the
// result is the mean colour of the part of the source it covers. An area of
// one colour keeps exactly that colour, so block art stays solid; and only one
// row of sums is held, whatever the source's height.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glintra {

class BoxShrink {
public:
    // From `sourceWidth` x `sourceHeight` to `width` x `height`, each at least 1
    // and no larger than the source's.
    BoxShrink(int sourceWidth, int sourceHeight, int width, int height);

    // The next source row of `sourceWidth` pixels, 0xAARRGGBB words (the alpha
    // is kept as 0xFF). Rows past the source's height are ignored.
    void AddRow(const std::uint32_t* row);

    // The rows made so far, `width` words each; all `height` of them once every
    // source row has been added.
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    struct Share {
        int x;
        double weight;  // part of the source pixel that falls into the column
    };
    void EmitRow();

    int sourceWidth_, sourceHeight_, width_, height_;
    int sourceRow_ = 0;
    // The source columns of each result column, and the sums of the result row
    // being made (red, green, blue a column).
    std::vector<std::vector<Share>> columns_;
    std::vector<double> sums_;
    std::vector<double> rowSums_;
    double rowCovered_ = 0;  // source rows' part in the result row so far
    std::vector<std::uint32_t> pixels_;
};

}  // namespace glintra
