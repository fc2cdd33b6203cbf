#include "core/text/line_scan.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/text/parallel.h"
#include "core/text/text_encoding.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define GLINTRA_X86 1
// The AVX2 forms are compiled for that processor alone, function by function,
// so that the program as a whole runs on any x86-64.
#define GLINTRA_AVX2 __attribute__((target("avx2,bmi,popcnt")))
#endif

namespace glintra {

namespace {

// ---- The reference: the portable loop --------------------------------------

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

ByteScan ScanPortable(const char* base, std::size_t size, std::uint32_t offset, std::size_t expected, Utf8Counting mode) {
    const bool forced = mode == Utf8Counting::Forced;
    bool counting = mode != Utf8Counting::None;
    ByteScan r;
    LineIndex& starts = r.starts;
    starts.Reserve(expected);
    starts.push_back(offset);
    // While the text may still be UTF-8, the count of its characters line by
    // line; the first byte that is not UTF-8 ends the counting for good. Until
    // a multi-byte sequence occurs every byte is one character, so the
    // character offsets are kept only from then.
    LineIndex& charStarts = r.charStarts;
    bool multiByte = false, valid = true;
    std::size_t lineUnits = 0, breaksSeen = 0, longestUnits = 0;
    auto countLine = [&](std::size_t from, std::size_t to, std::size_t line) {
        const Utf8Count c = CountUtf8(std::string_view(base + from, to - from), !forced);
        valid = valid && c.valid;
        if (!c.valid && !forced) {
            counting = false;
            charStarts.clear();
            return;
        }
        if (c.multiByte && !multiByte) {
            multiByte = true;
            charStarts.Reserve(std::max(expected, starts.size()));
            for (std::size_t k = 0; k <= line; ++k) charStarts.push_back(starts[k] - offset);
        }
        lineUnits += c.units;
        longestUnits = std::max(longestUnits, c.units);
    };
    std::size_t lineStart = 0;
    r.longestBytes = ForEachBreak(base, size, [&](std::size_t next) {
        starts.push_back(static_cast<std::uint32_t>(offset + next));
        const std::size_t breakLength = next >= lineStart + 2 && base[next - 1] == '\n' && base[next - 2] == '\r' ? 2 : 1;
        r.crlf += breakLength == 2;
        if (counting) {
            countLine(lineStart, next - breakLength, starts.size() - 2);
            breaksSeen += breakLength;
            if (counting && multiByte) charStarts.push_back(static_cast<std::uint32_t>(lineUnits + breaksSeen));
        }
        lineStart = next;
    });
    if (counting) countLine(lineStart, size, starts.size() - 1);
    r.utf8 = counting;
    r.valid = counting && valid;
    r.multiByte = counting && multiByte;
    if (!r.multiByte) charStarts.clear();
    if (counting) {
        r.chars = lineUnits + breaksSeen;
        r.longestUnits = longestUnits;
    }
    return r;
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

// Counts the words from `i` on, then the bytes; `crBefore` says the byte
// before `i` was a CR.
void CountBreaksTail(const char* base, std::size_t i, std::size_t size, bool crBefore, std::size_t& ends, std::size_t& pairs) {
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
}

// ---- The vector forms -------------------------------------------------------

// What the index needs to know of 64 bytes, one bit a byte.
struct BlockMasks {
    std::uint64_t cr, lf;
    std::uint64_t high;   // 0x80 and above
    std::uint64_t cont;   // continuation bytes, 0x80-0xBF
    std::uint64_t lead4;  // leads of four-byte sequences and above, 0xF0-0xFF
};
constexpr std::size_t kBlock = 64;
constexpr std::size_t kChunkBlocks = 64;  // a chunk of masks stays in the first-level cache

// The state a classifier carries from one chunk to the next.
struct Utf8State {
    alignas(32) unsigned char prev[32] = {};  // the last 32 bytes seen
    bool incomplete = false;                  // they end inside a sequence
    bool error = false;
};

inline std::size_t Popcount(std::uint64_t x) { return static_cast<std::size_t>(__builtin_popcountll(x)); }

// A valid sequence at the start of [p, end): its length, else 0. The rules of
// Utf8SequenceLength, inline for the byte-by-byte check of the SSE2 form.
inline std::size_t SequenceAt(const unsigned char* p, const unsigned char* end) {
    const unsigned c = p[0];
    if (c < 0x80) return 1;
    const std::size_t left = static_cast<std::size_t>(end - p);
    auto cont = [&](std::size_t k) { return k < left && (p[k] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0)) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90)) return 0;
        return 4;
    }
    return 0;
}

