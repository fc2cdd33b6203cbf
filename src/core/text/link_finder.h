#pragma once
// Web, chat and mail addresses in one line of shown text, without Qt. The text
// is UTF-16 as drawn, so the same rules hold whatever encoding the file was in.
// Only http, https, ftp, irc, ircs, "www." (opened as http) and mail addresses
// are found, and each is handed on as the address to open, never as a command.
// An address holds ASCII characters only: art glues accented letters and
// Greek or box characters to addresses, and the first of them ends one.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace glintra {

struct FoundLink {
    std::size_t begin = 0;  // first character in the text searched
    std::size_t end = 0;    // one past the last
    std::u16string url;     // what to open: http:, https:, ftp:, irc:, ircs: or mailto:
    auto operator<=>(const FoundLink&) const = default;
};

// The longest address that is looked for; a longer run of address characters
// is taken for art, not an address.
inline constexpr std::size_t kMaxLinkLength = 16384;

// The addresses in `text`, in order, not overlapping. When `text` is a part cut
// out of a longer line, `cutBefore` / `cutAfter` say so: an address touching a
// cut edge may go on beyond it and is left out.
std::vector<FoundLink> FindLinks(std::u16string_view text, bool cutBefore = false, bool cutAfter = false);

// Whether `url` may be handed on to be opened: one of the schemes above, a
// valid host (a port of at most 65535, one user part at most), only the
// characters an address may hold and whole % escapes. The finder applies it to
// everything it finds and the view to everything it opens, so that what is
// underlined opens and what would not open is not underlined.
bool IsOpenableAddress(std::u16string_view url);

}  // namespace glintra
