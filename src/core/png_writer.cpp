/*
 * Turns rows of 32-bit pixels into a PNG stream. Each row passes through one zlib stream kept open
 * for the whole image, and the compressed bytes gather in a buffer that is cut into IDAT chunks.
 * The constructor sends the signature and IHDR, WriteRow must then be called exactly `height`
 * times, and Finish ends the zlib stream and adds IEND.
 */
#include "core/png_writer.h"

#include <array>
#include <string>

#include "core/errors.h"

namespace glintra {

namespace {

constexpr std::size_t kChunkSize = 1 << 16;  // bytes of compressed data per IDAT

void PutBigEndian(unsigned char* at, std::uint32_t v) {
    at[0] = static_cast<unsigned char>(v >> 24);
    at[1] = static_cast<unsigned char>(v >> 16);
    at[2] = static_cast<unsigned char>(v >> 8);
    at[3] = static_cast<unsigned char>(v);
}

}  // namespace

PngRowWriter::PngRowWriter(Sink sink, std::uint32_t width, std::uint32_t height, int level)
    : sink_(std::move(sink)), width_(width), height_(height) {
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        throw Exception("Invalid picture size " + std::to_string(width) + " x " + std::to_string(height));
    if (deflateInit(&z_, level) != Z_OK) throw Exception("Out of memory");
    // One filter byte, then three bytes a pixel: a width of 100 gives 301.
    row_.resize(1 + static_cast<std::size_t>(width) * 3);
    out_.reserve(kChunkSize);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    sink_(kSignature, sizeof kSignature);
    std::array<unsigned char, 13> header{};
    PutBigEndian(header.data(), width);
    PutBigEndian(header.data() + 4, height);
    header[8] = 8;   // bits per sample
    header[9] = 2;   // truecolour
    // The last three header bytes stay 0: deflate, the standard filter set, no interlacing.
    Chunk("IHDR", header.data(), header.size());
}

PngRowWriter::~PngRowWriter() { deflateEnd(&z_); }

void PngRowWriter::Chunk(const char type[4], const unsigned char* data, std::size_t size) {
    unsigned char head[8];
    PutBigEndian(head, static_cast<std::uint32_t>(size));
    for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<unsigned char>(type[i]);
    uLong crc = crc32(0L, head + 4, 4);
    // crc32 given a null pointer returns its start value, so the empty IEND must skip this call or
    // lose the checksum of its type.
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
    do {
        z_.next_out = buffer;
        z_.avail_out = sizeof buffer;
        status = deflate(&z_, flush);
        // When the previous call filled the buffer exactly, another may have nothing to do and
        // return Z_BUF_ERROR, which is harmless.
        if (status == Z_STREAM_ERROR) throw Exception("Picture compression failed");
        const std::size_t produced = sizeof buffer - z_.avail_out;
        out_.insert(out_.end(), buffer, buffer + produced);
        // The size is a threshold, not a limit: up to 65535 bytes may wait here and one pass adds
        // at most 65536, so a chunk can reach 131071.
        if (out_.size() >= kChunkSize) {
            Chunk("IDAT", out_.data(), out_.size());
            out_.clear();
        }
    } while (z_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

void PngRowWriter::WriteRow(const std::uint32_t* pixels) {
    if (rows_ >= height_) throw Exception("Picture has more rows than its size");
    unsigned char* p = row_.data();
    *p++ = 0;  // no filter: art compresses well as it is
    for (std::uint32_t x = 0; x < width_; ++x) {
        const std::uint32_t v = pixels[x];
        *p++ = static_cast<unsigned char>(v >> 16);
        *p++ = static_cast<unsigned char>(v >> 8);
        *p++ = static_cast<unsigned char>(v);
    }
    Deflate(row_.data(), row_.size(), Z_NO_FLUSH);
    ++rows_;
}

void PngRowWriter::Finish() {
    if (finished_) return;
    if (rows_ != height_) throw Exception("Picture has fewer rows than its size");
    Deflate(nullptr, 0, Z_FINISH);
    // What stayed below the threshold goes out as a last, shorter IDAT.
    if (!out_.empty()) Chunk("IDAT", out_.data(), out_.size());
    out_.clear();
    Chunk("IEND", nullptr, 0);
    finished_ = true;
}

}  // namespace glintra
