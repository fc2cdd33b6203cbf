// The address finder on lines of hostile text: what it underlines must open.
//
// Input: the first byte's low bits say whether the text is a part cut out of
// a longer line at its start and at its end; every further byte is one
// character: below 0x80 itself, above it one of a set of characters outside
// ASCII that art files show next to addresses (Latin letters, Greek, box and
// block characters, a lone surrogate, the specials). Checked on every input:
//   - the addresses come in order, do not overlap and lie inside the text;
//   - none touches an edge that was cut;
//   - each covers ASCII characters only, and what it opens is what it covers,
//     with "http://" before a "www." address and "mailto:" before a mail one;
//   - each passes the check the view makes before opening;
//   - the text an address covers, found alone, is that same address.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/link_finder.h"
#include "fuzz_check.h"

using glintra::FindLinks;
using glintra::FoundLink;

namespace {

constexpr char16_t kOutside[] = {0x00C0, 0x00D7, 0x00DF, 0x00E9, 0x00F7, 0x00FF, 0x03B5, 0x0430, 0x2000, 0x2551,
                                 0x2588, 0x2593, 0x3000, 0xD800, 0xDC00, 0xFEFF, 0xFFFD, 0x0080, 0x00A0, 0x0131};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool cutBefore = data[0] & 1, cutAfter = data[0] & 2;
    std::u16string text;
    for (std::size_t i = 1; i < size; ++i)
        text += data[i] < 0x80 ? static_cast<char16_t>(data[i]) : kOutside[data[i] % (sizeof kOutside / sizeof kOutside[0])];

    const std::vector<FoundLink> found = FindLinks(text, cutBefore, cutAfter);
    std::size_t after = 0;
    for (const FoundLink& link : found) {
        CHECK(after <= link.begin && link.begin < link.end && link.end <= text.size());
        after = link.end;
        CHECK(!(cutBefore && link.begin == 0) && !(cutAfter && link.end == text.size()));
        const std::u16string_view covered = std::u16string_view(text).substr(link.begin, link.end - link.begin);
        for (char16_t c : covered) CHECK(c > 0x20 && c < 0x7F);
        const std::u16string_view url = link.url;
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        const bool www = covered.size() > 4 && lower(covered[0]) == u'w' && lower(covered[1]) == u'w' && lower(covered[2]) == u'w' && covered[3] == u'.';
        if (url.size() > covered.size()) {
            const std::u16string_view prefix = url.substr(0, url.size() - covered.size());
            CHECK(url.substr(prefix.size()) == covered);
            CHECK((prefix == u"http://" && www) || (prefix == u"mailto:" && covered.find(u'@') != std::u16string_view::npos));
        } else {
            CHECK(url == covered);
        }
        CHECK(glintra::IsOpenableAddress(url));
        const std::vector<FoundLink> alone = FindLinks(covered);
        CHECK(alone.size() == 1 && alone[0].begin == 0 && alone[0].end == covered.size() && alone[0].url == link.url);
    }
    return 0;
}
