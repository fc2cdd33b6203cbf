// Number, colour, font-size and text rules of the core.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/core/app_rules.h"
#include "platform/core/codepages.h"
#include "platform/core/muldiv.h"
#include "platform/core/tcolor.h"
#include "platform/core/tfont.h"

using namespace glintra;

// Holds small rules of the core to literal results, mostly through tables of rows whose loops name
// the failing row. Font heights follow the same arithmetic as the MulDiv rows: 14 * 96 / 72 is
// 18.67, which gives 19 here and a height of -19 in the font test. Pixels per inch is static in
// TFont and so shared by the whole process; the test that changes it puts 96 back at its end.
TEST(MulDiv, roundsHalvesAwayFromZero) {
    struct Row { int a, b, c, expected; };
    // 1 * 3 / 2 is 1.5 and gives 2, while -1 * 3 / 2 gives -2. A zero divisor and a result too big
    // for int both give -1. The last row shows that only the result has to fit: 2147483647 * 2
    // overflows an int, yet dividing by 2 brings it back into range.
    const Row rows[] = {
        {9, 96, 72, 12},  {14, 96, 72, 19},   {-12, 72, 96, -9}, {-19, 72, 96, -14},
        {1, 3, 2, 2},     {-1, 3, 2, -2},     {1, -3, 2, -2},    {5, 1, 2, 3},
        {7, 1, 3, 2},     {8, 1, 3, 3},       {-10, 72, 96, -8}, {13, 72, 96, 10},
        {0, 5, 7, 0},     {1, 1, 0, -1},      {2147483647, 2, 1, -1},
        {2147483647, 2, 2, 2147483647},
    };
    for (const auto& r : rows) EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.expected) << r.a << "*" << r.b << "/" << r.c;
}

TEST(TFont, sizeAndHeightFollowPixelsPerInch) {
    TFont font;
    TFont::SetPixelsPerInch(96);
    font.SetSize(9);
    // A size in points gives a negative height: 9 * 96 / 72 = 12, stored as -12.
    EXPECT_EQ(font.Height(), -12);
    font.SetSize(14);
    EXPECT_EQ(font.Height(), -19);
    font.SetHeight(-12);
    EXPECT_EQ(font.Size(), 9);
    font.SetHeight(13);  // a positive height is the cell height
    // 13 * 72 / 96 is 9.75, rounded to 10. The sign is turned in both directions, so a positive
    // height reads back as a negative size.
    EXPECT_EQ(font.Size(), -10);
    TFont::SetPixelsPerInch(120);
    font.SetSize(9);
    // The size is converted with the new value: 9 * 120 / 72 = 15.
    EXPECT_EQ(font.Height(), -15);
    // The value is static and outlives this font, so later tests would otherwise compute with 120.
    TFont::SetPixelsPerInch(96);
}

// The limit is 31 characters. An empty name given to a new font leaves it with MS Sans Serif.
TEST(TFont, nameIsCutToCharactersNotBytes) {
    TFont font;
    font.SetName("");
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    font.SetName(std::string(40, 'x'));
    EXPECT_EQ(font.Name(), std::string(31, 'x'));
    std::string cyrillic;
    for (int i = 0; i < 40; ++i) cyrillic += "\xd0\x96";  // Ж
    font.SetName(cyrillic);
    // Each of these letters takes two bytes, so 31 of them are 62 bytes. A cut at 31 bytes would
    // split a letter and leave broken UTF-8.
    EXPECT_EQ(font.Name().size(), 62u);
}

// Red sits in the lowest byte and green in the next, so full green is 255 * 256 = 65280. A system
// colour is negative and carries its index in the low bits: -16777201 is 0xFF00000F, index 15.
TEST(TColor, componentsAndSystemColours) {
    EXPECT_EQ(clLime, 65280);
    EXPECT_EQ(RGB(255, 0, 0), 255);
    EXPECT_EQ(GreenOf(clLime), 255);
    EXPECT_TRUE(IsSystemColor(clBtnFace));
    EXPECT_EQ(SystemColorIndex(clBtnFace), 15);
    EXPECT_EQ(clBtnFace, -16777201);
}

