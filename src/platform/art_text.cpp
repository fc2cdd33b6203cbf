/*
 * Turns a file's bytes into colour art shown as text. LoadArtText chooses the bytes, recognises
 * the format and parses them into a grid; MakeArtText then flattens the grid into UTF-8 text with
 * a parallel list of colours. A null result means that no colour art was found. DropTrailingBlanks
 * works on plain text, apart from that path.
 */
#include "platform/art_text.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "core/text/errors.h"
#include "core/text/file_loader.h"

namespace glintra {

namespace {

// Colours are compared by value, not by index, so a space on a background that merely looks like
// entry 0 is blank, while a space on another colour keeps its row.
bool BlankRow(const ArtGrid& grid, int row) {
    const ArtCell* cells = grid.Row(row);
    for (int k = 0; k < grid.width; ++k)
        if (ArtCellChar(grid, cells[k]) != U' ' || grid.Rgb(cells[k].bg) != grid.Rgb(0)) return false;
    return true;
}

}  // namespace

std::shared_ptr<const ArtText> MakeArtText(ArtGrid grid, int maxRows) {
    auto art = std::make_shared<ArtText>();
    int rows = grid.Height();
    while (rows > 0 && BlankRow(grid, rows - 1)) --rows;
    // A negative limit counts as 0 and gives empty text. The limit cuts the text only: the grid is
    // kept with all its rows.
    rows = std::min(rows, std::max(maxRows, 0));
    std::string text;
    text.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(grid.width + 1));
    art->rowStart.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        if (r > 0) text += '\n';
        // Line breaks get no colour entry, so with 80 cells a row and no surrogate pairs the third
        // row starts at 160, not 162.
        art->rowStart.push_back(art->colours.size());
        const ArtCell* cells = grid.Row(r);
        for (int k = 0; k < grid.width; ++k) {
            const char32_t c = ArtCellChar(grid, cells[k]);
            AppendUtf8(text, c);
            const CellColours colours{0xFF000000u | grid.Rgb(cells[k].fg), 0xFF000000u | grid.Rgb(cells[k].bg)};
            art->colours.push_back(colours);
            if (c >= 0x10000) art->colours.push_back(colours);  // a surrogate pair
        }
    }
    art->text = TextBuffer::FromBytes(text, EncodingChoice::Utf8);
    art->grid = std::move(grid);
    return art;
}

std::shared_ptr<const ArtText> LoadArtText(const TextBuffer& text, const SauceRecord* sauce, const std::string& path,
                                           const ArtRowsFor& rowsFor) {
    std::string_view bytes(text.Data(), text.ByteSize());
    std::optional<FileBytes> whole;
    // The text ends before a SAUCE record and at the first zero byte; the art
    // may go on past either.
    struct stat st {};
    if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uint64_t>(st.st_size) > text.ByteSize()) {
        try {
            whole = ReadRegularFile(path, kArtMaxFileBytes, 1, kArtMaxFileBytes);
        } catch (const EFOpenError&) {
            // The text was read; the art is then found in it alone.
        }
        // The view points into `whole`, which therefore has to live until parsing is done.
        if (whole) bytes = std::string_view(whole->data.get(), whole->size);
    }
    const ArtFormat format = RecogniseColourArt(bytes, sauce);
    if (format == ArtFormat::kNone) return nullptr;
    ArtGrid grid = ParseColourArt(bytes, sauce, format);
    if (grid.width <= 0 || grid.cells.empty()) return nullptr;
    // Asked before the grid is moved away below.
    const int rows = rowsFor ? rowsFor(grid) : INT_MAX;
    return MakeArtText(std::move(grid), rows);
}

// For example, "a \r\nb " becomes "a\nb"; a final line break is kept.
std::string DropTrailingBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::size_t last = end;
        while (last > at && (text[last - 1] == ' ' || text[last - 1] == '\r')) --last;
        out.append(text.substr(at, last - at));
        if (end == text.size()) break;
        out += '\n';
        at = end + 1;
    }
    return out;
}

}  // namespace glintra
