// Integer text as the settings file holds it, against a reference that follows
// the rule step by step with no arithmetic that could overflow: the digits are
// compared as text against the limits.
//
// Checked on every input:
//   - StrToIntOrNothing agrees with the reference, and StrToIntDef gives the
//     value or the fallback;
//   - leading blanks change nothing;
//   - every int written as decimal text, and as its 32-bit hexadecimal pattern
//     after each prefix, reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/int_conversion.h"
#include "fuzz_check.h"

using namespace glintra;

namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

unsigned HexValue(char c) {
    if (IsDigit(c)) return static_cast<unsigned>(c - '0');
    return static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    return digits;
}

// Digit strings without leading zeros compare as numbers when compared by
// length first, then as text.
bool NotAbove(std::string_view digits, std::string_view limit) {
    if (digits.size() != limit.size()) return digits.size() < limit.size();
    return digits <= limit;
}

std::optional<int> Reference(std::string text) {
    // 1. "0x" or "0X" at the start of a text longer than two characters is "$".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = "$" + text.substr(2);
    std::string_view s(text);
    // 2. Leading blanks.
    while (!s.empty() && (s[0] == ' ' || s[0] == '\t')) s.remove_prefix(1);
    // 3. An optional sign.
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // 4. Hexadecimal after "$", "x", "X", "0x" or "0X"; else decimal.
    std::size_t prefix = 0;
    if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X')) prefix = 1;
    else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) prefix = 2;
    if (prefix > 0) {
        s.remove_prefix(prefix);
        if (s.empty()) return std::nullopt;
        for (char c : s)
            if (!IsHex(c)) return std::nullopt;  // 5. the number ends the text
        const std::string_view digits = WithoutLeadingZeros(s);
        if (digits.size() > 8) return std::nullopt;
        std::uint32_t pattern = 0;
        for (char c : digits) pattern = pattern << 4 | HexValue(c);
        if (negative) pattern = ~pattern + 1;
        int value;
        std::memcpy(&value, &pattern, sizeof value);
        return value;
    }
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (!IsDigit(c)) return std::nullopt;
    const std::string_view digits = WithoutLeadingZeros(s);
    if (!NotAbove(digits, negative ? "2147483648" : "2147483647")) return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : digits) magnitude = magnitude * 10 + (c - '0');
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<int> got = StrToIntOrNothing(text);
    const std::optional<int> want = Reference(text);
    if (got != want) {
        std::fprintf(stderr, "text \"%s\": got %s%d, want %s%d\n", text.c_str(), got ? "" : "nothing ",
                     got.value_or(0), want ? "" : "nothing ", want.value_or(0));
        std::abort();
    }
    CHECK(StrToIntDef(text, 12345) == (want ? *want : 12345));
    CHECK(StrToIntDef(text, -7) == (want ? *want : -7));
    CHECK(StrToIntOrNothing(" \t " + text) == Reference(" \t " + text));

    // Round trips for the value the first four bytes spell.
    if (size >= 4) {
        int value;
        std::memcpy(&value, data, sizeof value);
        CHECK(StrToIntOrNothing(std::to_string(value)) == value);
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(value));
        for (const char* p : {"$", "x", "X", "0x", "0X", " $", "+$"})
            CHECK(StrToIntOrNothing(std::string(p) + hex) == value);
        if (value >= 0) {
            CHECK(StrToIntOrNothing("+" + std::to_string(value)) == value);
            CHECK(StrToIntOrNothing("000" + std::to_string(value)) == value);
        }
    }
    return 0;
}
