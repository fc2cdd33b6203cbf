// The binary screen formats: BIN, a DOS text screen's character/attribute pairs
// as they are, and XBin, the same with a header, its own palette and face and a
// run-length compression.
#include <algorithm>

#include "core/art/colour_art.h"

namespace glintra {

namespace {

// A DOS attribute byte as a cell's colours: the blink bit gives a bright
// background with iCE colours, else a steady blink (the same rule as the text formats).
void Colour(ArtCell& cell, unsigned a, bool ice) {
    cell.fg = a & 15;
    cell.bg = (a >> 4) & 7;
    cell.attributes = 0;
    if ((a & 0x80) != 0) {
        if (ice)
            cell.bg += 8;
        else
            cell.attributes = kArtBlink;
    }
}

// The rows of `pairs` cells that fit the bound.
int RowsFor(std::size_t pairs, int width, bool& truncated) {
    const std::size_t rows = (pairs + static_cast<std::size_t>(width) - 1) / static_cast<std::size_t>(width);
    const std::size_t cap = kArtMaxCells / static_cast<std::size_t>(width);
    truncated = rows > cap;
    return static_cast<int>(std::min(rows, cap));
}

}  // namespace

ArtGrid ParseBin(std::string_view art, const ArtOptions& options) {
    ArtGrid grid;
    grid.format = ArtFormat::kBin;
    grid.iceColours = options.iceColours;
    grid.width = options.width > 0 ? std::min(options.width, kArtMaxColumns) : kArtBinColumns;
    const std::size_t pairs = art.size() / 2;
    const int rows = RowsFor(pairs, grid.width, grid.truncated);
    grid.cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(grid.width));
    const std::size_t n = std::min(pairs, grid.cells.size());
    for (std::size_t k = 0; k < n; ++k) {
        ArtCell& cell = grid.cells[k];
        cell.ch = static_cast<unsigned char>(art[2 * k]);
        Colour(cell, static_cast<unsigned char>(art[2 * k + 1]), options.iceColours);
    }
    return grid;
}

ArtGrid ParseXBin(std::string_view art) {
    ArtGrid grid;
    grid.format = ArtFormat::kXBin;
    constexpr std::size_t kHeader = 11;
    if (art.size() < kHeader || art.substr(0, 5) != "XBIN\x1A") return grid;
    const auto u8 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(art[at])); };
    const int width = static_cast<int>(u8(5) | u8(6) << 8);
    const int height = static_cast<int>(u8(7) | u8(8) << 8);
    const int fontHeight = static_cast<int>(u8(9));
    const unsigned flags = u8(10);
    const bool hasPalette = (flags & 1) != 0, hasFont = (flags & 2) != 0, compressed = (flags & 4) != 0;
    const bool ice = (flags & 8) != 0, wideFont = (flags & 16) != 0;
    grid.iceColours = ice;
    std::size_t at = kHeader;
    if (hasPalette) {
        if (art.size() < at + 48) return grid;
        for (std::size_t k = 0; k < 16; ++k) {
            // Six bits a channel, as the VGA's DAC took them.
            const auto channel = [&](std::size_t c) { return ((u8(at + 3 * k + c) & 63) * 255 + 31) / 63; };
            grid.palette[k] = channel(0) << 16 | channel(1) << 8 | channel(2);
        }
        at += 48;
    }
    if (hasFont) {
        const int count = wideFont ? 512 : 256;
        const std::size_t bytes = static_cast<std::size_t>(count) * static_cast<std::size_t>(fontHeight);
        if (fontHeight < 1 || fontHeight > 32 || art.size() < at + bytes) return grid;
        grid.font.height = fontHeight;
        grid.font.count = count;
        grid.font.glyphs.assign(art.begin() + static_cast<std::ptrdiff_t>(at), art.begin() + static_cast<std::ptrdiff_t>(at + bytes));
        at += bytes;
    }
    if (width <= 0 || width > kArtMaxColumns) return grid;
    grid.width = width;
    const std::size_t rows = static_cast<std::size_t>(RowsFor(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), width, grid.truncated));
    const std::size_t total = rows * static_cast<std::size_t>(width);
    // Never more cells than the data can fill: a header claiming 65,535 rows of a
    // few bytes of data gets the rows the data holds.
    const std::size_t data = art.size() - at;
    const std::size_t fillable = compressed ? std::min(total, data * 64) : std::min(total, data / 2);
    const std::size_t filledRows = (fillable + static_cast<std::size_t>(width) - 1) / static_cast<std::size_t>(width);
    grid.cells.resize(std::min(rows, filledRows) * static_cast<std::size_t>(width));
    const std::size_t cells = grid.cells.size();
    const auto put = [&](std::size_t k, unsigned ch, unsigned attr) {
        ArtCell& cell = grid.cells[k];
        if (wideFont) {
            // Bit 3 of the attribute picks the font's second half: eight foregrounds.
            cell.ch = ch | ((attr & 8) != 0 ? 256U : 0U);
            Colour(cell, attr & ~8U, ice);
        } else {
            cell.ch = ch;
            Colour(cell, attr, ice);
        }
    };
    std::size_t k = 0;
    if (!compressed) {
        for (; k < cells && at + 1 < art.size(); ++k, at += 2) put(k, u8(at), u8(at + 1));
        return grid;
    }
    while (k < cells && at < art.size()) {
        const unsigned run = u8(at++);
        const unsigned kind = run >> 6;
        std::size_t count = (run & 63) + 1;
        count = std::min(count, cells - k);
        if (kind == 0) {
            for (; count > 0 && at + 1 < art.size(); --count, at += 2) put(k++, u8(at), u8(at + 1));
        } else if (kind == 1) {
            if (at >= art.size()) break;
            const unsigned ch = u8(at++);
            for (; count > 0 && at < art.size(); --count) put(k++, ch, u8(at++));
        } else if (kind == 2) {
            if (at >= art.size()) break;
            const unsigned attr = u8(at++);
            for (; count > 0 && at < art.size(); --count) put(k++, u8(at++), attr);
        } else {
            if (at + 1 >= art.size()) break;
            const unsigned ch = u8(at), attr = u8(at + 1);
            at += 2;
            for (; count > 0; --count) put(k++, ch, attr);
        }
    }
    return grid;
}

}  // namespace glintra
