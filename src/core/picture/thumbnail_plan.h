#pragma once
// What part of a picture a thumbnail shows and how large it comes out, and
// where the top of a large text is cut for one: plain arithmetic on sizes,
// apart from the drawing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glintra {

class TextBuffer;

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

// A thumbnail is at least this many columns wide where the picture is: the
// classic width of the art, which a few short lines must not narrow.
inline constexpr std::size_t kThumbnailMinColumns = 80;
// A line longer than this is running text or a file of lines without their
// breaks, no art one could see at a thumbnail's size: a thumbnail shows it
// broken every kThumbnailWrapColumns characters.
inline constexpr std::size_t kThumbnailLongLine = 320;
inline constexpr std::size_t kThumbnailWrapColumns = 80;

// For a picture of the given size (each side at least 1) drawn in cells
// `cellWidth` wide: the top cut to at most as tall as it is wide, at most
// kThumbnailColumns cells and at most `artWidth` pixels wide, shrunk to a
// larger side of `size` (at least 1). The part shown is the middle of the
// picture when every line is centred on its own; centred as a whole, the
// lines start at the picture's left edge, and it is the middle of the art's
// width from there.
ThumbnailPlan PlanThumbnail(std::int64_t pictureWidth, std::int64_t pictureHeight, int cellWidth, int size,
                            std::int64_t artWidth = INT64_MAX, bool centreAsWhole = false);

// The width of a text's art in columns: the length that nine in ten of its
// lines that are not empty do not pass (one long line of credits or a URL
// must not shrink the art to a sliver), and at least kThumbnailMinColumns.
std::size_t ThumbnailArtColumns(const TextBuffer& text);

// The text as a thumbnail shows it: every line longer than kThumbnailLongLine
// characters broken every kThumbnailWrapColumns characters (never inside a
// UTF-8 sequence or a UTF-16 surrogate pair), read the way `text` was read.
// Nothing when no line is that long.
std::optional<TextBuffer> ThumbnailText(const TextBuffer& text);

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
