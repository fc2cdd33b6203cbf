#pragma once
// The font description of the view and of the font chooser. The size in points
// is not stored: it is derived from the pixel height with the screen's vertical
// pixels per inch, read once at start-up.
#include <cstdint>
#include <string>

#include "core/layout/tcolor.h"

namespace glintra {

// Character sets a font can carry.
inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr std::uint8_t SYMBOL_CHARSET = 2;
inline constexpr std::uint8_t VIETNAMESE_CHARSET = 163;
inline constexpr std::uint8_t TURKISH_CHARSET = 162;
inline constexpr std::uint8_t GREEK_CHARSET = 161;
inline constexpr std::uint8_t HEBREW_CHARSET = 177;
inline constexpr std::uint8_t ARABIC_CHARSET = 178;
inline constexpr std::uint8_t BALTIC_CHARSET = 186;
inline constexpr std::uint8_t RUSSIAN_CHARSET = 204;
inline constexpr std::uint8_t THAI_CHARSET = 222;
inline constexpr std::uint8_t EASTEUROPE_CHARSET = 238;
inline constexpr std::uint8_t OEM_CHARSET = 255;

enum class TFontPitch : std::uint8_t { fpDefault,
                                       fpVariable,
                                       fpFixed };

// Style bits; a style is any combination.
enum TFontStyle : unsigned {
    fsBold = 1u << 0,
    fsItalic = 1u << 1,
    fsUnderline = 1u << 2,
    fsStrikeOut = 1u << 3,
};
using TFontStyles = unsigned;

// The longest face name a font keeps, in characters.
inline constexpr std::size_t kMaxFaceNameChars = 31;

// Cuts a UTF-8 name to its first `maxChars` characters without splitting a
// multi-byte sequence. A character is a lead byte with the continuation bytes
// it announces; every other byte counts as a character of its own, so the
// result is at most 4 * maxChars bytes, whatever the bytes are.
std::string CutToCharacters(const std::string& utf8, std::size_t maxChars);

// The largest glyph height, in pixels either way, that the view is given: a
// glyph this tall is already taller than any screen, and far larger ones
// overflow the font engine's fixed-point metrics.
inline constexpr int kMaxDrawableHeight = 1000;

class TFont {
public:
    const std::string& Name() const { return name_; }
    // An empty name changes nothing; a longer one keeps its first 31 characters.
    void SetName(const std::string& name);

    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }

    // size = -MulDiv(height, 72, P); height = -MulDiv(size, P, 72).
    int Size() const;
    void SetSize(int points);

    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch) { pitch_ = pitch; }

    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style) { style_ = style; }

    std::uint8_t Charset() const { return charset_; }
    void SetCharset(std::uint8_t charset) { charset_ = charset; }

    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

    // All six attributes at once.
    void Assign(const TFont& other) { *this = other; }

    bool operator==(const TFont&) const = default;

    // The screen's logical pixels per inch (vertical); 96 until start-up sets it.
    static int PixelsPerInch();
    static void SetPixelsPerInch(int ppi);

private:
    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TFontPitch pitch_ = TFontPitch::fpDefault;
    TFontStyles style_ = 0;
    std::uint8_t charset_ = DEFAULT_CHARSET;
    TColor color_ = clWindowText;
};

// The view's font as designed, which the font chooser starts from too:
// "MSI Console", height -12, OEM_CHARSET, no style, lime.
TFont DesignViewFont();

}  // namespace glintra
