// Encoding rules without Qt: the settings names, the mark, UTF-16 told by its
// zero bytes, and the UTF-8 count of code units.
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_encoding.h"

using namespace glintra;

namespace {
std::string B(const char* s, std::size_t n) { return std::string(s, n); }
}  // namespace

TEST(EncodingKeys, roundTripAndUnknownIsAuto) {
    for (EncodingChoice c : kEncodingChoices) EXPECT_EQ(EncodingFromKey(EncodingKey(c)), c);
    EXPECT_EQ(EncodingKey(EncodingChoice::Utf16), "utf-16");
    EXPECT_EQ(EncodingKey(EncodingChoice::Latin1), "latin1");
    EXPECT_EQ(EncodingKey(EncodingChoice::Koi8r), "koi8-r");
    EXPECT_EQ(ChoiceTable(EncodingChoice::Koi8r), &tables::kKoi8r);
    EXPECT_EQ(tables::kKoi8r[0xC1], u'а');
    for (const char* bad : {"", "utf8", "cp437 ", "koi8r"})
        EXPECT_EQ(EncodingFromKey(bad), EncodingChoice::Auto) << bad;
    // Names are read without regard to case.
    EXPECT_EQ(EncodingFromKey("UTF-8"), EncodingChoice::Utf8);
    EXPECT_EQ(EncodingFromKey("CP866"), EncodingChoice::Cp866);
    EXPECT_EQ(ChoiceTable(EncodingChoice::Cp866), &tables::kCp866);
    EXPECT_EQ(ChoiceTable(EncodingChoice::Utf8), nullptr);
    EXPECT_EQ(tables::kCp866[0xA0], u'а');
    EXPECT_EQ(tables::kCp866[0xDB], u'█');  // the box range is CP437's
}

TEST(EncodingDetection, markAndZeroBytes) {
    struct Row {
        std::string bytes;
        TextEncoding mark;
        std::size_t markLength;
        TextEncoding byZeros;
    };
    const Row rows[] = {
        {"\xEF\xBB\xBFx", TextEncoding::Utf8, 3, TextEncoding::SingleByte},
        {"\xEF\xBB\xBF", TextEncoding::Utf8, 3, TextEncoding::SingleByte},
        {"\xEF\xBB", TextEncoding::SingleByte, 0, TextEncoding::SingleByte},
        {B("\xFF\xFE"
           "A\0",
           4),
         TextEncoding::Utf16LE, 2, TextEncoding::SingleByte},
        {B("\xFE\xFF\0A", 4), TextEncoding::Utf16BE, 2, TextEncoding::SingleByte},
        {"\xFF\xFE", TextEncoding::Utf16LE, 2, TextEncoding::SingleByte},
        {"\xFF", TextEncoding::SingleByte, 0, TextEncoding::SingleByte},
        {B("H\0i\0", 4), TextEncoding::SingleByte, 0, TextEncoding::Utf16LE},
        {B("\0H\0i", 4), TextEncoding::SingleByte, 0, TextEncoding::Utf16BE},
        {B("H\0\xE9\0l\0l\0", 8), TextEncoding::SingleByte, 0, TextEncoding::Utf16LE},
        // Cyrillic without a mark has too few zero bytes to leave no doubt.
        {B("\x1F\x04\x40\x04\x38\x04 \0", 8), TextEncoding::SingleByte, 0, TextEncoding::SingleByte},
        {B("H\0", 2), TextEncoding::SingleByte, 0, TextEncoding::SingleByte},    // one zero proves nothing
        {B("ABC\0", 4), TextEncoding::SingleByte, 0, TextEncoding::SingleByte},  // a text ended by its zero
        {B("ABCDEFGH\0\0\0\0", 12), TextEncoding::SingleByte, 0, TextEncoding::SingleByte},
        {B("A\0\0B", 4), TextEncoding::SingleByte, 0, TextEncoding::SingleByte},  // zeros on both sides
        {B("\0\0\0\0", 4), TextEncoding::SingleByte, 0, TextEncoding::SingleByte},
        {B("\xDB\xDB\xDB\0\xDB\0\xDB\xDB\xDB\xDB\xDB\xDB", 12), TextEncoding::SingleByte, 0, TextEncoding::SingleByte},
        {"", TextEncoding::SingleByte, 0, TextEncoding::SingleByte},
    };
    for (const Row& r : rows) {
        const ByteOrderMark m = FindByteOrderMark(r.bytes);
        EXPECT_EQ(m.encoding, r.mark) << testing::PrintToString(r.bytes);
        EXPECT_EQ(m.length, r.markLength) << testing::PrintToString(r.bytes);
        if (!m.length) {
            EXPECT_EQ(Utf16ByZeroBytes(r.bytes), r.byZeros) << testing::PrintToString(r.bytes);
        }
    }
    // Only the sample counts: zeros far into the file decide nothing.
    std::string late(kUtf16SampleBytes, 'x');
    for (int i = 0; i < 64; ++i) late += std::string("y\0", 2);
    EXPECT_EQ(Utf16ByZeroBytes(late), TextEncoding::SingleByte);
}

TEST(EncodingDetection, utf8CountsWhatAReplacingDecoderGives) {
    struct Row {
        std::string bytes;
        std::size_t units;
        bool valid;
        bool multiByte;
    };
    const Row rows[] = {
        {"plain ascii text, longer than eight", 35, true, false},
        {"\xE2\x94\x80\xE2\x94\x80", 2, true, true},  // ──
        {"\xF0\x9F\x98\x80", 2, true, true},          // a pair of surrogates
        {"\xD0\x9F\xD1\x80\xD0\xB8", 3, true, true},  // При
        {"\xDB\xDB\xDB\xDB", 4, false, false},        // CP437 art: each byte one replacement
        {"\xDB\xDB\xDB\xB1\xB2", 4, false, true},     // ...though a pair may read as one
        {"\xC0\x80", 2, false, false},                // overlong zero
        {"\xE0\x80\x80", 3, false, false},            // overlong
        {"\xED\xA0\x80", 3, false, false},            // a surrogate
        {"\xF4\x90\x80\x80", 4, false, false},        // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", 5, false, false},
        {"\xE2\x94", 2, false, false},         // cut short
        {"\xE2\xE2\x94\x80", 2, false, true},  // stray lead, then a good one
        {"\x80", 1, false, false},
        {"", 0, true, false},
    };
    for (const Row& r : rows) {
        const Utf8Count c = CountUtf8(r.bytes);
        EXPECT_EQ(c.units, r.units) << testing::PrintToString(r.bytes);
        EXPECT_EQ(c.valid, r.valid) << testing::PrintToString(r.bytes);
        EXPECT_EQ(c.multiByte, r.multiByte) << testing::PrintToString(r.bytes);
    }
}
