/*
 * Collects a picture's colours and writes its rows to a sink as a PNG. The constructor sends
 * everything that precedes the image data; WriteRow packs and filters a row, then hands it to
 * zlib's stream or appends it to held_; Finish closes the data and the file. The choice between
 * streaming and holding is made once, from the total filtered size, and kept in wholeLevel_.
 * PaletteBuilder and PngRowWriter look colours up in tables of the same form, where kUsed tells
 * black from an empty slot.
 */
#include "core/picture/png_writer.h"

#include <algorithm>
#include <cstdlib>
#include <libdeflate.h>

#include <memory>
#include <string>

#include "core/text/errors.h"

namespace glintra {

namespace {

constexpr std::size_t kChunkSize = 1 << 16;   // bytes of compressed data per IDAT
constexpr std::uint32_t kUsed = 0xFF000000u;  // marks a filled slot of the colour table

void PutBigEndian(unsigned char* at, std::uint32_t v) {
    at[0] = static_cast<unsigned char>(v >> 24);
    at[1] = static_cast<unsigned char>(v >> 16);
    at[2] = static_cast<unsigned char>(v >> 8);
    at[3] = static_cast<unsigned char>(v);
}

// The product wraps at 32 bits, and its top ten bits pick one of the 1024 slots.
std::size_t Slot(std::uint32_t rgb) { return ((rgb * 2654435761u) >> 22) & 1023u; }

// Picks whichever of left, above and upper left is nearest to a + b - c, with ties going to a,
// then b, as PNG decoders expect. For 10, 20 and 12 the estimate is 18, the distances are 8, 2 and
// 6, and 20 is chosen.
unsigned char Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<unsigned char>(pa <= pb && pa <= pc ? a : pb <= pc ? b
                                                                          : c);
}

}  // namespace

bool PaletteBuilder::Add(const std::uint32_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count && !full_; ++i) {
        const std::uint32_t key = kUsed | (pixels[i] & 0xFFFFFFu);
        // Runs of one colour skip the table. last_ starts at 0, which no key equals, so the first
        // pixel is looked up.
        if (key == last_) continue;
        last_ = key;
        std::size_t s = Slot(key);
        while (keys_[s] != 0 && keys_[s] != key) s = (s + 1) & 1023u;
        if (keys_[s] == 0) {
            keys_[s] = key;
            // The 257th colour is stored before the search stops, so at most 257 of 1024 slots
            // fill and probing will meet an empty one.
            full_ = ++count_ > 256;
        }
    }
    return !full_;
}

// Once Full() is true this is only a partial list, as Add has stopped gathering. Sorting makes the
// order independent of the slots.
std::vector<std::uint32_t> PaletteBuilder::Colours() const {
    std::vector<std::uint32_t> colours;
    for (const std::uint32_t key : keys_)
        if (key != 0) colours.push_back(key & 0xFFFFFFu);
    std::sort(colours.begin(), colours.end());
    return colours;
}

int PngRowWriter::BitsFor(std::size_t colours) {
    if (colours <= 2) return 1;
    if (colours <= 4) return 2;
    if (colours <= 16) return 4;
    return 8;
}

