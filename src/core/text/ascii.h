#pragma once
// Byte-level text helpers shared by the core. ASCII rules only: every byte
// outside ASCII stands for itself (no locale, no decoding).
#include <cstdint>
#include <optional>
#include <string_view>

namespace glintra {

// A blank: space or tab.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// `s` without any of the bytes of `bytes` at either end.
constexpr std::string_view TrimAny(std::string_view s, std::string_view bytes) {
    while (!s.empty() && bytes.find(s.front()) != std::string_view::npos) s.remove_prefix(1);
    while (!s.empty() && bytes.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
    return s;
}

// `s` without blanks at either end.
constexpr std::string_view TrimBlanks(std::string_view s) { return TrimAny(s, " \t"); }

// A capital ASCII letter as a small one; any other byte as it is.
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the two are the same bytes once ASCII letters are folded.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// The value of a hexadecimal digit (either case), or -1 for any other byte.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of a run of hexadecimal digits (at least one, leading zeros
// allowed) when it fits in 32 bits; nothing for any other text.
constexpr std::optional<std::uint32_t> HexValue32(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int d = HexDigitValue(c);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(d);
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace glintra