// Room the pass keeps ahead of the line starts of one block: it writes
// kUnrolled at a time, and a block holds 64 at most.
constexpr int kUnrolled = 4;
constexpr std::size_t kBlockRoom = kBlock + kUnrolled;

// The pass over the masks a classifier gives, chunk by chunk. Classifier::Chunk
// fills the masks of up to kChunkBlocks blocks and, when it validates, the
// UTF-8 state; with kCheckBytes the bytes past ASCII are checked here instead
// (and counted only where they occur, for want of a population count
// instruction). The line starts of a chunk are written first, four at a
// time and without a branch for most blocks; their lengths and characters
// follow in a second loop over the same few cache lines.
template <bool kCheckBytes, typename Classifier>
[[gnu::always_inline]] inline ByteScan ScanBlocks(const char* base, std::size_t size, std::uint32_t offset,
                                                  std::size_t expected, Utf8Counting mode, bool& redo) {
    const bool forced = mode == Utf8Counting::Forced;
    bool counting = mode != Utf8Counting::None;
    ByteScan r;
    LineIndex& starts = r.starts;
    LineIndex& chars = r.charStarts;
    starts.Reserve(std::max<std::size_t>(expected, 1) + kBlockRoom);
    starts.push_back(offset);
    bool multiByte = false;
    std::size_t lineStart = 0;  // byte offset of the current line
    std::size_t lineChar = 0;   // its character offset
    std::size_t units = 0;      // characters before the current block
    std::size_t longestBytes = 0, longestUnits = 0, crlf = 0;
    std::size_t checked = 0;  // kCheckBytes: the bytes checked as UTF-8
    Utf8State state;
    BlockMasks masks[kChunkBlocks];
    std::size_t blockUnits[kChunkBlocks];  // characters before each block
    const auto* bytes = reinterpret_cast<const unsigned char*>(base);
    auto stopCounting = [&] {
        counting = false;
        multiByte = false;
        chars.clear();
    };
    for (std::size_t chunk = 0; chunk < size; chunk += kBlock * kChunkBlocks) {
        const std::size_t chunkSize = std::min(size - chunk, kBlock * kChunkBlocks);
        Classifier::Chunk(base + chunk, chunkSize, counting && !kCheckBytes, masks, state);
        if (counting && state.error) {
            // Not UTF-8: a chosen UTF-8 counts each stray byte as a character,
            // which the reference does; an automatic choice stops counting.
            if (forced) {
                redo = true;
                return r;
            }
            stopCounting();
        }
        const std::size_t blocks = (chunkSize + kBlock - 1) / kBlock;
        const std::size_t first = starts.size();
        bool high = false;
        for (std::size_t b = 0; b < blocks; ++b) {
            const BlockMasks& m = masks[b];
            const std::size_t at = chunk + b * kBlock;
            const std::size_t valid = std::min(size - at, kBlock);
            if constexpr (kCheckBytes) {
                if (counting && m.high) {
                    const unsigned char* end = bytes + size;
                    const unsigned char* p = bytes + std::max(checked, at);
                    const unsigned char* stop = bytes + at + valid;
                    while (p < stop) {
                        const std::size_t n = SequenceAt(p, end);
                        if (!n) break;
                        p += n;
                    }
                    checked = static_cast<std::size_t>(p - bytes);
                    if (p < stop) {
                        if (forced) {
                            redo = true;
                            return r;
                        }
                        stopCounting();
                    }
                }
            }
            high |= m.high != 0;
            blockUnits[b] = units;
            if (counting) {
                const std::uint64_t in = valid == kBlock ? ~0ULL : (1ULL << valid) - 1;
                if (kCheckBytes && !m.high)
                    units += valid;
                else
                    units += Popcount(~m.cont & in) + Popcount(m.lead4);
            }
            const bool lfNext = at + kBlock < size && base[at + kBlock] == '\n';
            std::uint64_t ends = m.lf | (m.cr & ~((m.lf >> 1) | (static_cast<std::uint64_t>(lfNext) << 63)));
            starts.MakeRoom(kBlockRoom);
            std::uint32_t* out = starts.data() + starts.size();
            const std::size_t n = Popcount(ends);
            const auto after = static_cast<std::uint32_t>(offset + at + 1);
            // Past the last break the bit at 63 stands in: what is written
            // beyond the n entries is never taken in.
            for (int k = 0; k < kUnrolled; ++k) {
                out[k] = after + static_cast<std::uint32_t>(__builtin_ctzll(ends | 1ULL << 63));
                ends &= ends - 1;
            }
            for (std::size_t k = kUnrolled; k < n; ++k) {
                out[k] = after + static_cast<std::uint32_t>(__builtin_ctzll(ends));
                ends &= ends - 1;
            }
            starts.Resize(starts.size() + n);
        }
        if (counting && high && !multiByte) {
            // Every line before this chunk was ASCII: its characters are its bytes.
            multiByte = true;
            chars.Reserve(starts.room());
            for (std::size_t k = 0; k < first; ++k) chars[k] = starts[k] - offset;
        }
        if (multiByte && chars.room() < starts.size()) chars.Reserve(starts.room());
        std::uint32_t* lineChars = multiByte ? chars.data() : nullptr;
        for (std::size_t k = first; k < starts.size(); ++k) {
            const std::size_t next = starts[k] - offset;
            const std::size_t pos = next - 1;
            const bool pair = base[pos] == '\n' && pos > lineStart && base[pos - 1] == '\r';
            crlf += pair;
            const std::size_t breakLength = 1 + pair;
            longestBytes = std::max(longestBytes, next - breakLength - lineStart);
            lineStart = next;
            if (counting) {
                const std::size_t b = (pos - chunk) / kBlock;
                const unsigned bit = pos % kBlock;
                const BlockMasks& m = masks[b];
                const std::uint64_t low = ~0ULL >> (63 - bit);
                std::size_t charNext;
                if (kCheckBytes && !m.high)
                    charNext = blockUnits[b] + bit + 1;
                else
                    charNext = blockUnits[b] + Popcount(~m.cont & low) + Popcount(m.lead4 & low);
                longestUnits = std::max(longestUnits, charNext - breakLength - lineChar);
                if (lineChars) lineChars[k] = static_cast<std::uint32_t>(charNext);
                lineChar = charNext;
            }
        }
        if (multiByte) chars.Resize(starts.size());
    }
    if (counting && state.incomplete) {
        // The text ends inside a sequence.
        if (forced) {
            redo = true;
            return r;
        }
        stopCounting();
    }
    r.crlf = crlf;
    r.longestBytes = std::max(longestBytes, size - lineStart);
    r.utf8 = counting;
    r.valid = counting;  // a fault ends the counting, or sends a chosen UTF-8 to the reference
    r.multiByte = multiByte;
    if (counting) {
        r.chars = units;
        r.longestUnits = std::max(longestUnits, units - lineChar);
    }
    return r;
}

