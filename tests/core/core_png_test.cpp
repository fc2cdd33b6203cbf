// The PNG writer: indexed pictures at each depth and truecolour read back to
// the same pixels, a colour outside the palette refused, the colours gathered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/errors.h"
#include "core/picture/png_writer.h"
#include "png_decode.h"

using namespace glintra;

namespace {

// A picture of `colours` colours, each used (there are more pixels than
// colours, and 7 shares no factor with any count below), in an odd width so
// that packed rows end inside a byte.
std::vector<std::uint32_t> Pixels(std::size_t colours, std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 7 % colours * 0x0301u);
    return pixels;
}

std::string Write(const std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t height, PngOptions options) {
    std::string out;
    PngRowWriter png([&](const unsigned char* d, std::size_t n) { out.append(reinterpret_cast<const char*>(d), n); }, width, height,
                     std::move(options));
    for (std::uint32_t y = 0; y < height; ++y) EXPECT_TRUE(png.WriteRow(pixels.data() + static_cast<std::size_t>(y) * width));
    png.Finish();
    return out;
}

TEST(PngWriter, readsBackToTheSamePixelsAtEachDepthAndFilter) {
    struct Case {
        std::size_t colours;  // 0: truecolour
        int bits;
    };
    const Case cases[] = {{2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}, {0, 8}, {300, 8}};
    const std::uint32_t width = 13, height = 25;
    for (const Case& c : cases)
        for (int filter = 0; filter <= 4; ++filter) {
            const std::vector<std::uint32_t> pixels = Pixels(c.colours ? c.colours : 300, width, height);
            PaletteBuilder colours;
            const bool fits = colours.Add(pixels.data(), pixels.size());
            EXPECT_EQ(fits, c.colours > 0 && c.colours <= 256) << c.colours;
            PngOptions options;
            options.filter = filter;
            if (fits) options.palette = colours.Colours();
            options.texts = {{"Title", "caf\xE9.nfo", false}, {"Comment", "\xD0\xB0\xD1\x80\xD1\x82", true}};
            std::vector<std::uint32_t> read;
            const test::DecodedPng png = test::DecodePng(Write(pixels, width, height, options), [&](std::uint32_t, const std::uint32_t* row) {
                read.insert(read.end(), row, row + width);
            });
            ASSERT_EQ(png.error, "") << c.colours << " colours, filter " << filter;
            EXPECT_EQ(png.colourType, fits ? 3 : 2);
            EXPECT_EQ(png.bitDepth, c.bits) << c.colours;
            EXPECT_EQ(png.paletteSize, fits ? c.colours : 0u);
            EXPECT_EQ(read, pixels) << c.colours << " colours, filter " << filter;
            EXPECT_EQ(png.texts.at("Title"), "caf\xE9.nfo");
            EXPECT_EQ(png.texts.at("Comment"), "\xD0\xB0\xD1\x80\xD1\x82");
        }
}

// A picture held whole for libdeflate reads back as the streamed one does,
// also when its data spans several IDAT chunks (noise barely compresses), and
// a picture one byte past the tier streams.
TEST(PngWriter, aPictureCompressedWholeReadsBackAsStreamed) {
    const std::uint32_t width = 301, height = 280;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    std::uint32_t seed = 12345;
    for (std::uint32_t& p : pixels) {
        seed = seed * 1103515245u + 12345u;
        p = 0xFF000000u | ((seed >> 16) & 0xFFu) * 0x010101u;
    }
    PaletteBuilder colours;
    ASSERT_TRUE(colours.Add(pixels.data(), pixels.size()));
    const std::size_t filtered = static_cast<std::size_t>(height) * (1 + width);
    for (const std::size_t tier : {filtered, filtered - 1, std::size_t{0}}) {
        PngOptions options;
        options.palette = colours.Colours();
        if (tier) options.whole = {{tier, 12}};
        const std::string png = Write(pixels, width, height, options);
        EXPECT_GT(png.size(), std::size_t{1} << 16) << "the data should take more than one chunk";
        std::vector<std::uint32_t> read;
        const test::DecodedPng decoded = test::DecodePng(png, [&](std::uint32_t, const std::uint32_t* row) { read.insert(read.end(), row, row + width); });
        ASSERT_EQ(decoded.error, "") << tier;
        EXPECT_EQ(read, pixels) << tier;
    }
}

TEST(PngWriter, aColourOutsideThePaletteIsRefused) {
    std::string out;
    PngOptions options;
    options.palette = {0x000000, 0x00FF00};
    PngRowWriter png([&](const unsigned char* d, std::size_t n) { out.append(reinterpret_cast<const char*>(d), n); }, 3, 2, options);
    const std::uint32_t known[] = {0xFF000000u, 0xFF00FF00u, 0xFF000000u};
    const std::uint32_t unknown[] = {0xFF000000u, 0xFF00FF00u, 0xFF00FE00u};
    EXPECT_TRUE(png.WriteRow(known));
    EXPECT_FALSE(png.WriteRow(unknown));
    options.palette.assign(257, 0);
    EXPECT_THROW(PngRowWriter([](const unsigned char*, std::size_t) {}, 1, 1, options), Exception);
}

}  // namespace
