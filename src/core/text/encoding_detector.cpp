#include "core/text/encoding_detector.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

#include "core/text/codepages.h"
#include "core/text/russian_bigrams.h"

namespace glintra {

namespace {

using Byte = unsigned char;

Byte At(std::string_view s, std::size_t i) { return static_cast<Byte>(s[i]); }
bool AsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool AsciiUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool AsciiLower(int c) { return c >= 'a' && c <= 'z'; }
bool Digit(int c) { return c >= '0' && c <= '9'; }
bool Blank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool AsciiPunct(int c) { return c > ' ' && c < 0x7F && !AsciiLetter(c) && !Digit(c); }
bool High(int c) { return c >= 0x80; }

// ---- UTF-16 --------------------------------------------------------------

bool TextCodePoint(unsigned cp) {
    if (cp == '\t' || cp == '\r' || cp == '\n') return true;
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
    return true;
}

TextEncoding ByPattern(std::string_view b, bool le) {
    const std::size_t n = std::min(b.size(), kUtf16SampleBytes) / 2;
    std::size_t units = 0, lowSide = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Byte first = At(b, 2 * k), second = At(b, 2 * k + 1);
        if (first == 0 && second == 0) break;  // the zero unit ends the text
        const Byte hi = le ? second : first;
        const Byte lo = le ? first : second;
        const unsigned cp = static_cast<unsigned>(hi) << 8 | lo;
        if (!TextCodePoint(cp)) return TextEncoding::SingleByte;
        if (cp >= 0xD800 && cp < 0xE000) {
            // A surrogate pair, both halves in their place.
            if (cp >= 0xDC00 || k + 1 >= n) return TextEncoding::SingleByte;
            const Byte h2 = le ? At(b, 2 * k + 3) : At(b, 2 * k + 2);
            if (h2 < 0xDC || h2 > 0xDF) return TextEncoding::SingleByte;
            ++k;
            units += 2;
            continue;
        }
        ++units;
        // Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic; not the control
        // bytes a single-byte text has (tab, line breaks, ESC, EOF).
        if (hi <= 0x06) ++lowSide;
    }
    if (units < 2 || lowSide * 10 < units * 9) return TextEncoding::SingleByte;
    return le ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
}

// ---- UTF-8 ---------------------------------------------------------------

// The script block a code point of two bytes belongs to, for the coherence
// rule: 0 for Latin and the symbols beside it, else a block number.
int ForeignBlock(unsigned cp) {
    if (cp < 0x250) return 0;
    if (cp < 0x370) return 1;                                                     // IPA, modifiers, combining marks
    if (cp < 0x400) return 2;                                                     // Greek
    if (cp < 0x530) return 3;                                                     // Cyrillic
    if (cp < 0x590) return 4;                                                     // Armenian
    if (cp < 0x600) return 5;                                                     // Hebrew
    if (cp < 0x700) return (cp >= 0x660 && cp <= 0x669) || cp >= 0x6F0 ? 13 : 6;  // Arabic (its digits apart)
    if (cp < 0x750) return 7;                                                     // Syriac
    if (cp < 0x780) return 6;                                                     // Arabic supplement
    if (cp < 0x7C0) return 8;                                                     // Thaana
    return 9;                                                                     // N'Ko
}

// ---- Cyrillic pages ------------------------------------------------------

struct CyrillicPage {
    std::array<std::int8_t, 256> letter{};  // 1..33 small, -1..-33 capital, 0 none
    std::bitset<256> punct;                 // a quote, dash, blank or sign that may end a word
    std::bitset<256> neutral;               // box pieces and symbols that say nothing either way
};

int RussianIndex(char16_t ch) {
    if (ch >= u'а' && ch <= u'е') return ch - u'а' + 1;
    if (ch == u'ё') return 7;
    if (ch >= u'ж' && ch <= u'я') return ch - u'ж' + 8;
    if (ch >= u'А' && ch <= u'Е') return -(ch - u'А' + 1);
    if (ch == u'Ё') return -7;
    if (ch >= u'Ж' && ch <= u'Я') return -(ch - u'Ж' + 8);
    return 0;
}

CyrillicPage MakePage(const CodePageTable& table) {
    CyrillicPage page;
    for (int b = 0x80; b < 0x100; ++b) {
        const char16_t ch = table[static_cast<std::size_t>(b)];
        page.letter[static_cast<std::size_t>(b)] = static_cast<std::int8_t>(RussianIndex(ch));
        switch (ch) {
        case u'«':
        case u'»':
        case u'–':
        case u'—':
        case u'‘':
        case u'’':
        case u'‚':
        case u'“':
        case u'”':
        case u'„':
        case u'…':
        case u'№':
        case u'·':
        case u'\u00A0':
        case u'°':
        case u'•':
        case u'∙':
            page.punct.set(static_cast<std::size_t>(b));
            break;
        default:
            if ((ch >= 0x2500 && ch < 0x25A0) || ch == u'■' || ch == u'√' || ch == u'¤' || ch == u'≈' ||
                ch == u'≤' || ch == u'≥' || ch == u'⌠' || ch == u'⌡' || ch == u'²' || ch == u'÷' || ch == u'©')
                page.neutral.set(static_cast<std::size_t>(b));
        }
    }
    return page;
}

const CyrillicPage& PageFor(EncodingChoice choice) {
    static const CyrillicPage cp866 = MakePage(tables::kCp866);
    static const CyrillicPage cp1251 = MakePage(tables::kCp1251);
    static const CyrillicPage koi8 = MakePage(tables::kKoi8r);
    return choice == EncodingChoice::Cp1251 ? cp1251 : choice == EncodingChoice::Koi8r ? koi8
                                                                                       : cp866;
}

// A word is good Russian when its pairs score at least this much on average
// per pair (in table units, half a natural log below chance): nearly all real
// words lie above it (шрифт, групп), most runs of bytes that only happen to
// be letters (art, binary) below.
constexpr long kWordFloor = -2;
// One word alone decides only when it is this clearly Russian (a DIZ that is
// a title, say), in table units.
constexpr long kLoneWordScore = 16;

// ---- CP437 against Latin-1 -------------------------------------------------

// Distinct joined pairs of art pieces and fills that make a text DOS art.
constexpr int kVariedArt = 8;

// CP437's shade and block pieces, and its single and double box lines.
bool Block437(Byte b) { return (b >= 0xB0 && b <= 0xB2) || (b >= 0xDB && b <= 0xDF) || b == 0xFE; }
bool Box437(Byte b) { return b >= 0xB3 && b <= 0xDA; }
bool Art437(Byte b) { return Block437(b) || Box437(b); }
// Pieces that repeat in a row as a line or a fill.
bool Fill437(Byte b) { return Block437(b) || b == 0xC4 || b == 0xCD || b == 0xF0 || b == 0xF9 || b == 0xFA; }
// CP437's letters, and which of them are small.
bool Letter437(Byte b) { return (b >= 0x80 && b <= 0x9A) || (b >= 0xA0 && b <= 0xA5) || b == 0xE1; }
bool Capital437(Byte b) {
    return b == 0x80 || b == 0x8E || b == 0x8F || b == 0x90 || b == 0x92 || b == 0x99 || b == 0x9A || b == 0xA5;
}
// The arms of CP437's box pieces (0xB3-0xDA): which sides a line leaves by.
constexpr std::uint8_t kLeft = 1, kRight = 2, kUp = 4, kDown = 8;
constexpr std::array<std::uint8_t, 0xDB - 0xB3> kArms = {
    kUp | kDown, kLeft | kUp | kDown, kLeft | kUp | kDown, kLeft | kUp | kDown,                // │ ┤ ╡ ╢
    kLeft | kDown, kLeft | kDown, kLeft | kUp | kDown, kUp | kDown,                            // ╖ ╕ ╣ ║
    kLeft | kDown, kLeft | kUp, kLeft | kUp, kLeft | kUp,                                      // ╗ ╝ ╜ ╛
    kLeft | kDown, kRight | kUp, kLeft | kRight | kUp, kLeft | kRight | kDown,                 // ┐ └ ┴ ┬
    kRight | kUp | kDown, kLeft | kRight, kLeft | kRight | kUp | kDown,                        // ├ ─ ┼
    kRight | kUp | kDown, kRight | kUp | kDown, kRight | kUp, kRight | kDown,                  // ╞ ╟ ╚ ╔
    kLeft | kRight | kUp, kLeft | kRight | kDown, kRight | kUp | kDown,                        // ╩ ╦ ╠
    kLeft | kRight, kLeft | kRight | kUp | kDown, kLeft | kRight | kUp,                        // ═ ╬ ╧
    kLeft | kRight | kUp, kLeft | kRight | kDown, kLeft | kRight | kDown,                      // ╨ ╤ ╥
    kRight | kUp, kRight | kUp, kRight | kDown, kRight | kDown,                                // ╙ ╘ ╒ ╓
    kLeft | kRight | kUp | kDown, kLeft | kRight | kUp | kDown, kLeft | kUp, kRight | kDown};  // ╫ ╪ ┘ ┌
std::uint8_t Arms(Byte b) { return Box437(b) ? kArms[b - 0xB3] : 0; }
// The straight lines, which stand alone as a dash or a bar.
bool Line437(Byte b) { return b == 0xB3 || b == 0xBA || b == 0xC4 || b == 0xCD; }
// Whether `b` and the `c` to its right join as DOS art does: a line that
// goes on into the next piece, blocks and shades side by side, or a
// straight line running into a block (══░░). A junction beside a shade or
// a piece whose arm points nowhere joins nothing.
bool Joined(Byte b, Byte c) {
    if ((Arms(b) & kRight) && (Arms(c) & kLeft)) return true;
    if (Block437(b) && Block437(c)) return true;
    return (Block437(b) && (c == 0xC4 || c == 0xCD)) || ((b == 0xC4 || b == 0xCD) && Block437(c));
}
// Latin-1's signs (¡ to ¿, × and ÷): Amiga art sets them alone and side by side.
bool Sign1(Byte b) { return (b >= 0xA0 && b <= 0xBF) || b == 0xD7 || b == 0xF7; }
// Latin-1's letters (not × and ÷), less those whose CP437 pieces are set
// between letters in DOS art too: the blocks, the dots, the square.
bool Letter1(Byte b) {
    if ((b >= 0xDB && b <= 0xDF) || b == 0xF9 || b == 0xFA || b == 0xFE) return false;
    return b >= 0xC0 && b != 0xD7 && b != 0xF7;
}

}  // namespace