PngRowWriter::PngRowWriter(Sink sink, std::uint32_t width, std::uint32_t height, PngOptions options)
    : sink_(std::move(sink)), width_(width), height_(height), options_(std::move(options)) {
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        throw Exception("Invalid picture size " + std::to_string(width) + " x " + std::to_string(height));
    const std::vector<std::uint32_t>& palette = options_.palette;
    if (palette.size() > 256) throw Exception("A palette holds at most 256 colours");
    std::size_t rowBytes;
    if (palette.empty()) {
        rowBytes = static_cast<std::size_t>(width) * 3;
    } else {
        // WriteRow sends a byte when exactly 8 bits have gathered, so a depth given here must
        // divide 8.
        bits_ = options_.bits ? options_.bits : BitsFor(palette.size());
        bytesPerPixel_ = 1;
        // Rounded up to whole bytes: 3 pixels of 4 bits take (12 + 7) / 8 = 2.
        rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits_) + 7) / 8;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const std::uint32_t key = kUsed | (palette[i] & 0xFFFFFFu);
            std::size_t s = Slot(key);
            while (keys_[s] != 0 && keys_[s] != key) s = (s + 1) & 1023u;
            // A colour listed twice keeps its first index.
            if (keys_[s] == 0) {
                keys_[s] = key;
                values_[s] = static_cast<unsigned char>(i);
            }
        }
    }
    raw_.assign(rowBytes, 0);
    // PNG filters treat the row above the first as zeros.
    prior_.assign(rowBytes, 0);
    filtered_.resize(1 + rowBytes);
    const std::uint64_t filteredBytes = static_cast<std::uint64_t>(height) * (1 + rowBytes);
    // The first tier that fits wins, so tiers belong in rising order of size; a large one placed
    // first would hide those after it.
    for (const PngOptions::Whole& tier : options_.whole)
        if (filteredBytes <= tier.bytes) {
            wholeLevel_ = std::clamp(tier.level, 1, 12);
            break;
        }
    if (wholeLevel_) {
        held_.reserve(static_cast<std::size_t>(filteredBytes));
    } else {
        if (deflateInit2(&z_, options_.level, Z_DEFLATED, 15, 9, options_.strategy) != Z_OK) throw Exception("Out of memory");
        zReady_ = true;
        if (options_.chain > 0) deflateTune(&z_, options_.good, options_.lazy, options_.nice, options_.chain);
    }
    out_.reserve(kChunkSize);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    sink_(kSignature, sizeof kSignature);
    // The last three bytes stay 0: the standard compression and filter methods, and no
    // interlacing.
    std::array<unsigned char, 13> header{};
    PutBigEndian(header.data(), width);
    PutBigEndian(header.data() + 4, height);
    header[8] = static_cast<unsigned char>(bits_);  // bits per sample
    header[9] = palette.empty() ? 2 : 3;            // truecolour or indexed
    Chunk("IHDR", header.data(), header.size());
    if (!palette.empty()) {
        std::vector<unsigned char> entries;
        for (const std::uint32_t c : palette) {
            entries.push_back(static_cast<unsigned char>(c >> 16));
            entries.push_back(static_cast<unsigned char>(c >> 8));
            entries.push_back(static_cast<unsigned char>(c));
        }
        Chunk("PLTE", entries.data(), entries.size());
    }
    for (const PngOptions::Text& text : options_.texts) {
        std::string data = text.keyword;
        data += '\0';
        // Uncompressed, no language, no translated keyword.
        if (text.utf8) data.append("\0\0\0\0", 4);
        data += text.text;
        Chunk(text.utf8 ? "iTXt" : "tEXt", reinterpret_cast<const unsigned char*>(data.data()), data.size());
    }
}

PngRowWriter::~PngRowWriter() {
    // A picture held whole never sets up z_, so there is nothing to end.
    if (zReady_) deflateEnd(&z_);
}

void PngRowWriter::Chunk(const char type[4], const unsigned char* data, std::size_t size) {
    unsigned char head[8];
    PutBigEndian(head, static_cast<std::uint32_t>(size));
    for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<unsigned char>(type[i]);
    uLong crc = crc32(0L, head + 4, 4);
    // IEND has no data, and zlib's crc32 answers a null pointer with its starting value, which
    // would lose the checksum of the type.
    if (size) crc = crc32(crc, data, static_cast<uInt>(size));
    unsigned char tail[4];
    PutBigEndian(tail, static_cast<std::uint32_t>(crc));
    sink_(head, 8);
    if (size) sink_(data, size);
    sink_(tail, 4);
}

