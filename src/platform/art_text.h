#pragma once
// Colour art as the view holds it: the grid, its rows as a text (one line a
// row, every cell a character, so that the caret, selection, links and the
// screen reader work on the rows as on any text) and each character's colours
// for the line painter.
#include <QRgb>
#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/art/colour_art.h"
#include "core/art/sauce.h"
#include "core/text/text_buffer.h"
#include "platform/line_painter.h"

namespace glintra {

struct ArtText {
    ArtGrid grid;
    // The rows joined by "\n", read as UTF-8: every cell of a row (its
    // trailing blanks too, which keep their backgrounds); blank rows at the end
    // of the grid left out.
    TextBuffer text;
    // Each UTF-16 unit's colours, line by line: line i's from rowStart[i].
    std::vector<CellColours> colours;
    std::vector<std::size_t> rowStart;

    const CellColours* ColoursOf(std::size_t line, std::size_t first) const {
        if (line >= rowStart.size()) return nullptr;
        return colours.data() + rowStart[line] + first;
    }
};

// The art of `grid` ready to show: its text and colours of at most `maxRows`
// rows from the top (a thumbnail draws no more), the grid whole.
std::shared_ptr<const ArtText> MakeArtText(ArtGrid grid, int maxRows = INT_MAX);

// How many of a grid's rows to make ready; nothing: every row.
using ArtRowsFor = std::function<int(const ArtGrid&)>;

// The art of a file whose text the view read as `text` (through Automatic):
// nullptr unless the file is colour art. The whole file is read again from
// `path` where `text` stopped short of it (at a zero byte), a regular file of
// at most kArtMaxFileBytes only.
inline constexpr std::size_t kArtMaxFileBytes = std::size_t{64} << 20;
std::shared_ptr<const ArtText> LoadArtText(const TextBuffer& text, const SauceRecord* sauce, const std::string& path,
                                           const ArtRowsFor& rowsFor = {});

// `text` with the blanks that end each of its lines dropped: what copying
// colour art gives.
std::string DropTrailingBlanks(std::string_view text);

}  // namespace glintra
