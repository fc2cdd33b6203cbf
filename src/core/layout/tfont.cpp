/*
 * Shortens face names, converts between point size and pixel height, and builds the view's
 * starting font. The conversions read one resolution shared by all fonts at each call, so changing
 * it alters the points reported by existing fonts but leaves their heights alone.
 */
#include "core/layout/tfont.h"

#include "core/layout/muldiv.h"

namespace glintra {

namespace {
int g_pixelsPerInch = 96;
}

std::string CutToCharacters(const std::string& utf8, std::size_t maxChars) {
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (chars == maxChars) return utf8.substr(0, i);
        const auto lead = static_cast<unsigned char>(utf8[i++]);
        // The continuation bytes the lead byte's pattern asks for belong to it;
        // any other byte, a stray continuation byte too, is a character alone.
        std::size_t follow = lead >= 0xF0u && lead < 0xF8u ? 3 : lead >= 0xE0u && lead < 0xF0u ? 2
            : lead >= 0xC0u && lead < 0xE0u                                                    ? 1
                                                                                               : 0;
        // Stops early at a byte that is no continuation, so a broken sequence doesn't swallow the
        // next character.
        while (follow > 0 && i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0u) == 0x80u) {
            ++i;
            --follow;
        }
        ++chars;
    }
    return utf8;
}

void TFont::SetName(const std::string& name) {
    if (name.empty()) return;
    name_ = CutToCharacters(name, kMaxFaceNameChars);
}

// Height -11 at 96 pixels per inch is -8.25, rounded to -8, so 8 points.
int TFont::Size() const { return -MulDiv(height_, 72, g_pixelsPerInch); }

// Rounding can shift a height on the way back: -10 reads as 8 points, which sets -11.
void TFont::SetSize(int points) { height_ = -MulDiv(points, g_pixelsPerInch, 72); }

int TFont::PixelsPerInch() { return g_pixelsPerInch; }

void TFont::SetPixelsPerInch(int ppi) {
    // Size divides by this value, so zero must not get in.
    if (ppi > 0) g_pixelsPerInch = ppi;
}

TFont DesignViewFont() {
    TFont font;
    font.SetName("MSI Console");
    font.SetHeight(-12);
    font.SetCharset(OEM_CHARSET);
    font.SetStyle(0);
    font.SetColor(clLime);
    return font;
}

}  // namespace glintra