void PngRowWriter::Deflate(const unsigned char* data, std::size_t size, int flush) {
    z_.next_in = const_cast<unsigned char*>(data);
    z_.avail_in = static_cast<uInt>(size);
    unsigned char buffer[kChunkSize];
    int status;
    // A full buffer may mean more output is waiting, so the loop goes on until one is left partly
    // empty; Z_FINISH also needs the end of the stream.
    do {
        z_.next_out = buffer;
        z_.avail_out = sizeof buffer;
        status = deflate(&z_, flush);
        if (status == Z_STREAM_ERROR) throw Exception("Picture compression failed");
        const std::size_t produced = sizeof buffer - z_.avail_out;
        out_.insert(out_.end(), buffer, buffer + produced);
        // out_ is below kChunkSize before each append of at most that much, so these chunks carry
        // 65536 to 131071 bytes. A smaller rest waits for later rows or Finish.
        if (out_.size() >= kChunkSize) {
            Chunk("IDAT", out_.data(), out_.size());
            out_.clear();
        }
    } while (z_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

void PngRowWriter::CompressHeld() {
    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(wholeLevel_), libdeflate_free_compressor);
    if (!compressor) throw Exception("Out of memory");
    std::vector<unsigned char> packed(libdeflate_zlib_compress_bound(compressor.get(), held_.size()));
    // libdeflate returns 0 when the result does not fit, which leaves packed empty for the check
    // below.
    packed.resize(libdeflate_zlib_compress(compressor.get(), held_.data(), held_.size(), packed.data(), packed.size()));
    if (packed.empty()) throw Exception("Picture compression failed");
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<unsigned char>().swap(held_);
    // 150000 packed bytes go out as chunks of 65536, 65536 and 18928.
    for (std::size_t at = 0; at < packed.size(); at += kChunkSize) Chunk("IDAT", packed.data() + at, std::min(kChunkSize, packed.size() - at));
}

bool PngRowWriter::Index(std::uint32_t rgb, unsigned& index) {
    const std::uint32_t key = kUsed | (rgb & 0xFFFFFFu);
    // The palette fills at most 256 of 1024 slots, so a colour that is missing always reaches an
    // empty slot and the loop ends.
    for (std::size_t s = Slot(key);; s = (s + 1) & 1023u) {
        if (keys_[s] == key) {
            index = values_[s];
            return true;
        }
        if (keys_[s] == 0) return false;
    }
}

bool PngRowWriter::WriteRow(const std::uint32_t* pixels) {
    if (rows_ >= height_) throw Exception("Picture has more rows than its size");
    unsigned char* p = raw_.data();
    if (options_.palette.empty()) {
        for (std::uint32_t x = 0; x < width_; ++x) {
            const std::uint32_t v = pixels[x];
            *p++ = static_cast<unsigned char>(v >> 16);
            *p++ = static_cast<unsigned char>(v >> 8);
            *p++ = static_cast<unsigned char>(v);
        }
    } else {
        // Art comes in runs of one colour: the last lookup is kept.
        std::uint32_t last = ~pixels[0];
        unsigned index = 0;
        unsigned acc = 0;
        int filled = 0;
        for (std::uint32_t x = 0; x < width_; ++x) {
            const std::uint32_t v = pixels[x] & 0xFFFFFFu;
            // last starts as the complement of the first pixel, which cannot equal that pixel's
            // low 24 bits, so index is set before its first use.
            if (v != last) {
                // Leaving here touches only raw_, which is scratch: no row is counted and the
                // compressor sees nothing.
                if (!Index(v, index)) return false;
                last = v;
            }
            // The first pixel lands in the highest bits: at 2 bits, indices 1, 2, 3, 0 make 0x6C.
            acc = (acc << bits_) | index;
            filled += bits_;
            if (filled == 8) {
                *p++ = static_cast<unsigned char>(acc);
                acc = 0;
                filled = 0;
            }
        }
        // A short last byte is filled from the top: three 1-bit pixels 1, 0, 1 become 0xA0.
        if (filled) *p++ = static_cast<unsigned char>(acc << (8 - filled));
    }
    // The filter works on bytes, a pixel back for Sub, Average and Paeth.
    const std::size_t n = raw_.size(), bpp = bytesPerPixel_;
    unsigned char* f = filtered_.data();
    f[0] = static_cast<unsigned char>(options_.filter);
    const unsigned char* r = raw_.data();
    const unsigned char* u = prior_.data();
    switch (options_.filter) {
    case 1:
        for (std::size_t i = 0; i < n; ++i) f[1 + i] = static_cast<unsigned char>(r[i] - (i >= bpp ? r[i - bpp] : 0));
        break;
    case 2:
        for (std::size_t i = 0; i < n; ++i) f[1 + i] = static_cast<unsigned char>(r[i] - u[i]);
        break;
    case 3:
        // The sum is taken as int, before any wrap to a byte: 200 and 101 average to 150.
        for (std::size_t i = 0; i < n; ++i) f[1 + i] = static_cast<unsigned char>(r[i] - ((i >= bpp ? r[i - bpp] : 0) + u[i]) / 2);
        break;
    case 4:
        for (std::size_t i = 0; i < n; ++i)
            f[1 + i] = static_cast<unsigned char>(r[i] - Paeth(i >= bpp ? r[i - bpp] : 0, u[i], i >= bpp ? u[i - bpp] : 0));
        break;
    default: std::copy(r, r + n, f + 1); break;
    }
    if (wholeLevel_)
        held_.insert(held_.end(), filtered_.begin(), filtered_.end());
    else
        Deflate(filtered_.data(), filtered_.size(), Z_NO_FLUSH);
    // Only filters from 2 up read the row above. The swap avoids a copy, and the old row left in
    // raw_ is wholly overwritten by the next call.
    if (options_.filter >= 2) std::swap(raw_, prior_);
    ++rows_;
    return true;
}

void PngRowWriter::Finish() {
    if (finished_) return;
    if (rows_ != height_) throw Exception("Picture has fewer rows than its size");
    if (wholeLevel_)
        CompressHeld();
    else
        Deflate(nullptr, 0, Z_FINISH);
    // Only streaming leaves bytes in out_; CompressHeld sends its own chunks.
    if (!out_.empty()) Chunk("IDAT", out_.data(), out_.size());
    out_.clear();
    Chunk("IEND", nullptr, 0);
    finished_ = true;
}

}  // namespace glintra