#if defined(GLINTRA_X86)

struct Sse2Classifier {
    static void Chunk(const char* p, std::size_t n, bool /*validate*/, BlockMasks* out, Utf8State& /*state*/) {
        const __m128i crs = _mm_set1_epi8('\r');
        const __m128i lfs = _mm_set1_epi8('\n');
        const __m128i contTop = _mm_set1_epi8(-64);   // below it: 0x80-0xBF
        const __m128i lead4Low = _mm_set1_epi8(-17);  // above it: 0xF0-0xFF, and ASCII
        alignas(16) char tail[kBlock];
        for (std::size_t at = 0; at < n; at += kBlock, ++out) {
            const char* block = p + at;
            if (n - at < kBlock) {
                std::memset(tail, 0, kBlock);
                std::memcpy(tail, block, n - at);
                block = tail;
            }
            std::uint64_t cr = 0, lf = 0, high = 0, cont = 0, lead4 = 0;
            for (int k = 0; k < 4; ++k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
                const int shift = 16 * k;
                cr |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs)))) << shift;
                lf |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs)))) << shift;
                const auto h = static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v)));
                high |= h << shift;
                if (h) {
                    cont |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, contTop)))) << shift;
                    lead4 |= (static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, lead4Low)))) & h) << shift;
                }
            }
            *out = {cr, lf, high, cont, lead4};
        }
    }
};

