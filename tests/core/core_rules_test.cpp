// Number, colour, font-size and text rules of the core.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>
#include <iconv.h>

#include "core/files/app_rules.h"
#include "core/text/codepages.h"
#include "core/layout/muldiv.h"
#include "core/layout/tcolor.h"
#include "core/layout/tfont.h"

using namespace glintra;

// Checks the core's small conversion rules against worked values: scaled division, font sizes and
// names, colours, the program title, the command line, error texts and code pages. Tests with a
// table run each row through the function and stream the row's input or label into the failure
// message, and since they use EXPECT, one bad row does not hide the next. The font tests rest on
// the division: a size in points becomes a pixel height by the same rounding. The code page test
// builds its expected values from the system's converter instead of a table. The tests share one
// piece of state, the font's pixels per inch, which is static and has to be put back after a
// change.
TEST(MulDiv, roundsHalvesAwayFromZero) {
    struct Row {
        int a, b, c, expected;
    };
    // Exact halves go away from zero on both sides: 1*3/2 is 1.5 and gives 2, -10*72/96 is -7.5
    // and gives -8. A zero divisor and a result beyond int both give -1. The last row fits
    // although its product does not, so the product must be held in more than 32 bits.
    const Row rows[] = {
        {9, 96, 72, 12},
        {14, 96, 72, 19},
        {-12, 72, 96, -9},
        {-19, 72, 96, -14},
        {1, 3, 2, 2},
        {-1, 3, 2, -2},
        {1, -3, 2, -2},
        {5, 1, 2, 3},
        {7, 1, 3, 2},
        {8, 1, 3, 3},
        {-10, 72, 96, -8},
        {13, 72, 96, 10},
        {0, 5, 7, 0},
        {1, 1, 0, -1},
        {2147483647, 2, 1, -1},
        {2147483647, 2, 2, 2147483647},
    };
    for (const auto& r : rows) EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.expected) << r.a << "*" << r.b << "/" << r.c;
}

TEST(TFont, sizeAndHeightFollowPixelsPerInch) {
    TFont font;
    // Height is minus size*ppi/72, rounded: 9*96/72 gives -12, and 14*96/72 is 18.67 and gives
    // -19.
    TFont::SetPixelsPerInch(96);
    font.SetSize(9);
    EXPECT_EQ(font.Height(), -12);
    font.SetSize(14);
    EXPECT_EQ(font.Height(), -19);
    font.SetHeight(-12);
    EXPECT_EQ(font.Size(), 9);
    font.SetHeight(13);  // a positive height is the cell height
    // The way back is -(13*72/96), that is -9.75, rounded to -10; the sign tells a cell height
    // from a character height.
    EXPECT_EQ(font.Size(), -10);
    TFont::SetPixelsPerInch(120);
    font.SetSize(9);
    EXPECT_EQ(font.Height(), -15);
    // The value belongs to the class, not to this font, so leaving 120 here would change the
    // heights other tests see.
    TFont::SetPixelsPerInch(96);
}

TEST(TFont, nameIsCutToCharactersNotBytes) {
    TFont font;
    font.SetName("");
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    font.SetName(std::string(40, 'x'));
    EXPECT_EQ(font.Name(), std::string(31, 'x'));
    std::string cyrillic;
    for (int i = 0; i < 40; ++i) cyrillic += "\xd0\x96";  // Ж
    font.SetName(cyrillic);
    // 31 characters of two bytes each; a cut at 31 bytes would have split a letter.
    EXPECT_EQ(font.Name().size(), 62u);
}

// A face name is cut by characters and bounded in bytes whatever the bytes:
// stray continuation bytes count as characters, not as nothing.
TEST(TFont, nameCutIsBoundedInBytesWhateverTheBytes) {
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Row {
        const char* what;
        std::string in, out;
    };
    // Each expected name holds 31 characters. In the second row C3 A9 is one and 30 stray A9
    // follow. In the last row E2 82 counts as one character and "a" as another, so 15 repeats make
    // 30 and a further E2 82 is the 31st. The literals are split before "a" because it would
    // otherwise be read as a hex digit of the escape.
    const Row rows[] = {
        {"stray continuation bytes", std::string(1000000, '\x80'), std::string(31, '\x80')},
        {"a lead with too many followers", "\xC3" + std::string(100, '\xA9'), "\xC3\xA9" + std::string(30, '\xA9')},
        {"four-byte characters", times("\xF0\x9F\x98\x80", 40), times("\xF0\x9F\x98\x80", 31)},
        {"bytes that never lead", std::string(40, '\xFF'), std::string(31, '\xFF')},
        {"a cut sequence then ASCII", times("\xE2\x82"
                                            "a",
                                            40),
         times("\xE2\x82"
               "a",
               15) +
             "\xE2\x82"},
    };
    for (const Row& row : rows) {
        TFont font;
        font.SetName(row.in);
        EXPECT_EQ(font.Name(), row.out) << row.what;
        EXPECT_LE(font.Name().size(), 4 * kMaxFaceNameChars) << row.what;
    }
}

