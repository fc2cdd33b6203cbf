/*
 * A font's character set picks a 256-entry table, and Decode turns each byte into one UTF-16 unit
 * through it; the two switches pair the same cases, so a character set added to one needs its
 * match in the other.
 */
#include "core/text/codepages.h"

#include "core/layout/tfont.h"

namespace glintra {

const CodePageTable& CodePageForCharset(std::uint8_t charset) {
    switch (charset) {
    case OEM_CHARSET: return tables::kCp437;
    case EASTEUROPE_CHARSET: return tables::kCp1250;
    case RUSSIAN_CHARSET: return tables::kCp1251;
    case GREEK_CHARSET: return tables::kCp1253;
    case TURKISH_CHARSET: return tables::kCp1254;
    case HEBREW_CHARSET: return tables::kCp1255;
    case ARABIC_CHARSET: return tables::kCp1256;
    case BALTIC_CHARSET: return tables::kCp1257;
    case VIETNAMESE_CHARSET: return tables::kCp1258;
    case THAI_CHARSET: return tables::kCp874;
    default: return tables::kCp1252;
    }
}

int CodePageNumber(std::uint8_t charset) {
    switch (charset) {
    case OEM_CHARSET: return 437;
    case EASTEUROPE_CHARSET: return 1250;
    case RUSSIAN_CHARSET: return 1251;
    case GREEK_CHARSET: return 1253;
    case TURKISH_CHARSET: return 1254;
    case HEBREW_CHARSET: return 1255;
    case ARABIC_CHARSET: return 1256;
    case BALTIC_CHARSET: return 1257;
    case VIETNAMESE_CHARSET: return 1258;
    case THAI_CHARSET: return 874;
    default: return 1252;
    }
}

// Unit i of the result comes from byte i, so positions in the bytes and in the text agree.
std::u16string Decode(std::string_view bytes, const CodePageTable& table) {
    std::u16string out(bytes.size(), u'\0');
    // Where char is signed, byte 0xE0 is -32 and would index far outside the table without the
    // cast.
    for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = table[static_cast<unsigned char>(bytes[i])];
    return out;
}

}  // namespace glintra