TextEncoding Utf16ByPattern(std::string_view bytes) {
    const TextEncoding byZeros = Utf16ByZeroBytes(bytes);
    if (byZeros != TextEncoding::SingleByte) return byZeros;
    const TextEncoding le = ByPattern(bytes, true);
    const TextEncoding be = ByPattern(bytes, false);
    if (le != TextEncoding::SingleByte && be != TextEncoding::SingleByte) return TextEncoding::SingleByte;
    return le != TextEncoding::SingleByte ? le : be;
}

bool Utf8ReadsAsText(std::string_view bytes) {
    bytes = bytes.substr(0, kDetectorSampleBytes);
    // Per script: letters standing in runs of two or more, and words (runs of
    // three or more that are not one or two letters repeated).
    std::size_t foreign = 0;
    std::array<std::size_t, 16> inRuns{}, words{};
    // The run of foreign letters of one script now being read: its length,
    // its last two letters, and whether it only repeats one or two of them.
    int runBlock = -1;
    std::size_t runLength = 0;
    unsigned last = 0, beforeLast = 0;
    bool runPeriodic = true;
    auto endRun = [&] {
        const bool letters = runBlock > 1 && runBlock != 13 && runBlock != 15;  // not marks, digits, private use
        if (letters && runLength >= 2) inRuns[static_cast<std::size_t>(runBlock)] += runLength;
        if (letters && runLength >= 3 && !runPeriodic) ++words[static_cast<std::size_t>(runBlock)];
        runBlock = -1;
        runLength = 0;
        runPeriodic = true;
    };
    // A character of `block` (0: none of the scripts weighed) extends or ends the run.
    auto letter = [&](unsigned cp, int block) {
        if (block == 0) {
            endRun();
            return;
        }
        ++foreign;
        if (block != runBlock) {
            endRun();
            runBlock = block;
        }
        if (runLength >= 2 && cp != beforeLast) runPeriodic = false;
        beforeLast = last;
        last = cp;
        ++runLength;
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes.substr(i));
        if (length == 0) {
            if (bytes.size() - i < 4) break;  // a sequence cut by the sample's end
            return false;
        }
        if (length == 1) {
            endRun();
        } else if (length == 2) {
            const unsigned cp = (At(bytes, i) & 0x1Fu) << 6 | (At(bytes, i + 1) & 0x3Fu);
            letter(cp, ForeignBlock(cp));
        } else if (length == 3) {
            const unsigned cp = (At(bytes, i) & 0x0Fu) << 12 | (At(bytes, i + 1) & 0x3Fu) << 6 | (At(bytes, i + 2) & 0x3Fu);
            const int block = cp < 0x2000 ? 10 : cp < 0x2C00 ? 0
                : cp < 0x3000                                ? 11
                : cp < 0xA000                                ? 12
                : cp < 0xE000                                ? 14
                : cp < 0xF900                                ? 15
                                                             : 0;
            letter(cp, block);
        } else {
            endRun();
            if (length == 4) {
                const unsigned plane = (At(bytes, i) & 0x07u) << 2 | (At(bytes, i + 1) & 0x30u) >> 4;
                if (plane > 2) return false;  // no text of ours lies past the ideographs
            }
        }
        i += length;
    }
    endRun();
    // A script that has words of its own may also repeat a letter (ЁЁЁ).
    std::size_t coherent = 0;
    for (std::size_t k = 0; k < inRuns.size(); ++k)
        if (words[k] > 0) coherent += inRuns[k];
    return coherent * 5 >= foreign * 4;
}