TEST(ApplicationTitle, fromProgramFileName) {
    struct Row { const char* path; const char* title; };
    // The name ends at its first dot, so my.tool.exe gives my and .hidden gives nothing. Dots in
    // the folder part do not count.
    const Row rows[] = {
        {"/opt/MyView.EXE", "Myview"}, {"/usr/bin/VIEWER.EXE", "Viewer"},
        {"/x/my.tool.exe", "my"},      {"/usr/bin/glintra", "Glintra"},
        {"/usr/bin/GLINTRA", "Glintra"}, {"noslash", "Noslash"},
        {"/dir.with.dots/App", "App"}, {"/a/.hidden", ""},
    };
    for (const auto& r : rows) {
        std::string expected = r.title;
        // The first letter keeps the case it has in the path, so /usr/bin/glintra expects glintra;
        // the table settles the rest, which is in lower case. Without a slash rfind gives npos,
        // and adding 1 wraps to index 0. An empty title has no first letter to replace.
        if (!expected.empty()) expected[0] = r.path[std::string(r.path).rfind('/') + 1];
        EXPECT_EQ(ApplicationTitleFromPath(r.path), expected) << r.path;
    }
}

TEST(ErrorBoxText, fullStopRule) {
    struct Row { const char* in; const char* out; };
    // A stop is added after a letter, a digit, a question mark or a colon. Text ending in a stop,
    // an exclamation mark, a bracket, a comma, a hyphen, a quote or a blank stays as it is, and so
    // does empty text. The last row ends in a letter outside ASCII, which must count as a letter
    // too.
    const Row rows[] = {
        {"Disk full", "Disk full."},  {"Error 42", "Error 42."}, {"Why?", "Why?."},
        {"Ends:", "Ends:."},          {"Done.", "Done."},        {"Stop!", "Stop!"},
        {"(x)", "(x)"},               {"a,", "a,"},              {"a-", "a-"},
        {"say \"x\"", "say \"x\""},   {"blank ", "blank "},      {"", ""},
        {"\xd0\x9e\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0", "\xd0\x9e\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0."},
    };
    for (const auto& r : rows) EXPECT_EQ(ErrorBoxText(r.in), r.out) << r.in;
}

// Both texts end in a letter, so ErrorBoxText would add a single stop to them.
TEST(SystemErrorText, trailingPunctuationRemoved) {
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(SystemErrorText(EACCES), "Permission denied");
}

// Every byte of CP437 against its Unicode character, as the DOS screen showed it.
TEST(CodePages, cp437EveryByte) {
    // Indexed by byte, sixteen to a row: byte 0xDB is row 13, column 11, which holds 0x2588. The
    // low bytes map to pictures, not to control codes.
    const char32_t expected[256] = {
        0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
        0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
        0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
        0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
        0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
        0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
        0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
        0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x2302,
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
        0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
        0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
        0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
        0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
        0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
    };
    const CodePageTable& table = CodePageForCharset(OEM_CHARSET);
    // The cast gives both sides of the comparison the same character type.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(static_cast<char32_t>(table[b]), expected[b]) << "byte " << b;
}

TEST(CodePages, charsetsChooseTheirPage) {
    struct Row { std::uint8_t charset; int page; unsigned char byte; char16_t ch; };
    // The byte 0xE0 stands in two rows and gives U+05D0 for Hebrew but U+0105 for Baltic, so a
    // wrongly chosen page shows. DEFAULT_CHARSET shares page 1252 with ANSI_CHARSET. Page 1252
    // assigns no character to 0x81, and the last row expects the code point of the same number.
    const Row rows[] = {
        {OEM_CHARSET, 437, 0xDB, u'\u2588'},     {ANSI_CHARSET, 1252, 0x80, u'\u20AC'},
        {DEFAULT_CHARSET, 1252, 0xE9, u'\u00E9'}, {RUSSIAN_CHARSET, 1251, 0xC0, u'\u0410'},
        {EASTEUROPE_CHARSET, 1250, 0x8A, u'\u0160'}, {GREEK_CHARSET, 1253, 0xC1, u'\u0391'},
        {TURKISH_CHARSET, 1254, 0xF0, u'\u011F'}, {HEBREW_CHARSET, 1255, 0xE0, u'\u05D0'},
        {ARABIC_CHARSET, 1256, 0xC7, u'\u0627'},  {BALTIC_CHARSET, 1257, 0xE0, u'\u0105'},
        {VIETNAMESE_CHARSET, 1258, 0xC3, u'\u0102'}, {THAI_CHARSET, 874, 0xA1, u'\u0E01'},
        {ANSI_CHARSET, 1252, 0x81, u'\u0081'},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(CodePageNumber(r.charset), r.page);
        // Printed as int, since a uint8_t would go to the stream as a character.
        EXPECT_EQ(CodePageForCharset(r.charset)[r.byte], r.ch) << int(r.charset);
    }
}
