// The byte-level text helpers the core shares: blanks, trimming, ASCII case,
// hexadecimal digits. Bytes outside ASCII are never letters or digits.
#include <gtest/gtest.h>

#include "core/text/ascii.h"

using namespace glintra;

// Only space and tab are blanks, so "\r a \n" comes back whole: its ends are line-end characters,
// which shield the spaces inside. TrimAny strips whichever characters its second argument lists.
TEST(Ascii, blanksAndTrimming) {
    EXPECT_TRUE(IsBlank(' '));
    EXPECT_TRUE(IsBlank('\t'));
    for (const char c : {'\r', '\n', '\0', '\v', '\xA0', 'a'}) EXPECT_FALSE(IsBlank(c)) << int(c);
    EXPECT_EQ(TrimBlanks(" \t a b \t "), "a b");
    EXPECT_EQ(TrimBlanks("\r a \n"), "\r a \n");
    EXPECT_EQ(TrimBlanks(" \t "), "");
    EXPECT_EQ(TrimAny("\r\n x\r", " \r\n"), "x");
}

TEST(Ascii, caseFoldsOnlyAsciiLetters) {
    EXPECT_EQ(AsciiLower('A'), 'a');
    EXPECT_EQ(AsciiLower('Z'), 'z');
    // '@' and '[' stand right before 'A' and right after 'Z' in ASCII, so a range one too wide
    // shows here.
    for (const char c : {'a', '@', '[', '0', '\xC0', '\xD0'}) EXPECT_EQ(AsciiLower(c), c) << int(c);
    EXPECT_TRUE(EqualsIgnoringAsciiCase("FontSize", "fONTsIZE"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("FontSize", "FontSize "));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("\xD0\x96", "\xD0\xB6"));  // no case beyond ASCII
}

TEST(Ascii, hexadecimalDigitsAndValues) {
    // All 256 bytes are tried, with the position in the digit string as the expected value: 'F' is
    // lowered to 'f', found at 15.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char* digits = "0123456789abcdef";
        const char* p = std::char_traits<char>::find(digits, 16, AsciiLower(c));
        EXPECT_EQ(HexDigitValue(c), p ? static_cast<int>(p - digits) : -1) << b;
    }
    struct Row {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    // The value must fit 32 bits, however many digits there are: "000000000FF" has eleven and is
    // 0xFF, while "100000000" needs 33 bits and gives nothing.
    const Row rows[] = {
        {"0", 0u},
        {"fF00", 0xFF00u},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"000000000FF", 0xFFu},
        {"100000000", std::nullopt},
        {"", std::nullopt},
        {"12g", std::nullopt},
        {" 1", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(HexValue32(row.text), row.value) << row.text;
}
