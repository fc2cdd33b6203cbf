#include "platform/line_links.h"

#include <algorithm>

#include "core/text/link_finder.h"

namespace glintra {

std::vector<TextLink> LineLinks::Of(const TextLayout& layout, std::size_t line, std::size_t from, std::size_t to) const {
    // Only the part of the line around [from, to) is looked at: an address that
    // touches it cannot reach further than the longest address. The rows of a
    // wrapped line ask one after another, so the addresses of a stretch around
    // them are found once.
    const TextDocument& document = layout.Document();
    const std::size_t length = document.Text().LineLength(line);
    to = std::min(to, length);
    Found& found = found_;
    if (found.document != &document || found.generation != document.Generation() || found.line != line ||
        from < found.from || to > found.to) {
        constexpr std::size_t kStretch = 16u << 10;  // either side of what is asked for
        const std::size_t from0 = from > kStretch ? from - kStretch : 0;
        const std::size_t to0 = std::min(length, to + kStretch);
        const std::size_t begin = from0 > kMaxLinkLength ? from0 - kMaxLinkLength : 0;
        const std::size_t end = std::min(length, to0 + kMaxLinkLength);
        const std::shared_ptr<const LineWindow> window = layout.Window(line, begin, end);
        const LineWindow& w = *window;
        const std::size_t a0 = std::clamp(begin, w.begin, w.end);
        const std::u16string_view chars = w.Chars().substr(a0 - w.begin, std::clamp(end, a0, w.end) - a0);
        found = Found{&document, document.Generation(), line, from0, to0, {}};
        for (const FoundLink& link : FindLinks(chars, begin > 0, end < length)) {
            const std::size_t a = begin + link.begin, z = begin + link.end;
            if (z > from0 && a < to0) found.links.push_back(TextLink{line, a, z, QString::fromStdU16String(link.url)});
        }
    }
    std::vector<TextLink> links;
    for (const TextLink& link : found.links)
        if (link.end > from && link.begin < to) links.push_back(link);
    return links;
}

}  // namespace glintra
