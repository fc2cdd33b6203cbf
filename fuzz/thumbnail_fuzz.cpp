// Thumbnails without drawing: the plan of the part shown, the cut of a large
// text's top and the area-averaging shrink, on sizes and pixels from the input.
//
// Input: 4 bytes of sizes, then pixels (3 bytes each, repeated to fill the
// source). Checked on every input:
//   - the part shown lies in the picture, is at most as tall as wide and at
//     most kThumbnailColumns cells wide; the thumbnail is at least 1 a side,
//     never larger than the part and its larger side never over the size asked;
//   - the top of the input as a text ends after a line break or is all of it;
//   - the text a thumbnail shows of it differs from it only by line breaks, is
//     read in the same encoding, and keeps the art at least 80 columns wide;
//   - every shrunk pixel lies between the darkest and the brightest source
//     pixel in each channel, and a source of one colour gives only that colour.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture/box_shrink.h"
#include "core/text/text_buffer.h"
#include "core/picture/thumbnail_plan.h"
#include "fuzz_check.h"

using namespace glintra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t top = TopOfText(text);
    CHECK(top <= size);
    if (top < size) CHECK(text[top - 1] == '\n' || text[top - 1] == '\r' || (text[top - 1] == '\0' && (text[top - 2] == '\n' || text[top - 2] == '\r')));

    const TextBuffer read = TextBuffer::FromBytes(text);
    if (const std::optional<TextBuffer> shown = ThumbnailText(read)) {
        CHECK(shown->Encoding() == read.Encoding());
        CHECK(shown->LineCount() > read.LineCount());
        std::string before, after;
        for (std::size_t i = 0; i < read.LineCount(); ++i) before += read.Line(i);
        for (std::size_t i = 0; i < shown->LineCount(); ++i) after += shown->Line(i);
        CHECK(before == after);
    }
    CHECK(ThumbnailArtColumns(read) >= kThumbnailMinColumns);

    if (size < 4) return 0;
    const int sw = 1 + data[0] % 64, sh = 1 + data[1] % 64;
    const int want = 1 + data[2] % 80, cell = 1 + data[3] % 9;
    // The art's width from the input too, and either centring.
    const std::int64_t art = size > 5 ? std::int64_t{data[4]} * 19 : INT64_MAX;
    const ThumbnailPlan plan = PlanThumbnail(std::int64_t{sw} * 37, std::int64_t{sh} * 11, cell, want, art, size > 5 && data[5] % 2);
    CHECK(plan.left >= 0 && plan.width >= 1 && plan.left + plan.width <= std::int64_t{sw} * 37);
    CHECK(plan.width <= std::max<std::int64_t>(art, 1));
    CHECK(plan.height >= 1 && plan.height <= plan.width && plan.height <= std::int64_t{sh} * 11);
    CHECK(plan.width <= std::int64_t{kThumbnailColumns} * cell);
    CHECK(plan.thumbnailWidth >= 1 && plan.thumbnailWidth <= plan.width);
    CHECK(plan.thumbnailHeight >= 1 && plan.thumbnailHeight <= plan.height);
    CHECK(std::max(plan.thumbnailWidth, plan.thumbnailHeight) <= std::max<std::int64_t>(want, 1) ||
          (plan.thumbnailWidth == 1 && plan.thumbnailHeight == 1));

    const int dw = 1 + want % sw, dh = 1 + (want / 3) % sh;
    const std::size_t pixels = size > 4 ? (size - 4) / 3 : 0;
    std::vector<std::uint32_t> source(static_cast<std::size_t>(sw) * sh, 0xFF000000u);
    for (std::size_t i = 0; i < source.size() && pixels > 0; ++i) {
        const std::uint8_t* p = data + 4 + 3 * (i % pixels);
        source[i] = 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    BoxShrink shrink(sw, sh, dw, dh);
    for (int y = 0; y < sh; ++y) shrink.AddRow(source.data() + static_cast<std::size_t>(y) * sw);
    CHECK(shrink.Pixels().size() == static_cast<std::size_t>(dw) * dh);
    for (int k = 0; k < 3; ++k) {
        auto channel = [k](std::uint32_t p) { return (p >> (8 * k)) & 0xFF; };
        std::uint32_t low = 255, high = 0;
        for (std::uint32_t p : source) {
            low = std::min(low, channel(p));
            high = std::max(high, channel(p));
        }
        for (std::uint32_t p : shrink.Pixels()) CHECK(channel(p) >= low && channel(p) <= high);
    }
    return 0;
}
