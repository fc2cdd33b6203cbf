#include "core/files/int_conversion.h"

#include <cstdint>

#include "core/text/ascii.h"

namespace glintra {

std::optional<int> StrToIntOrNothing(std::string_view text) {
    // A leading "0x" of a text longer than two characters counts as "$"; the
    // hexadecimal branch below accepts both, so it is enough to step over it.
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view rest = text.substr(i);
    std::size_t prefix = 0;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        prefix = 1;
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        prefix = 2;
    }
    if (prefix > 0) {
        const std::optional<std::uint32_t> value = HexValue32(rest.substr(prefix));
        if (!value) return std::nullopt;
        std::uint32_t pattern = *value;
        if (negative) pattern = 0u - pattern;
        return static_cast<int>(pattern);  // two's complement: the 32-bit pattern
    }
    if (rest.empty()) return std::nullopt;
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > limit) return std::nullopt;
    }
    const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return static_cast<int>(signedValue);
}

int StrToIntDef(std::string_view text, int fallback) {
    const std::optional<int> value = StrToIntOrNothing(text);
    return value ? *value : fallback;
}

}  // namespace glintra
