#include "core/picture/thumbnail_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/text/text_buffer.h"

namespace glintra {

ThumbnailPlan PlanThumbnail(std::int64_t pictureWidth, std::int64_t pictureHeight, int cellWidth, int size,
                            std::int64_t artWidth, bool centreAsWhole) {
    ThumbnailPlan plan;
    pictureWidth = std::max<std::int64_t>(pictureWidth, 1);
    pictureHeight = std::max<std::int64_t>(pictureHeight, 1);
    artWidth = std::clamp<std::int64_t>(artWidth, 1, pictureWidth);
    const std::int64_t widest = std::int64_t{kThumbnailColumns} * std::max(cellWidth, 1);
    plan.width = std::min(artWidth, widest);
    plan.height = std::min(pictureHeight, plan.width);
    plan.left = centreAsWhole ? (artWidth - plan.width) / 2 : (pictureWidth - plan.width) / 2;
    const double factor = std::min(1.0, static_cast<double>(std::max(size, 1)) / static_cast<double>(plan.width));
    auto shrunk = [&](std::int64_t side) {
        return static_cast<int>(std::clamp<std::int64_t>(std::llround(static_cast<double>(side) * factor), 1, side));
    };
    plan.thumbnailWidth = shrunk(plan.width);
    plan.thumbnailHeight = shrunk(plan.height);
    return plan;
}

double ThumbnailDrawScale(int scale, const ThumbnailPlan& plan, int cellHeight, int size) {
    const double larger = static_cast<double>(std::max(plan.width, plan.height));
    const double enough = static_cast<double>(kThumbnailOversample) * std::max(size, 1);
    if (larger <= enough || cellHeight <= kThumbnailSmallestCell) return scale;
    const double factor = std::max(enough / larger, static_cast<double>(kThumbnailSmallestCell) / cellHeight);
    return factor >= 1 ? scale : scale * factor;
}

std::size_t TopOfText(std::string_view bytes) {
    std::size_t cut = bytes.rfind('\n');
    if (cut == std::string_view::npos) cut = bytes.rfind('\r');
    if (cut == std::string_view::npos) return bytes.size();
    ++cut;
    // "\n\0" at an even offset is a UTF-16 LE line break: it ends after its zero.
    if (cut % 2 == 1 && cut < bytes.size() && bytes[cut] == '\0') ++cut;
    return cut;
}

std::size_t ThumbnailArtColumns(const TextBuffer& text) {
    // Lengths counted up to a bound past any thumbnail's width: the count
    // stays small for a text of any number of lines.
    constexpr std::size_t kCounted = 4096;
    std::array<std::uint64_t, kCounted + 1> count{};
    std::uint64_t lines = 0;
    for (std::size_t i = 0; i < text.LineCount(); ++i) {
        const std::size_t length = text.LineLength(i);
        if (length == 0) continue;
        ++count[std::min(length, kCounted)];
        ++lines;
    }
    // The smallest length that at least nine in ten lines do not pass.
    const std::uint64_t wanted = (lines * 9 + 9) / 10;
    std::uint64_t seen = 0;
    std::size_t length = 0;
    while (length < kCounted && seen + count[length] < wanted) seen += count[length++];
    return std::max(length, kThumbnailMinColumns);
}

std::optional<TextBuffer> ThumbnailText(const TextBuffer& text) {
    bool anyLong = false;
    for (std::size_t i = 0; i < text.LineCount() && !anyLong; ++i) anyLong = text.LineLength(i) > kThumbnailLongLine;
    if (!anyLong) return std::nullopt;

    const TextEncoding encoding = text.Encoding();
    const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
    const bool be = encoding == TextEncoding::Utf16BE;
    const std::string_view breakBytes = !utf16 ? std::string_view("\r\n", 2)
        : be                                   ? std::string_view("\0\r\0\n", 4)
                                               : std::string_view("\r\0\n\0", 4);
    std::string out;
    out.reserve(text.ByteSize() + text.ByteSize() / kThumbnailWrapColumns * breakBytes.size() + 16);
    // The mark the text had, and for UTF-16 always one, so that it is read
    // in the same byte order.
    const ByteOrderMark mark = FindByteOrderMark(std::string_view(text.Data(), text.ByteSize()));
    if (utf16) out += be ? "\xFE\xFF" : "\xFF\xFE";
    else if (mark.encoding == encoding && mark.length) out.append(text.Data(), mark.length);

    // Where the next character starts, and how many UTF-16 units it counts.
    auto next = [&](std::string_view line, std::size_t at) -> std::pair<std::size_t, std::size_t> {
        constexpr std::size_t kOne = 1, kTwo = 2;
        if (encoding == TextEncoding::SingleByte) return {at + 1, kOne};
        if (encoding == TextEncoding::Utf8) {
            const std::size_t n = Utf8SequenceLength(line.substr(at));
            return {at + std::max(n, kOne), n == 4 ? kTwo : kOne};
        }
        if (at + 2 > line.size()) return {line.size(), kOne};
        const auto* b = reinterpret_cast<const unsigned char*>(line.data() + at);
        const auto unit = static_cast<unsigned>(be ? (b[0] << 8 | b[1]) : (b[0] | b[1] << 8));
        const bool pair = unit >= 0xD800 && unit < 0xDC00 && at + 4 <= line.size();
        return {at + (pair ? 4 : 2), pair ? kTwo : kOne};
    };
    for (std::size_t i = 0; i < text.LineCount(); ++i) {
        if (i) out += breakBytes;
        const std::string_view line = text.Line(i);
        if (text.LineLength(i) <= kThumbnailLongLine) {
            out += line;
            continue;
        }
        std::size_t at = 0, units = 0, pieceStart = 0;
        while (at < line.size()) {
            const auto [after, count] = next(line, at);
            if (units + count > kThumbnailWrapColumns && units > 0) {
                out += line.substr(pieceStart, at - pieceStart);
                out += breakBytes;
                pieceStart = at;
                units = 0;
            }
            units += count;
            at = after;
        }
        out += line.substr(pieceStart);
    }
    // Read as the text was: what its choice picked, where that is a page or
    // a form of Unicode; where the font's page decides, by the same choice.
    const EncodingChoice choice = text.Picked() == EncodingChoice::Auto ? text.Choice() : text.Picked();
    return TextBuffer::FromBytes(out, choice);
}

}  // namespace glintra
