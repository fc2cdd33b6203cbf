#pragma once
// A PNG written row by row (8-bit RGB), so that a picture of any height costs
// the memory of one row, not of the whole image. Bytes go to a sink, which
// throws when it cannot take them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <zlib.h>

namespace glintra {

class PngRowWriter {
public:
    using Sink = std::function<void(const unsigned char* data, std::size_t size)>;

    // Writes the header at once. Throws Exception on a size of 0 or above 2^31-1.
    PngRowWriter(Sink sink, std::uint32_t width, std::uint32_t height, int level = 1);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    // One row of `width` pixels as 0xAARRGGBB words (the alpha is dropped).
    void WriteRow(const std::uint32_t* pixels);
    // After the last row: the end of the image. Throws when rows are missing.
    void Finish();

private:
    void Deflate(const unsigned char* data, std::size_t size, int flush);
    void Chunk(const char type[4], const unsigned char* data, std::size_t size);

    Sink sink_;
    std::uint32_t width_, height_, rows_ = 0;
    z_stream z_{};
    std::vector<unsigned char> row_;
    std::vector<unsigned char> out_;
    bool finished_ = false;
};

}  // namespace glintra
