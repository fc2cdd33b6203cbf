#pragma once
// The automatic choice of encoding, for a text whose view font uses the DOS
// character set: each candidate page is given the evidence its reading of the
// bytes finds, and CP437 wins every doubt, since DOS art shown through another
// page is the worst outcome. Everything here looks at a bounded prefix.
#include <cstddef>
#include <string_view>

#include "core/text/text_encoding.h"

namespace glintra {

inline constexpr std::size_t kDetectorSampleBytes = 64 * 1024;

// UTF-16 without a mark, in the first kUtf16SampleBytes up to the first zero
// unit: at least two units, every one a character of text (no control but tab
// and line breaks, surrogates only in pairs), and nine in ten of them with
// the same side's byte at most 0x06, as Latin, Greek, Cyrillic, Armenian,
// Hebrew and Arabic have it; a single-byte text has no zero bytes and few
// control bytes, so it never reads so. Anything else is SingleByte.
TextEncoding Utf16ByPattern(std::string_view bytes);

// Whether valid UTF-8 with multi-byte characters reads as text rather than as
// CP437 art (or Cyrillic in a DOS page) whose bytes happen to be valid: four
// in five at least of its characters of the scripts beyond Latin and the
// common signs (Greek to N'Ko, and those of three bytes from Samaritan to
// Hangul) stand in runs of one script that has words of its own (three
// letters or more, not one or two repeated), and no character lies past the
// second plane. Judged on the first kDetectorSampleBytes.
bool Utf8ReadsAsText(std::string_view bytes);

// The single-byte page of a text with no mark, no UTF-16 and no UTF-8 (first
// kDetectorSampleBytes): CP866, Windows-1251 or KOI8-R when that page gives
// Russian words (letters of the page between blanks, punctuation or line ends,
// of one case pattern, with Russian letter pairs), Latin-1 or Windows-1252 when
// high bytes are letters inside words of ASCII letters or Amiga-style symbols
// with nothing of DOS art about the file, and CP437 otherwise.
// `weighed`, when given, receives the CP437 against Latin-1 evidence where
// it was weighed (no Cyrillic page gave Russian).
struct LatinEvidence;
EncodingChoice DetectSingleBytePage(std::string_view bytes, LatinEvidence* weighed = nullptr);

// The whole automatic choice on the bytes of a file: the mark, UTF-16, UTF-8
// and then the single-byte page on the text before its first zero byte. The
// result is Cp437, Cp866, Cp1251, Koi8r, Latin1, Cp1252, Utf8 or Utf16 (whose
// byte order `encoding` gives).
struct Detection {
    EncodingChoice choice = EncodingChoice::Cp437;
    TextEncoding encoding = TextEncoding::SingleByte;
};
Detection DetectEncoding(std::string_view bytes);

// What the weighing found, for tests and for tuning (DetectSingleBytePage
// decides on these).
struct CyrillicEvidence {
    int goodWords = 0;    // words of two letters or more that read as Russian
    int goodLetters = 0;  // letters in the words that read as Russian
    int badLetters = 0;   // letters in runs that do not
    int stray = 0;        // other bytes past ASCII that are no box piece, blank or punctuation
    long score = 0;       // Russian letter-pair evidence of the good words
    long bestWord = 0;
    int distinct = 0;  // different letters in the good words
};
CyrillicEvidence WeighCyrillic(std::string_view bytes, EncodingChoice choice);

struct LatinEvidence {
    int latin = 0;     // for Latin-1 (and 1252)
    int dos = 0;       // for CP437
    int windows = 0;   // 1252's quotes, dashes and apostrophes
    int controls = 0;  // bytes 0x80-0x9F that 1252 does not explain either
    int art = 0;       // distinct pairs of joined CP437 art pieces, and pieces that form fills
    bool ansi = false;
};
LatinEvidence WeighLatin(std::string_view bytes);

}  // namespace glintra