// UTF-8 checked 32 bytes at a time by three table lookups on the nibbles of
// each byte and the one before it (the method of Keiser and Lemire,
// "Validating UTF-8 in less than one instruction per byte", 2021).
namespace avx2 {

constexpr char kTooShort = 1 << 0, kTooLong = 1 << 1, kOverlong3 = 1 << 2, kTooLarge = 1 << 3, kSurrogate = 1 << 4,
               kOverlong2 = 1 << 5, kTooLarge1000 = 1 << 6, kOverlong4 = 1 << 6;
constexpr char kTwoConts = static_cast<char>(1 << 7);
constexpr char kCarry = kTooShort | kTooLong | kTwoConts;

GLINTRA_AVX2 inline __m256i Table(char a0, char a1, char a2, char a3, char a4, char a5, char a6, char a7, char a8,
                                  char a9, char a10, char a11, char a12, char a13, char a14, char a15) {
    return _mm256_setr_epi8(a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a0, a1, a2, a3, a4,
                            a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15);
}

// The input shifted by N bytes, the bytes of `prev` coming in.
template <int N>
GLINTRA_AVX2 inline __m256i Before(__m256i input, __m256i prev) {
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(prev, input, 0x21), 16 - N);
}

GLINTRA_AVX2 inline __m256i Errors(__m256i input, __m256i prev) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i prev1 = Before<1>(input, prev);
    const __m256i byte1High = _mm256_shuffle_epi8(
        Table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts, kTwoConts,
              kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
              kTooShort | kTooLarge | kTooLarge1000 | kOverlong4),
        _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble));
    constexpr char kLarge = kCarry | kTooLarge | kTooLarge1000;
    const __m256i byte1Low = _mm256_shuffle_epi8(
        Table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry, kCarry | kTooLarge,
              kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge | kSurrogate, kLarge, kLarge),
        _mm256_and_si256(prev1, nibble));
    constexpr char kContinuation = kTooLong | kOverlong2 | kTwoConts;
    const __m256i byte2High = _mm256_shuffle_epi8(
        Table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
              kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4, kContinuation | kOverlong3 | kTooLarge,
              kContinuation | kSurrogate | kTooLarge, kContinuation | kSurrogate | kTooLarge, kTooShort, kTooShort,
              kTooShort, kTooShort),
        _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble));
    const __m256i special = _mm256_and_si256(_mm256_and_si256(byte1High, byte1Low), byte2High);
    // The third and fourth bytes of a sequence must be continuations.
    const __m256i third = _mm256_subs_epu8(Before<2>(input, prev), _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m256i fourth = _mm256_subs_epu8(Before<3>(input, prev), _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m256i must = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(kTwoConts));
    return _mm256_xor_si256(must, special);
}

// Nonzero where the 32 bytes end inside a sequence.
GLINTRA_AVX2 inline __m256i Incomplete(__m256i input) {
    const __m256i max = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                         static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    return _mm256_subs_epu8(input, max);
}

GLINTRA_AVX2 inline std::uint64_t Bits(__m256i low, __m256i high) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(low))) |
        static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(high))) << 32;
}

}  // namespace avx2

