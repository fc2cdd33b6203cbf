#pragma once
// What part of a picture a thumbnail shows and how large it comes out, and
// where the top of a large text is cut for one: plain arithmetic on sizes,
// apart from the drawing.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace glintra {

// A thumbnail shows at most this many cells of the picture's width, the middle
// ones: a picture made wide by one long line would otherwise shrink its art to
// a sliver.
inline constexpr int kThumbnailColumns = 256;

struct ThumbnailPlan {
    // The part of the picture shown: from column `left`, `width` x `height`
    // pixels of its top.
    std::int64_t left = 0;
    std::int64_t width = 1;
    std::int64_t height = 1;
    // The thumbnail: that part shrunk so that its larger side is the size asked
    // for, never enlarged; each side at least 1.
    int thumbnailWidth = 1;
    int thumbnailHeight = 1;
};

// For a picture of the given size (each side at least 1) drawn in cells
// `cellWidth` wide: the top cut to at most as tall as it is wide, at most
// kThumbnailColumns cells wide, shrunk to a larger side of `size` (at least 1).
ThumbnailPlan PlanThumbnail(std::int64_t pictureWidth, std::int64_t pictureHeight, int cellWidth, int size);

// A thumbnail's part is drawn at no more than this many times the
// thumbnail's larger side (finer detail is averaged away by the shrink), but
// never with cells under kThumbnailSmallestCell pixels tall: glyphs drawn
// smaller lose their shapes before they are shrunk.
inline constexpr int kThumbnailOversample = 2;
inline constexpr int kThumbnailSmallestCell = 24;

// The scale to draw `plan`'s part at, which was planned at `scale` with cells
// `cellHeight` pixels tall, for a thumbnail of `size`: `scale` itself, or less
// where a huge font would draw far more pixels than the thumbnail can show.
double ThumbnailDrawScale(int scale, const ThumbnailPlan& plan, int cellHeight, int size);

// How many of the first bytes of a text the top keeps: up to and including
// its last line break (LF, else CR), with the zero byte that makes it a
// UTF-16 LE break; all of them when there is no break.
std::size_t TopOfText(std::string_view bytes);

}  // namespace glintra
