#include "platform/core/text_buffer.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/errors.h"

namespace glintra {

std::string NormaliseLineBreaks(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view CutAtFirstZero(std::string_view bytes) {
    const void* zero = std::memchr(bytes.data(), 0, bytes.size());
    if (!zero) return bytes;
    return bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - bytes.data()));
}

TextBuffer::TextBuffer() { Index(UINT64_MAX); }

TextBuffer TextBuffer::FromBytes(std::string_view bytes) {
    const std::string_view cut = CutAtFirstZero(bytes);
    std::unique_ptr<char[]> copy(new char[cut.size() + 1]);
    std::memcpy(copy.get(), cut.data(), cut.size());
    return Adopt(std::move(copy), cut.size());
}

TextBuffer TextBuffer::Adopt(std::unique_ptr<char[]> data, std::size_t size, bool zeroFree, std::uint64_t capacity) {
    TextBuffer buffer;
    if (data && size && !zeroFree) {
        const void* zero = std::memchr(data.get(), 0, size);
        if (zero) size = static_cast<std::size_t>(static_cast<const char*>(zero) - data.get());
    }
    buffer.data_ = std::shared_ptr<const char[]>(data.release());
    buffer.size_ = size;
    buffer.Index(capacity);
    return buffer;
}

namespace {

// Calls `onBreak(next)` for every line break, with the offset of the line
// after it, and returns the longest line.
template <typename OnBreak>
std::size_t ForEachBreak(const char* base, std::size_t size, OnBreak onBreak) {
    std::size_t pos = 0;
    std::size_t longest = 0;
    std::size_t lineStart = 0;
    // The next LF is looked for again only once it is passed: a text of lone
    // CRs would otherwise search to its end for every line.
    const char* lf = nullptr;
    std::size_t lfPos = 0;
    bool lfKnown = false;
    while (pos < size) {
        if (!lfKnown || (lf && lfPos < pos)) {
            lf = static_cast<const char*>(std::memchr(base + pos, '\n', size - pos));
            lfPos = lf ? static_cast<std::size_t>(lf - base) : size;
            lfKnown = true;
        }
        // Lone CRs before this LF each end a line too.
        const char* cr = static_cast<const char*>(std::memchr(base + pos, '\r', lfPos - pos));
        if (cr) {
            const std::size_t crPos = static_cast<std::size_t>(cr - base);
            longest = std::max(longest, crPos - lineStart);
            pos = lf && crPos + 1 == lfPos ? lfPos + 1 : crPos + 1;
        } else if (lf) {
            longest = std::max(longest, lfPos - lineStart);
            pos = lfPos + 1;
        } else {
            return std::max(longest, size - lineStart);
        }
        lineStart = pos;
        onBreak(pos);
    }
    return longest;
}

// High bit of each byte of `word` that equals `byte`, exactly.
inline std::uint64_t BytesEqual(std::uint64_t word, unsigned char byte) {
    constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
    const std::uint64_t x = word ^ (0x0101010101010101ULL * byte);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// How many bytes of a BytesEqual mask are set.
inline std::size_t HighBits(std::uint64_t mask) {
    return static_cast<std::size_t>(((mask >> 7) * 0x0101010101010101ULL) >> 56);
}

// Line breaks (CR LF, lone CR, lone LF) and the CR LF pairs among them, eight
// bytes at a time: this pass runs before every index is built, so it must cost
// little beside it.
void CountBreaks(const char* base, std::size_t size, std::size_t& breaks, std::size_t& crlf) {
    std::size_t ends = 0;  // CRs and LFs
    std::size_t pairs = 0;
    std::size_t i = 0;
    bool crBefore = false;  // the byte before this word was a CR
#if defined(__SSE2__)
    // Sixteen bytes a step; the per-byte counts are summed every 255 steps,
    // before a byte counter can overflow.
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i none = _mm_setzero_si128();
    while (i + 17 <= size) {
        __m128i endCount = none;
        __m128i pairCount = none;
        for (int step = 0; step < 255 && i + 17 <= size; ++step, i += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + 1));
            const __m128i cr = _mm_cmpeq_epi8(here, crs);
            const __m128i lf = _mm_cmpeq_epi8(here, lfs);
            endCount = _mm_sub_epi8(endCount, _mm_or_si128(cr, lf));
            pairCount = _mm_sub_epi8(pairCount, _mm_and_si128(cr, _mm_cmpeq_epi8(next, lfs)));
        }
        const __m128i ends16 = _mm_sad_epu8(endCount, none);
        const __m128i pairs16 = _mm_sad_epu8(pairCount, none);
        ends += static_cast<std::size_t>(_mm_cvtsi128_si64(ends16) + _mm_extract_epi16(ends16, 4));
        pairs += static_cast<std::size_t>(_mm_cvtsi128_si64(pairs16) + _mm_extract_epi16(pairs16, 4));
    }
    // Every pair with its CR before `i` is counted, its LF included.
#endif
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, base + i, 8);
        const std::uint64_t cr = BytesEqual(word, '\r');
        const std::uint64_t lf = BytesEqual(word, '\n');
        ends += HighBits(cr | lf);
        // Little-endian: the byte after byte k sits eight bits higher.
        pairs += HighBits(cr & (lf >> 8));
        pairs += crBefore && (lf & 0x80);
        crBefore = (cr >> 63) != 0;
    }
    for (; i < size; ++i) {
        const bool isCr = base[i] == '\r';
        const bool isLf = base[i] == '\n';
        ends += isCr || isLf;
        pairs += crBefore && isLf;
        crBefore = isCr;
    }
    breaks = ends - pairs;
    crlf = pairs;
}

}  // namespace

