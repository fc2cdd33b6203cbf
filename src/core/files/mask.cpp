#include "core/files/mask.h"

#include "core/text/ascii.h"

namespace glintra {

bool MatchesMask(std::string_view name, std::string_view mask) {
    // Greedy match with one backtrack point: the last "*" seen. Linear in
    // practice and never worse than name length times mask length.
    std::size_t n = 0, m = 0;
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && AsciiLower(mask[m]) == AsciiLower(name[n])) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

}  // namespace glintra