// Red sits in the lowest byte and green in the next, so lime is 0x00FF00, or 65280. A system
// colour is negative as an int and has its index in the low byte: -16777201 is 0xFF00000F, index
// 15.
TEST(TColor, componentsAndSystemColours) {
    EXPECT_EQ(clLime, 65280);
    EXPECT_EQ(RGB(255, 0, 0), 255);
    EXPECT_EQ(GreenOf(clLime), 255);
    EXPECT_TRUE(IsSystemColor(clBtnFace));
    EXPECT_EQ(SystemColorIndex(clBtnFace), 15);
    EXPECT_EQ(clBtnFace, -16777201);
}

TEST(ApplicationTitle, fromProgramFileName) {
    struct Row {
        const char* path;
        const char* title;
    };
    const Row rows[] = {
        {"/opt/MyView.EXE", "Myview"},
        {"/usr/bin/VIEWER.EXE", "Viewer"},
        {"/x/my.tool.exe", "my"},
        {"/usr/bin/glintra", "Glintra"},
        {"/usr/bin/GLINTRA", "Glintra"},
        {"noslash", "Noslash"},
        {"/dir.with.dots/App", "App"},
        {"/a/.hidden", ""},
    };
    for (const auto& r : rows) {
        std::string expected = r.title;
        // The title keeps the first letter's case from the file name, so the table's own first
        // letter is overwritten: "/usr/bin/glintra" expects "glintra". Without a slash rfind gives
        // npos, and npos + 1 wraps to 0, the first character.
        if (!expected.empty()) expected[0] = r.path[std::string(r.path).rfind('/') + 1];
        EXPECT_EQ(ApplicationTitleFromPath(r.path), expected) << r.path;
    }
}

TEST(CommandLine, onlyHelpAndVersionAloneAreOptions) {
    using Action = CommandLine::Action;
    using Args = std::vector<std::string>;
    struct Row {
        Args in;
        Action action;
        Args arguments;  // what start-up opens, the first being the file
    };
    // Only the first argument is looked at, and it must match exactly. A leading "--" is dropped
    // only when something follows it, so "--" alone is itself the file to open.
    const Row rows[] = {
        {{}, Action::Open, {}},
        {{"--help"}, Action::Help, {}},
        {{"--version"}, Action::Version, {}},
        {{"--help", "a.nfo"}, Action::Help, {}},
        {{"--version", "--help"}, Action::Version, {}},
        // a file named like an option stays openable after "--"
        {{"--", "--help"}, Action::Open, {"--help"}},
        {{"--", "--version"}, Action::Open, {"--version"}},
        {{"--", "-platform", "x"}, Action::Open, {"-platform", "x"}},
        {{"--", "--"}, Action::Open, {"--"}},
        {{"--", "a.nfo"}, Action::Open, {"a.nfo"}},
        {{"--", ""}, Action::Open, {""}},
        // everything else is the first-argument rule as it was
        {{"--"}, Action::Open, {"--"}},
        {{"a.nfo", "--help"}, Action::Open, {"a.nfo", "--help"}},
        {{"-h"}, Action::Open, {"-h"}},
        {{"--help=1"}, Action::Open, {"--help=1"}},
        {{"--HELP"}, Action::Open, {"--HELP"}},
        {{"-help"}, Action::Open, {"-help"}},
        {{"--versio"}, Action::Open, {"--versio"}},
        {{"-platform", "x.nfo"}, Action::Open, {"-platform", "x.nfo"}},
    };
    for (const auto& r : rows) {
        const CommandLine line = ReadCommandLine(r.in);
        std::string shown;
        // Brackets keep an empty argument visible in the message.
        for (const auto& a : r.in) shown += "[" + a + "]";
        EXPECT_EQ(line.action, r.action) << shown;
        EXPECT_EQ(line.arguments, r.arguments) << shown;
    }
}