CyrillicEvidence WeighCyrillic(std::string_view bytes, EncodingChoice choice) {
    bytes = bytes.substr(0, kDetectorSampleBytes);
    const CyrillicPage& page = PageFor(choice);
    CyrillicEvidence ev;
    std::bitset<kRussianLetters + 1> letters;
    auto boundary = [&](std::size_t at) {
        if (at >= bytes.size()) return true;
        const Byte c = At(bytes, at);
        if (c < 0x80) return Blank(c) || AsciiPunct(c) || Digit(c);
        return page.punct.test(c);
    };
    // FidoNet texts type Latin letters that look like Cyrillic ones inside
    // Cyrillic words (Конфигуpационный with a Latin p): between two letters
    // of the page such a letter is the Cyrillic one.
    static const std::array<std::int8_t, 128> lookAlike = [] {
        std::array<std::int8_t, 128> t{};
        const std::u16string_view latin = u"aceopxyABCEHKMOPTX", cyrillic = u"\u0430\u0441\u0435\u043E\u0440\u0445\u0443\u0410\u0412\u0421\u0415\u041D\u041A\u041C\u041E\u0420\u0422\u0425";  // а с е о р х у А В С Е Н К М О Р Т Х
        for (std::size_t k = 0; k < latin.size(); ++k) t[static_cast<std::size_t>(latin[k])] = static_cast<std::int8_t>(RussianIndex(cyrillic[k]));
        return t;
    }();
    auto letterAt = [&](std::size_t k) -> int {
        const Byte c = At(bytes, k);
        if (c >= 0x80) return page.letter[c];
        if (!lookAlike[c] || k == 0 || k + 1 >= bytes.size()) return 0;
        const Byte before = At(bytes, k - 1), after = At(bytes, k + 1);
        return before >= 0x80 && page.letter[before] && after >= 0x80 && page.letter[after] ? lookAlike[c] : 0;
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const Byte b = At(bytes, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (!page.letter[b]) {
            if (!page.punct.test(b) && !page.neutral.test(b)) ++ev.stray;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < bytes.size() && letterAt(j)) ++j;
        const std::size_t length = j - i;
        const bool bounded = (i == 0 || boundary(i - 1)) && boundary(j);
        // One case pattern: all small, all capitals, or a capital first.
        std::size_t capitals = 0;
        for (std::size_t k = i; k < j; ++k) capitals += letterAt(k) < 0;
        const bool cased = capitals == 0 || capitals == length || (capitals == 1 && page.letter[b] < 0);
        // A row of one or two bytes repeated is art (three letters may be a
        // word: или, как).
        bool periodic = length >= 4;
        for (std::size_t k = i + 2; k < j && periodic; ++k) periodic = At(bytes, k) == At(bytes, k - 2);
        long score = 0;
        int previous = 0;
        for (std::size_t k = i; k <= j; ++k) {
            const int letter = k < j ? std::abs(letterAt(k)) : 0;
            score += kRussianBigrams[previous][letter];
            previous = letter;
        }
        if (bounded && cased && !periodic && score >= kWordFloor * static_cast<long>(length + 1)) {
            ev.goodLetters += static_cast<int>(length);
            ev.goodWords += length >= 2;
            ev.score += score;
            ev.bestWord = std::max(ev.bestWord, score);
            for (std::size_t k = i; k < j; ++k) letters.set(static_cast<std::size_t>(std::abs(letterAt(k))));
        } else {
            ev.badLetters += static_cast<int>(length);
        }
        i = j;
    }
    ev.distinct = static_cast<int>(letters.count());
    return ev;
}

LatinEvidence WeighLatin(std::string_view bytes) {
    bytes = bytes.substr(0, kDetectorSampleBytes);
    LatinEvidence ev;
    const std::size_t n = bytes.size();
    auto at = [&](std::size_t i) -> int { return i < n ? At(bytes, i) : '\n'; };
    // Joined neighbours of CP437 art pieces: each distinct pair says more
    // than a repeated one, and every joined pair counts, so that a large
    // logo outweighs however much prose stands under it. Which pieces form
    // lines and fills.
    std::bitset<256> fills;
    std::size_t artPairs = 0, joins = 0;
    std::unique_ptr<std::bitset<65536>> pairs = std::make_unique<std::bitset<65536>>();
    int decorations = 0, verticals = 0;
    std::size_t crlf = 0, lf = 0, cr = 0;
    bool openQuote = false;  // a “ on this line waits for its ”
    std::size_t lineStart = 0, previousLine = std::string_view::npos;
    // The byte in the column of `i` in the line above (up) or below, or a blank.
    auto vertical = [&](std::size_t i, bool up) -> Byte {
        const std::size_t column = i - lineStart;
        if (up) {
            if (previousLine == std::string_view::npos || previousLine + column >= lineStart) return ' ';
            return At(bytes, previousLine + column);
        }
        const std::size_t end = bytes.find_first_of("\r\n", i);
        if (end == std::string_view::npos) return ' ';
        const std::size_t next = end + (At(bytes, end) == '\r' && at(end + 1) == '\n' ? 2 : 1);
        const std::size_t nextEnd = std::min(bytes.find_first_of("\r\n", next), n);
        return next + column < nextEnd ? At(bytes, next + column) : ' ';
    };
    // A box piece alone on its line whose arm meets another piece above or
    // below (a column of one junction, ØØ stacked in Amiga art, is no frame).
    auto joinedVertically = [&](std::size_t i, Byte b) {
        const Byte above = vertical(i, true), below = vertical(i, false);
        return ((Arms(b) & kUp) && above != b && (Arms(above) & kDown)) || ((Arms(b) & kDown) && below != b && (Arms(below) & kUp));
    };
    // The ASCII letters and Latin-1 letters around `i` form a word between
    // blanks or the punctuation of text, with two ASCII letters at least; in
    // $-style art a letter beside a high byte stands between signs.
    auto inWord = [&](std::size_t i) {
        auto wordByte = [&](std::size_t k) { return AsciiLetter(At(bytes, k)) || Letter1(At(bytes, k)); };
        std::size_t from = i, to = i + 1;
        while (from > 0 && wordByte(from - 1)) --from;
        while (to < n && wordByte(to)) ++to;
        int letters = 0;
        for (std::size_t k = from; k < to; ++k) letters += AsciiLetter(At(bytes, k));
        auto edge = [&](int c) {
            return Blank(c) || Digit(c) || c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' ||
                c == '\'' || c == '"' || c == '(' || c == ')' || c == '-' || c == '/' || c == '[' || c == ']' ||
                c == '`' || c == 0xB4 || c == 0xAB || c == 0xBB;
        };
        return letters >= 2 && (from == 0 || edge(At(bytes, from - 1))) && edge(at(to));
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Byte b = At(bytes, i);
        if (b == '\r') (at(i + 1) == '\n' ? crlf : cr) += 1;
        if (b == '\n' && (i == 0 || At(bytes, i - 1) != '\r')) ++lf;
        if (b == '\r' || b == '\n') {
            openQuote = false;
            if (!(b == '\r' && at(i + 1) == '\n')) {
                previousLine = lineStart;
                lineStart = i + 1;
            }
        }
        if (b == 0x1B && at(i + 1) == '[') ev.ansi = true;
        if (b < 0x80) continue;
        const int p = i > lineStart ? At(bytes, i - 1) : '\n';
        const int q = at(i + 1);
        const bool letterBefore = AsciiLetter(p), letterAfter = AsciiLetter(q);

        // Windows-1252 punctuation where text has it.
        if (b == 0x91 || b == 0x92) {
            if (letterBefore && letterAfter) {
                ev.windows += 3;
                continue;
            }
        } else if (b == 0x93) {
            // “ opening a word; it counts once a ” closes it on the same line
            // (in CP437 they are ô and ö, which may begin and end words).
            if ((Blank(p) || AsciiPunct(p)) && (AsciiLetter(q) || Digit(q))) {
                openQuote = true;
                continue;
            }
        } else if (b == 0x94) {
            if (openQuote && (AsciiLetter(p) || Digit(p) || AsciiPunct(p)) && (Blank(q) || AsciiPunct(q))) {
                ev.windows += 4;
                openQuote = false;
                continue;
            }
        } else if (b == 0x96 || b == 0x97) {
            if ((p == ' ' && q == ' ') || (Digit(p) && Digit(q))) {
                ev.windows += 2;
                continue;
            }
        } else if (b == 0x85) {
            // … after a word, or à ending one in CP437: both readings count.
            if ((AsciiLetter(p) || AsciiPunct(p)) && (Blank(q) || AsciiPunct(q))) ev.windows += 1;
        } else if (b == 0x80) {
            if (Digit(p) || Digit(q) || (q == ' ' && Digit(at(i + 2)))) {
                ev.windows += 1;
                continue;
            }
        }
        // A byte of 0x80-0x9F that 1252 does not explain is no Latin-1 (Amiga
        // text has none) and an accent or a sign in CP437 (£ ¥ ƒ).
        if (b >= 0x80 && b <= 0x9F) {
            ++ev.controls;
            if (!Letter437(b)) ev.dos += 2;
        }

        if (High(p) || High(q)) {
            // In a run of bytes past ASCII.
            if (High(q)) {
                const Byte c = static_cast<Byte>(q);
                if (b != c && Joined(b, c)) {
                    ++joins;
                    const std::size_t key = static_cast<std::size_t>(b) << 8 | c;
                    if (!pairs->test(key)) {
                        pairs->set(key);
                        ++artPairs;
                    }
                } else if (b != c && !Art437(b) && !Art437(c) && !(Letter1(b) && Letter1(c)) && !(Letter437(b) && Letter437(c)) &&
                           !(Sign1(b) && Sign1(c))) {
                    ++decorations;  // «» ≡± ßαΓ: CP437's symbols set side by side, no Latin-1 signs
                } else if (b == c && Fill437(b) && !AsciiLetter(p) && !Digit(p)) {
                    fills.set(b);
                }
            }
            // A Latin-1 letter at the edge of a run that touches a word.
            if (Letter1(b) && (letterBefore || letterAfter) && !Art437(static_cast<Byte>(High(p) ? p : q)) && inWord(i)) ev.latin += 2;
            continue;
        }

        // A byte on its own between ASCII bytes. A junction of CP437 that
        // meets no line is no art: alone, it is a sign of Latin-1 (· ´ ¸ ¹),
        // or a letter without its word.
        if (Box437(b) && !Line437(b) && joinedVertically(i, b)) {
            ev.dos += 2;
            continue;
        }
        const bool looseJunction = Box437(b) && !Line437(b) && Sign1(b);
        if (letterBefore || letterAfter) {
            const bool inside = letterBefore && letterAfter;
            if (b == 0xB4 && inside) {
                ev.latin += 3;  // ´ typed for an apostrophe
            } else if (Letter437(b) && b != 0xE1) {
                // A CP437 accented letter: in a word of its case it is one.
                std::size_t from = i, to = i + 1;
                while (from > 0 && (AsciiLetter(At(bytes, from - 1)) || Letter437(At(bytes, from - 1)))) --from;
                while (to < n && (AsciiLetter(At(bytes, to)) || Letter437(At(bytes, to)))) ++to;
                int upper = 0, lower = 0;
                for (std::size_t k = from; k < to; ++k) {
                    upper += AsciiUpper(At(bytes, k));
                    lower += AsciiLower(At(bytes, k));
                }
                const bool fits = Capital437(b) ? (lower == 0 || i == from) : !(upper >= 2 && lower == 0);
                if (fits)
                    ev.dos += 3;
                else if (inside)
                    ev.latin += 2;
            } else if (b == 0xE1) {
                ev.dos += 1;  // ß in CP437, á in Latin-1: both letters
                ev.latin += 1;
            } else if (Letter1(b)) {
                if (inWord(i))
                    ev.latin += inside ? 3 : 2;
                else if (b >= 0xF0 && b <= 0xFD)
                    ev.dos += 1;  // ² ° ÷ set beside the letters of $-style art
            } else if (Block437(b) || b == 0xF9 || b == 0xFA) {
                if (inside) ev.dos += 1;  // ░ or · between words as a blank
            } else if (inside || looseJunction) {
                ev.latin += 2;  // a box piece or symbol inside a word (·C·R·U·X·, K¡NG), or · after one
            }
            continue;
        }
        // Among blanks and ASCII art.
        if (b == 0xB3 || b == 0xBA) {
            ++verticals;  // the side of a frame
        } else if (b == 0xC4 || b == 0xCD || (Letter1(b) && b >= 0xF0 && b <= 0xFD)) {
            // ─ as a dash, ² ° ÷ ≡ in ASCII art: Ä Í ý ø ö ð alone are no words.
            ev.dos += 1;
        } else if (looseJunction) {
            ev.latin += 2;
        } else if (b == 0xAF || b == 0xAE) {
            // » or « before a word is a bullet; ¯ in a logo is Amiga art.
            const int after = q == ' ' ? at(i + 2) : q;
            if (AsciiLetter(after) || Digit(after))
                ev.dos += 1;
            else
                ev.latin += 1;
        } else if (Box437(b) || Letter437(b) || ((b >= 0xA0 && b <= 0xBF) && !Block437(b))) {
            // A junction without its line, a letter without its word, or ¡ ¶ ¬ ½ in ASCII art.
            ev.latin += 1;
        }
    }
    ev.art = static_cast<int>(artPairs + fills.count());
    ev.dos += 3 * static_cast<int>(artPairs) + static_cast<int>(joins);
    ev.dos += 2 * static_cast<int>(fills.count());
    ev.dos += 2 * std::min(decorations, 20);
    ev.dos += std::min(verticals, 6);
    if (ev.ansi) ev.dos += 40;
    // DOS files end their lines with CR LF, Amiga ones with LF; Windows text
    // has CR LF too, so they say nothing once its punctuation is there.
    if (crlf > 0 && lf == 0 && ev.windows == 0)
        ev.dos += 4;
    else if (lf > 0 && crlf == 0 && cr == 0)
        ev.latin += 2;
    return ev;
}

EncodingChoice DetectSingleBytePage(std::string_view bytes, LatinEvidence* weighed) {
    bytes = bytes.substr(0, kDetectorSampleBytes);
    if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return High(static_cast<Byte>(c)); }))
        return EncodingChoice::Cp437;

    const int high = static_cast<int>(std::count_if(bytes.begin(), bytes.end(), [](char c) { return High(static_cast<Byte>(c)); }));
    EncodingChoice cyrillic = EncodingChoice::Cp437;
    long best = 0;
    for (const EncodingChoice page : {EncodingChoice::Cp866, EncodingChoice::Cp1251, EncodingChoice::Koi8r}) {
        const CyrillicEvidence ev = WeighCyrillic(bytes, page);
        const int against = ev.badLetters + ev.stray;
        // Russian words, more of them than anything against them; a short
        // word alone decides only where it is all there is past ASCII. Two
        // letters or three taking turns («»« in CP866, ≡± in 1251) are art.
        const bool enough = (ev.goodWords >= 2 && ev.goodLetters >= 5) || (ev.goodWords == 1 && ev.goodLetters >= 6);
        const bool words = enough && ev.score > 0 && ev.goodLetters >= 2 * against;
        const bool lone = ev.goodWords == 1 && ev.goodLetters >= 4 && ev.goodLetters == high && ev.bestWord >= kLoneWordScore;
        if ((words || lone) && ev.distinct >= 4 && ev.score > best) {
            best = ev.score;
            cyrillic = page;
        }
    }
    if (cyrillic != EncodingChoice::Cp437) return cyrillic;

    const LatinEvidence ev = WeighLatin(bytes);
    if (weighed) *weighed = ev;
    if (ev.ansi) return EncodingChoice::Cp437;
    // Varied art decides for CP437 however much prose stands beside it: a
    // Latin-1 text, however long, joins a pair or two of art pieces by chance
    // (at most one in each of the labelled Latin-1 files), a logo dozens.
    if (ev.art >= kVariedArt) return EncodingChoice::Cp437;
    const int latin = ev.latin + ev.windows;
    if (latin >= 4 && latin >= 2 * ev.dos) {
        if (ev.windows > 0 || ev.controls > 0) return EncodingChoice::Cp1252;
        return EncodingChoice::Latin1;
    }
    return EncodingChoice::Cp437;
}

Detection DetectEncoding(std::string_view bytes) {
    const ByteOrderMark mark = FindByteOrderMark(bytes);
    if (mark.length) return {mark.encoding == TextEncoding::Utf8 ? EncodingChoice::Utf8 : EncodingChoice::Utf16, mark.encoding};
    const TextEncoding utf16 = Utf16ByPattern(bytes);
    if (utf16 != TextEncoding::SingleByte) return {EncodingChoice::Utf16, utf16};
    const std::string_view text = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
    const Utf8Count utf8 = CountUtf8(text.substr(0, kDetectorSampleBytes), true);
    const bool cut = text.size() > kDetectorSampleBytes;
    if ((utf8.valid || cut) && utf8.multiByte && Utf8ReadsAsText(text)) return {EncodingChoice::Utf8, TextEncoding::Utf8};
    return {DetectSingleBytePage(text), TextEncoding::SingleByte};
}

}  // namespace glintra
