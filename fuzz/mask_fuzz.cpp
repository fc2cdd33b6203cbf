// The file-name mask match against a plain reference: a table of which mask
// prefix matches which name prefix (no backtracking to get wrong).
//
// Input: mask, a zero byte, name (without a zero byte the whole input is the
// name and the mask is "*.nfo"). Checked on every input:
//   - MatchesMask agrees with the reference;
//   - every name matches "*" and itself, and matches regardless of the case of
//     its ASCII letters and only of those;
//   - the two masks the folder scan uses give exactly "ends in a full stop and
//     n f o (or d i z) in any case".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/mask.h"
#include "fuzz_check.h"

using glintra::MatchesMask;

namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// match[i][j]: the first i mask bytes match the first j name bytes.
bool Reference(std::string_view name, std::string_view mask) {
    std::vector<std::vector<bool>> match(mask.size() + 1, std::vector<bool>(name.size() + 1, false));
    match[0][0] = true;
    for (std::size_t i = 1; i <= mask.size(); ++i) {
        for (std::size_t j = 0; j <= name.size(); ++j) {
            if (mask[i - 1] == '*') {
                // Empty run, or one more name byte taken by the same "*".
                match[i][j] = match[i - 1][j] || (j > 0 && match[i][j - 1]);
            } else {
                match[i][j] = j > 0 && match[i - 1][j - 1] && Fold(mask[i - 1]) == Fold(name[j - 1]);
            }
        }
    }
    return match[mask.size()][name.size()];
}

bool EndsWithFolded(std::string_view name, std::string_view tail) {
    if (name.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (Fold(name[name.size() - tail.size() + i]) != tail[i]) return false;
    return true;
}

std::string Swapped(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1024) return 0;  // the reference's table grows with the square
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view mask = nul == std::string_view::npos ? std::string_view("*.nfo") : input.substr(0, nul);
    const std::string_view name = nul == std::string_view::npos ? input : input.substr(nul + 1);

    const bool got = MatchesMask(name, mask);
    if (got != Reference(name, mask)) {
        std::fprintf(stderr, "mask \"%.*s\" name \"%.*s\": got %d\n", static_cast<int>(mask.size()), mask.data(),
                     static_cast<int>(name.size()), name.data(), got);
        std::abort();
    }
    CHECK(MatchesMask(name, "*"));
    CHECK(MatchesMask(name, name));
    CHECK(MatchesMask(Swapped(std::string(name)), mask) == got);
    CHECK(MatchesMask(name, Swapped(std::string(mask))) == got);
    CHECK(MatchesMask(name, "*.nfo") == EndsWithFolded(name, ".nfo"));
    CHECK(MatchesMask(name, "*.diz") == EndsWithFolded(name, ".diz"));
    // Bytes outside ASCII are never folded: é (0xE9) and É (0xC9) differ.
    if (!name.empty()) {
        std::string other(name);
        other.back() = static_cast<char>(other.back() ^ 0x20);
        const bool asciiLetter = (Fold(name.back()) >= 'a' && Fold(name.back()) <= 'z');
        if (!asciiLetter && mask == name && mask.find('*') == std::string_view::npos) CHECK(!MatchesMask(other, mask));
    }
    return 0;
}