struct Avx2Classifier {
    GLINTRA_AVX2 static void Chunk(const char* p, std::size_t n, bool validate, BlockMasks* out, Utf8State& state) {
        using namespace avx2;
        const __m256i crs = _mm256_set1_epi8('\r');
        const __m256i lfs = _mm256_set1_epi8('\n');
        const __m256i contTop = _mm256_set1_epi8(-64);
        const __m256i lead4Low = _mm256_set1_epi8(-17);
        __m256i prev = _mm256_load_si256(reinterpret_cast<const __m256i*>(state.prev));
        __m256i error = _mm256_setzero_si256();
        __m256i incomplete = _mm256_setzero_si256();
        alignas(32) char tail[kBlock];
        for (std::size_t at = 0; at < n; at += kBlock, ++out) {
            const char* block = p + at;
            if (n - at < kBlock) {
                std::memset(tail, 0, kBlock);
                std::memcpy(tail, block, n - at);
                block = tail;
            }
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
            const std::uint64_t cr = Bits(_mm256_cmpeq_epi8(a, crs), _mm256_cmpeq_epi8(b, crs));
            const std::uint64_t lf = Bits(_mm256_cmpeq_epi8(a, lfs), _mm256_cmpeq_epi8(b, lfs));
            const std::uint64_t high = Bits(a, b);
            std::uint64_t cont = 0, lead4 = 0;
            if (validate) {
                // Every block alike: in a text of a few multi-byte characters a
                // test for ASCII blocks would be guessed wrong half the time.
                cont = Bits(_mm256_cmpgt_epi8(contTop, a), _mm256_cmpgt_epi8(contTop, b));
                lead4 = Bits(_mm256_cmpgt_epi8(a, lead4Low), _mm256_cmpgt_epi8(b, lead4Low)) & high;
                error = _mm256_or_si256(error, Errors(a, prev));
                error = _mm256_or_si256(error, Errors(b, a));
                incomplete = Incomplete(b);
            }
            prev = b;
            *out = {cr, lf, high, cont, lead4};
        }
        _mm256_store_si256(reinterpret_cast<__m256i*>(state.prev), prev);
        state.incomplete = !_mm256_testz_si256(incomplete, incomplete);
        state.error = state.error || !_mm256_testz_si256(error, error);
    }
};

ByteScan ScanSse2(const char* base, std::size_t size, std::uint32_t offset, std::size_t expected, Utf8Counting mode,
                  bool& redo) {
    return ScanBlocks<true, Sse2Classifier>(base, size, offset, expected, mode, redo);
}

GLINTRA_AVX2 ByteScan ScanAvx2(const char* base, std::size_t size, std::uint32_t offset, std::size_t expected,
                               Utf8Counting mode, bool& redo) {
    return ScanBlocks<false, Avx2Classifier>(base, size, offset, expected, mode, redo);
}

// Bytes in the compiler's vectors, 16 and 32 a vector.
using Bytes16 = signed char __attribute__((vector_size(16)));
using Bytes32 = signed char __attribute__((vector_size(32)));

// The count of breaks and CR LF pairs, a vector of bytes a step: 16 bytes give
// the SSE2 form, 32 inlined into an AVX2 function the AVX2 form. A comparison
// gives -1 in each lane that holds, so subtracting it counts; the byte
// counters are summed every 255 steps, before they overflow.
template <typename Bytes>
[[gnu::always_inline]] inline BreakCount CountBreaksInVectors(const char* base, std::size_t size) {
    constexpr std::size_t kWidth = sizeof(Bytes);
    // No helper takes or gives a vector: outside the AVX2 function a vector of
    // 32 bytes would pass in a form of its own.
    std::size_t ends = 0, pairs = 0, i = 0;
    unsigned char lanes[kWidth];
    while (i + kWidth + 1 <= size) {
        Bytes endCount = {};
        Bytes pairCount = {};
        for (int step = 0; step < 255 && i + kWidth + 1 <= size; ++step, i += kWidth) {
            Bytes here, next;
            std::memcpy(&here, base + i, kWidth);
            std::memcpy(&next, base + i + 1, kWidth);
            const Bytes cr = here == '\r';
            endCount -= cr | (here == '\n');
            pairCount -= cr & (next == '\n');
        }
        std::memcpy(lanes, &endCount, kWidth);
        for (const unsigned char lane : lanes) ends += lane;
        std::memcpy(lanes, &pairCount, kWidth);
        for (const unsigned char lane : lanes) pairs += lane;
    }
    // Every pair with its CR before `i` is counted, its LF included.
    CountBreaksTail(base, i, size, false, ends, pairs);
    return {ends - pairs, pairs};
}

