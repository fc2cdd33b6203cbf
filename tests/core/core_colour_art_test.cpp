// Colour art: the cells each sequence and code gives, the widths, the bound,
// the recogniser, the plain text, and hostile input.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "core/art/colour_art.h"
#include "core/art/sauce.h"

namespace glintra {
namespace {

using namespace std::string_literals;

// Parses without looking for a SAUCE record. Width 0 leaves the choice of width to the parser,
// which takes 80 columns or, for some files, the content's own width.
ArtGrid Ansi(const std::string& s, int width = 0, bool ice = false) { return ParseAnsi(s, ArtOptions{width, ice}); }

// A SAUCE record (with the 0x1A before it) for `art`.
std::string WithSauce(const std::string& art, int dataType, int fileType, int tinfo1 = 0, int flags = 0, const std::string& font = "") {
    // The record is 128 bytes long: the 7 of "SAUCE00" and 121 spaces, over which the fields below
    // are written at their fixed offsets.
    std::string r = "SAUCE00" + std::string(121, ' ');
    r[94] = static_cast<char>(dataType);
    r[95] = static_cast<char>(fileType);
    r[96] = static_cast<char>(tinfo1 & 255);
    r[97] = static_cast<char>(tinfo1 >> 8);
    // TInfo1, the width for ANSI, is stored low byte first: 977 is 0x03D1 and goes in as 0xD1,
    // 0x03.
    for (int k = 98; k < 104; ++k) r[static_cast<std::size_t>(k)] = '\0';
    r[104] = '\0';
    r[105] = static_cast<char>(flags);
    // The font name has 22 bytes, filled up with zeros; a longer name would be cut.
    for (int k = 106; k < 128; ++k) r[static_cast<std::size_t>(k)] = k - 106 < static_cast<int>(font.size()) ? font[static_cast<std::size_t>(k - 106)] : '\0';
    return art + "\x1A" + r;
}

// Takes a file the whole way: the record is read first, since it can decide both the format and
// the width, then the format is recognised and the art parsed. The pointer is null without a
// record and otherwise points into the local optional, which outlives both calls.
ArtGrid Whole(const std::string& file) {
    const std::optional<SauceRecord> sauce = ParseSauce(file);
    const SauceRecord* s = sauce ? &*sauce : nullptr;
    return ParseColourArt(file, s, RecogniseColourArt(file, s));
}

// The mark sets a direct colour apart from a palette index, which the tables give as a bare
// number: full red is Rgb(0xFF0000), the palette's bright red is 12.
constexpr ArtColour Rgb(std::uint32_t v) { return kArtRgb | v; }

// One input and the single cell checked in its grid. Row and column count from 0. The colours are
// those to be drawn, after bold, inverse, conceal and iCE have been applied, while the attributes
// keep a record of what was set.
struct CellCase {
    const char* name;
    std::string input;
    int width;
    bool ice;
    int row, col;
    char32_t ch;
    ArtColour fg, bg;
    std::uint8_t attributes;
};

// Palette indices are in VGA order, so SGR 31 is 4, 33 is 6 and 34 is 1; bold adds 8 to the front,
// making "1;31" 12. With "1;7" the colours 7 on 0 swap to 0 on 7 and the 8 stays in front, giving
// 8 on 7. Cursor parameters count from 1 and the cells from 0, so "3;5H" leads to row 2, column 4.
const CellCase kCells[] = {
    {"plain", "A", 0, false, 0, 0, U'A', 7, 0, 0},
    {"sgr 0 resets", "\x1b[31;44m\x1b[0mA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"sgr empty resets", "\x1b[31m\x1b[mA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"sgr 1 bright", "\x1b[1mA", 0, false, 0, 0, U'A', 15, 0, kArtBold},
    {"sgr 1 then 31", "\x1b[1;31mA", 0, false, 0, 0, U'A', 12, 0, kArtBold},
    {"sgr 31 then 1", "\x1b[31;1mA", 0, false, 0, 0, U'A', 12, 0, kArtBold},
    {"sgr 2 faint", "\x1b[2mA", 0, false, 0, 0, U'A', 7, 0, kArtFaint},
    {"sgr 4 underline", "\x1b[4mA", 0, false, 0, 0, U'A', 7, 0, kArtUnderline},
    {"sgr 5 without ice: steady", "\x1b[5;47mA", 0, false, 0, 0, U'A', 7, 7, kArtBlink},
    {"sgr 5 with ice: bright background", "\x1b[5;47mA", 0, true, 0, 0, U'A', 7, 15, 0},
    {"sgr 7 inverse", "\x1b[7mA", 0, false, 0, 0, U'A', 0, 7, kArtInverse},
    {"sgr 1;7 keeps the brightness in front", "\x1b[1;7mA", 0, false, 0, 0, U'A', 8, 7, kArtBold | kArtInverse},
    {"sgr 8 conceal", "\x1b[8;44mA", 0, false, 0, 0, U'A', 1, 1, kArtConceal},
    {"sgr 21 ends bold", "\x1b[1m\x1b[21mA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"sgr 22 ends bold and faint", "\x1b[1;2m\x1b[22mA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"sgr 24", "\x1b[4m\x1b[24mA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"sgr 25", "\x1b[5;47m\x1b[25mA", 0, false, 0, 0, U'A', 7, 7, 0},
    {"sgr 27", "\x1b[7m\x1b[27mA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"sgr 28", "\x1b[8m\x1b[28mA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"sgr 30-37 in VGA order", "\x1b[34mA\x1b[33mB\x1b[36mC", 0, false, 0, 0, U'A', 1, 0, 0},
    {"sgr 33 is brown", "\x1b[34mA\x1b[33mB", 0, false, 0, 1, U'B', 6, 0, 0},
    {"sgr 39 default front", "\x1b[31;39mA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"sgr 40-47", "\x1b[41mA", 0, false, 0, 0, U'A', 7, 4, 0},
    {"sgr 49 default back", "\x1b[44;49mA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"sgr 90-97", "\x1b[91mA", 0, false, 0, 0, U'A', 12, 0, 0},
    {"sgr 100-107", "\x1b[104mA", 0, false, 0, 0, U'A', 7, 9, 0},
    {"malformed 3724 changes nothing", "\x1b[3724mA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"256: cube", "\x1b[38;5;196mA", 0, false, 0, 0, U'A', Rgb(0xFF0000), 0, 0},
    {"256: grey back", "\x1b[48;5;232mA", 0, false, 0, 0, U'A', 7, Rgb(0x080808), 0},
    {"256: the sixteen are the palette's", "\x1b[38;5;9mA", 0, false, 0, 0, U'A', 12, 0, 0},
    {"24-bit front", "\x1b[38;2;1;2;3mA", 0, false, 0, 0, U'A', Rgb(0x010203), 0, 0},
    {"24-bit back, then a palette front", "\x1b[48;2;255;128;0;32mA", 0, false, 0, 0, U'A', 2, Rgb(0xFF8000), 0},
    {"24-bit values saturate", "\x1b[38;2;999;0;0mA", 0, false, 0, 0, U'A', Rgb(0xFF0000), 0, 0},
    {"PabloDraw t front", "\x1b[1;10;20;30tA", 0, false, 0, 0, U'A', Rgb(0x0A141E), 0, 0},
    {"PabloDraw t back", "\x1b[0;10;20;30tA", 0, false, 0, 0, U'A', 7, Rgb(0x0A141E), 0},
    {"bold does not brighten RGB", "\x1b[1m\x1b[38;2;1;2;3mA", 0, false, 0, 0, U'A', Rgb(0x010203), 0, kArtBold},
    {"A up", "x\r\n\x1b[AA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"A stops at the top", "\x1b[9AA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"B down", "\x1b[3BA", 0, false, 3, 0, U'A', 7, 0, 0},
    {"C forward", "\x1b[5CA", 0, false, 0, 5, U'A', 7, 0, 0},
    {"C stops at the last column", "\x1b[500CA", 0, false, 0, 79, U'A', 7, 0, 0},
    {"D back", "xyz\x1b[2DA", 0, false, 0, 1, U'A', 7, 0, 0},
    {"D 255 is column 1", "xyz\x1b[255DA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"E next line", "xx\x1b[2EA", 0, false, 2, 0, U'A', 7, 0, 0},
    {"F previous line", "\x1b[3Bxx\x1b[2FA", 0, false, 1, 0, U'A', 7, 0, 0},
    {"G column", "\x1b[10GA", 0, false, 0, 9, U'A', 7, 0, 0},
    {"d row", "\x1b[4dA", 0, false, 3, 0, U'A', 7, 0, 0},
    {"H row;column", "\x1b[3;5HA", 0, false, 2, 4, U'A', 7, 0, 0},
    {"f row;column", "\x1b[3;5fA", 0, false, 2, 4, U'A', 7, 0, 0},
    {"H home", "xx\x1b[HA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"H column alone", "\x1b[;7HA", 0, false, 0, 6, U'A', 7, 0, 0},
    {"s and u", "\x1b[2;2H\x1b[s\x1b[5;5H\x1b[uA", 0, false, 1, 1, U'A', 7, 0, 0},
    {"ESC 7 and ESC 8",
     "\x1b[2;2H\x1b"
     "7\x1b[5;5H\x1b"
     "8A",
     0, false, 1, 1, U'A', 7, 0, 0},
    {"2J clears and homes", "xyz\x1b[2JA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"2J leaves nothing behind", "xyz\x1b[2JA", 0, false, 0, 1, U' ', 7, 0, 0},
    {"K erases to the end", "xyz\x1b[2D\x1b[K", 0, false, 0, 2, U' ', 7, 0, 0},
    {"K keeps what is before", "xyz\x1b[2D\x1b[K", 0, false, 0, 0, U'x', 7, 0, 0},
    {"K in the background's colour", "xyz\x1b[2D\x1b[44m\x1b[K", 0, false, 0, 2, U' ', 7, 1, 0},
    {"1K erases to the cursor", "xyz\x1b[2D\x1b[1K", 0, false, 0, 1, U' ', 7, 0, 0},
    {"CR LF", "ab\r\ncd", 0, false, 1, 0, U'c', 7, 0, 0},
    {"lone LF starts the line", "ab\ncd", 0, false, 1, 0, U'c', 7, 0, 0},
    {"CR overprints", "ab\rc", 0, false, 0, 0, U'c', 7, 0, 0},
    {"tab stops every 8", "a\tb", 0, false, 0, 8, U'b', 7, 0, 0},
    {"backspace", "ab\bc", 0, false, 0, 1, U'c', 7, 0, 0},
    {"wrap at the width", "abcde", 4, false, 1, 0, U'e', 7, 0, 0},
    {"a full row and CR LF: the wrap and the line feed are a row each", "abcd\r\ne", 4, false, 2, 0, U'e', 7, 0, 0},
    {"zero byte is a blank cell", "a\0b"s, 0, false, 0, 2, U'b', 7, 0, 0},
    {"zero byte drawn blank", "a\0b"s, 0, false, 0, 1, U' ', 7, 0, 0},
    {"control bytes are pictures", "\x01\x03", 0, false, 0, 1, 3, 7, 0, 0},
    {"0x1A ends the art",
     "a\x1A"
     "b",
     0, false, 0, 1, U' ', 7, 0, 0},
    {"private sequence skipped", "\x1b[?7hA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"private SGR does not colour", "\x1b[?31mA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"unknown final skipped", "\x1b[6nA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"intermediate bytes skipped", "\x1b[1 qA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"broken by a line end", "\x1b[12\r\nA", 0, false, 1, 0, U'A', 7, 0, 0},
    {"too long to be a sequence", "\x1b[" + std::string(300, '1') + "mA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"music to ^N",
     "\x1b[MFT120L8CDE\x0e"
     "A",
     0, false, 0, 0, U'A', 7, 0, 0},
    {"OSC to BEL",
     "\x1b]4;1;rgb:ff/00/00\x07"
     "A",
     0, false, 0, 0, U'A', 7, 0, 0},
    {"OSC to ST", "\x1b]0;title\x1b\\A", 0, false, 0, 0, U'A', 7, 0, 0},
    {"charset escape", "\x1b(BA", 0, false, 0, 0, U'A', 7, 0, 0},
    {"a huge move stays within a screen", "\x1b[99999;1HA", 0, false, 24, 0, U'A', 7, 0, 0},
    {"a huge move down", "x\r\n\r\n\x1b[99999BA", 0, false, 26, 0, U'A', 7, 0, 0},
};

TEST(ColourArt, SequencesGiveTheirCells) {
    for (const CellCase& c : kCells) {
        SCOPED_TRACE(c.name);
        const ArtGrid g = Ansi(c.input, c.width, c.ice);
        // Fatal assertions, because At is called next with these indices and a grid that is too
        // small must stop the test first.
        ASSERT_LT(c.row, g.Height());
        ASSERT_LT(c.col, g.width);
        const ArtCell& cell = g.At(c.row, c.col);
        EXPECT_EQ(cell.ch, c.ch);
        EXPECT_EQ(cell.fg, c.fg);
        EXPECT_EQ(cell.bg, c.bg);
        EXPECT_EQ(cell.attributes, c.attributes);
    }
}

// Rows come from drawing alone. Unfinished sequences are swallowed to the end of the input, a
// colour or a clear draws no cell, and nothing after 0x1A is read, so each of these inputs leaves
// the grid empty.
TEST(ColourArt, NothingDrawnGivesNoRows) {
    for (const std::string& s : {""s, "\x1b[12"s, "\x1b["s, "\x1b"s, "\x1b[31m"s, "\x1b]0;never ends"s,
                                 "\x1A"
                                 "abc"s,
                                 "\x1b[?25l\x1b[2J"s}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Ansi(s).Height(), 0);
    }
}

TEST(ColourArt, TheGridIsBoundedByTheFile) {
    // A move to row 99,999 and repeated ones: the rows stay within the bytes paid.
    std::string s;
    // Each round is nine bytes, so the input is 9,000 bytes long, while the moves taken at their
    // word would ask for about a hundred million rows.
    for (int k = 0; k < 1000; ++k) s += "\x1b[99999BA";
    const ArtGrid g = Ansi(s);
    EXPECT_LE(g.Height(), static_cast<int>(s.size()) + kArtScreenRows);
    // The lower bound shows that the moves are shortened and not dropped: the thousand rounds
    // still have to reach a thousand rows.
    EXPECT_GE(g.Height(), 1000);
    // Absolute moves never reach past a screen below what was drawn.
    EXPECT_EQ(Ansi("\x1b[99999;99999HA").Height(), kArtScreenRows);
    // Line feeds pay for their rows; the cells never pass kArtMaxCells.
    const ArtGrid tall = Ansi(std::string(200000, '\n') + "x", kArtMaxColumns);
    EXPECT_LE(tall.cells.size(), kArtMaxCells);
    // Art cut at the cell limit says so in this flag, so a caller can tell it from art that really
    // ends there.
    EXPECT_TRUE(tall.truncated);
    // A record's width over the bound is not taken.
    const ArtGrid wide = Whole(WithSauce("x", 1, 1, 60000));
    // The refused width falls back to the default and does not shrink to the largest width
    // allowed.
    EXPECT_EQ(wide.width, kArtDefaultColumns);
}

TEST(ColourArt, AnAnsimationShowsItsLastScreen) {
    std::string s;
    // Each frame clears the screen before it draws. Without the clear, "odd" written over the
    // "even" of the frame before would leave "oddn".
    for (int frame = 0; frame < 50; ++frame) s += "\x1b[2J\x1b[1;1H" + std::string(frame % 2 ? "odd" : "even") + "\x1b[10;10Hframe" + std::to_string(frame);
    const ArtGrid g = Ansi(s);
    // The last frame is number 49, an odd one. Its second text stands at row 10, column 10, hence
    // nine line ends and nine spaces before it.
    EXPECT_EQ(ArtPlainText(g), "odd\n\n\n\n\n\n\n\n\n         frame49\n");
}

TEST(ColourArt, Widths) {
    const std::string row80(80, 'x'), row132(132, 'y');
    std::string wide, narrow;
    // The colour code in front of each line takes up no column, so the width to be found is 132
    // and not 136.
    for (int k = 0; k < 10; ++k) wide += "\x1b[0m" + row132 + "\r\n";
    for (int k = 0; k < 10; ++k) narrow += row80 + "\r\n";
    // No record: the content's width where every line is wider; else 80.
    EXPECT_EQ(Whole(wide).width, 132);
    EXPECT_EQ(Ansi(wide).width, 132);
    EXPECT_EQ(Ansi(narrow).width, 80);
    // One long line relying on the wrap at 80 stays at 80.
    const ArtGrid wrapped = Ansi("\x1b[0m" + std::string(800, 'z'));
    // The 800 characters have no line end among them. Taking the length of the line as the width
    // would give one endless row; wrapping at 80 gives ten.
    EXPECT_EQ(wrapped.width, 80);
    EXPECT_EQ(wrapped.Height(), 10);
    // A file placing its cursor absolutely is drawn for the 80-column screen.
    EXPECT_EQ(Ansi("\x1b[1;1H" + wide).width, 80);
    // The record's width.
    const ArtGrid forty = Whole(WithSauce("\x1b[0m" + std::string(50, 'a'), 1, 1, 40));
    EXPECT_EQ(forty.width, 40);
    // 50 characters at 40 columns fill row 0 and put ten in row 1, the last of them at column 9.
    EXPECT_EQ(forty.Height(), 2);
    EXPECT_EQ(forty.At(1, 9).ch, U'a');
    // A record claiming 977 columns for lines of 80 is narrowed to the content.
    EXPECT_EQ(Whole(WithSauce(narrow, 1, 1, 977)).width, 80);
    // A 160-column record is kept where the content fills it.
    std::string full160;
    // There are no line ends here, so only the record tells where a row stops: 480 characters make
    // three rows of 160, where a width of 80 would make six.
    for (int k = 0; k < 3; ++k) full160 += "\x1b[0m" + std::string(160, 'w');
    const ArtGrid g160 = Whole(WithSauce(full160, 1, 1, 160));
    EXPECT_EQ(g160.width, 160);
    EXPECT_EQ(g160.Height(), 3);
    EXPECT_EQ(g160.At(2, 159).ch, U'w');
}

TEST(ColourArt, SauceFlagsAndFont) {
    // Flag 1 turns iCE colours on, 4 selects the 9-pixel letter spacing and 8 the legacy aspect
    // ratio. The 2 used further down selects 8-pixel spacing, so there the other two stay off.
    const std::optional<SauceRecord> r = ParseSauce(WithSauce("x", 1, 1, 80, 1 | 4 | 8, "IBM VGA 866"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->IceColours());
    EXPECT_EQ(r->LetterSpacing(), 9);
    EXPECT_TRUE(r->LegacyAspect());
    EXPECT_EQ(r->CodePage(), 866);
    const std::optional<SauceRecord> plain = ParseSauce(WithSauce("x", 1, 1, 80, 2, "IBM VGA"));
    EXPECT_FALSE(plain->IceColours());
    EXPECT_EQ(plain->LetterSpacing(), 8);
    EXPECT_FALSE(plain->LegacyAspect());
    EXPECT_EQ(plain->CodePage(), 437);
    // The code page is a number standing apart at the end of the name. Digits joined to the screen
    // type, as in "VGA50" or "EGA43", are not a page, and an IBM name without one means 437. A
    // name that gives no page, such as "IBM VGA 86x", yields 0.
    const std::pair<const char*, int> fonts[] = {{"IBM VGA", 437}, {"IBM VGA50", 437}, {"IBM EGA43 850", 850}, {"IBM VGA 866", 866}, {"IBM VGA 850", 850}, {"Amiga Topaz 1", 0}, {"", 0}, {"IBM VGA 86x", 0}};
    for (const auto& [name, page] : fonts) EXPECT_EQ(SauceFontCodePage(name), page) << name;
    // The grid takes them.
    const ArtGrid g = Whole(WithSauce("\x1b[5;47mA\x1b[0m\x9b", 1, 1, 80, 1 | 4, "IBM VGA 866"));
    EXPECT_TRUE(g.iceColours);
    // With iCE colours the blink code brightens the background: 7 + 8 = 15.
    EXPECT_EQ(g.At(0, 0).bg, 15u);
    EXPECT_EQ(g.letterSpacing, 9);
    EXPECT_EQ(g.codePage, 866);
    // In ISO 6429 this byte is also the eight-bit form of ESC [, but here it must be drawn as a
    // character. Code page 437 has the cent sign in its place, so the letter proves that the
    // record's page was used.
    EXPECT_EQ(ArtRowText(g, 0), "A\xD0\xAB");  // 0x9B in 866 is Cyrillic capital yeru
}

TEST(ColourArt, OneBlinkRuleForAnsiPcBoardAndBin) {
    for (const bool ice : {false, true}) {
        SCOPED_TRACE(ice);
        // The ANSI cell is the yardstick for the other three. Each cell is copied out, because the
        // grid it belongs to is a temporary that is gone when the statement ends.
        const ArtCell ansi = Ansi("\x1b[5;47m\x1b[30mA", 0, ice).At(0, 0);
        // The same attribute byte, 0xF0, goes to all three formats: front 0, background 7 and the
        // top bit. That bit means blink, or with iCE colours a bright background, 15.
        const ArtCell pcb = ParsePcBoard("@XF0A", ArtOptions{0, ice}).At(0, 0);
        const ArtCell bin = ParseBin("A\xF0", ArtOptions{0, ice}).At(0, 0);
        const ArtCell avt = ParseAvatar(
                                "\x16\x01\xF0"
                                "A",
                                ArtOptions{0, ice})
                                .At(0, 0);
        EXPECT_EQ(ansi.bg, ice ? 15u : 7u);
        for (const ArtCell& c : {pcb, bin, avt}) {
            EXPECT_EQ(c.fg, ansi.fg);
            EXPECT_EQ(c.bg, ansi.bg);
            EXPECT_EQ(c.attributes & kArtBlink, ansi.attributes & kArtBlink);
        }
    }
}

TEST(ColourArt, PcBoardAndAvatar) {
    // The attribute gives the background digit first, then the front: @X1F is 15 on 1. @CLS@ wipes
    // all that was drawn before it, so only the last word is left.
    const ArtGrid pcb = ParsePcBoard("@X1Fhi @user@@XxZ\r\n@X4Eyo@CLS@@X07ok", ArtOptions{});
    EXPECT_EQ(ArtPlainText(pcb), "ok\n");
    // An unknown @ word and a code cut short by the end of the input are kept as text, so nothing
    // the writer typed is lost.
    const ArtGrid p2 = ParsePcBoard("@X1Fhi @user@ @X4", ArtOptions{});
    EXPECT_EQ(ArtPlainText(p2), "hi @user@ @X4\n");
    EXPECT_EQ(p2.At(0, 0).fg, 15u);
    EXPECT_EQ(p2.At(0, 0).bg, 1u);
    // ^V^A attribute, ^Y repeat, ^V^H position, ^V^G clear to the end, ^L clears.
    const ArtGrid avt = ParseAvatar(
        "\x16\x01\x1F"
        "A\x19"
        "B\x03\x16\x08\x03\x05"
        "C\x16\x01\x0E"
        "DEF\x16\x05\x16\x05\x16\x07",
        ArtOptions{});
    // ^Y takes a character and a count: after the single A, B is drawn three times.
    EXPECT_EQ(ArtRowText(avt, 0), "ABBB");
    // The position 3, 5 counts from 1, so C lands at row 2, column 4, and DEF takes columns 5 to
    // 7. Two ^V^E step back from column 8 to 6, and the clear from there removes E and F.
    EXPECT_EQ(ArtRowText(avt, 2), "    CD");
    EXPECT_EQ(avt.At(0, 3).fg, 15u);
    EXPECT_EQ(avt.At(2, 5).fg, 14u);
    EXPECT_EQ(ArtPlainText(ParseAvatar("old\x0Cnew", ArtOptions{})), "new\n");
    // ^L also sets the attribute, to 3, whereas ANSI art starts with 7.
    EXPECT_EQ(ParseAvatar("\x0Cnew", ArtOptions{}).At(0, 0).fg, 3u);
}

TEST(ColourArt, Bin) {
    // Width from SAUCE's FileType (x2), else 160.
    std::string pairs;
    // Twenty pairs of a character and its attribute, 'a' to 't', each with 0x1F: front 15 on
    // background 1.
    for (int k = 0; k < 20; ++k) pairs += std::string{static_cast<char>('a' + k), '\x1F'};
    const ArtGrid g = Whole(WithSauce(pairs, 5, 5, 0, 1));
    EXPECT_EQ(g.format, ArtFormat::kBin);
    EXPECT_EQ(g.width, 10);
    // FileType 5 means ten columns, so twenty pairs make two rows and the second begins with 'k'.
    // Were the 0x1A and the record read as pairs too, there would be more rows.
    EXPECT_EQ(g.Height(), 2);
    EXPECT_EQ(ArtRowText(g, 1), "klmnopqrst");
    EXPECT_EQ(g.At(1, 0).fg, 15u);
    EXPECT_EQ(g.At(1, 0).bg, 1u);
    const ArtGrid bare = ParseBin(pairs, ArtOptions{});
    EXPECT_EQ(bare.width, 160);
    EXPECT_EQ(bare.Height(), 1);
    EXPECT_EQ(ParseBin("x", ArtOptions{}).Height(), 0);  // half a pair
}

// Eleven bytes: the name, 0x1A, width and height low byte first, the font height and the flags.
// Flag 1 announces a palette, 2 a font, 4 compression, 8 iCE colours and 16 a font of 512
// characters. The casts matter: each adds exactly one byte, zero included.
std::string XBinHeader(int width, int height, int fontHeight, int flags) {
    return "XBIN\x1A"s + static_cast<char>(width & 255) + static_cast<char>(width >> 8) + static_cast<char>(height & 255) + static_cast<char>(height >> 8) +
        static_cast<char>(fontHeight) + static_cast<char>(flags);
}

TEST(ColourArt, XBin) {
    // Palette, a font of 256 glyphs 2 rows tall, compressed data of every run kind.
    std::string f = XBinHeader(4, 2, 2, 1 | 2 | 4);
    // Each palette entry is red, green and blue from 0 to 63. Red grows by 4 with the index, so
    // every entry can be told from the others.
    for (int k = 0; k < 16; ++k) f += std::string{static_cast<char>(k * 4), 0, 63};
    // The first row of each glyph is the character's own code, so a font read from the wrong
    // offset shows in the check of 'A' below.
    for (int k = 0; k < 256; ++k) f += std::string{static_cast<char>(k), '\x81'};
    // The top two bits of a run's first byte give its kind and the low six its length less one:
    // 0x01 is two plain pairs, 0x41 one character with two attributes. The four runs of two cells
    // fill the 4 by 2 grid exactly.
    f += "\x01"
         "a\x07"
         "b\x1F";  // two plain pairs
    f += "\x41"
         "c\x02\x03";  // a character, two attributes
    f += "\x81\x04"
         "de";  // an attribute, two characters
    f += "\xC1"
         "z\x9F";  // both, twice
    const ArtGrid g = Whole(f);
    ASSERT_EQ(g.format, ArtFormat::kXBin);
    EXPECT_EQ(g.width, 4);
    ASSERT_EQ(g.Height(), 2);
    EXPECT_EQ(ArtPlainText(g), "abcc\ndezz\n");
    EXPECT_EQ(g.At(0, 1).fg, 15u);
    EXPECT_EQ(g.At(0, 3).fg, 3u);
    EXPECT_EQ(g.At(1, 0).fg, 4u);
    EXPECT_EQ(g.At(1, 2).attributes, kArtBlink);  // no iCE flag: blink shown steady
    EXPECT_EQ(g.palette[1], 0x1000FFu);           // six bits a channel: 4 of 63
    // Entry 15 has red 60, and 60 of 63 scaled to 255 is 243, or 0xF3.
    EXPECT_EQ(g.palette[15], 0xF300FFu);
    ASSERT_EQ(g.font.count, 256);
    EXPECT_EQ(g.font.height, 2);
    EXPECT_EQ(g.font.glyphs[2 * 'A'], 'A');
    // Uncompressed, iCE on, 512 characters: bit 3 picks the second half.
    std::string w = XBinHeader(2, 1, 1, 2 | 8 | 16) + std::string(512, '\0') +
        "A\x9F"
        "B\x07";
    const ArtGrid wg = ParseXBin(w);
    // In 0x9F the low digit is 15: its bit 3 adds 256 to the character and only 7 is left as the
    // front colour. The high digit, 9, is a full background colour because iCE is on. The 0x07 of
    // the next cell has bit 3 clear and stays in the first half.
    EXPECT_EQ(wg.At(0, 0).ch, U'A' + 256);
    EXPECT_EQ(wg.At(0, 0).fg, 7u);
    EXPECT_EQ(wg.At(0, 0).bg, 9u);
    EXPECT_EQ(wg.At(0, 1).ch, U'B');
    // A header claiming 65,535 rows of a few bytes gets the rows its data holds.
    const ArtGrid lying = ParseXBin(XBinHeader(80, 65535, 16, 0) + "ab");
    // The two bytes are one cell. Sizing the grid by the header would ask for 80 x 65,535, more
    // than five million cells.
    EXPECT_EQ(lying.Height(), 1);
    // Broken headers give an empty grid.
    for (const std::string& bad : {"XBIN"s, XBinHeader(80, 1, 16, 1), XBinHeader(80, 1, 0, 2) + "xx", XBinHeader(0, 1, 16, 0) + "ab"}) EXPECT_EQ(ParseXBin(bad).Height(), 0);
}

TEST(ColourArt, Recogniser) {
    const std::string nfo = "  Release .... Some.Group\r\n  Date ....... 1999\r\n" + std::string(2000, '-') + "\r\n";
    EXPECT_EQ(RecogniseColourArt(nfo, nullptr), ArtFormat::kNone);
    EXPECT_EQ(RecogniseColourArt("", nullptr), ArtFormat::kNone);
    // One stray escape is not art; a few sequences are.
    EXPECT_EQ(RecogniseColourArt(nfo + "\x1b[1m", nullptr), ArtFormat::kNone);
    // Two sequences are enough in a text of some two kilobytes; the same number in 200,000
    // characters, below, is not.
    EXPECT_EQ(RecogniseColourArt(nfo + "\x1b[1;31mLOGO\x1b[0m", nullptr), ArtFormat::kAnsi);
    // Many kilobytes with two sequences are a text with a stray code or two.
    EXPECT_EQ(RecogniseColourArt(std::string(200000, 'x') + "\x1b[1m\x1b[0m", nullptr), ArtFormat::kNone);
    EXPECT_EQ(RecogniseColourArt("@X1Fhello@X07 there", nullptr), ArtFormat::kPcBoard);
    // A code needs two hexadecimal digits after "@X", and 'y' is not one.
    EXPECT_EQ(RecogniseColourArt("mail me @ xx @Xylophone", nullptr), ArtFormat::kNone);
    EXPECT_EQ(RecogniseColourArt("\x16\x01\x1F"
                                 "a\x16\x01\x07"
                                 "b",
                                 nullptr),
              ArtFormat::kAvatar);
    EXPECT_EQ(RecogniseColourArt(XBinHeader(80, 1, 16, 0) + "ab", nullptr), ArtFormat::kXBin);
    // SAUCE's data type decides.
    const std::pair<std::pair<int, int>, ArtFormat> types[] = {{{1, 1}, ArtFormat::kAnsi}, {{1, 2}, ArtFormat::kAnsi}, {{1, 4}, ArtFormat::kPcBoard}, {{1, 5}, ArtFormat::kAvatar}, {{5, 80}, ArtFormat::kBin}, {{6, 0}, ArtFormat::kXBin}, {{1, 0}, ArtFormat::kNone}, {{2, 0}, ArtFormat::kNone}};
    // The body holds no code of any format, so the answer can come from the record alone. Types
    // that name no supported art give kNone.
    for (const auto& [type, format] : types) {
        const std::string file = WithSauce("plain text", type.first, type.second);
        const std::optional<SauceRecord> r = ParseSauce(file);
        EXPECT_EQ(RecogniseColourArt(file, &*r), format) << type.first << "/" << type.second;
    }
    // Random binary data (audio named .ans) is not art.
    std::mt19937 random(7);
    // In four megabytes of noise the pair ESC [ turns up by chance about 64 times (4,194,304 /
    // 65,536), so its mere presence must not be enough. The fixed seed gives the same bytes on
    // each run.
    std::string noise(4 << 20, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    EXPECT_EQ(RecogniseColourArt(noise, nullptr), ArtFormat::kNone);
    // Nor is HTML.
    EXPECT_EQ(RecogniseColourArt("<html><body><p>@media { }</p></body></html>", nullptr), ArtFormat::kNone);
}

TEST(ColourArt, PlainText) {
    const ArtGrid g = Ansi("\x1b[31mHello  \x1b[44m   \r\n\xdb\xdb\xb0\x1b[5C\x01\r\n\x1b[0m\r\n\r\n");
    // Blanks at the end of a row are dropped even where they have a background colour, as the blue
    // ones here do.
    EXPECT_EQ(ArtRowText(g, 0), "Hello");
    // The bytes 0xDB, 0xB0 and 0x01 come out as the full block, the light shade and the smiling
    // face, in UTF-8. The five cells the cursor skipped become spaces, which keeps the columns in
    // place.
    EXPECT_EQ(ArtRowText(g, 1), "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x91     \xE2\x98\xBA");
    EXPECT_EQ(ArtPlainText(g), ArtRowText(g, 0) + "\n" + ArtRowText(g, 1) + "\n");
    // A row past the end gives an empty string.
    EXPECT_EQ(ArtRowText(g, 99), "");
    // A mail address right after a code is the address alone.
    EXPECT_EQ(ArtPlainText(Ansi("\x1b[1mavengerbm@aol.com")), "avengerbm@aol.com\n");
    // UTF-8 ANSI is drawn from its characters.
    const ArtGrid u = Ansi("\x1b[31m\xD0\x9F\xD1\x80\xD0\xB8\xE2\x96\x88 \x01");
    // The bytes are decoded before they are drawn, so a letter of two bytes takes one cell.
    // Control bytes are still drawn as pictures, as the last character shows.
    EXPECT_TRUE(u.unicode);
    EXPECT_EQ(u.At(0, 0).ch, U'\u041F');
    EXPECT_EQ(u.At(0, 0).fg, 4u);
    EXPECT_EQ(ArtPlainText(u), "\xD0\x9F\xD1\x80\xD0\xB8\xE2\x96\x88 \xE2\x98\xBA\n");
}

TEST(ColourArt, HostileInputNeverCrashes) {
    std::mt19937 random(11);
    std::vector<std::string> inputs = {
        "",
        "\x1b",
        "\x1b[",
        "\x1b[;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;m",
        "\x1b[38;5m",
        "\x1b[38;2;1m",
        "\x1b[48;5;999999999999m",
        "\x1b[99999999999999999999C",
        "\x1b[M" + std::string(100000, 'C'),
        "\x1b]" + std::string(100000, 'x'),
        std::string(100000, '\x1b'),
        std::string(100000, '\t'),
        std::string(100000, '\b'),
        "\x19",
        "\x16",
        "\x16\x08",
        "@X",
        "@X1",
        // A damaged SAUCE record with no 0x1A before it.
        "\x1b[31mart" + std::string("SAUCE00") + std::string(60, '\xFF'),
    };
    for (int k = 0; k < 200; ++k) {
        std::string s(static_cast<std::size_t>(random() % 3000), '\0');
        // Mostly bytes that open, fill or close a code in one of the formats, so random strings
        // come out as many nearly valid sequences. The literal is split before the 7 because a
        // digit straight after \x1A would be read as part of that escape.
        const char alphabet[] =
            "\x1b[;0123456789mHABCDJKsu\r\n\t\x16\x19\x01@X\x1A"
            "7";
        // The subtraction leaves out the literal's closing zero byte.
        for (char& c : s) c = alphabet[random() % (sizeof alphabet - 1)];
        inputs.push_back(std::move(s));
    }
    for (const std::string& s : inputs) {
        // The options follow from the length, so they vary and yet repeat from run to run: widths
        // from 0, which means no width given, to 199, with iCE on for even lengths.
        const ArtOptions o{static_cast<int>(s.size() % 200), s.size() % 2 == 0};
        // Every parser gets every input, whatever format it was made for, since a wrong record can
        // send a file to any of them.
        for (const ArtGrid& g : {ParseAnsi(s, o), ParsePcBoard(s, o), ParseAvatar(s, o), ParseBin(s, o), ParseXBin(s), Whole(s)}) {
            // The cells must make up whole rows. An empty grid may have width 0, hence the divisor
            // of at least 1.
            EXPECT_EQ(g.cells.size() % static_cast<std::size_t>(std::max(1, g.width)), 0u);
            EXPECT_LE(g.cells.size(), kArtMaxCells);
            (void)ArtPlainText(g);
        }
    }
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string and
// no error, which the last check of the corpus test relies on.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of the corpora goes through every parser: none crashes, and only the
// colour art among them is recognised.
TEST(ColourArt, Corpora) {
    const std::filesystem::path root = std::filesystem::path(GLINTRA_CORPUS_DIR);
    std::size_t files = 0, art = 0;
    for (const auto& dir : {root / "files", root.parent_path() / "corpus2" / "files"}) {
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            // Files over 8 MiB are neither parsed nor counted.
            if (!entry.is_regular_file() || entry.file_size() > (8u << 20)) continue;
            const std::string bytes = ReadFile(entry.path());
            const std::optional<SauceRecord> sauce = ParseSauce(bytes);
            const ArtFormat format = RecogniseColourArt(bytes, sauce ? &*sauce : nullptr);
            ++files;
            // A file that is not recognised is counted but not parsed.
            if (format == ArtFormat::kNone) continue;
            ++art;
            const ArtGrid g = ParseColourArt(bytes, sauce ? &*sauce : nullptr, format);
            EXPECT_GT(g.Height(), 0) << entry.path();
            const std::string text = ArtPlainText(g);
            // Escapes must be used up as sequences or drawn as pictures; none may get through to
            // the plain text.
            EXPECT_EQ(text.find('\x1b'), std::string::npos) << entry.path();
        }
    }
    // Nothing was counted, so the directories are absent or hold no file small enough: the test is
    // skipped, since passing would suggest that something had been checked.
    if (files == 0) {
        GTEST_SKIP() << "no corpus at " << root;
    }
    const std::string tcfix = ReadFile(root.parent_path() / "corpus2/files/dccdihoarder+DC-scene-NFO/sa-tcfix.nfo");
    if (!tcfix.empty()) {
        EXPECT_EQ(RecogniseColourArt(tcfix, nullptr), ArtFormat::kAnsi);
    }
    // Printed and not asserted, as the numbers depend on the corpora at hand.
    std::cout << art << " of " << files << " corpus files are colour art\n";
}

}  // namespace
}  // namespace glintra
