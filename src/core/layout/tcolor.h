/*
 * Packs and unpacks colours held in one signed 32-bit integer, whose sign tells a literal colour
 * from a reference to a system colour. RGB and the channel getters undo each other for channels of
 * 0 to 255, while SystemColorValue fills the top byte so that IsSystemColor needs only a sign
 * test. Nothing here turns a system index into channels, so test IsSystemColor before reading red,
 * green or blue.
 */
#pragma once
// A colour as the settings file stores it: 0x00BBGGRR, or a negative value that
// names a system colour by the index in its low byte.
#include <cstdint>

namespace glintra {

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// System colour indexes, as the original platform numbers them.
enum class SystemColor : std::uint8_t {
    ScrollBar = 0,
    Background = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,
    BtnShadow = 16,
    GrayText = 17,
    BtnText = 18,
    InactiveCaptionText = 19,
    BtnHighlight = 20,
};

// The 0xFF top byte makes the value negative: BtnFace, index 15, becomes 0xFF00000F, or -16777201.
constexpr TColor SystemColorValue(SystemColor index) {
    return static_cast<TColor>(0xFF000000u | static_cast<std::uint32_t>(index));
}

inline constexpr TColor clBtnFace = SystemColorValue(SystemColor::BtnFace);
inline constexpr TColor clWindowText = SystemColorValue(SystemColor::WindowText);
inline constexpr TColor clBtnText = SystemColorValue(SystemColor::BtnText);

constexpr bool IsSystemColor(TColor c) { return c < 0; }
// Has a meaning only where IsSystemColor holds; in a literal colour the same byte is red.
constexpr int SystemColorIndex(TColor c) { return static_cast<int>(static_cast<std::uint32_t>(c) & 0xFFu); }
constexpr int RedOf(TColor c) { return static_cast<int>(static_cast<std::uint32_t>(c) & 0xFFu); }
constexpr int GreenOf(TColor c) { return static_cast<int>((static_cast<std::uint32_t>(c) >> 8) & 0xFFu); }
constexpr int BlueOf(TColor c) { return static_cast<int>((static_cast<std::uint32_t>(c) >> 16) & 0xFFu); }
// Masking keeps a channel from spilling into its neighbour, so 256 becomes 0; the top byte stays
// clear, so the result is never taken for a system colour.
constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>((static_cast<std::uint32_t>(r) & 0xFFu) |
                               ((static_cast<std::uint32_t>(g) & 0xFFu) << 8) |
                               ((static_cast<std::uint32_t>(b) & 0xFFu) << 16));
}

}  // namespace glintra