BreakCount CountBreaksSse2(const char* base, std::size_t size) { return CountBreaksInVectors<Bytes16>(base, size); }

GLINTRA_AVX2 BreakCount CountBreaksAvx2(const char* base, std::size_t size) { return CountBreaksInVectors<Bytes32>(base, size); }

std::size_t FindUnitSse2(const char* base, std::size_t i, std::size_t size, __m128i a, __m128i b) {
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        // Two bits a unit; the unit's first byte has the even one.
        const unsigned hit = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, a), _mm_cmpeq_epi16(v, b))));
        if (hit) return i + static_cast<std::size_t>(__builtin_ctz(hit));
    }
    return i;
}

GLINTRA_AVX2 std::size_t FindUnitAvx2(const char* base, std::size_t i, std::size_t size, std::uint16_t ua, std::uint16_t ub) {
    const __m256i a = _mm256_set1_epi16(static_cast<short>(ua));
    const __m256i b = _mm256_set1_epi16(static_cast<short>(ub));
    for (; i + 32 <= size; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i));
        const unsigned hit = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi16(v, a), _mm256_cmpeq_epi16(v, b))));
        if (hit) return i + static_cast<std::size_t>(__builtin_ctz(hit));
    }
    return i;
}

#endif

// The first unit equal to `a` or `b` (as the two bytes read in memory order,
// first byte low) from `from`, in steps of two, or `size`.
std::size_t FindUnit(const char* base, std::size_t from, std::size_t size, std::uint16_t a, std::uint16_t b, ScanPath path) {
    std::size_t i = from;
#if defined(GLINTRA_X86)
    if (path == ScanPath::Avx2)
        i = FindUnitAvx2(base, i, size, a, b);
    else if (path == ScanPath::Sse2)
        i = FindUnitSse2(base, i, size, _mm_set1_epi16(static_cast<short>(a)), _mm_set1_epi16(static_cast<short>(b)));
#else
    (void)path;
#endif
    const auto* p = reinterpret_cast<const unsigned char*>(base);
    for (; i + 1 < size; i += 2) {
        const unsigned u = p[i] | p[i + 1] << 8;
        if (u == a || u == b) return i;
    }
    return size;
}

}  // namespace

ScanPath BestScanPath() {
    static const ScanPath best = [] {
#if defined(GLINTRA_X86)
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt"))
            return ScanPath::Avx2;
        // The SSE2 form, checking UTF-8 byte by byte and counting bits without
        // the instruction for it, is slower than the portable loop (the index
        // benchmark): it stays tested and measured, but is not chosen.
        return ScanPath::Portable;
#else
        return ScanPath::Portable;
#endif
    }();
    return best;
}

std::vector<ScanPath> AvailableScanPaths() {
    std::vector<ScanPath> paths{ScanPath::Portable};
#if defined(GLINTRA_X86)
    paths.push_back(ScanPath::Sse2);
    if (BestScanPath() == ScanPath::Avx2) paths.push_back(ScanPath::Avx2);
#endif
    return paths;
}

const char* ScanPathName(ScanPath path) {
    switch (path) {
    case ScanPath::Sse2: return "sse2";
    case ScanPath::Avx2: return "avx2";
    default: return "portable";
    }
}

BreakCount CountBreaks(const char* base, std::size_t size, ScanPath path) {
#if defined(GLINTRA_X86)
    if (path == ScanPath::Avx2) return CountBreaksAvx2(base, size);
    if (path == ScanPath::Sse2) return CountBreaksSse2(base, size);
#endif
    std::size_t ends = 0, pairs = 0;
    CountBreaksTail(base, 0, size, false, ends, pairs);
    return {ends - pairs, pairs};
}

ByteScan ScanBytes(const char* base, std::size_t size, std::uint32_t offset, std::size_t expected,
                   Utf8Counting counting, ScanPath path) {
#if defined(GLINTRA_X86)
    bool redo = false;
    if (path == ScanPath::Avx2 || path == ScanPath::Sse2) {
        ByteScan r = path == ScanPath::Avx2 ? ScanAvx2(base, size, offset, expected, counting, redo)
                                            : ScanSse2(base, size, offset, expected, counting, redo);
        if (!redo) return r;
    }
#else
    (void)path;
#endif
    return ScanPortable(base, size, offset, expected, counting);
}

