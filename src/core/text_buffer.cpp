#include "core/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/encoding_detector.h"
#include "core/errors.h"

namespace glintra {

// A pair is taken as one break and a lone CR or LF as one each: "a\r\r\nb" holds two breaks, the
// first CR alone and then the pair. The extra eighth reserved is only a guess at the growth.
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

namespace {

bool IsUtf16(TextEncoding e) { return e == TextEncoding::Utf16LE || e == TextEncoding::Utf16BE; }

struct Plan {
    TextEncoding encoding = TextEncoding::SingleByte;
    std::size_t markLength = 0;
    bool utf8Candidate = false;  // single-byte unless the whole text proves UTF-8
};

// `cut`: the bytes are a text that stopped at a zero byte, so no UTF-16.
Plan MakePlan(std::string_view b, EncodingChoice choice, AutoRule rule, bool cut = false) {
    const ByteOrderMark mark = FindByteOrderMark(b);
    switch (choice) {
    case EncodingChoice::Auto: {
        if (mark.length) return {mark.encoding, mark.length, false};
        const TextEncoding byZeros = cut                         ? TextEncoding::SingleByte
                                     : rule == AutoRule::Weighed ? Utf16ByPattern(b)
                                                                 : Utf16ByZeroBytes(b);
        if (byZeros != TextEncoding::SingleByte) return {byZeros, 0, false};
        return {TextEncoding::SingleByte, 0, true};
    }
    case EncodingChoice::Utf8:
        return {TextEncoding::Utf8, mark.encoding == TextEncoding::Utf8 ? mark.length : 0, false};
    case EncodingChoice::Utf16:
        if (IsUtf16(mark.encoding)) return {mark.encoding, mark.length, false};
        return {Utf16ByZeroBytes(b) == TextEncoding::Utf16BE ? TextEncoding::Utf16BE : TextEncoding::Utf16LE, 0, false};
    default:
        return {};
    }
}

// End of the UTF-16 text from `from`: its first zero unit, else all of it.
std::size_t Utf16Extent(std::string_view b, std::size_t from) {
    for (std::size_t i = from; i + 1 < b.size(); i += 2)
        if (b[i] == 0 && b[i + 1] == 0) return i;
    return b.size();
}

// The two encodings end differently: 41 00 42 00 goes on as UTF-16, but as single bytes it stops
// after the first byte.
std::size_t Extent(std::string_view b, const Plan& plan) {
    if (IsUtf16(plan.encoding)) return Utf16Extent(b, plan.markLength);
    return CutAtFirstZero(b).size();
}

}  // namespace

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

std::size_t TextExtent(std::string_view bytes, EncodingChoice choice, AutoRule rule) {
    return Extent(bytes, MakePlan(bytes, choice, rule));
}

bool ReadsPastZero(std::string_view bytes, EncodingChoice choice, AutoRule rule) {
    return IsUtf16(MakePlan(bytes, choice, rule).encoding);
}

// Even the empty text is indexed, so that it has its one line and the lookups need no special
// case.
TextBuffer::TextBuffer() { Index(UINT64_MAX, EncodingChoice::Auto, AutoRule::Weighed); }

TextBuffer TextBuffer::FromBytes(std::string_view bytes, EncodingChoice choice, AutoRule rule) {
    const std::size_t extent = TextExtent(bytes, choice, rule);
    std::unique_ptr<char[]> copy(new char[extent + 1]);
    std::memcpy(copy.get(), bytes.data(), extent);
    // Whether a zero byte cut the text must be judged on the full input, since the copy no longer
    // shows what followed.
    return Adopt(std::move(copy), extent, true, UINT64_MAX, choice, rule, CutAtZeroByte(bytes, extent, choice, rule));
}

// UTF-16 that ended at a zero unit does not count as cut, because another UTF-16 reading would end
// at the same place.
bool TextBuffer::CutAtZeroByte(std::string_view bytes, std::size_t extent, EncodingChoice choice, AutoRule rule) {
    return extent < bytes.size() && !ReadsPastZero(bytes, choice, rule);
}

TextBuffer TextBuffer::Adopt(std::unique_ptr<char[]> data, std::size_t size, bool zeroFree, std::uint64_t capacity,
                             EncodingChoice choice, AutoRule rule, bool cut) {
    TextBuffer buffer;
    if (!data) size = 0;
    if (size && !zeroFree) {
        const std::string_view bytes(data.get(), size);
        const std::size_t extent = TextExtent(bytes, choice, rule);
        cut = cut || CutAtZeroByte(bytes, extent, choice, rule);
        size = extent;
    }
    if (size > std::numeric_limits<std::uint32_t>::max()) throw EOutOfMemo("Text exceeds memo capacity");
    buffer.data_ = std::shared_ptr<const char[]>(data.release());
    buffer.size_ = size;
    buffer.cut_ = cut;
    buffer.Index(capacity, choice, rule);
    return buffer;
}

std::optional<TextBuffer> TextBuffer::Redecode(EncodingChoice choice, AutoRule rule, std::uint64_t capacity) const {
    // Bytes past a zero byte were never read; a reading that may go on past
    // zeros needs them, unless the text held already did (UTF-16 ends at the
    // same zero unit whatever its byte order).
    const bool mayReadPastZero = choice == EncodingChoice::Auto || choice == EncodingChoice::Utf16;
    if (cut_ && mayReadPastZero) return std::nullopt;
    if (encoding_ == TextEncoding::SingleByte && ChoiceTable(choice)) {
        // One single-byte page for another: the same bytes, lines and counts;
        // only the table differs.
        if (normalisedLength_ > capacity) throw EOutOfMemo("Text exceeds memo capacity");
        // Copies the line index but shares the bytes.
        TextBuffer buffer = *this;
        buffer.table_ = ChoiceTable(choice);
        buffer.choice_ = buffer.picked_ = choice;
        buffer.detected_ = nullptr;
        return buffer;
    }
    const std::string_view held(data_.get(), size_);
    TextBuffer buffer;
    buffer.data_ = data_;
    // A buffer held as UTF-16 may contain zero bytes, so its end is found again. Bytes 41 00 42 00
    // reread as UTF-8 keep 1 byte and become cut, after which a return to UTF-16 gives nullopt.
    buffer.size_ = cut_ ? size_ : TextExtent(held, choice, rule);
    buffer.cut_ = cut_ || CutAtZeroByte(held, buffer.size_, choice, rule);
    buffer.Index(capacity, choice, rule);
    return buffer;
}

// Sets every field that depends on the reading. The plan is made with the cut flag, so that Auto
// does not take a text that stopped at a zero byte for unmarked UTF-16.
void TextBuffer::Index(std::uint64_t capacity, EncodingChoice choice, AutoRule rule) {
    const Plan plan = MakePlan(std::string_view(data_.get(), size_), choice, rule, cut_);
    encoding_ = plan.encoding;
    markLength_ = plan.markLength;
    table_ = ChoiceTable(choice);
    choice_ = choice;
    detected_ = nullptr;
    if (IsUtf16(encoding_)) IndexUtf16(capacity);
    else IndexBytes(capacity, plan.utf8Candidate, encoding_ == TextEncoding::Utf8, rule);
    // Comes after indexing because IndexBytes may still change the encoding. A weighed single-byte
    // text under Auto matches no branch: IndexBytes has already stored the detected page.
    if (choice != EncodingChoice::Auto) picked_ = choice;
    else if (encoding_ == TextEncoding::Utf8) picked_ = EncodingChoice::Utf8;
    else if (IsUtf16(encoding_)) picked_ = EncodingChoice::Utf16;
    else if (rule == AutoRule::FontPage) picked_ = EncodingChoice::Auto;
}

void TextBuffer::IndexBytes(std::uint64_t capacity, bool utf8Candidate, bool utf8Forced, AutoRule rule) {
    const char* base = data_.get() + markLength_;
    const std::size_t size = size_ - markLength_;
    // Counted first: a text too long is refused before its index costs
    // anything, and the index is allocated once at its exact size. A text
    // that may be UTF-8 has at least a character for every three bytes.
    std::size_t breaks = 0, crlf = 0;
    CountBreaks(base, size, breaks, crlf);
    const std::size_t breakBytes = breaks + crlf;
    bool counting = utf8Candidate || utf8Forced;
    const std::uint64_t leastLength = (counting ? (size - breakBytes + 2) / 3 : size - breakBytes) + 2 * breaks;
    if (leastLength > capacity) throw EOutOfMemo("Text exceeds memo capacity");
    std::vector<std::uint32_t> starts;
    starts.reserve(breaks + 1);
    starts.push_back(static_cast<std::uint32_t>(markLength_));
    // One pass: the line index, and while the text may still be UTF-8 the
    // count of its characters line by line; the first byte that is not UTF-8
    // ends the counting for good. Until a multi-byte sequence occurs every
    // byte is one character, so the character offsets are kept only from then.
    std::vector<std::uint32_t> charStarts;
    bool multiByte = false;
    std::size_t lineUnits = 0, breaksSeen = 0, longestUnits = 0;
    auto count = [&](std::size_t from, std::size_t to, std::size_t line) {
        const Utf8Count c = CountUtf8(std::string_view(base + from, to - from), !utf8Forced);
        if (!c.valid && !utf8Forced) {
            counting = false;
            std::vector<std::uint32_t>().swap(charStarts);
            return;
        }
        if (c.multiByte && !multiByte) {
            multiByte = true;
            charStarts.reserve(breaks + 1);
            for (std::size_t k = 0; k <= line; ++k) charStarts.push_back(static_cast<std::uint32_t>(starts[k] - markLength_));
        }
        lineUnits += c.units;
        longestUnits = std::max(longestUnits, c.units);
    };
    std::size_t lineStart = 0;
    const std::size_t longestBytes = ForEachBreak(base, size, [&](std::size_t next) {
        starts.push_back(static_cast<std::uint32_t>(markLength_ + next));
        if (counting) {
            const std::size_t breakLength = next >= lineStart + 2 && base[next - 1] == '\n' && base[next - 2] == '\r' ? 2 : 1;
            count(lineStart, next - breakLength, starts.size() - 2);
            breaksSeen += breakLength;
            if (counting && multiByte) charStarts.push_back(static_cast<std::uint32_t>(lineUnits + breaksSeen));
        }
        lineStart = next;
    });
    if (counting) count(lineStart, size, starts.size() - 1);
    starts_ = std::move(starts);
    // Valid UTF-8 is UTF-8 by today's rule; weighed, it must also read as text.
    if (counting && multiByte && !utf8Forced && rule == AutoRule::Weighed && !Utf8ReadsAsText(std::string_view(base, size)))
        counting = false;
    if (utf8Forced || (counting && multiByte)) {
        encoding_ = TextEncoding::Utf8;
        charStarts_ = std::move(charStarts);
        longest_ = longestUnits;
    } else {
        encoding_ = TextEncoding::SingleByte;
        charStarts_.clear();
        lineUnits = size - breakBytes;
        longest_ = longestBytes;
        if (utf8Candidate && rule == AutoRule::Weighed) {
            picked_ = DetectSingleBytePage(std::string_view(base, size));
            if (picked_ != EncodingChoice::Cp437) detected_ = ChoiceTable(picked_);
        }
    }
    chars_ = lineUnits + breakBytes;
    // Each break becomes two characters.
    normalisedLength_ = lineUnits + 2 * breaks;
    if (normalisedLength_ > capacity) throw EOutOfMemo("Text exceeds memo capacity");
}

void TextBuffer::IndexUtf16(std::uint64_t capacity) {
    // Every unit is a character at least.
    if ((size_ - markLength_) / 2 > capacity) throw EOutOfMemo("Text exceeds memo capacity");
    starts_.clear();
    charStarts_.clear();
    starts_.push_back(static_cast<std::uint32_t>(markLength_));
    const auto* b = reinterpret_cast<const unsigned char*>(data_.get());
    const bool le = encoding_ == TextEncoding::Utf16LE;
    auto unit = [&](std::size_t i) -> unsigned { return le ? b[i] | b[i + 1] << 8 : b[i] << 8 | b[i + 1]; };
    std::size_t breaks = 0, breakUnits = 0, lineStart = markLength_;
    longest_ = 0;
    std::size_t i = markLength_;
    for (; i + 1 < size_; i += 2) {
        const unsigned u = unit(i);
        if (u != '\r' && u != '\n') continue;
        std::size_t length = 1;
        if (u == '\r' && i + 3 < size_ && unit(i + 2) == '\n') length = 2;
        longest_ = std::max(longest_, (i - lineStart) / 2);
        ++breaks;
        breakUnits += length;
        i += 2 * (length - 1);
        lineStart = i + 2;
        starts_.push_back(static_cast<std::uint32_t>(lineStart));
    }
    // An odd last byte reads as one replacement character.
    chars_ = (size_ - markLength_ + 1) / 2;
    longest_ = std::max(longest_, (size_ - lineStart + 1) / 2);
    normalisedLength_ = chars_ - breakUnits + 2 * breaks;
    if (normalisedLength_ > capacity) throw EOutOfMemo("Text exceeds memo capacity");
}

// Works backwards from the next line's start, so the kind of break needs no storage. The last line
// has none.
std::u16string_view TextBuffer::BreakOf(std::size_t i) const {
    if (i + 1 >= starts_.size()) return {};
    const std::size_t u = UnitSize();
    const std::size_t end = starts_[i + 1];
    const auto* b = reinterpret_cast<const unsigned char*>(data_.get());
    const bool be = encoding_ == TextEncoding::Utf16BE;
    auto unitAt = [&](std::size_t at) -> unsigned {
        if (u == 1) return b[at];
        return be ? b[at] << 8 | b[at + 1] : b[at] | b[at + 1] << 8;
    };
    if (unitAt(end - u) == '\r') return u"\r";
    // The length test keeps a text that starts with LF from being read before its first byte.
    if (end >= starts_[i] + 2 * u && unitAt(end - 2 * u) == '\r') return u"\r\n";
    return u"\n";
}

// The view points into the held bytes and is valid only while they live. `i` must be below
// LineCount().
std::string_view TextBuffer::Line(std::size_t i) const {
    const std::size_t start = starts_[i];
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] - BreakOf(i).size() * UnitSize() : size_;
    return std::string_view(data_.get() + start, end - start);
}

