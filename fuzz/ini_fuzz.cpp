// Fuzz target for the settings file's reader and writer.
//
// Input: fields separated by NUL bytes: file text, section, key, value, and a
// second section and key to probe. Checked on every input:
//   - integer text converts exactly as an independent reading of the rule does;
//   - a read never holds CR, LF or NUL (so it can be written back) and never
//     delivers more than 2047 characters, four bytes each at most;
//   - after a write the key reads as a freshly written key would, a second
//     identical write changes nothing, every other key reads as before, and the
//     bytes that changed lie within one line (or are a pure insertion);
//   - on some inputs the same write through a real file gives the same bytes.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/text/errors.h"
#include "core/files/int_conversion.h"
#include "core/files/tinifile.h"
#include "fuzz_check.h"

using namespace glintra;

namespace {

// The conversion rule read step by step, written apart from the real one.
std::optional<int> ReferenceStrToInt(std::string text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.replace(0, 2, "$");
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    std::string_view rest(text);
    rest.remove_prefix(i);
    int base = 10;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        rest.remove_prefix(2);
    } else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) {
        base = 16;
        rest.remove_prefix(1);
    }
    if (rest.empty()) return std::nullopt;
    if (rest[0] == '+' || rest[0] == '-') return std::nullopt;  // from_chars would take a "-"
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
    if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFull) return std::nullopt;
        std::int64_t pattern = static_cast<std::int64_t>(magnitude);
        if (pattern > 0x7FFFFFFF) pattern -= 0x100000000ll;
        if (negative) pattern = -pattern;
        if (pattern > 0x7FFFFFFF) pattern -= 0x100000000ll;
        return static_cast<int>(pattern);
    }
    if (magnitude > 0x80000000ull) return std::nullopt;
    const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value > 2147483647) return std::nullopt;
    return static_cast<int>(value);
}

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0u) != 0x80u;
    return n;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Bytes that changed between two texts lie within one line of the old text.
void CheckChangeIsLocal(std::string_view before, std::string_view after) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string_view removed = before.substr(prefix, before.size() - prefix - suffix);
    CHECK(removed.find_first_of("\r\n") == std::string_view::npos);
}

std::string TempFolder() {
    static std::string folder;
    if (folder.empty()) {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        pattern += "/glintra-ini-fuzz-XXXXXX";
        CHECK(mkdtemp(pattern.data()) != nullptr);
        folder = pattern;
    }
    return folder;
}

void CheckRealFile(const std::string& text, const std::string& section, const std::string& key,
                   const std::string& value, const std::string& expected) {
    const std::string folder = TempFolder();
    const std::string path = folder + "/Glintra_v1.0.ini";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    TIniFile ini("Glintra_v1.0.ini", folder);
    ini.WriteString(section, key, value);
    std::string after;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) after.append(buffer, n);
        std::fclose(f);
    }
    CHECK(after == expected);
    CHECK(ini.ReadString(section, key, "\x01") == ProfileValue(expected, section, key).value_or("\x01"));
    unlink(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() < 5) {
        const std::size_t nul = input.find('\0', start);
        if (nul == std::string::npos) break;
        fields.push_back(input.substr(start, nul - start));
        start = nul + 1;
    }
    fields.push_back(input.substr(start));
    fields.resize(6);
    const std::string& text = fields[0];
    const std::string section = fields[1].empty() ? "Options" : fields[1];
    const std::string key = fields[2].empty() ? "FontSize" : fields[2];
    const std::string& value = fields[3];
    const std::string& probeSection = fields[4];
    const std::string& probeKey = fields[5];

    // Integer text.
    for (const std::string* s : {&text, &value, &probeKey}) {
        const std::string sample = s->substr(0, 64);
        CHECK(StrToIntOrNothing(sample) == ReferenceStrToInt(sample));
    }

    // Reading.
    const std::optional<std::string> read = ProfileValue(text, section, key);
    if (read) {
        CHECK(read->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        CHECK(IsWritableProfileEntry("Options", "A", *read));
        CHECK(CharacterCount(*read) <= kMaxProfileValueChars);
        CHECK(read->size() <= 4 * kMaxProfileValueChars);
    }
    const std::optional<std::string> probeBefore = ProfileValue(text, probeSection, probeKey);

    // Writing.
    if (!IsWritableProfileEntry(section, key, value)) return 0;
    const std::string after = ProfileWithValue(text, section, key, value);
    const std::string fresh = ProfileWithValue("", section, key, value);
    CHECK(ProfileValue(after, section, key) == ProfileValue(fresh, section, key));
    CHECK(ProfileWithValue(after, section, key, value) == after);
    CheckChangeIsLocal(text, after);
    if (!(SameName(section, probeSection) && SameName(key, probeKey)))
        CHECK(ProfileValue(after, probeSection, probeKey) == probeBefore);
    if (text.starts_with("\xEF\xBB\xBF")) CHECK(after.starts_with("\xEF\xBB\xBF"));

    if (size > 0 && data[size - 1] % 8 == 0) CheckRealFile(text, section, key, value, after);
    return 0;
}
