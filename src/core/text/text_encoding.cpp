/*
 * Maps encoding choices to their text keys and code page tables, and tells Unicode text from its
 * bytes: by a byte order mark, by where zero bytes fall, or by whether the bytes form valid UTF-8.
 * The lookups by choice and by key share one table and fall back on Auto. Utf8SequenceLength
 * judges a single sequence and CountUtf8 a whole text; both must accept the same sequences, or the
 * counted units would no longer match what is decoded.
 */
#include "core/text/text_encoding.h"

#include <algorithm>
#include <cstring>

#include "core/text/ascii.h"

namespace glintra {

namespace {

// The table is null where no single-byte page goes with the choice: Auto, UTF-8 and UTF-16.
struct Named {
    EncodingChoice choice;
    std::string_view key;
    const CodePageTable* table;
};

// Auto has to stay first, since Find returns entry 0 for a choice that is not listed.
const Named kNamed[] = {
    {EncodingChoice::Auto, "auto", nullptr},
    {EncodingChoice::Cp437, "cp437", &tables::kCp437},
    {EncodingChoice::Cp866, "cp866", &tables::kCp866},
    {EncodingChoice::Cp850, "cp850", &tables::kCp850},
    {EncodingChoice::Latin1, "latin1", &tables::kLatin1},
    {EncodingChoice::Cp1251, "cp1251", &tables::kCp1251},
    {EncodingChoice::Cp1252, "cp1252", &tables::kCp1252},
    {EncodingChoice::Koi8r, "koi8-r", &tables::kKoi8r},
    {EncodingChoice::Utf8, "utf-8", nullptr},
    {EncodingChoice::Utf16, "utf-16", nullptr},
};

const Named& Find(EncodingChoice choice) {
    for (const Named& n : kNamed)
        if (n.choice == choice) return n;
    return kNamed[0];
}

}  // namespace

std::string_view EncodingKey(EncodingChoice choice) { return Find(choice).key; }

EncodingChoice EncodingFromKey(std::string_view key) {
    // Typed by hand as often as written by us: "UTF-8" is "utf-8".
    for (const Named& n : kNamed)
        if (EqualsIgnoringAsciiCase(n.key, key)) return n.choice;
    // An unknown key reads as Auto, so a caller cannot tell it from "auto".
    return EncodingChoice::Auto;
}

const CodePageTable* ChoiceTable(EncodingChoice choice) { return Find(choice).table; }

ByteOrderMark FindByteOrderMark(std::string_view b) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return {TextEncoding::Utf8, 3};
    if (b.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) return {TextEncoding::Utf16LE, 2};
    if (b.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) return {TextEncoding::Utf16BE, 2};
    return {};
}

// ASCII characters in UTF-16 have a zero high byte, which comes second in little-endian order ("A"
// is 41 00) and first in big-endian. Zeros at odd offsets therefore speak for LE, at even offsets
// for BE; SingleByte means neither was clear.
TextEncoding Utf16ByZeroBytes(std::string_view bytes) {
    const std::size_t n = std::min(bytes.size(), kUtf16SampleBytes) / 2;
    std::size_t evenZeros = 0, oddZeros = 0, units = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const bool even = bytes[2 * k] == 0, odd = bytes[2 * k + 1] == 0;
        if (even && odd) break;  // the zero unit ends the text
        ++units;
        evenZeros += even;
        oddZeros += odd;
    }
    // One side needs at least two zeros covering half of the units, and the other side none: of 10
    // units, 5 odd zeros and no even ones pass, 4 do not.
    auto clear = [units](std::size_t mine, std::size_t other) { return other == 0 && mine >= 2 && mine * 2 >= units; };
    if (clear(oddZeros, evenZeros)) return TextEncoding::Utf16LE;
    if (clear(evenZeros, oddZeros)) return TextEncoding::Utf16BE;
    return TextEncoding::SingleByte;
}

std::size_t Utf8SequenceLength(std::string_view s) {
    if (s.empty()) return 0;
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = at(0);
    if (c < 0x80) return 1;
    // Tests the bound too, so a sequence cut off by the end gives 0, and the reads of at(1) below
    // come only after cont(1) has passed.
    auto cont = [&](std::size_t i) { return i < s.size() && (at(i) & 0xC0) == 0x80; };
    // C0 and C1 could only begin overlong forms, and 80 to BF are continuation bytes, so all of
    // these fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && at(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && at(1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && at(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && at(1) >= 0x90) return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

Utf8Count CountUtf8(std::string_view s, bool stopAtInvalid) {
    // The same rules as Utf8SequenceLength, spelled out for speed: this runs
    // over every byte of a UTF-8 text while its lines are indexed.
    Utf8Count count;
    // Units are the bytes less this: C3 A9 saves 1 of 2 and gives one unit, E2 82 AC saves 2 of 3
    // and gives one, F0 9F 98 80 saves 2 of 4 and gives two. An invalid byte saves nothing and
    // counts as one.
    std::size_t saved = 0;  // bytes beyond the units their sequences give
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    auto cont = [p](std::size_t k) { return (p[k] & 0xC0) == 0x80; };
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            // Plain ASCII eight bytes at a time.
            while (i + 8 <= n) {
                std::uint64_t word;
                std::memcpy(&word, p + i, 8);
                // The mask tests the top bit of all eight bytes at once, whatever the byte order;
                // a word with a non-ASCII byte goes back to the outer loop from its start.
                if (word & 0x8080808080808080ull) break;
                i += 8;
            }
            continue;
        }
        if (c >= 0xE0 && c <= 0xEF) {
            // This `cont` does not check the bound, so the comparison with `n` must stand before
            // it.
            if (i + 2 < n && cont(i + 1) && cont(i + 2) && !(c == 0xE0 && p[i + 1] < 0xA0) &&
                !(c == 0xED && p[i + 1] >= 0xA0)) {
                i += 3;
                saved += 2;
                count.multiByte = true;
                continue;
            }
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (i + 1 < n && cont(i + 1)) {
                i += 2;
                saved += 1;
                count.multiByte = true;
                continue;
            }
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (i + 3 < n && cont(i + 1) && cont(i + 2) && cont(i + 3) && !(c == 0xF0 && p[i + 1] < 0x90) &&
                !(c == 0xF4 && p[i + 1] >= 0x90)) {
                i += 4;
                saved += 2;  // a pair of surrogates
                count.multiByte = true;
                continue;
            }
        }
        count.valid = false;  // the byte becomes one replacement
        // Leaves before `units` is computed, so with `stopAtInvalid` the count means something
        // only when `valid` is still true.
        if (stopAtInvalid) return count;
        ++i;
    }
    count.units = n - saved;
    return count;
}

}  // namespace glintra
