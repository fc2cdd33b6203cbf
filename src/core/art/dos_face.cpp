/*
 * Builds a 256-glyph 8x16 face for the CP437 bytes out of PSF console fonts found on disk.
 * DosFaceFiles lists the candidates in order of preference, and LoadDosFace takes them one by one
 * through ReadPsfFont, which unpacks a file and hands its bytes to ParsePsfFont. The parser yields
 * glyph bitmaps and a map from code point to glyph index, in which LoadDosFace looks up each
 * byte's character. The first font that has a character keeps it, so the list's order decides
 * which drawing wins.
 */
#include "core/art/dos_face.h"

#include <algorithm>

#include <zlib.h>

#include "core/text/codepages.h"

namespace glintra {

namespace {

// No console font comes near this; a larger file is not one.
constexpr std::size_t kMaxFontFile = std::size_t{4} << 20;

// U8 and U32 check no length; the caller first makes sure that the bytes read lie inside the
// string. U32 is little-endian whatever the host.
unsigned U8(const std::string& b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
std::uint32_t U32(const std::string& b, std::size_t at) { return U8(b, at) | U8(b, at + 1) << 8 | U8(b, at + 2) << 16 | static_cast<std::uint32_t>(U8(b, at + 3)) << 24; }

// One UTF-8 character of a PSF2 table at `at`; advances it; false at a broken one.
bool Utf8(const std::string& b, std::size_t& at, std::size_t end, char32_t& out) {
    const unsigned c = U8(b, at);
    // n counts the bytes after the lead: 0xE2 gives 2. A lead of 0x80 to 0xBF is a stray
    // continuation byte and gives -1.
    int n = c < 0x80 ? 0 : c >= 0xF0 ? 3
        : c >= 0xE0                  ? 2
        : c >= 0xC0                  ? 1
                                     : -1;
    if (n < 0 || at + static_cast<std::size_t>(n) >= end) return false;
    // The mask keeps the lead's payload bits. E2 96 88 starts with 2, then becomes 0x96 and then
    // 0x2588, the full block.
    char32_t v = n == 0 ? c : c & (0x3FU >> n);
    for (int k = 1; k <= n; ++k) v = v << 6 | (U8(b, at + static_cast<std::size_t>(k)) & 0x3F);
    at += static_cast<std::size_t>(n) + 1;
    out = v;
    return true;
}

}  // namespace

std::optional<PsfFont> ParsePsfFont(const std::string& b) {
    PsfFont f;
    std::size_t at = 0;
    bool table = false, psf2 = false;
    // PSF1 has a four-byte header and glyphs 8 pixels wide, so its height byte is also the number
    // of bytes a glyph takes.
    if (b.size() >= 4 && U8(b, 0) == 0x36 && U8(b, 1) == 0x04) {
        const unsigned mode = U8(b, 2);
        f.width = 8;
        f.bytesPerRow = 1;
        f.height = static_cast<int>(U8(b, 3));
        f.count = (mode & 1) != 0 ? 512 : 256;
        table = (mode & 6) != 0;
        at = 4;
    } else if (b.size() >= 32 && U32(b, 0) == 0x864AB572) {
        const std::uint32_t header = U32(b, 8), flags = U32(b, 12), count = U32(b, 16), size = U32(b, 20), height = U32(b, 24), width = U32(b, 28);
        // These limits keep the int products below small (at most 65536 glyphs of 512 bytes), and
        // a header no longer than the file keeps the later subtraction from wrapping.
        if (header < 32 || header > b.size() || count == 0 || count > 65536 || width == 0 || width > 64 || height == 0 || height > 64) return std::nullopt;
        f.width = static_cast<int>(width);
        f.height = static_cast<int>(height);
        f.bytesPerRow = static_cast<int>((width + 7) / 8);
        // The stated glyph size must agree with the dimensions: 9 by 16 pixels needs 2 bytes a
        // row, so 32.
        if (size != static_cast<std::uint32_t>(f.bytesPerRow * f.height)) return std::nullopt;
        f.count = static_cast<int>(count);
        table = (flags & 1) != 0;
        psf2 = true;
        at = header;
    } else {
        return std::nullopt;
    }
    // Only PSF1 can still have a zero height here.
    if (f.height <= 0) return std::nullopt;
    const std::size_t bytes = static_cast<std::size_t>(f.count) * static_cast<std::size_t>(f.bytesPerRow * f.height);
    if (b.size() - at < bytes) return std::nullopt;
    f.glyphs.assign(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + bytes));
    at += bytes;
    if (!table) return f;
    // The table: for each glyph its characters, then sequences (ignored), then an end mark.
    for (int glyph = 0; glyph < f.count && at < b.size(); ++glyph) {
        // Once a sequence starts, the rest of this glyph's entry is skipped, because a character
        // inside a sequence does not stand for the glyph by itself.
        bool sequences = false;
        if (psf2) {
            while (at < b.size()) {
                const unsigned c = U8(b, at);
                if (c == 0xFF) {
                    ++at;
                    break;
                }
                if (c == 0xFE) {
                    sequences = true;
                    ++at;
                    continue;
                }
                char32_t ch = 0;
                // A broken character loses the place in the table, so the font is returned with
                // the mappings read so far.
                if (!Utf8(b, at, b.size(), ch)) return f;
                // emplace leaves an existing entry alone, so a character listed twice keeps its
                // first glyph.
                if (!sequences) f.unicode.emplace(ch, glyph);
            }
        } else {
            // PSF1 entries are 16-bit units; a lone last byte is ignored.
            while (at + 1 < b.size()) {
                const unsigned v = U8(b, at) | U8(b, at + 1) << 8;
                at += 2;
                if (v == 0xFFFF) break;
                if (v == 0xFFFE) {
                    sequences = true;
                    continue;
                }
                if (!sequences) f.unicode.emplace(static_cast<char32_t>(v), glyph);
            }
        }
    }
    return f;
}

std::optional<PsfFont> ReadPsfFont(const std::string& path) {
    // gzread reads a file that is not compressed as it is.
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string bytes;
    char chunk[65536];
    int n = 0;
    while ((n = gzread(file, chunk, sizeof chunk)) > 0) {
        bytes.append(chunk, static_cast<std::size_t>(n));
        // The limit is on the unpacked size. The break leaves more than the limit in the string,
        // which the test after the loop turns into a failure.
        if (bytes.size() > kMaxFontFile) break;
    }
    const bool failed = n < 0 || bytes.size() > kMaxFontFile;
    gzclose(file);
    if (failed) return std::nullopt;
    return ParsePsfFont(bytes);
}

std::vector<std::string> DosFaceFiles(const std::string& folder) {
    // Uni2 holds the PC's box, block and shade characters with Latin-1; Uni3 and
    // Lat15 add what it lacks; the Cyrillic and Greek faces fill in CP437's Greek
    // letters where no other has them.
    static const char* const kNames[] = {"Uni2-VGA16.psf.gz", "Uni3-VGA16.psf.gz", "Uni1-VGA16.psf.gz", "Lat15-VGA16.psf.gz",
                                         "Lat2-VGA16.psf.gz", "FullGreek-VGA16.psf.gz", "FullCyrSlav-VGA16.psf.gz"};
    std::vector<std::string> files;
    for (const char* name : kNames) {
        std::string path = folder + "/" + name;
        // Opening serves only to see that the file is there and readable; its contents are first
        // examined in LoadDosFace.
        if (gzFile f = gzopen(path.c_str(), "rb"); f != nullptr) {
            gzclose(f);
            files.push_back(std::move(path));
        }
    }
    return files;
}

DosFace LoadDosFace(const std::vector<std::string>& files) {
    DosFace face;
    // The array starts as zeros, which would name the first source, so bytes without a glyph need
    // -1.
    face.source.fill(-1);
    const CodePageTable& cp437 = tables::kCp437;
    for (const std::string& path : files) {
        if (face.covered.all()) break;
        const std::optional<PsfFont> font = ReadPsfFont(path);
        // Beyond passing over unreadable fonts, the size check is what makes the copy below valid:
        // 8 pixels wide means one byte a row, so a glyph is exactly kDosFaceHeight bytes.
        if (!font || font->width != kDosFaceWidth || font->height != kDosFaceHeight) continue;
        // The index this file will have if it supplies a glyph; it is pushed only then, so files
        // that add nothing take no number.
        const int index = static_cast<int>(face.sources.size());
        bool used = false;
        for (unsigned ch = 0; ch < 256; ++ch) {
            if (face.covered[ch]) continue;
            // Byte 0 is the blank of text mode, which the table gives as a space.
            const auto found = font->unicode.find(ch == 0 ? U' ' : static_cast<char32_t>(cp437[ch]));
            if (found == font->unicode.end()) continue;
            const std::uint8_t* glyph = font->Glyph(found->second);
            std::copy_n(glyph, kDosFaceHeight, face.glyphs[ch].begin());
            face.covered[ch] = true;
            face.source[ch] = index;
            used = true;
        }
        if (used) face.sources.push_back(path);
    }
    return face;
}

}  // namespace glintra
