// Thumbnails without drawing: the part of the picture shown and its size, the
// cut of a large text's top, and shrinking by area averaging (solid areas stay
// solid at any factor, each pixel is the mean of what it covers).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/picture/box_shrink.h"
#include "core/text/text_buffer.h"
#include "core/picture/thumbnail_plan.h"

using namespace glintra;

namespace {

using Image = std::vector<std::uint32_t>;

Image Shrunk(const Image& source, int sw, int sh, int dw, int dh) {
    BoxShrink shrink(sw, sh, dw, dh);
    for (int y = 0; y < sh; ++y) shrink.AddRow(source.data() + static_cast<std::size_t>(y) * sw);
    return shrink.Pixels();
}

// The mean by the definition: each source pixel's overlap with the result
// pixel's area, summed in two dimensions.
std::uint32_t Reference(const Image& source, int sw, int sh, int dw, int dh, int x, int y) {
    const double fx = static_cast<double>(sw) / dw, fy = static_cast<double>(sh) / dh;
    double sum[3] = {0, 0, 0}, area = 0;
    for (int j = 0; j < sh; ++j) {
        const double oy = std::min(j + 1.0, (y + 1) * fy) - std::max<double>(j, y * fy);
        if (oy <= 0) continue;
        for (int i = 0; i < sw; ++i) {
            const double ox = std::min(i + 1.0, (x + 1) * fx) - std::max<double>(i, x * fx);
            if (ox <= 0) continue;
            const std::uint32_t p = source[static_cast<std::size_t>(j) * sw + i];
            for (int k = 0; k < 3; ++k) sum[k] += ((p >> (16 - 8 * k)) & 0xFF) * ox * oy;
            area += ox * oy;
        }
    }
    std::uint32_t out = 0xFF000000u;
    for (int k = 0; k < 3; ++k) out |= static_cast<std::uint32_t>(std::lround(sum[k] / area)) << (16 - 8 * k);
    return out;
}

struct Sizes {
    int sw, sh, dw, dh;
};
const Sizes kSizes[] = {
    {8, 8, 8, 8},
    {8, 8, 4, 4},
    {9, 7, 4, 3},
    {532, 392, 128, 94},
    {100, 3, 7, 1},
    {1, 1, 1, 1},
    {3, 200, 1, 13},
    {640, 640, 256, 256},
    {17, 19, 16, 18},
    {1000, 16, 1, 1},
};

}  // namespace

TEST(BoxShrink, everyPixelIsTheMeanOfWhatItCovers) {
    std::mt19937 random(7);
    for (const Sizes& s : kSizes) {
        Image source(static_cast<std::size_t>(s.sw) * s.sh);
        for (auto& p : source) p = 0xFF000000u | (random() & 0xFFFFFFu);
        const Image result = Shrunk(source, s.sw, s.sh, s.dw, s.dh);
        ASSERT_EQ(result.size(), static_cast<std::size_t>(s.dw) * s.dh) << s.sw << "x" << s.sh;
        for (int y = 0; y < s.dh; ++y)
            for (int x = 0; x < s.dw; ++x) {
                const std::uint32_t got = result[static_cast<std::size_t>(y) * s.dw + x];
                const std::uint32_t want = Reference(source, s.sw, s.sh, s.dw, s.dh, x, y);
                for (int k = 0; k < 3; ++k)
                    ASSERT_LE(std::abs(static_cast<int>((got >> (8 * k)) & 0xFF) - static_cast<int>((want >> (8 * k)) & 0xFF)), 1)
                        << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh << " at " << x << "," << y;
            }
    }
}

TEST(BoxShrink, keepsSolidAreasExactlyTheirColourAtAnyFactor) {
    // Rows of lime blocks 16 pixels high between black rows, as block art is:
    // every result row that lies wholly inside a block row is pure lime.
    const std::uint32_t lime = 0xFF00FF00u, black = 0xFF000000u;
    for (const Sizes& s : {Sizes{640, 640, 256, 256}, Sizes{640, 640, 128, 128}, Sizes{1000, 1000, 333, 333},
                           Sizes{720, 720, 256, 256}}) {
        Image source(static_cast<std::size_t>(s.sw) * s.sh, black);
        for (int y = 0; y < s.sh; ++y)
            if ((y / 16) % 3 != 2)
                for (int x = 0; x < s.sw; ++x) source[static_cast<std::size_t>(y) * s.sw + x] = lime;
        const Image result = Shrunk(source, s.sw, s.sh, s.dw, s.dh);
        const double f = static_cast<double>(s.sh) / s.dh;
        for (int y = 0; y < s.dh; ++y) {
            const int top = static_cast<int>(std::floor(y * f)), bottom = static_cast<int>(std::ceil((y + 1) * f)) - 1;
            if ((top / 16) % 3 == 2 || (bottom / 16) % 3 == 2 || top / 16 != bottom / 16) continue;
            for (int x = 0; x < s.dw; ++x)
                ASSERT_EQ(result[static_cast<std::size_t>(y) * s.dw + x], lime) << s.sw << " to " << s.dw << " row " << y;
        }
    }
}

