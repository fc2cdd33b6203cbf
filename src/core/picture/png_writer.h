#pragma once
// A PNG written row by row, so that a picture of any height costs the memory
// of one row, not of the whole image: truecolour (8-bit RGB), or indexed
// through a palette of at most 256 colours at the fewest bits a pixel that
// hold it. Bytes go to a sink, which throws when it cannot take them. A small
// picture may instead be held whole and compressed at once (`wholeBytes`).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

namespace glintra {

struct PngOptions {
    // 0x00RRGGBB colours; empty for truecolour. At most 256.
    std::vector<std::uint32_t> palette;
    int level = 9;  // zlib's compression level
    int strategy = Z_DEFAULT_STRATEGY;
    int filter = 0;  // the row filter: 0 none, 1 sub, 2 up, 3 average, 4 Paeth
    int bits = 0;    // of an indexed pixel; 0 for the fewest that hold the palette
    // zlib's search: deflateTune's good, lazy and nice lengths and longest chain; 0 for the level's own.
    int good = 0, lazy = 0, nice = 0, chain = 0;
    // A picture whose filtered rows fit the bytes of a tier is held whole
    // and compressed at the end by libdeflate at the first such tier's level
    // (1 to 12): shorter codes than zlib's streaming finds at any level, but
    // all the input at once. No tiers: always streamed.
    struct Whole {
        std::size_t bytes;
        int level;
    };
    std::vector<Whole> whole;
    // Texts before the image data: keyword and text, the text Latin-1 (a
    // tEXt chunk) or, with `utf8`, UTF-8 (an iTXt chunk).
    struct Text {
        std::string keyword;
        std::string text;
        bool utf8 = false;
    };
    std::vector<Text> texts;
};

// The colours of a picture, gathered row by row, while there are at most 256.
class PaletteBuilder {
public:
    // False once more than 256 colours have been seen.
    bool Add(const std::uint32_t* pixels, std::size_t count);
    bool Full() const { return full_; }
    // The colours seen, 0x00RRGGBB, in ascending order.
    std::vector<std::uint32_t> Colours() const;

private:
    std::array<std::uint32_t, 1024> keys_{};  // open addressing, keys with a set top byte
    std::size_t count_ = 0;
    std::uint32_t last_ = 0;
    bool full_ = false;
};

class PngRowWriter {
public:
    using Sink = std::function<void(const unsigned char* data, std::size_t size)>;

    // Writes the header at once. Throws Exception on a size of 0 or above
    // 2^31-1, or a palette of more than 256 colours.
    PngRowWriter(Sink sink, std::uint32_t width, std::uint32_t height, PngOptions options = {});
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    // One row of `width` pixels as 0xAARRGGBB words (the alpha is dropped).
    // False, with nothing written, when a pixel's colour is not in the
    // palette: the picture cannot go on.
    bool WriteRow(const std::uint32_t* pixels);
    // After the last row: the end of the image. Throws when rows are missing.
    void Finish();

    // The bits a pixel takes for a palette of `colours` colours.
    static int BitsFor(std::size_t colours);

private:
    void Deflate(const unsigned char* data, std::size_t size, int flush);
    void CompressHeld();
    void Chunk(const char type[4], const unsigned char* data, std::size_t size);
    bool Index(std::uint32_t rgb, unsigned& index);

    Sink sink_;
    std::uint32_t width_, height_, rows_ = 0;
    PngOptions options_;
    int bits_ = 8;
    std::size_t bytesPerPixel_ = 3;
    z_stream z_{};
    bool zReady_ = false;
    int wholeLevel_ = 0;  // rows gathered in `held_` for one compression at this level at the end
    std::vector<unsigned char> raw_, prior_, filtered_, held_;
    std::vector<unsigned char> out_;
    // Colour to palette index: open addressing, keys with a set top byte.
    std::array<std::uint32_t, 1024> keys_{};
    std::array<unsigned char, 1024> values_{};
    bool finished_ = false;
};

}  // namespace glintra
