// The wrap layout on hostile text and widths.
//
// Input: two bytes of width (1 to 300), then the text, one character per byte
// (CP437). Checked on every input, for every line:
//   - the pieces follow one another from the line's start to its end, each of
//     at least one character, and a piece skips at most the one blank it broke
//     at;
//   - each piece fits the width (tab stops from the piece's start), unless it
//     is a single character, and a piece broken without a blank could take no
//     more;
//   - the next piece from any piece's start is that piece;
//   - the row index of the whole text agrees: its row count, the first row of
//     each line, the line and piece of every row, and for a sample of the
//     pieces the piece itself and the piece that shows its first and last
//     characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/layout/memo_layout.h"
#include "core/text/text_buffer.h"
#include "core/layout/wrap_layout.h"
#include "fuzz_check.h"

using namespace glintra;

namespace {

std::size_t Columns(std::u16string_view line, std::size_t begin, std::size_t end) {
    std::size_t column = 0;
    for (std::size_t i = begin; i < end; ++i) column += line[i] == u'\t' ? (column / kTabWidth + 1) * kTabWidth - column : 1;
    return column;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t width = 1 + (data[0] | (data[1] << 8)) % 300;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const TextBuffer text = TextBuffer::FromBytes(bytes, EncodingChoice::Cp437);
    WrapIndex index;
    index.Build(text, width);
    CHECK(index.Width() == width);

    std::uint64_t rows = 0;
    for (std::size_t line = 0; line < text.LineCount(); ++line) {
        const std::string_view raw = text.Line(line);
        std::u16string chars;  // CP437 here: a byte is a character
        for (const char c : raw) chars += static_cast<char16_t>(static_cast<unsigned char>(c));
        const std::vector<WrapPiece> pieces = WrapPieces(chars, width);
        CHECK(!pieces.empty() && pieces.front().begin == 0);
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const WrapPiece& p = pieces[k];
            CHECK(p.begin <= p.end && p.end <= p.next && p.next <= chars.size());
            CHECK(p.end > p.begin || chars.empty());
            CHECK(p.next == p.end || (p.next == p.end + 1 && IsBlank(chars[p.end])));
            CHECK(Columns(chars, p.begin, p.end) <= width || p.end - p.begin == 1);
            if (p.next == p.end && p.end < chars.size()) CHECK(Columns(chars, p.begin, p.end + 1) > width);
            CHECK(k + 1 == pieces.size() ? p.next == chars.size() : pieces[k + 1].begin == p.next);
            CHECK(NextWrapPiece(chars, p.begin, width) == p);
        }
        CHECK(index.FirstRowOf(line) == rows);
        CHECK(index.PieceCount(line) == pieces.size());
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            CHECK(index.LineOfRow(rows + k) == std::make_pair(line, k));
            // Each lookup walks up to a checkpoint's worth of characters: a sample
            // of the pieces (the first ones, those near each checkpoint's distance,
            // the last) keeps a run fast on a line of thousands of pieces.
            const std::size_t phase = pieces[k].begin % WrapIndex::kCheckpointChars;
            const bool nearCheckpoint = phase < 2 * width + 2 || phase + 2 * width + 2 > WrapIndex::kCheckpointChars;
            if (k < 16 || nearCheckpoint || k % 97 == 0 || k + 1 == pieces.size()) {
                CHECK(index.Piece(chars, line, k) == pieces[k]);
                CHECK(index.PieceOfColumn(chars, line, pieces[k].begin) == k);
                CHECK(index.PieceOfColumn(chars, line, pieces[k].end - (pieces[k].end > pieces[k].begin)) == k);
            }
        }
        rows += pieces.size();
    }
    CHECK(index.RowCount() == rows);
    return 0;
}
