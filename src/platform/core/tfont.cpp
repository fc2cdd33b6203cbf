/*
 * Stores the font height in pixels, negated for positive point sizes, and converts to points
 * through one process-wide resolution; face names are cut at whole UTF-8 characters.
 */
#include "platform/core/tfont.h"

#include "platform/core/muldiv.h"

namespace glintra {

namespace {
int g_pixelsPerInch = 96;
}

std::string CutToCharacters(const std::string& utf8, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0u) != 0x80u) {  // a lead byte (or ASCII) starts a character
            // Stops before the lead byte of the first excess character, so no sequence is split.
            if (chars == maxChars) return utf8.substr(0, i);
            ++chars;
        }
    }
    return utf8;
}

void TFont::SetName(const std::string& name) {
    if (name.empty()) return;
    name_ = CutToCharacters(name, kMaxFaceNameChars);
}

int TFont::Size() const { return -MulDiv(height_, 72, g_pixelsPerInch); }

// At 96 pixels per inch, 12 points store -16.
void TFont::SetSize(int points) { height_ = -MulDiv(points, g_pixelsPerInch, 72); }

int TFont::PixelsPerInch() { return g_pixelsPerInch; }

void TFont::SetPixelsPerInch(int ppi) {
    if (ppi > 0) g_pixelsPerInch = ppi;
}

}  // namespace glintra
