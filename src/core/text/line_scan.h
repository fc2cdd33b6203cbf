#pragma once
// The index pass over a single-byte or UTF-8 text: in one pass over the bytes
// it finds the line breaks (CR LF, lone CR, lone LF), checks whether the bytes
// are UTF-8 and counts the characters up to each line start. Which encoding
// the text has is decided before; the pass only says whether the bytes bear
// UTF-8 out. The portable loop is the reference; the AVX2 form is chosen at
// run time where the processor has it, and every form (SSE2 too) gives the
// same index.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/text/parallel.h"

namespace glintra {

enum class ScanPath : std::uint8_t { Portable,
                                     Sse2,
                                     Avx2 };
// The fastest path this processor runs, and all it runs (Portable first).
ScanPath BestScanPath();
std::vector<ScanPath> AvailableScanPaths();
const char* ScanPathName(ScanPath path);

// Line breaks and the CR LF pairs among them: counted before the index is built
// where its size matters (a text of many short lines, or one that may be too
// long), so that it is sized exactly and a text too long is refused first.
struct BreakCount {
    std::size_t breaks = 0;
    std::size_t crlf = 0;
};
BreakCount CountBreaks(const char* base, std::size_t size, ScanPath path = BestScanPath());

// How the pass counts characters: not at all (each byte is one), as UTF-8 for
// as long as the bytes are valid, or as UTF-8 whatever they hold (each byte
// that is not UTF-8 one replacement character).
enum class Utf8Counting : std::uint8_t { None,
                                         IfValid,
                                         Forced };

// Offsets into a text of at most 4 GiB, one a line: an array whose room is
// not written before it is used, so that room made for lines that never come
// costs no memory, and which the pass fills several entries at a time.
class LineIndex {
public:
    LineIndex() = default;
    // A copy shares the entries until either side changes them: a copy of a
    // large text's index (the clipboard's, say) costs nothing to make and no
    // memory to hold.
    LineIndex(const LineIndex& other) = default;
    LineIndex& operator=(const LineIndex& other) = default;
    LineIndex(LineIndex&& other) noexcept { *this = std::move(other); }
    LineIndex& operator=(LineIndex&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        room_ = std::exchange(other.room_, 0);
        return *this;
    }
    ~LineIndex() = default;
    bool operator==(const LineIndex& other) const {
        return size_ == other.size_ && (size_ == 0 || std::memcmp(data(), other.data(), size_ * 4) == 0);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t room() const { return room_; }
    const std::uint32_t* data() const { return data_.get(); }
    std::uint32_t* data() {
        Own();
        return data_.get();
    }
    const std::uint32_t* begin() const { return data(); }
    const std::uint32_t* end() const { return data() + size_; }
    std::uint32_t operator[](std::size_t i) const { return data_.get()[i]; }
    std::uint32_t& operator[](std::size_t i) { return data()[i]; }

    // Room for `n` entries in all; the entries held are kept.
    void Reserve(std::size_t n) {
        if (n <= room_) {
            Own();
            return;
        }
        Grow(n);
    }
    // Room for `n` more entries, growing by half at least.
    void MakeRoom(std::size_t n) {
        if (size_ + n > room_) Reserve(std::max(size_ + n, room_ + room_ / 2 + 16));
        else Own();
    }
    void push_back(std::uint32_t v) {
        MakeRoom(1);
        data_.get()[size_++] = v;
    }
    // Entries written into the room are taken in.
    void Resize(std::size_t n) { size_ = n; }
    void clear() {
        data_.reset();
        size_ = room_ = 0;
    }

private:
    // The entries this index alone holds, before it changes them.
    void Own() {
        if (data_ && data_.use_count() > 1) Grow(room_);
    }
    void Grow(std::size_t n) {
        std::shared_ptr<std::uint32_t[]> bigger(new std::uint32_t[n]);
        if (size_) std::memcpy(bigger.get(), data_.get(), size_ * 4);
        data_ = std::move(bigger);
        room_ = n;
    }

    std::shared_ptr<std::uint32_t[]> data_;
    std::size_t size_ = 0;
    std::size_t room_ = 0;
};

struct ByteScan {
    LineIndex starts;              // byte offsets of the line starts, plus `offset`
    LineIndex charStarts;          // character offsets of the line starts: utf8 with multiByte only
    bool utf8 = false;             // counted as UTF-8 to the end
    bool valid = false;            // and every byte bore UTF-8 out
    bool multiByte = false;        // a valid sequence of two or more bytes occurred
    std::size_t chars = 0;         // UTF-16 units of the whole text, breaks included (utf8)
    std::size_t crlf = 0;          // CR LF pairs among the breaks
    std::size_t longestBytes = 0;  // longest line in bytes
    std::size_t longestUnits = 0;  // and in UTF-16 units (utf8)
};
// `expected` is how many lines to make room for at first (exact when counted).
ByteScan ScanBytes(const char* base, std::size_t size, std::uint32_t offset, std::size_t expected,
                   Utf8Counting counting, ScanPath path = BestScanPath());

// The same index made by up to `parts` threads, each scanning a part of the
// text that ends just after a line feed, so that no line, break or UTF-8
// sequence is split; the parts are then joined. Fewer parts where the text
// has too few line feeds to cut at. `threads` says where the parts run.
ByteScan ScanBytesInParts(const char* base, std::size_t size, std::uint32_t offset, std::size_t expected,
                          Utf8Counting counting, std::size_t parts, ScanPath path = BestScanPath(),
                          PartThreads threads = PartThreads::Own);

// The offset of the first zero UTF-16 unit at or after `from` (an even
// distance from `base`), or `size` when there is none.
std::size_t FindZeroUnit(const char* base, std::size_t from, std::size_t size, ScanPath path = BestScanPath());
// The first LF unit at or after `from`, or `size`.
std::size_t FindLineFeedUnit(const char* base, std::size_t from, std::size_t size, bool bigEndian,
                             ScanPath path = BestScanPath());
// The first CR or LF unit at or after `from`, or `size` (`bigEndian` tells the byte order).
std::size_t FindBreakUnit(const char* base, std::size_t from, std::size_t size, bool bigEndian,
                          ScanPath path = BestScanPath());

}  // namespace glintra
