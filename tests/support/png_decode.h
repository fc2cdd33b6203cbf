/*
 * Walks the chunks of a PNG held in memory once, from the signature to IEND, and checks each
 * chunk's CRC before using it. IHDR sizes the row buffers, PLTE fills the palette, and the IDAT
 * chunks feed a single zlib stream that inflates into a buffer of one row. A full row is
 * unfiltered against the row before it, turned into pixels and handed to the callback. A failure
 * ends the walk with a text in the result, so rows may already have been handed out by then.
 */
#pragma once
// A small PNG reader for tests: any size (also past what Qt's images take),
// truecolour or indexed at 1, 2, 4 or 8 bits, every filter, no interlacing.
// Rows come out as 0xFFRRGGBB words, one row at a time, so a tall picture
// costs the memory of a row.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace glintra::test {

// After a failure the other fields keep what was read up to that point, so look at error first.
struct DecodedPng {
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    std::size_t paletteSize = 0;
    // The bytes are stored as they are in the chunk, with no change of encoding. When a keyword
    // comes twice, the later chunk wins.
    std::map<std::string, std::string> texts;  // tEXt and iTXt keyword -> text
    std::string error;                         // empty when it decoded
};

// Decodes `png`, handing each row to `row` (may be empty). Checks the CRCs.
inline DecodedPng DecodePng(const std::string& png, const std::function<void(std::uint32_t y, const std::uint32_t* pixels)>& row = {}) {
    DecodedPng out;
    auto fail = [&](const char* why) {
        out.error = why;
        return out;
    };
    // Reads four bytes, highest first: 00 00 01 2C gives 300. The caller makes sure that they lie
    // within the data.
    auto be = [&](std::size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    };
    if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return fail("no signature");
    std::vector<std::uint32_t> palette;
    z_stream z{};
    inflateInit(&z);
    std::vector<unsigned char> raw, prev, cur;
    std::vector<std::uint32_t> pixels;
    // have counts the bytes of the current row already in raw. It outlives a chunk, since a row
    // may begin in one IDAT and end in the next.
    std::size_t stride = 0, bpp = 1, have = 0;
    std::uint32_t y = 0;
    bool ended = false;
    // A chunk is 12 bytes besides its data: length, type and CRC, 4 each.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t size = be(at);
        if (at + 12 + size > png.size()) return fail("truncated chunk");
        const std::string type = png.substr(at + 4, 4);
        const auto* data = reinterpret_cast<const unsigned char*>(png.data() + at + 8);
        // The CRC covers the type and the data but not the length, and is stored right after the
        // data.
        if (crc32(crc32(0, reinterpret_cast<const unsigned char*>(png.data() + at + 4), 4), data, size) != be(at + 8 + size))
            return fail("bad CRC");
        if (type == "IHDR") {
            out.width = be(at + 8);
            out.height = be(at + 12);
            out.bitDepth = data[8];
            out.colourType = data[9];
            if (data[12] != 0) return fail("interlaced");
            const std::size_t channels = out.colourType == 2 ? 3 : 1;
            // How far back the filters find the left neighbour: 3 bytes for 8-bit truecolour, and
            // 1 for 2-bit indexed, where 2 / 8 would give 0.
            bpp = std::max<std::size_t>(1, channels * out.bitDepth / 8);
            // Rounded up to whole bytes: 10 pixels at 1 bit take (10 + 7) / 8 = 2.
            stride = (static_cast<std::size_t>(out.width) * channels * out.bitDepth + 7) / 8;
            // The first row has no row above it, and the filters count that as zeros.
            prev.assign(stride, 0);
            cur.assign(stride, 0);
            // One byte more than the stride, for the filter type in front of each row.
            raw.resize(1 + stride);
            pixels.resize(out.width);
        } else if (type == "PLTE") {
            for (std::uint32_t i = 0; i + 2 < size; i += 3)
                palette.push_back(0xFF000000u | (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2]);
            out.paletteSize = palette.size();
        } else if (type == "tEXt") {
            const std::string text(reinterpret_cast<const char*>(data), size);
            const std::size_t nul = text.find('\0');
            out.texts[text.substr(0, nul)] = nul == std::string::npos ? "" : text.substr(nul + 1);
        } else if (type == "iTXt") {
            // keyword, NUL, compression flag and method, language, NUL, translated keyword, NUL, text
            const std::string text(reinterpret_cast<const char*>(data), size);
            const std::size_t nul = text.find('\0');
            // nul + 3 steps over the NUL, the flag and the method: with a keyword of 5 letters nul
            // is 5 and the language starts at 8.
            const std::size_t language = text.find('\0', nul + 3);
            const std::size_t translated = text.find('\0', language + 1);
            // A flag other than 0 means compressed text, which is refused. The searches are tested
            // first, so text[nul + 1] is read only when nul was found.
            if (nul == std::string::npos || language == std::string::npos || translated == std::string::npos || text[nul + 1] != 0)
                return fail("bad iTXt");
            out.texts[text.substr(0, nul)] = text.substr(translated + 1);
        } else if (type == "IDAT") {
            z.next_in = const_cast<unsigned char*>(data);
            z.avail_in = size;
            while (z.avail_in > 0 && !ended) {
                // Offers only the rest of the current row, so inflate stops at the row's end and
                // the row is finished before the next one overwrites raw.
                z.next_out = raw.data() + have;
                z.avail_out = static_cast<uInt>(raw.size() - have);
                const int status = inflate(&z, Z_NO_FLUSH);
                // Z_BUF_ERROR only says that no progress was possible; zlib does not count it as
                // fatal.
                if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return fail("bad deflate data");
                have = raw.size() - z.avail_out;
                if (have == raw.size()) {
                    if (y >= out.height) return fail("more rows than the height");
                    const unsigned char filter = raw[0];
                    for (std::size_t i = 0; i < stride; ++i) {
                        // Left, above and above left, all already unfiltered, so the bytes must be
                        // worked out from left to right.
                        const int a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
                        int v = raw[1 + i];
                        switch (filter) {
                        case 0: break;
                        case 1: v += a; break;
                        case 2: v += b; break;
                        case 3: v += (a + b) / 2; break;
                        case 4: {
                            // Takes the neighbour nearest to a + b - c, with ties going to a, then
                            // b. For a 10, b 20, c 12, p is 18 and the distances are 8, 2 and 6,
                            // so b is added.
                            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                            v += pa <= pb && pa <= pc ? a : pb <= pc ? b
                                                                     : c;
                            break;
                        }
                        default: return fail("bad filter");
                        }
                        // Keeps the sum modulo 256, as the filters require: 100 + 200 is stored as
                        // 44.
                        cur[i] = static_cast<unsigned char>(v);
                    }
                    for (std::uint32_t x = 0; x < out.width; ++x) {
                        if (out.colourType == 2) {
                            pixels[x] = 0xFF000000u | (std::uint32_t{cur[3 * x]} << 16) | (std::uint32_t{cur[3 * x + 1]} << 8) | cur[3 * x + 2];
                        } else {
                            const std::size_t bit = static_cast<std::size_t>(x) * out.bitDepth;
                            // The leftmost pixel sits in the highest bits. At 2 bits, x 1 starts
                            // at bit 2 and is shifted down by 8 - 2 - 2 = 4.
                            const unsigned index = (cur[bit / 8] >> (8 - out.bitDepth - bit % 8)) & ((1u << out.bitDepth) - 1);
                            if (index >= palette.size()) return fail("index past the palette");
                            pixels[x] = palette[index];
                        }
                    }
                    // The buffer is reused for the next row, so a callback that wants to keep the
                    // pixels must copy them.
                    if (row) row(y, pixels.data());
                    ++y;
                    // The finished row becomes the row above. The old bytes left in cur do no
                    // harm, as each is overwritten before it is read as a left neighbour.
                    std::swap(prev, cur);
                    have = 0;
                }
                if (status == Z_STREAM_END) ended = true;
            }
        } else if (type == "IEND") {
            inflateEnd(&z);
            if (y != out.height) return fail("fewer rows than the height");
            return out;
        }
        at += 12 + size;
    }
    inflateEnd(&z);
    return fail("no IEND");
}

}  // namespace glintra::test
