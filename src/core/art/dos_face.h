#pragma once
// The DOS screen face: the 8x16 bitmap characters VGA text mode drew, taken at run
// time from the Linux console fonts Debian ships (console-setup-linux's
// /usr/share/consolefonts/*-VGA16.psf.gz). Those fonts are indexed by their own
// glyph order and carry a Unicode table; a CP437 byte is found through its Unicode
// character, in the first font that has it.
#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace glintra {

// A PC Screen Font (PSF1 or PSF2), gzip-compressed or not.
struct PsfFont {
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    int count = 0;
    std::vector<std::uint8_t> glyphs;           // count glyphs of height * bytesPerRow bytes
    std::unordered_map<char32_t, int> unicode;  // a character's glyph (single characters only)

    const std::uint8_t* Glyph(int index) const { return glyphs.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(height * bytesPerRow); }
};

// The font in the file at `path`; nothing when it cannot be read or is no PSF font.
std::optional<PsfFont> ReadPsfFont(const std::string& path);
// The same from the file's bytes (already uncompressed).
std::optional<PsfFont> ParsePsfFont(const std::string& bytes);

inline constexpr int kDosFaceWidth = 8;
inline constexpr int kDosFaceHeight = 16;

struct DosFace {
    // Each CP437 byte's 16 rows, the leftmost pixel the high bit; blank where not covered.
    std::array<std::array<std::uint8_t, kDosFaceHeight>, 256> glyphs{};
    std::bitset<256> covered;
    // For each byte, the index in `sources` of the file its glyph came from (-1: none).
    std::array<int, 256> source{};
    std::vector<std::string> sources;
};

// The console fonts the face is taken from, in the order they are asked: those of
// `folder` (the system's /usr/share/consolefonts by default) that exist.
std::vector<std::string> DosFaceFiles(const std::string& folder = "/usr/share/consolefonts");
// The face from `files` (8x16 fonts only; others are passed over).
DosFace LoadDosFace(const std::vector<std::string>& files);

// The whole-number scale the face is drawn at for characters `pixels` tall
// (the font's height) on a device of `deviceScale` pixels a pixel: the least
// scale whose 16 rows are as tall as asked, so the face is never smaller than
// the size chosen and a larger size soon doubles it (9 points, 12 pixels: 1;
// 14 points, 19 pixels: 2). On a device of a whole-number scale it is that
// many times the scale of one pixel a pixel, so a picture at scale 2 is the
// one at scale 1 doubled; at another the device pixels are asked for.
inline int DosFaceScale(int pixels, double deviceScale) {
    const auto least = [](double rows) {
        const double scale = std::ceil(rows / kDosFaceHeight - 1e-9);
        return static_cast<int>(std::clamp(scale, 1.0, 4096.0));
    };
    const double whole = std::round(deviceScale);
    if (whole >= 1 && whole == deviceScale && whole <= 64) return least(pixels) * static_cast<int>(whole);
    return least(pixels * deviceScale);
}

// The 9-pixel cell: the line and block characters C0-DF carry their eighth column
// into the ninth, as the VGA did; every other character has a blank ninth column.
constexpr bool CarriesNinthColumn(unsigned ch) { return ch >= 0xC0 && ch <= 0xDF; }
// A glyph row of 8 pixels widened to 9 (the leftmost pixel bit 8).
constexpr std::uint16_t NinePixelRow(unsigned ch, std::uint8_t row) {
    return static_cast<std::uint16_t>(row << 1 | (CarriesNinthColumn(ch) ? (row & 1) : 0));
}

}  // namespace glintra