ByteScan ScanBytesInParts(const char* base, std::size_t size, std::uint32_t offset, std::size_t expected,
                          Utf8Counting counting, std::size_t parts, ScanPath path, PartThreads threads) {
    // Each cut falls just after the first line feed at or past its share of the text.
    std::vector<std::size_t> cuts{0};
    for (std::size_t i = 1; i < parts; ++i) {
        const std::size_t from = std::max(size / parts * i, cuts.back());
        if (from >= size) break;
        const void* lf = std::memchr(base + from, '\n', size - from);
        if (!lf) break;
        const std::size_t cut = static_cast<std::size_t>(static_cast<const char*>(lf) - base) + 1;
        if (cut >= size) break;
        if (cut > cuts.back()) cuts.push_back(cut);
    }
    cuts.push_back(size);
    const std::size_t count = cuts.size() - 1;
    if (count <= 1) return ScanBytes(base, size, offset, expected, counting, path);
    std::vector<ByteScan> scans(count);
    const auto scan = [&](std::size_t i) {
        scans[i] = ScanBytes(base + cuts[i], cuts[i + 1] - cuts[i], static_cast<std::uint32_t>(offset + cuts[i]), expected / count + 16,
                             counting, path);
    };
    ForEachPart(count, scan, threads);

    // Joined: each part's first line start is the previous part's last one.
    ByteScan r;
    r.utf8 = counting != Utf8Counting::None;
    r.valid = r.utf8;
    std::size_t lines = 1;
    for (const ByteScan& part : scans) {
        lines += part.starts.size() - 1;
        r.utf8 = r.utf8 && part.utf8;
        r.valid = r.valid && part.valid;
        r.multiByte = r.multiByte || part.multiByte;
        r.crlf += part.crlf;
        r.longestBytes = std::max(r.longestBytes, part.longestBytes);
    }
    // Counting that stops at a fault stops for the whole text.
    if (!r.utf8) r.valid = r.multiByte = false;
    r.starts.Reserve(lines);
    r.starts.push_back(offset);
    if (r.multiByte) {
        r.charStarts.Reserve(lines);
        r.charStarts.push_back(0);
    }
    // Each part is let go once it is joined, so that the text's index is held
    // about once, not twice, at the peak.
    for (std::size_t i = 0; i < count; ++i) {
        const ByteScan& part = scans[i];
        const std::size_t n = part.starts.size() - 1;
        std::memcpy(r.starts.data() + r.starts.size(), part.starts.data() + 1, n * 4);
        if (r.multiByte) {
            // A part without a multi-byte sequence has a character a byte.
            const auto base32 = static_cast<std::uint32_t>(r.chars);
            std::uint32_t* out = r.charStarts.data() + r.charStarts.size();
            for (std::size_t k = 1; k <= n; ++k)
                out[k - 1] = base32 + (part.multiByte ? part.charStarts[k] : part.starts[k] - part.starts[0]);
            r.charStarts.Resize(r.charStarts.size() + n);
        }
        r.starts.Resize(r.starts.size() + n);
        if (r.utf8) {
            r.chars += part.chars;
            r.longestUnits = std::max(r.longestUnits, part.longestUnits);
        }
        scans[i].starts.clear();
        scans[i].charStarts.clear();
    }
    return r;
}

std::size_t FindZeroUnit(const char* base, std::size_t from, std::size_t size, ScanPath path) {
    return FindUnit(base, from, size, 0, 0, path);
}

std::size_t FindLineFeedUnit(const char* base, std::size_t from, std::size_t size, bool bigEndian, ScanPath path) {
    return bigEndian ? FindUnit(base, from, size, 0x0A00, 0x0A00, path) : FindUnit(base, from, size, '\n', '\n', path);
}

std::size_t FindBreakUnit(const char* base, std::size_t from, std::size_t size, bool bigEndian, ScanPath path) {
    return bigEndian ? FindUnit(base, from, size, 0x0D00, 0x0A00, path) : FindUnit(base, from, size, '\r', '\n', path);
}

}  // namespace glintra