void TextBuffer::Index(std::uint64_t capacity) {
    // Counted first: a text too long is refused before its index costs
    // anything, and the index is allocated once at its exact size.
    std::size_t breaks = 0;
    std::size_t crlf = 0;
    CountBreaks(data_.get(), size_, breaks, crlf);
    // Each break becomes two bytes; a CR LF pair already was two.
    normalisedLength_ = size_ + breaks - crlf;
    if (normalisedLength_ > capacity) throw EOutOfMemo("Text exceeds memo capacity");
    std::vector<std::uint32_t> starts;
    starts.reserve(breaks + 1);
    starts.push_back(0);
    longest_ = ForEachBreak(data_.get(), size_, [&](std::size_t next) { starts.push_back(static_cast<std::uint32_t>(next)); });
    starts_ = std::move(starts);
}

std::string_view TextBuffer::Line(std::size_t i) const {
    const std::size_t start = starts_[i];
    std::size_t end = size_;
    if (i + 1 < starts_.size()) {
        end = starts_[i + 1];
        const char* base = data_.get();
        // Drop the break that ended this line: CR LF, CR or LF.
        if (end >= 2 && base[end - 1] == '\n' && base[end - 2] == '\r' && end - 2 >= start)
            end -= 2;
        else
            end -= 1;
    }
    return std::string_view(data_.get() + start, end - start);
}

std::size_t TextBuffer::LineOfOffset(std::size_t offset) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

std::string TextBuffer::NormalisedText() const {
    std::string out;
    out.reserve(static_cast<std::size_t>(normalisedLength_));
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        if (i) out += "\r\n";
        out += Line(i);
    }
    return out;
}

bool TextBuffer::SameText(const TextBuffer& other) const {
    if (normalisedLength_ != other.normalisedLength_ || starts_.size() != other.starts_.size())
        return false;
    if (data_ == other.data_ && size_ == other.size_) return true;
    for (std::size_t i = 0; i < starts_.size(); ++i)
        if (Line(i) != other.Line(i)) return false;
    return true;
}

}  // namespace glintra