TEST(BoxShrink, sameSizeKeepsThePixelsAndHalfMixesEvenly) {
    const Image source{0xFF102030u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu};
    EXPECT_EQ(Shrunk(source, 2, 2, 2, 2), source);
    // Black and white side by side: 127.5 rounds up.
    EXPECT_EQ(Shrunk({0xFF000000u, 0xFFFFFFFFu}, 2, 1, 1, 1), Image{0xFF808080u});
}

TEST(BoxShrink, takesNoMoreRowsThanTheSourceHasAndRefusesEnlarging) {
    BoxShrink shrink(2, 2, 1, 1);
    const std::uint32_t row[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    for (int i = 0; i < 5; ++i) shrink.AddRow(row);
    EXPECT_EQ(shrink.Pixels(), Image{0xFFFFFFFFu});
    for (const Sizes& s : {Sizes{4, 4, 5, 4}, Sizes{4, 4, 4, 5}, Sizes{4, 4, 0, 1}, Sizes{4, 4, 1, 0}})
        EXPECT_THROW(BoxShrink(s.sw, s.sh, s.dw, s.dh), std::invalid_argument) << s.dw << "x" << s.dh;
}

namespace {

struct PlanCase {
    const char* name;
    std::int64_t pictureWidth, pictureHeight;
    int cellWidth, size;
    ThumbnailPlan want;
    std::int64_t artWidth = INT64_MAX;
    bool centreAsWhole = false;
};
const PlanCase kPlans[] = {
    {"lower than wide: whole, shrunk", 532, 392, 7, 128, {0, 532, 392, 128, 94}},
    {"taller than wide: cut square", 553, 4270, 7, 256, {0, 553, 553, 256, 256}},
    {"smaller than asked: never enlarged", 100, 40, 8, 256, {0, 100, 40, 100, 40}},
    {"wider than 256 cells: the middle ones", 16000, 300, 8, 256, {6976, 2048, 300, 256, 38}},
    {"odd spare width: the extra pixel right", 2049, 10, 8, 2048, {0, 2048, 10, 2048, 10}},
    {"a sliver keeps a pixel", 5000, 1, 16, 16, {452, 4096, 1, 16, 1}},
    {"one pixel", 1, 1, 1, 1, {0, 1, 1, 1, 1}},
    // The art narrower than the picture: its width, in the middle when each
    // line is centred, from the left edge when the text is centred as a whole.
    {"art of 80 cells in 235, each", 235 * 8, 4000, 8, 256, {620, 640, 640, 256, 256}, 80 * 8},
    {"art of 80 cells in 235, whole", 235 * 8, 4000, 8, 256, {0, 640, 640, 256, 256}, 80 * 8, true},
    {"art of 300 cells, whole: its middle 256", 300 * 8, 100, 8, 256, {176, 2048, 100, 256, 13}, 300 * 8, true},
    {"art wider than the picture: the picture", 400, 300, 8, 512, {0, 400, 300, 400, 300}, 1000, true},
    {"art of nothing: a pixel", 400, 300, 8, 512, {199, 1, 1, 1, 1}, 0},
};

}  // namespace

TEST(PlanThumbnail, cutsTheTopToASquareOfTheMiddleCellsAndNeverEnlarges) {
    for (const PlanCase& c : kPlans) {
        const ThumbnailPlan p = PlanThumbnail(c.pictureWidth, c.pictureHeight, c.cellWidth, c.size, c.artWidth, c.centreAsWhole);
        EXPECT_EQ(p.left, c.want.left) << c.name;
        EXPECT_EQ(p.width, c.want.width) << c.name;
        EXPECT_EQ(p.height, c.want.height) << c.name;
        EXPECT_EQ(p.thumbnailWidth, c.want.thumbnailWidth) << c.name;
        EXPECT_EQ(p.thumbnailHeight, c.want.thumbnailHeight) << c.name;
    }
}

// A part far larger than the thumbnail is drawn smaller, so that a huge font
// costs what a thumbnail needs: at most kThumbnailOversample times the
// thumbnail's side, with cells never below kThumbnailSmallestCell pixels; a
// font of ordinary size is drawn as the picture draws it.
TEST(ThumbnailDrawScale, boundsTheDrawingByTheThumbnailAndLeavesOrdinaryFonts) {
    const struct {
        const char* name;
        int scale;
        std::int64_t width, height;
        int cellHeight, size;
        double want;
    } cases[] = {
        {"the design font, 256 cells at 128", 1, 2048, 2048, 12, 128, 1},
        {"twice the size, at 128", 2, 4096, 4096, 24, 128, 2},
        {"a large font at 4096", 1, 40000, 40000, 1000, 4096, 2.0 * 4096 / 40000},
        {"a huge font, 80 columns at 256: cells kept legible", 1, 48000, 48000, 1000, 256, 24.0 / 1000},
        {"a huge font, 8 columns at 256", 1, 4800, 1000, 1000, 256, 2.0 * 256 / 4800},
        {"a huge font at twice the size", 2, 9600, 2000, 2000, 256, 2 * (2.0 * 256 / 9600)},
        {"a huge font, already small enough", 1, 500, 300, 300, 256, 1},
    };
    for (const auto& c : cases) {
        ThumbnailPlan plan;
        plan.width = c.width;
        plan.height = c.height;
        const double got = ThumbnailDrawScale(c.scale, plan, c.cellHeight, c.size);
        EXPECT_NEAR(got, c.want, 1e-9) << c.name;
        EXPECT_LE(got, c.scale) << c.name;
    }
}

TEST(TopOfText, endsAfterTheLastLineBreakOfEachKind) {
    const struct {
        const char* name;
        std::string bytes;
        std::size_t want;
    } cases[] = {
        {"CR LF lines", "ab\r\ncd\r\nef", 8},
        {"LF lines", "ab\ncd", 3},
        {"CR only", "ab\rcd\rxy", 6},
        {"no break: all of it", "abcdef", 6},
        {"a break at the end", "abc\r\n", 5},
        {"UTF-16 LE keeps its whole unit", std::string("a\0\n\0b\0", 6), 4},
        {"UTF-16 BE ends on its LF byte", std::string("\0a\0\n\0b", 6), 4},
        {"empty", "", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TopOfText(c.bytes), c.want) << c.name;
}

namespace {

std::string Joined(int count, std::size_t length, const std::string& tail = "") {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(length, 'x') + "\r\n";
    return text + tail;
}

}  // namespace

TEST(ThumbnailArtColumns, nineInTenLinesFitAndNeverLessThan80) {
    const struct {
        const char* name;
        std::string text;
        std::size_t want;
    } cases[] = {
        {"art of 100 with one line of 235", Joined(40, 100) + std::string(235, '-'), 100},
        {"art of 100, a tenth of it longer", Joined(90, 100) + Joined(10, 200), 100},
        {"more than a tenth longer", Joined(89, 100) + Joined(11, 200), 200},
        {"empty lines do not count", Joined(9, 120) + Joined(1000, 0) + std::string(300, 'y'), 120},
        {"short art: at least 80", Joined(30, 44), 80},
        {"nothing but line breaks", "\r\n\r\n\n", 80},
        {"the empty text", "", 80},
        {"one line", std::string(150, 'x'), 150},
        {"a huge line counts as long as the bound", std::string(100000, 'x'), 4096},
    };
    for (const auto& c : cases) EXPECT_EQ(ThumbnailArtColumns(TextBuffer::FromBytes(c.text)), c.want) << c.name;
}

TEST(ThumbnailText, longLinesBrokenEvery80CharactersInTheirOwnEncoding) {
    // Each: the text, the lengths of the lines the thumbnail shows. Breaking
    // adds line breaks and nothing else: the lines' bytes joined are the
    // long line's bytes, and the text is read in the same encoding.
    std::string utf8 = "\xEF\xBB\xBF";  // a mark, and 400 characters of two bytes each
    for (int i = 0; i < 400; ++i) utf8 += "\xD0\x96";
    std::string utf16le = "\xFF\xFE", utf16be;  // a mark; without one, by its zero bytes
    for (int i = 0; i < 330; ++i) {
        utf16le += std::string(i == 79 ? "\x3D\xD8\x00\xDE" : "a\0", i == 79 ? 4 : 2);  // a pair across the 80th unit
        utf16be += std::string("\0b", 2);
    }
    const struct {
        const char* name;
        std::string text;
        std::vector<std::size_t> lengths;
    } cases[] = {
        {"a line of 321 among short ones", "ab\r\n" + std::string(321, '\xDB') + "\nc", {2, 80, 80, 80, 80, 1, 1}},
        {"a line of exactly 320 is left alone", std::string(320, 'x'), {}},
        {"no line break at all", std::string(1000, 'x'), {80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 40}},
        {"UTF-8 never cut inside a sequence", utf8, {80, 80, 80, 80, 80}},
        {"UTF-16 LE never cut inside a pair", utf16le, {79, 80, 80, 80, 12}},
        {"UTF-16 BE without a mark", utf16be, {80, 80, 80, 80, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextBuffer text = TextBuffer::FromBytes(c.text);
        const std::optional<TextBuffer> shown = ThumbnailText(text);
        if (c.lengths.empty()) {
            EXPECT_FALSE(shown);
            continue;
        }
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Encoding(), text.Encoding());
        EXPECT_EQ(shown->Picked(), text.Picked());
        std::vector<std::size_t> lengths;
        std::string shownBytes, textBytes;
        for (std::size_t i = 0; i < shown->LineCount(); ++i) {
            lengths.push_back(shown->LineLength(i));
            shownBytes += shown->Line(i);
        }
        for (std::size_t i = 0; i < text.LineCount(); ++i) textBytes += text.Line(i);
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(shownBytes, textBytes);
    }
}
