#pragma once
// Byte-to-Unicode tables of the single-byte code pages: those a font's character
// set selects, and the DOS, Amiga and Unix pages a user may choose. Decoding a visible line is one lookup per byte.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace glintra {

using CodePageTable = std::array<char16_t, 256>;

namespace tables {
extern const CodePageTable kCp437, kCp1252, kCp1250, kCp1251, kCp1253, kCp1254, kCp1255,
    kCp1256, kCp1257, kCp1258, kCp874, kCp866, kCp850, kLatin1, kKoi8r;
}

// The table for a font's character set: OEM is CP437; the Windows pages for the
// others; ANSI, DEFAULT and anything unknown fall back to 1252.
const CodePageTable& CodePageForCharset(std::uint8_t charset);

// The code page number a character set stands for (437, 1252, 1251, ...).
int CodePageNumber(std::uint8_t charset);

// UTF-16 text of `bytes` through `table`.
std::u16string Decode(std::string_view bytes, const CodePageTable& table);

}  // namespace glintra
