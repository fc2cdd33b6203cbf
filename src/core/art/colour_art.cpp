/*
 * Decides which colour-art format a run of bytes is in, hands it to that format's parser, and
 * turns a finished grid back into UTF-8 text. RecogniseColourArt and ParseColourArt each take the
 * bytes with an optional SAUCE record and cut them at its textEnd themselves; the format found by
 * the first is the argument the second switches on. Outside Unicode grids, cells keep raw byte
 * codes until ArtCellChar translates them, so a code page set after parsing still governs the
 * text.
 */
#include "core/art/colour_art.h"

#include <algorithm>

#include "core/text/codepages.h"

namespace glintra {

// Indexed by VGA attribute number, where bit 0 is blue, bit 1 green, bit 2 red and bit 3 bright.
// Entry 6 is brown, with its green halved, not the dark yellow the bits alone would give.
const ArtPalette kVgaPalette = {
    0x000000,
    0x0000AA,
    0x00AA00,
    0x00AAAA,
    0xAA0000,
    0xAA00AA,
    0xAA5500,
    0xAAAAAA,
    0x555555,
    0x5555FF,
    0x55FF55,
    0x55FFFF,
    0xFF5555,
    0xFF55FF,
    0xFFFF55,
    0xFFFFFF,
};

// Above the 16 base colours comes a 6x6x6 cube, then 24 greys from 232 up. Index 196 gives k =
// 180, so levels 5, 0, 0 and 0xFF0000; index 232 gives 0x080808 and 255 gives 0xEEEEEE.
std::uint32_t XtermColour(int index) {
    // In SGR order, red in the lowest bit, so these entries don't line up with kVgaPalette: 1 is
    // red here and blue there.
    static constexpr std::uint32_t kBase[16] = {
        0x000000,
        0x800000,
        0x008000,
        0x808000,
        0x000080,
        0x800080,
        0x008080,
        0xC0C0C0,
        0x808080,
        0xFF0000,
        0x00FF00,
        0xFFFF00,
        0x0000FF,
        0xFF00FF,
        0x00FFFF,
        0xFFFFFF,
    };
    index &= 255;
    if (index < 16) return kBase[index];
    if (index >= 232) {
        const auto v = static_cast<std::uint32_t>(8 + 10 * (index - 232));
        return v << 16 | v << 8 | v;
    }
    static constexpr std::uint32_t kLevel[6] = {0, 95, 135, 175, 215, 255};
    const int k = index - 16;
    return kLevel[k / 36] << 16 | kLevel[k / 6 % 6] << 8 | kLevel[k % 6];
}

std::string_view ArtFormatName(ArtFormat format) {
    switch (format) {
    case ArtFormat::kNone: return {};
    case ArtFormat::kAnsi: return "ANSI";
    case ArtFormat::kBin: return "BIN";
    case ArtFormat::kXBin: return "XBin";
    case ArtFormat::kPcBoard: return "PCBoard";
    case ArtFormat::kAvatar: return "Avatar";
    }
    return {};
}

namespace {

// SAUCE data types and the character file types.
constexpr std::uint8_t kSauceCharacter = 1, kSauceBinaryText = 5, kSauceXBin = 6;
// These values count only under kSauceCharacter; for binary text the same fileType field carries
// the width instead.
constexpr std::uint8_t kCharAnsi = 1, kCharAnsiMation = 2, kCharPcBoard = 4, kCharAvatar = 5;

bool IsHex(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Whether a CSI sequence starts at `i` (ESC at i, '[' after) and ends in one of the
// finals art is drawn with, within a sequence's reasonable length.
bool KnownSequenceAt(std::string_view b, std::size_t i) {
    std::size_t j = i + 2;
    // The 40 bytes include ESC and '[', and the final byte must fall within them, so a sequence
    // cut off by the end of the data isn't counted.
    const std::size_t end = std::min(b.size(), i + 40);
    while (j < end && ((b[j] >= '0' && b[j] <= '9') || b[j] == ';' || b[j] == '?' || b[j] == '=')) ++j;
    if (j >= end) return false;
    switch (b[j]) {
    case 'm':
    case 'H':
    case 'f':
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'J':
    case 'K':
    case 's':
    case 'u':
    case 'h':
    case 'l':
    case 't': return true;
    default: return false;
    }
}

}  // namespace

// A record that names a format settles it without a look at the content; otherwise XBin's
// signature is tried, then the colour codes are counted.
ArtFormat RecogniseColourArt(std::string_view bytes, const SauceRecord* sauce) {
    if (sauce != nullptr) {
        if (sauce->dataType == kSauceBinaryText) return ArtFormat::kBin;
        if (sauce->dataType == kSauceXBin) return ArtFormat::kXBin;
        if (sauce->dataType == kSauceCharacter) {
            switch (sauce->fileType) {
            case kCharAnsi:
            case kCharAnsiMation: return ArtFormat::kAnsi;
            case kCharPcBoard: return ArtFormat::kPcBoard;
            case kCharAvatar: return ArtFormat::kAvatar;
            default: break;  // ASCII and the rest: what the content says
            }
        }
        if (sauce->textEnd < bytes.size()) bytes = bytes.substr(0, static_cast<std::size_t>(sauce->textEnd));
    }
    if (bytes.size() >= 11 && bytes.substr(0, 5) == "XBIN\x1A") return ArtFormat::kXBin;

    // The codes counted over the first MiB; a file needs two of a kind and one per
    // 16 KiB on average, which random binary data (audio named .ans) never reaches.
    const std::string_view head = bytes.substr(0, std::size_t{1} << 20);
    std::size_t ansi = 0, pcboard = 0, avatar = 0;
    // Stopping two short keeps head[i + 1] and head[i + 2] readable, so only the fourth byte of an
    // @X code needs its own check.
    for (std::size_t i = 0; i + 2 < head.size(); ++i) {
        const char c = head[i];
        if (c == '\x1B') {
            if (head[i + 1] == '[' && KnownSequenceAt(head, i)) ++ansi;
        } else if (c == '@') {
            const bool colour = (head[i + 1] == 'X' || head[i + 1] == 'x') && i + 3 < head.size() &&
                IsHex(static_cast<unsigned char>(head[i + 2])) && IsHex(static_cast<unsigned char>(head[i + 3]));
            if (colour || head.substr(i, 5) == "@CLS@") ++pcboard;
        } else if (c == '\x16' && head[i + 1] == '\x01') {
            ++avatar;
        }
    }
    // Files under 48 KiB need two codes, one of 100 KiB needs 6, and the 1 MiB cap on head limits
    // the demand to 64.
    const std::size_t needed = std::max<std::size_t>(2, head.size() / 16384);
    const std::size_t best = std::max({ansi, pcboard, avatar});
    if (best < needed) return ArtFormat::kNone;
    // Ties go to ANSI, then PCBoard. As best is at least 2 here, a format with no codes can't
    // match.
    if (best == ansi) return ArtFormat::kAnsi;
    if (best == pcboard) return ArtFormat::kPcBoard;
    return ArtFormat::kAvatar;
}

ArtGrid ParseColourArt(std::string_view bytes, const SauceRecord* sauce, ArtFormat format) {
    ArtOptions options;
    std::string_view art = bytes;
    if (sauce != nullptr) {
        if (sauce->textEnd < art.size()) art = art.substr(0, static_cast<std::size_t>(sauce->textEnd));
        options.iceColours = sauce->IceColours();
        if (sauce->dataType == kSauceCharacter && sauce->typeInfo[0] > 0 && sauce->typeInfo[0] <= kArtMaxColumns)
            options.width = sauce->typeInfo[0];
        // Binary text records half its width in fileType: 80 means 160 columns.
        if (sauce->dataType == kSauceBinaryText && sauce->fileType > 0) options.width = sauce->fileType * 2;
    }
    ArtGrid grid;
    switch (format) {
    case ArtFormat::kNone: return grid;
    case ArtFormat::kAnsi: grid = ParseAnsi(art, options); break;
    case ArtFormat::kPcBoard: grid = ParsePcBoard(art, options); break;
    case ArtFormat::kAvatar: grid = ParseAvatar(art, options); break;
    case ArtFormat::kBin: grid = ParseBin(art, options); break;
    case ArtFormat::kXBin: grid = ParseXBin(art); break;
    }
    // Set after the switch, because each parser's result replaces the whole grid. A page of 0
    // leaves the grid's own code page in place.
    if (sauce != nullptr) {
        grid.letterSpacing = sauce->LetterSpacing();
        grid.legacyAspect = sauce->LegacyAspect();
        if (const int page = sauce->CodePage(); page != 0) grid.codePage = page;
    }
    return grid;
}

namespace {

const CodePageTable& ArtTable(int codePage) {
    switch (codePage) {
    case 850: return tables::kCp850;
    case 866: return tables::kCp866;
    default: return tables::kCp437;
    }
}

bool Blank(char32_t c) { return c == U' ' || c == 0; }

}  // namespace

// Writes whatever it is given, with no check for surrogates or values past 0x10FFFF; ArtCellChar
// turns those into spaces first. U+2588 becomes E2 96 88.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string ArtRowText(const ArtGrid& grid, int row) {
    std::string out;
    if (row < 0 || row >= grid.Height()) return out;
    const ArtCell* cells = grid.Row(row);
    // Trailing blanks are judged by stored code, so cells that only carry a background colour at
    // the right edge add no text, while gaps inside the row stay as spaces.
    int end = grid.width;
    while (end > 0 && Blank(cells[end - 1].ch)) --end;
    for (int k = 0; k < end; ++k) AppendUtf8(out, ArtCellChar(grid, cells[k]));
    return out;
}

char32_t ArtCellChar(const ArtGrid& grid, const ArtCell& cell) {
    char32_t c = cell.ch;
    if (!grid.unicode) c = ArtTable(grid.codePage)[c & 255];
    // Control characters and other unprintable code points never reach the text.
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = U' ';
    return c;
}

// Blank rows at the bottom are dropped but those between drawn rows stay as empty lines. Every
// kept row ends in a newline, and a blank grid gives an empty string.
std::string ArtPlainText(const ArtGrid& grid) {
    std::string out;
    int last = grid.Height();
    while (last > 0 && ArtRowText(grid, last - 1).empty()) --last;
    for (int r = 0; r < last; ++r) {
        out += ArtRowText(grid, r);
        out += '\n';
    }
    return out;
}

}  // namespace glintra
