#pragma once
// Long lines broken into pieces that fit the view, without Qt. A piece ends at
// the last blank that fits (the blank itself is shown by neither piece) or,
// where there is none, at the view's width. Tab stops count from the start of
// each piece, as each piece is laid out like a line of its own.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/layout/memo_layout.h"
#include "core/text/text_encoding.h"

namespace glintra {

class TextBuffer;

struct WrapPiece {
    std::size_t begin = 0;  // characters [begin, end) of the line
    std::size_t end = 0;
    std::size_t next = 0;  // where the following piece starts (end, or end + 1 after a blank)
    bool operator==(const WrapPiece&) const = default;
};

// The piece of `line` (its characters) that starts at `start`, for a view
// `width` columns wide (0 counts as 1). A piece holds at least one character
// unless the line is empty.
WrapPiece NextWrapPiece(std::u16string_view line, std::size_t start, std::size_t width);

// Every piece of `line`; an empty line is one empty piece.
std::vector<WrapPiece> WrapPieces(std::u16string_view line, std::size_t width);

// The rows of a whole text with wrapping on: which line and piece each row
// shows. Only lines that take more than one row are recorded, and for long
// lines the start of one piece in every so many (about kCheckpointChars
// characters apart), so the index stays small for any text and any width, and
// a piece is found by looking at a few thousand characters at most.
class WrapIndex {
public:
    static constexpr std::size_t kCheckpointChars = 8192;

    WrapIndex() = default;
    // Characters [from, to) of a line, fewer at its end; valid until the next
    // call. A long line is asked for a piece at a time.
    using LineChars = std::function<std::u16string_view(std::size_t line, std::size_t from, std::size_t to)>;
    // Lays out every line of `text` for `width` columns. A line that is short
    // enough and has no tab is taken as one row without asking for its
    // characters; without `chars` a line's bytes are its characters. The
    // lines' lengths and tabs are gathered once for a text and kept while it
    // is the one built for, so that at another width the lines that fit are
    // not looked at again. Without `chars` a large text is laid out in
    // `parts` parts at once (0: as many as pay for their threads), with the
    // same result for any number of them.
    void Build(const TextBuffer& text, std::size_t width, const LineChars& chars = {}, std::size_t parts = 0);
    // The same rows for the same width (what is kept of the text aside).
    bool operator==(const WrapIndex& other) const;

    std::size_t Width() const { return width_; }
    std::uint64_t RowCount() const { return lines_ + extraTotal_; }
    std::uint64_t FirstRowOf(std::size_t line) const;
    std::size_t PieceCount(std::size_t line) const;
    // The line a row shows and the number of its piece in that line.
    std::pair<std::size_t, std::size_t> LineOfRow(std::uint64_t row) const;
    // Piece `k` of `line` (of `length` characters, read through `chars`), and
    // the piece that shows character `col`.
    WrapPiece Piece(const LineChars& chars, std::size_t length, std::size_t line, std::size_t k) const;
    std::size_t PieceOfColumn(const LineChars& chars, std::size_t length, std::size_t line, std::size_t col) const;
    // The same for a line given whole.
    WrapPiece Piece(std::u16string_view chars, std::size_t line, std::size_t k) const;
    std::size_t PieceOfColumn(std::u16string_view chars, std::size_t line, std::size_t col) const;

private:
    struct Wrapped {
        std::size_t line;
        std::uint64_t extraUpTo;      // rows beyond one per line, this line's included
        std::size_t firstCheckpoint;  // into checkpoints_
        bool operator==(const Wrapped&) const = default;
    };
    // The rows of some lines, laid out apart from the others'.
    struct Part {
        std::vector<Wrapped> wrapped;
        std::vector<std::uint32_t> checkpoints;
        std::uint64_t extra = 0;
    };
    // For each block of kBlockLines lines, the length of the longest, or
    // kTabbed where one of them holds a tab: a block of lines that all fit
    // is passed over whole.
    static constexpr std::size_t kBlockLines = 128;
    static constexpr std::uint32_t kTabbed = UINT32_MAX;
    struct Shapes {
        std::weak_ptr<const char[]> owner;  // the bytes they were gathered from
        const char* data = nullptr;
        std::size_t lines = 0;
        std::size_t chars = 0;
        TextEncoding encoding = TextEncoding::SingleByte;
        std::vector<std::uint32_t> blocks;
    };
    const Shapes& ShapesOf(const TextBuffer& text);
    // Lays out the lines of blocks [from, to) (their numbers, ascending).
    void LayOutBlocks(const TextBuffer& text, const LineChars& chars, const std::uint32_t* from, const std::uint32_t* to,
                      Part& result) const;
    const Wrapped* Find(std::size_t line) const;
    std::pair<std::size_t, std::size_t> CheckpointBefore(const Wrapped& w, std::size_t k) const;

    std::size_t width_ = 1;
    std::size_t every_ = 1;  // pieces from one checkpoint to the next
    std::size_t lines_ = 0;
    std::uint64_t extraTotal_ = 0;
    std::vector<Wrapped> wrapped_;
    std::vector<std::uint32_t> checkpoints_;  // starts of pieces every_, 2 every_, ... of each line
    std::shared_ptr<const Shapes> shapes_;
    std::vector<Part> parts_;  // the last build's parts, kept for their room
};

}  // namespace glintra
