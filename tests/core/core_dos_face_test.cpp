// The DOS screen face from the console fonts: PSF1 and PSF2 read with their
// Unicode tables, CP437 mapped through them, the nine-pixel rule. The tests of the
// installed fonts skip when console-setup-linux is absent.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "core/art/dos_face.h"

namespace glintra {
namespace {

using namespace std::string_literals;

// A PSF1 font of 256 glyphs 16 rows tall, glyph g filled with byte g, with a table
// giving glyph 1 the characters U+2588 (full block) and 'A', then a sequence.
std::string Psf1() {
    std::string f = "\x36\x04\x02\x10"s;
    for (int g = 0; g < 256; ++g) f += std::string(16, static_cast<char>(g));
    for (int g = 0; g < 256; ++g) {
        if (g == 1) f +=
            "\x88\x25"
            "A\x00"
            "\xFE\xFF"
            "B\x00"
            "\x01\x03"s;
        f += "\xFF\xFF"s;
    }
    return f;
}

TEST(DosFace, ReadsPsf1AndPsf2) {
    const std::optional<PsfFont> one = ParsePsfFont(Psf1());
    ASSERT_TRUE(one);
    EXPECT_EQ(one->width, 8);
    EXPECT_EQ(one->height, 16);
    EXPECT_EQ(one->count, 256);
    EXPECT_EQ(one->unicode.at(U'\u2588'), 1);
    EXPECT_EQ(one->unicode.at(U'A'), 1);
    EXPECT_EQ(one->unicode.count(U'B'), 0u);  // only in a sequence
    EXPECT_EQ(one->Glyph(7)[15], 7);

    // PSF2: 2 glyphs of 9x2 pixels (2 bytes a row), UTF-8 table.
    std::string two =
        "\x72\xB5\x4A\x86"
        "\0\0\0\0"
        "\x20\0\0\0"
        "\x01\0\0\0"
        "\x02\0\0\0"
        "\x04\0\0\0"
        "\x02\0\0\0"
        "\x09\0\0\0"s;
    two +=
        "\x01\x02\x03\x04"
        "\x05\x06\x07\x08"s;
    two +=
        "\xE2\x96\x91\xFF"
        "x\xFE"
        "yz\xFF"s;
    const std::optional<PsfFont> p2 = ParsePsfFont(two);
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2->width, 9);
    EXPECT_EQ(p2->bytesPerRow, 2);
    EXPECT_EQ(p2->unicode.at(U'\u2591'), 0);
    EXPECT_EQ(p2->unicode.at(U'x'), 1);
    EXPECT_EQ(p2->unicode.count(U'y'), 0u);
    EXPECT_EQ(p2->Glyph(1)[0], 5);

    // Broken fonts are refused, never read past their end.
    for (const std::string& bad : {""s, "\x36\x04"s, Psf1().substr(0, 100), "\x72\xB5\x4A\x86"s + std::string(28, '\xFF'), two.substr(0, 38)}) EXPECT_FALSE(ParsePsfFont(bad));
    // A table cut short keeps what it gave.
    EXPECT_TRUE(ParsePsfFont(Psf1().substr(0, 4 + 4096 + 3)));
}

TEST(DosFace, NinePixelRule) {
    EXPECT_EQ(NinePixelRow(0xC4, 0xFF), 0x1FF);  // a frame line runs on into the ninth column
    EXPECT_EQ(NinePixelRow(0xDB, 0x01), 0x003);
    EXPECT_EQ(NinePixelRow(0xDF, 0xFF), 0x1FF);
    EXPECT_EQ(NinePixelRow(0xBF, 0xFF), 0x1FE);  // just outside the range
    EXPECT_EQ(NinePixelRow(0xE0, 0xFF), 0x1FE);
    EXPECT_EQ(NinePixelRow('A', 0x81), 0x102);
}

TEST(DosFace, SizesMapToWholeNumberScales) {
    struct Row {
        int pixels;
        double deviceScale;
        int scale;
    };
    const Row rows[] = {
        {12, 1, 1},  // 9 points, the design size
        {16, 1, 1},  // exactly the face
        {17, 1, 2},  // any taller doubles it
        {19, 1, 2},  // 14 points, Larger Text
        {32, 1, 2},  // 24 points
        {33, 1, 3},  // 25 points
        {1, 1, 1},   // never below one
        {0, 1, 1},
        {12, 2, 2},  // a scale-2 picture or screen: the scale-1 one doubled
        {19, 2, 4},
        {19, 3, 6},
        {12, 4, 4},
        {12, 1.25, 1},  // a fractional screen: its device pixels asked for
        {12, 1.5, 2},
        {12, 0.5, 1},  // a small thumbnail
        {64, 0.25, 1},
        {1000, 4, 252},  // the largest height at the largest scale
    };
    for (const Row& r : rows) EXPECT_EQ(DosFaceScale(r.pixels, r.deviceScale), r.scale) << r.pixels << " px at " << r.deviceScale;
}

TEST(DosFace, FromTheConsoleFonts) {
    const std::vector<std::string> files = DosFaceFiles();
    if (files.empty()) GTEST_SKIP() << "no console fonts (console-setup-linux)";
    const DosFace face = LoadDosFace(files);
    // Say which file gives which characters.
    for (std::size_t k = 0; k < face.sources.size(); ++k) {
        std::cout << face.sources[k] << ":";
        for (unsigned ch = 0; ch < 256; ++ch)
            if (face.source[ch] == static_cast<int>(k)) std::cout << " " << std::hex << ch << std::dec;
        std::cout << "\n";
    }
    std::cout << "not covered:";
    for (unsigned ch = 0; ch < 256; ++ch)
        if (!face.covered[ch]) std::cout << " " << std::hex << ch << std::dec;
    std::cout << "\n";
    // The printable ASCII characters, the frames, blocks and shades at least.
    for (unsigned ch = 0x20; ch < 0x7F; ++ch) EXPECT_TRUE(face.covered[ch]) << ch;
    for (unsigned ch = 0xB0; ch <= 0xDF; ++ch) EXPECT_TRUE(face.covered[ch]) << ch;
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(face.glyphs[0xDB][static_cast<std::size_t>(y)], 0xFF);                 // full block
        EXPECT_EQ(face.glyphs[0xDC][static_cast<std::size_t>(y)], y < 8 ? 0x00 : 0xFF);  // lower half
        EXPECT_EQ(face.glyphs[' '][static_cast<std::size_t>(y)], 0x00);
        EXPECT_EQ(face.glyphs[0][static_cast<std::size_t>(y)], 0x00);  // text mode's blank
    }
    // A frame line reaches both edges, so that it joins in 9-pixel cells.
    bool joins = false;
    for (int y = 0; y < 16; ++y) joins = joins || (face.glyphs[0xC4][static_cast<std::size_t>(y)] & 0x81) == 0x81;
    EXPECT_TRUE(joins);
    // Missing files are passed over.
    EXPECT_TRUE(LoadDosFace({"/nonexistent/font.psf.gz"}).covered.none());
}

}  // namespace
}  // namespace glintra
