#pragma once
// What every colour-art grid keeps, whatever the bytes: rows of its width within
// the bound, colours that are palette indices or RGB, characters that are code
// points, and plain text without control bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/art/colour_art.h"
#include "fuzz_check.h"

inline void CheckGrid(const glintra::ArtGrid& g, std::size_t inputSize, bool textFormat) {
    CHECK(g.width >= 1 && g.width <= glintra::kArtMaxColumns);
    CHECK(g.cells.size() % static_cast<std::size_t>(g.width) == 0);
    CHECK(g.cells.size() <= glintra::kArtMaxCells);
    if (textFormat) CHECK(static_cast<std::size_t>(g.Height()) <= inputSize + glintra::kArtScreenRows);
    for (const glintra::ArtCell& c : g.cells) {
        CHECK(c.ch <= 0x10FFFF);
        CHECK(g.unicode || c.ch < 512);
        for (const glintra::ArtColour colour : {c.fg, c.bg}) CHECK(glintra::ArtIsRgb(colour) ? colour <= (glintra::kArtRgb | 0xFFFFFF) : colour < 16);
    }
    const std::string text = glintra::ArtPlainText(g);
    for (const char ch : text) CHECK(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20);
    if (g.Height() > 0) CHECK(glintra::ArtRowText(g, g.Height() - 1).size() <= text.size());
}

// The options from the input's first byte: a width and iCE colours.
inline glintra::ArtOptions OptionsFrom(std::string_view& data) {
    glintra::ArtOptions o;
    if (data.empty()) return o;
    const auto b = static_cast<unsigned char>(data[0]);
    data.remove_prefix(1);
    o.width = (b & 0x7F) == 0 ? 0 : (b & 0x7F) * 3;
    o.iceColours = (b & 0x80) != 0;
    return o;
}