std::size_t TextBuffer::LineLength(std::size_t i) const {
    switch (Units()) {
    case Counting::Bytes: return Line(i).size();
    case Counting::Offsets: {
        // Character starts include the breaks, so the break is taken off; the last line runs to
        // the end of the text.
        const std::size_t next = i + 1 < charStarts_.size() ? charStarts_[i + 1] - BreakOf(i).size() : chars_;
        return next - charStarts_[i];
    }
    default: return (Line(i).size() + 1) / 2;
    }
}

std::size_t TextBuffer::LineStart(std::size_t i) const {
    switch (Units()) {
    case Counting::Bytes: return starts_[i] - markLength_;
    case Counting::Offsets: return charStarts_[i];
    default: return (starts_[i] - markLength_) / 2;
    }
}

std::size_t TextBuffer::LineOfOffset(std::size_t offset) const {
    if (Units() == Counting::Offsets) {
        const auto it = std::upper_bound(charStarts_.begin(), charStarts_.end(), offset);
        return static_cast<std::size_t>(it - charStarts_.begin()) - 1;
    }
    // Clamping before the multiplication keeps a huge offset from overflowing.
    const std::size_t byte = markLength_ + std::min(offset, size_) * UnitSize();
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), byte);
    return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

std::string TextBuffer::NormalisedText() const {
    std::string out;
    // Reserves characters, not bytes, so multi-byte UTF-8 may still make the string grow.
    out.reserve(static_cast<std::size_t>(normalisedLength_));
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        if (i) out += "\r\n";
        out += Line(i);
    }
    return out;
}

bool TextBuffer::SameText(const TextBuffer& other) const {
    if (encoding_ != other.encoding_ || table_ != other.table_ || detected_ != other.detected_ ||
        normalisedLength_ != other.normalisedLength_ ||
        starts_.size() != other.starts_.size())
        return false;
    // Buffers sharing their bytes, as after Redecode, are equal here without a comparison.
    if (data_ == other.data_ && size_ == other.size_) return true;
    // Lines are compared without their breaks, so "a\nb" equals "a\r\nb".
    for (std::size_t i = 0; i < starts_.size(); ++i)
        if (Line(i) != other.Line(i)) return false;
    return true;
}

}  // namespace glintra