TEST(ErrorBoxText, fullStopRule) {
    struct Row {
        const char* in;
        const char* out;
    };
    // The rows fit one rule on the last byte: a full stop is added when it is above '.' (0x2E), so
    // '?' and ':' get one while '!', ')' and a blank do not. The Cyrillic row ends in 0xB0, which
    // has to compare as unsigned to count as above.
    const Row rows[] = {
        {"Disk full", "Disk full."},
        {"Error 42", "Error 42."},
        {"Why?", "Why?."},
        {"Ends:", "Ends:."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(x)", "(x)"},
        {"a,", "a,"},
        {"a-", "a-"},
        {"say \"x\"", "say \"x\""},
        {"blank ", "blank "},
        {"", ""},
        {"\xd0\x9e\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0", "\xd0\x9e\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0."},
    };
    for (const auto& r : rows) EXPECT_EQ(ErrorBoxText(r.in), r.out) << r.in;
}

TEST(SystemErrorText, trailingPunctuationRemoved) {
    // The expected words are the C library's English messages, so the test needs a locale that
    // leaves them untranslated.
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(SystemErrorText(EACCES), "Permission denied");
}

// The system's converter (glibc iconv) as an independent source for every
// table: a byte it decodes must decode the same here; a byte it rejects keeps
// its own value. The DOS pages show the control bytes as the DOS screen drew
// them, which iconv does not know; those glyphs are listed here.
namespace {

char16_t IconvByte(const char* page, unsigned char byte, bool* defined) {
    // Naming the byte order keeps iconv from writing a byte order mark, which would spoil the
    // two-byte check below. Opening a converter for each byte means no shift or composing state
    // carries over.
    iconv_t cd = iconv_open("UTF-16LE", page);
    if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr): iconv's error value
        ADD_FAILURE() << "iconv lacks " << page;
        *defined = false;
        return 0;
    }
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    // Pages such as CP1255 and CP1258 hold a letter back in case a combining mark follows. Without
    // this call such a byte would give no output and pass for undefined.
    iconv(cd, nullptr, nullptr, &outp, &outLeft);  // flush a page that composes
    iconv_close(cd);
    *defined = r != static_cast<std::size_t>(-1) && sizeof out - outLeft == 2;
    // Low byte first; the casts stop a byte above 0x7F from being sign-extended. The value means
    // something only when defined is true.
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
}

}  // namespace

TEST(CodePages, everyTableMatchesTheSystemConverter) {
    const char16_t dosControls[32] = {
        u' ', u'☺', u'☻', u'♥', u'♦', u'♣', u'♠', u'•', u'◘', u'○', u'◙', u'♂', u'♀', u'♪', u'♫', u'☼',
        u'►', u'◄', u'↕', u'‼', u'¶', u'§', u'▬', u'↨', u'↑', u'↓', u'→', u'←', u'∟', u'↔', u'▲', u'▼'};
    struct Page {
        const char* iconvName;
        const CodePageTable& table;
        bool dos;
    };
    const Page pages[] = {
        {"CP437", tables::kCp437, true},
        {"CP866", tables::kCp866, true},
        {"CP850", tables::kCp850, true},
        {"ISO-8859-1", tables::kLatin1, false},
        {"CP1250", tables::kCp1250, false},
        {"CP1251", tables::kCp1251, false},
        {"CP1252", tables::kCp1252, false},
        {"CP1253", tables::kCp1253, false},
        {"CP1254", tables::kCp1254, false},
        {"CP1255", tables::kCp1255, false},
        {"CP1256", tables::kCp1256, false},
        {"CP1257", tables::kCp1257, false},
        {"CP1258", tables::kCp1258, false},
        {"CP874", tables::kCp874, false},
    };
    for (const Page& p : pages) {
        // An int, since an unsigned char would wrap at 255 and never end the loop.
        for (int b = 0; b < 256; ++b) {
            char16_t expected;
            if (p.dos && b < 0x20) {
                expected = dosControls[b];
            } else if (p.dos && b == 0x7F) {
                expected = u'⌂';
            } else {
                bool defined = false;
                const char16_t c = IconvByte(p.iconvName, static_cast<unsigned char>(b), &defined);
                // For example, CP1252 leaves 0x81 undefined, so the table must hold U+0081.
                expected = defined ? c : static_cast<char16_t>(b);
            }
            EXPECT_EQ(static_cast<int>(p.table[static_cast<std::size_t>(b)]), static_cast<int>(expected))
                << p.iconvName << " byte " << b;
        }
    }
}

TEST(CodePages, charsetsChooseTheirPage) {
    struct Row {
        std::uint8_t charset;
        int page;
        unsigned char byte;
        char16_t ch;
    };
    // The bytes are ones whose meaning depends on the page: 0xE0 is alef in 1255 but a with ogonek
    // in 1257.
    const Row rows[] = {
        {OEM_CHARSET, 437, 0xDB, u'\u2588'},
        {ANSI_CHARSET, 1252, 0x80, u'\u20AC'},
        {DEFAULT_CHARSET, 1252, 0xE9, u'\u00E9'},
        {RUSSIAN_CHARSET, 1251, 0xC0, u'\u0410'},
        {EASTEUROPE_CHARSET, 1250, 0x8A, u'\u0160'},
        {GREEK_CHARSET, 1253, 0xC1, u'\u0391'},
        {TURKISH_CHARSET, 1254, 0xF0, u'\u011F'},
        {HEBREW_CHARSET, 1255, 0xE0, u'\u05D0'},
        {ARABIC_CHARSET, 1256, 0xC7, u'\u0627'},
        {BALTIC_CHARSET, 1257, 0xE0, u'\u0105'},
        {VIETNAMESE_CHARSET, 1258, 0xC3, u'\u0102'},
        {THAI_CHARSET, 874, 0xA1, u'\u0E01'},
        {ANSI_CHARSET, 1252, 0x81, u'\u0081'},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(CodePageNumber(r.charset), r.page);
        // Cast to int because a uint8_t would print as a character.
        EXPECT_EQ(CodePageForCharset(r.charset)[r.byte], r.ch) << int(r.charset);
    }
}
