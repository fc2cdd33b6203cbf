#include "core/text/text_copy.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/text/text_encoding.h"

namespace glintra {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

char* Put(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | c >> 6);
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | c >> 12);
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | c >> 18);
        *out++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

char* PutReplacement(char* out) {
    std::copy_n(kReplacement, 3, out);
    return out + 3;
}

// Half of a surrogate pair, as the view's own conversion to UTF-8 has always
// given it: a question mark.
char* PutHalf(char* out) {
    *out++ = '?';
    return out;
}

// Each byte's UTF-8 through the page, four bytes a entry (one spare), so
// that a byte is written with one store.
struct PageUtf8 {
    char bytes[256][4];
    unsigned char length[256];
    explicit PageUtf8(const CodePageTable& page) {
        for (int b = 0; b < 256; ++b) {
            char16_t c = b == '\t' ? u'\t' : page[b];
            if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
            char* end = Put(bytes[b], c);
            length[b] = static_cast<unsigned char>(end - bytes[b]);
        }
    }
};

// Units [a, b) of a line of valid or invalid UTF-8, sequence by sequence:
// a valid sequence as it is, a stray byte as U+FFFD (one unit each, as the
// index counts them), a four-byte sequence half inside as U+FFFD.
char* Utf8Units(std::string_view line, std::size_t a, std::size_t b, char* out) {
    std::size_t unit = 0;
    for (std::size_t i = 0; i < line.size() && unit < b;) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            // A run of ASCII at once.
            std::size_t j = i + 1;
            while (j < line.size() && static_cast<unsigned char>(line[j]) < 0x80) ++j;
            const std::size_t from = std::max(unit, a), to = std::min(unit + (j - i), b);
            if (to > from) {
                std::memcpy(out, line.data() + i + (from - unit), to - from);
                out += to - from;
            }
            unit += j - i;
            i = j;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(line.substr(i));
        const std::size_t width = n == 4 ? 2 : 1;
        const bool first = unit >= a && unit < b;
        const bool second = width == 2 && unit + 1 >= a && unit + 1 < b;
        if (n && first && (width == 1 || second)) {
            std::memcpy(out, line.data() + i, n);
            out += n;
        } else if (first || second) {
            out = n ? PutHalf(out) : PutReplacement(out);
        }
        unit += width;
        i += n ? n : 1;
    }
    return out;
}

// The byte offset of unit `unit` in a line of valid UTF-8 that holds
// multi-byte sequences; `split` says it falls inside a four-byte one (the
// offset is then that sequence's start).
std::size_t ByteOfUnit(std::string_view line, std::size_t unit, bool& split) {
    split = false;
    std::size_t i = 0, u = 0;
    while (u < unit && i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2
            : c < 0xF0                                ? 3
                                                      : 4;
        if (n == 4 && u + 1 == unit) {
            split = true;
            return i;
        }
        u += n == 4 ? 2 : 1;
        i += n;
    }
    return i;
}

char* ValidUtf8Units(std::string_view line, std::size_t a, std::size_t b, bool multiByte, char* out) {
    if (!multiByte) {
        std::memcpy(out, line.data() + a, b - a);
        return out + (b - a);
    }
    bool splitA = false, splitB = false;
    std::size_t from = ByteOfUnit(line, a, splitA);
    const std::size_t to = ByteOfUnit(line, b, splitB);
    if (splitA) {
        out = PutHalf(out);
        from += 4;
    }
    if (to > from) {
        std::memcpy(out, line.data() + from, to - from);
        out += to - from;
    }
    if (splitB) out = PutHalf(out);
    return out;
}

char* Utf16Units(std::string_view line, std::size_t a, std::size_t b, bool bigEndian, char* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t whole = line.size() / 2;  // an odd last byte is one more unit, a replacement
    auto unit = [&](std::size_t k) -> char32_t {
        if (k >= whole) return 0xFFFD;
        return bigEndian ? char32_t(p[2 * k] << 8 | p[2 * k + 1]) : char32_t(p[2 * k] | p[2 * k + 1] << 8);
    };
    for (std::size_t k = a; k < b; ++k) {
        const char32_t u = unit(k);
        if (u >= 0xD800 && u < 0xDC00 && k + 1 < b) {
            const char32_t low = unit(k + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                out = Put(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        out = u >= 0xD800 && u < 0xE000 ? PutHalf(out) : Put(out, u);
    }
    return out;
}

}  // namespace

const CodePageTable& PageOf(const TextBuffer& text, const CodePageTable& fontTable) {
    if (text.Table()) return *text.Table();
    if (text.DetectedTable() && &fontTable == &tables::kCp437) return *text.DetectedTable();
    return fontTable;
}

std::size_t Utf8Bound(const TextBuffer& text, TextRange range) {
    // Three bytes a unit at most (a pair of units makes four), a break one;
    // and the spare byte of the last single-byte store.
    const std::size_t last = text.LineCount() - 1;
    const std::size_t toLine = std::min(range.toLine, last), fromLine = std::min(range.fromLine, toLine);
    const std::size_t from = text.LineStart(fromLine) + std::min(range.fromCol, text.LineLength(fromLine));
    const std::size_t to = text.LineStart(toLine) + std::min(range.toCol, text.LineLength(toLine));
    return 3 * (to > from ? to - from : 0) + 4;
}

char* WriteUtf8(const TextBuffer& text, TextRange range, const CodePageTable& page, char* out) {
    const std::size_t last = text.LineCount() - 1;
    const std::size_t toLine = std::min(range.toLine, last), fromLine = std::min(range.fromLine, toLine);
    const TextEncoding encoding = text.Encoding();
    std::unique_ptr<PageUtf8> bytes;
    if (encoding == TextEncoding::SingleByte) bytes = std::make_unique<PageUtf8>(page);
    for (std::size_t i = fromLine; i <= toLine; ++i) {
        if (i != fromLine) *out++ = '\n';
        const std::size_t length = text.LineLength(i);
        const std::size_t a = i == fromLine ? std::min(range.fromCol, length) : 0;
        const std::size_t b = i == toLine ? std::min(range.toCol, length) : length;
        if (b <= a) continue;
        const std::string_view line = text.Line(i);
        switch (encoding) {
        case TextEncoding::SingleByte:
            for (std::size_t k = a; k < b; ++k) {
                const auto c = static_cast<unsigned char>(line[k]);
                std::memcpy(out, bytes->bytes[c], 4);
                out += bytes->length[c];
            }
            break;
        case TextEncoding::Utf8:
            out = text.Utf8Valid() ? ValidUtf8Units(line, a, b, length != line.size(), out) : Utf8Units(line, a, b, out);
            break;
        default:
            out = Utf16Units(line, a, b, encoding == TextEncoding::Utf16BE, out);
            break;
        }
    }
    return out;
}

std::string Utf8Of(const TextBuffer& text, TextRange range, const CodePageTable& page) {
    std::string out(Utf8Bound(text, range), '\0');
    out.resize(static_cast<std::size_t>(WriteUtf8(text, range, page, out.data()) - out.data()));
    return out;
}

}  // namespace glintra
