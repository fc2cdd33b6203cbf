#pragma once
// How a file's bytes become characters: the user's choice of encoding, the
// byte-order mark, the zero-byte pattern of UTF-16 without a mark, and the
// UTF-8 rules (validity, and how many UTF-16 code units a decoder gives). The
// weighing of the automatic choice is in core/text/encoding_detector.h.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/text/codepages.h"

namespace glintra {

// The user's choice, in the order the choices are offered.
enum class EncodingChoice : std::uint8_t { Auto,
                                           Cp437,
                                           Cp866,
                                           Cp850,
                                           Latin1,
                                           Cp1251,
                                           Cp1252,
                                           Koi8r,
                                           Utf8,
                                           Utf16 };
inline constexpr EncodingChoice kEncodingChoices[] = {
    EncodingChoice::Auto, EncodingChoice::Cp437, EncodingChoice::Cp866, EncodingChoice::Cp850,
    EncodingChoice::Latin1, EncodingChoice::Cp1251, EncodingChoice::Cp1252, EncodingChoice::Koi8r,
    EncodingChoice::Utf8, EncodingChoice::Utf16};

// How Auto decides. Weighed, with the view font on the DOS character set: the
// mark, UTF-16, UTF-8 and the single-byte page told by the encoding detector.
// FontPage, with any other character set: the mark, UTF-16 by its zero bytes,
// valid UTF-8, and otherwise the page of the font's character set.
enum class AutoRule : std::uint8_t { Weighed,
                                     FontPage };

// How Auto reads for a view whose font's page is `fontPage`: weighed on the
// DOS character set (CP437), through the font's page on any other.
inline AutoRule AutoRuleFor(const CodePageTable& fontPage) {
    return &fontPage == &tables::kCp437 ? AutoRule::Weighed : AutoRule::FontPage;
}

// The settings-file spelling ("auto", "cp437", ..., "koi8-r", "utf-16"), and back:
// anything unknown or empty is Auto.
std::string_view EncodingKey(EncodingChoice choice);
EncodingChoice EncodingFromKey(std::string_view key);

// The table of a single-byte choice; nullptr for Auto, UTF-8 and UTF-16.
const CodePageTable* ChoiceTable(EncodingChoice choice);

// How the bytes of a loaded text are read. SingleByte goes through a table: the
// chosen page, or the one of the view font's character set.
enum class TextEncoding : std::uint8_t { SingleByte,
                                         Utf8,
                                         Utf16LE,
                                         Utf16BE };

struct ByteOrderMark {
    TextEncoding encoding = TextEncoding::SingleByte;
    std::size_t length = 0;  // 0: no mark
};
// The mark at the start of `bytes`: EF BB BF, FF FE or FE FF.
ByteOrderMark FindByteOrderMark(std::string_view bytes);

// UTF-16 without a mark, told by its zero bytes in the first kUtf16SampleBytes:
// up to the first zero unit, at least two units and half of them have a
// zero byte, all on the same side (high byte in LE, the first in BE) and none
// on the other. Anything else is SingleByte.
inline constexpr std::size_t kUtf16SampleBytes = 4096;
TextEncoding Utf16ByZeroBytes(std::string_view bytes);

// UTF-8 of one run of bytes. `units` counts the UTF-16 code units a decoder
// gives that replaces each byte it cannot read with U+FFFD: one per sequence
// of up to three bytes, two for a four-byte one, one per stray byte. `multiByte`
// says whether a valid sequence of two or more bytes occurred.
struct Utf8Count {
    std::size_t units = 0;
    bool valid = true;
    bool multiByte = false;
};
// With `stopAtInvalid` the count ends at the first invalid byte (valid false).
Utf8Count CountUtf8(std::string_view bytes, bool stopAtInvalid = false);
// The length of the valid sequence at the start of `bytes`, 0 when there is
// none (overlong forms, surrogates and code points past U+10FFFF are invalid).
std::size_t Utf8SequenceLength(std::string_view bytes);

}  // namespace glintra
