#pragma once
// Colour art: ANSI escape art and its kin (BIN, XBin, PCBoard, Avatar) read into
// a grid of cells, each a character with its colours and attributes, as a DOS
// text screen held them. The view draws the grid; copying, links and the screen
// reader use the rows' plain text (ArtRowText).
//
// The grid is bounded by the file: it never has more rows than the art has
// bytes plus one screen (kArtScreenRows), never more than kArtMaxCells cells and
// never more than kArtMaxColumns columns, and a cursor can go at most one
// screen below the rows already drawn. So a move to row 99,999 costs nothing,
// and what falls outside the bound is dropped (`truncated` says so).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/art/sauce.h"

namespace glintra {

enum class ArtFormat : std::uint8_t { kNone,
                                      kAnsi,
                                      kBin,
                                      kXBin,
                                      kPcBoard,
                                      kAvatar };

// The format's name as the caption shows it: "ANSI", "BIN", "XBin", "PCBoard", "Avatar"
// (empty for kNone).
std::string_view ArtFormatName(ArtFormat format);

inline constexpr int kArtScreenRows = 25;
inline constexpr int kArtDefaultColumns = 80;
inline constexpr int kArtBinColumns = 160;
inline constexpr int kArtMaxColumns = 1024;
inline constexpr std::size_t kArtMaxCells = std::size_t{1} << 22;

// A colour: a palette index 0-15 (the grid's palette), or 24-bit RGB marked by kArtRgb.
using ArtColour = std::uint32_t;
inline constexpr ArtColour kArtRgb = 0x01000000;
constexpr ArtColour ArtRgbColour(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return kArtRgb | (r & 255) << 16 | (g & 255) << 8 | (b & 255); }
constexpr bool ArtIsRgb(ArtColour c) { return (c & kArtRgb) != 0; }

// 0xRRGGBB of each palette index.
using ArtPalette = std::array<std::uint32_t, 16>;
extern const ArtPalette kVgaPalette;
// 0xRRGGBB of each of the xterm 256 colours (16-231 the 6x6x6 cube, 232-255 greys).
std::uint32_t XtermColour(int index);

// Attributes the file asked for. Bold, blink (with iCE colours), inverse and conceal
// are already in the cell's colours; the bits say what was asked, for the painter's
// underline and for the file information.
enum ArtAttribute : std::uint8_t {
    kArtBold = 1,
    kArtFaint = 2,
    kArtBlink = 4,  // blinking asked for and shown steady (iCE colours off)
    kArtUnderline = 8,
    kArtInverse = 16,
    kArtConceal = 32,
};

struct ArtCell {
    // A CP437 byte (0-255; 256-511 the second half of a 512-character XBin font), or a
    // Unicode code point when the grid is `unicode`.
    char32_t ch = U' ';
    ArtColour fg = 7;
    ArtColour bg = 0;
    std::uint8_t attributes = 0;

    friend bool operator==(const ArtCell&, const ArtCell&) = default;
};

// A bitmap face carried by the file (XBin): `height` bytes a glyph, a bit a pixel,
// the leftmost pixel the high bit; 256 or 512 glyphs.
struct ArtFont {
    int height = 0;
    int count = 0;
    std::vector<std::uint8_t> glyphs;  // count * height bytes
    bool empty() const { return count == 0; }
};

struct ArtGrid {
    ArtFormat format = ArtFormat::kNone;
    int width = kArtDefaultColumns;
    std::vector<ArtCell> cells;  // Height() rows of `width` cells
    bool unicode = false;        // cells hold code points (UTF-8 ANSI)
    bool iceColours = false;     // the blink bit gives bright backgrounds
    int letterSpacing = 8;       // 8 or 9 pixels a cell (SAUCE)
    bool legacyAspect = false;   // drawn for the DOS 1.35 tall pixel (SAUCE)
    int codePage = 437;          // of the CP437-style bytes (SAUCE font name)
    ArtPalette palette = kVgaPalette;
    ArtFont font;            // the file's own face, when it has one
    bool truncated = false;  // the bound dropped something

    int Height() const { return width > 0 ? static_cast<int>(cells.size() / static_cast<std::size_t>(width)) : 0; }
    const ArtCell* Row(int row) const { return cells.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width); }
    const ArtCell& At(int row, int column) const { return Row(row)[column]; }
    // 0xRRGGBB of a colour through this grid's palette.
    std::uint32_t Rgb(ArtColour c) const { return ArtIsRgb(c) ? (c & 0xFFFFFF) : palette[c & 15]; }
};

// Whether `bytes` (the whole file) is colour art, and which. SAUCE's data type
// decides where it names one (character ANSi, ANSiMation, PCBoard, Avatar, binary
// text, XBin); else the content: the XBin signature, or enough ANSI sequences,
// PCBoard @X codes or Avatar ^V codes that no plain text carries by chance. A
// file without any of them is never colour art.
ArtFormat RecogniseColourArt(std::string_view bytes, const SauceRecord* sauce);

// The grid of `bytes` (the whole file, its SAUCE record included or not) read as
// `format`. Never throws on bad input: what cannot be read is left out.
ArtGrid ParseColourArt(std::string_view bytes, const SauceRecord* sauce, ArtFormat format);

// The same for the formats one by one, on the art's bytes alone (without SAUCE).
struct ArtOptions {
    int width = 0;  // 0: the format's default, or for ANSI the width the content shows
    bool iceColours = false;
};
ArtGrid ParseAnsi(std::string_view art, const ArtOptions& options);
ArtGrid ParsePcBoard(std::string_view art, const ArtOptions& options);
ArtGrid ParseAvatar(std::string_view art, const ArtOptions& options);
ArtGrid ParseBin(std::string_view art, const ArtOptions& options);
ArtGrid ParseXBin(std::string_view art);

// The UTF-8 text of one row: characters through the grid's code page (or as they
// are in a unicode grid), trailing blanks dropped, no escape bytes.
std::string ArtRowText(const ArtGrid& grid, int row);
// The code point a cell shows in the rows' text (a blank for what cannot be printed).
char32_t ArtCellChar(const ArtGrid& grid, const ArtCell& cell);

// Appends code point `c` to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
// All rows, each ended by '\n'; trailing empty rows dropped.
std::string ArtPlainText(const ArtGrid& grid);

}  // namespace glintra
