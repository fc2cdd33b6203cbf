#include "core/layout/wrap_layout.h"

#include <algorithm>
#include <cstring>

#include "core/text/parallel.h"
#include "core/text/text_buffer.h"

namespace glintra {

namespace {

template <typename Unit>
WrapPiece NextPiece(std::basic_string_view<Unit> line, std::size_t start, std::size_t width) {
    width = std::max<std::size_t>(1, width);
    std::size_t column = 0, i = start, lastBlank = std::basic_string_view<Unit>::npos;
    while (i < line.size()) {
        const Unit c = line[i];
        const std::size_t w = c == Unit('\t') ? (column / kTabWidth + 1) * kTabWidth - column : 1;
        if (column + w > width && i > start) break;
        if ((c == Unit(' ') || c == Unit('\t')) && i > start) lastBlank = i;
        column += w;
        ++i;
    }
    if (i >= line.size()) return WrapPiece{start, line.size(), line.size()};
    if (line[i] == Unit(' ') || line[i] == Unit('\t')) return WrapPiece{start, i, i + 1};
    if (lastBlank != std::basic_string_view<Unit>::npos) return WrapPiece{start, lastBlank, lastBlank + 1};
    return WrapPiece{start, i, i};
}

// NextPiece for bytes without a tab, where every character takes a column:
// the piece is the next `width` bytes, less what follows their last blank.
std::size_t NextUntabbedPiece(std::string_view line, std::size_t start, std::size_t width) {
    const std::size_t cut = start + width;
    if (cut >= line.size()) return line.size();
    if (line[cut] == ' ') return cut + 1;
    if (width > 1)
        if (const void* blank = memrchr(line.data() + start + 1, ' ', width - 1))
            return static_cast<std::size_t>(static_cast<const char*>(blank) - line.data()) + 1;
    return cut;
}

void CountPieces(std::string_view line, bool tabbed, std::size_t width, std::size_t every, std::vector<std::uint32_t>& checkpoints,
                 std::size_t& pieces) {
    width = std::max<std::size_t>(1, width);
    std::size_t start = 0;
    pieces = 0;
    do {
        if (pieces > 0 && pieces % every == 0) checkpoints.push_back(static_cast<std::uint32_t>(start));
        start = tabbed ? NextPiece(line, start, width).next : NextUntabbedPiece(line, start, width);
        ++pieces;
    } while (start < line.size());
}

// A piece holds at most `width` characters and the blank after them.
std::size_t PieceReach(std::size_t width) { return width + 1; }

// The same through a line read a stretch at a time.
void CountPieces(const WrapIndex::LineChars& chars, std::size_t line, std::size_t length, std::size_t width,
                 std::size_t every, std::vector<std::uint32_t>& checkpoints, std::size_t& pieces) {
    constexpr std::size_t kStretch = 64u << 10;
    std::size_t start = 0, viewBegin = 0;
    std::u16string_view view;
    pieces = 0;
    do {
        if (pieces > 0 && pieces % every == 0) checkpoints.push_back(static_cast<std::uint32_t>(start));
        // The stretch read must hold the whole piece, unless it reaches the line's end.
        if (start + PieceReach(width) > viewBegin + view.size() && viewBegin + view.size() < length) {
            viewBegin = start;
            view = chars(line, start, start + std::max(kStretch, PieceReach(width)));
        }
        start = viewBegin + NextPiece(view, start - viewBegin, width).next;
        ++pieces;
    } while (start < length);
}

}  // namespace

WrapPiece NextWrapPiece(std::u16string_view line, std::size_t start, std::size_t width) {
    return NextPiece(line, start, width);
}

std::vector<WrapPiece> WrapPieces(std::u16string_view line, std::size_t width) {
    std::vector<WrapPiece> pieces;
    std::size_t start = 0;
    do {
        pieces.push_back(NextWrapPiece(line, start, width));
        start = pieces.back().next;
    } while (start < line.size());
    return pieces;
}

namespace {

// A text is laid out in parts only from this many lines a part: below that,
// starting a thread costs more than the part takes.
constexpr std::size_t kLeastPartLines = 32768;

// Characters of line `line`; a single-byte text's are its bytes, which
// spares finding the line's break twice.
std::size_t LengthOf(const TextBuffer& text, std::size_t line, std::string_view raw) {
    return text.Encoding() == TextEncoding::SingleByte ? raw.size() : text.LineLength(line);
}

bool HasTab(std::string_view raw) { return !raw.empty() && std::memchr(raw.data(), '\t', raw.size()); }

}  // namespace

const WrapIndex::Shapes& WrapIndex::ShapesOf(const TextBuffer& text) {
    // The same bytes read the same way have the same lines; bytes still held
    // by their owner cannot have been replaced.
    const std::weak_ptr<const char[]> owner = text.DataOwner();
    if (shapes_ && !shapes_->owner.expired() && !shapes_->owner.owner_before(owner) && !owner.owner_before(shapes_->owner) &&
        shapes_->data == text.Data() && shapes_->lines == text.LineCount() && shapes_->chars == text.CharCount() &&
        shapes_->encoding == text.Encoding())
        return *shapes_;
    auto shapes = std::make_shared<Shapes>();
    shapes->owner = owner;
    shapes->data = text.Data();
    shapes->lines = text.LineCount();
    shapes->chars = text.CharCount();
    shapes->encoding = text.Encoding();
    const std::size_t blocks = (shapes->lines + kBlockLines - 1) / kBlockLines;
    shapes->blocks.assign(blocks, 0);
    const std::size_t parts = PartsFor(shapes->lines / kLeastPartLines);
    ForEachPart(parts, [&](std::size_t p) {
        for (std::size_t b = blocks * p / parts; b < blocks * (p + 1) / parts; ++b) {
            std::uint32_t longest = 0;
            const std::size_t end = std::min(shapes->lines, (b + 1) * kBlockLines);
            for (std::size_t line = b * kBlockLines; line < end; ++line) {
                const std::string_view raw = text.Line(line);
                // A tab is a byte 0x09 in every encoding, and may stand for no
                // tab where it is half of a UTF-16 unit: the line is then only
                // looked at.
                if (HasTab(raw)) {
                    longest = kTabbed;
                    break;
                }
                longest = static_cast<std::uint32_t>(std::min<std::size_t>(std::max<std::size_t>(longest, LengthOf(text, line, raw)), kTabbed - 1));
            }
            shapes->blocks[b] = longest;
        }
    });
    shapes_ = std::move(shapes);
    return *shapes_;
}

void WrapIndex::LayOutBlocks(const TextBuffer& text, const LineChars& chars, const std::uint32_t* from, const std::uint32_t* to,
                             Part& result) const {
    // Laid out into a part of this thread's own: the parts of several threads
    // sit side by side, and their counts written line by line would share
    // cache lines.
    Part out = std::move(result);
    for (; from != to; ++from) {
        const std::size_t b = *from;
        const std::size_t end = std::min(lines_, (b + 1) * kBlockLines);
        for (std::size_t line = b * kBlockLines; line < end; ++line) {
            // Most lines fit: shorter than the width and without a tab.
            const std::string_view raw = text.Line(line);
            const std::size_t length = LengthOf(text, line, raw);
            const bool tabbed = HasTab(raw);
            if (length <= width_ && !tabbed) continue;
            const std::size_t first = out.checkpoints.size();
            std::size_t pieces = 0;
            // Without a way to the characters, the bytes are the characters.
            if (chars) CountPieces(chars, line, length, width_, every_, out.checkpoints, pieces);
            else CountPieces(raw, tabbed, width_, every_, out.checkpoints, pieces);
            if (pieces == 1) {
                out.checkpoints.resize(first);
                continue;
            }
            out.extra += pieces - 1;
            out.wrapped.push_back(Wrapped{line, out.extra, first});
        }
    }
    result = std::move(out);
}

void WrapIndex::Build(const TextBuffer& text, std::size_t width, const LineChars& chars, std::size_t parts) {
    width_ = std::max<std::size_t>(1, width);
    every_ = std::clamp<std::size_t>(kCheckpointChars / width_, 1, 1024);
    lines_ = text.LineCount();
    extraTotal_ = 0;
    wrapped_.clear();
    checkpoints_.clear();
    // The blocks with a line that may not fit: the only ones looked at.
    std::vector<std::uint32_t> busy;
    for (std::size_t b = 0; const std::uint32_t longest : ShapesOf(text).blocks) {
        if (longest == kTabbed || longest > width_) busy.push_back(static_cast<std::uint32_t>(b));
        ++b;
    }
    // The characters read through `chars` come one caller at a time.
    if (chars) parts = 1;
    else if (parts == 0) parts = PartsFor(busy.size() * kBlockLines / kLeastPartLines);
    parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(1, busy.size()));
    const std::uint32_t* const blocks = busy.data();
    const std::size_t count = busy.size();
    if (parts == 1) {
        parts_.clear();
        Part all{std::move(wrapped_), std::move(checkpoints_), 0};
        LayOutBlocks(text, chars, blocks, blocks + count, all);
        wrapped_ = std::move(all.wrapped);
        checkpoints_ = std::move(all.checkpoints);
        extraTotal_ = all.extra;
        return;
    }
    // The parts' rows are kept for the next width: growing fresh vectors on
    // several threads at once costs more in page faults than laying them out.
    std::vector<Part>& done = parts_;
    done.resize(parts);
    for (Part& part : done) {
        part.wrapped.clear();
        part.checkpoints.clear();
        part.extra = 0;
    }
    ForEachPart(parts, [&](std::size_t p) {
        LayOutBlocks(text, chars, blocks + count * p / parts, blocks + count * (p + 1) / parts, done[p]);
    });
    std::size_t wrappedCount = 0, checkpointCount = 0;
    for (const Part& part : done) {
        wrappedCount += part.wrapped.size();
        checkpointCount += part.checkpoints.size();
    }
    wrapped_.reserve(wrappedCount);
    checkpoints_.reserve(checkpointCount);
    // Each part counted its rows and checkpoints from zero.
    for (const Part& part : done) {
        const std::size_t checkpointsBefore = checkpoints_.size();
        for (const Wrapped& w : part.wrapped)
            wrapped_.push_back(Wrapped{w.line, extraTotal_ + w.extraUpTo, checkpointsBefore + w.firstCheckpoint});
        checkpoints_.insert(checkpoints_.end(), part.checkpoints.begin(), part.checkpoints.end());
        extraTotal_ += part.extra;
    }
}

bool WrapIndex::operator==(const WrapIndex& other) const {
    return width_ == other.width_ && every_ == other.every_ && lines_ == other.lines_ && extraTotal_ == other.extraTotal_ &&
        wrapped_ == other.wrapped_ && checkpoints_ == other.checkpoints_;
}

const WrapIndex::Wrapped* WrapIndex::Find(std::size_t line) const {
    const auto it = std::lower_bound(wrapped_.begin(), wrapped_.end(), line,
                                     [](const Wrapped& w, std::size_t l) { return w.line < l; });
    return it != wrapped_.end() && it->line == line ? &*it : nullptr;
}

std::uint64_t WrapIndex::FirstRowOf(std::size_t line) const {
    const auto it = std::lower_bound(wrapped_.begin(), wrapped_.end(), line,
                                     [](const Wrapped& w, std::size_t l) { return w.line < l; });
    const std::uint64_t extra = it == wrapped_.begin() ? 0 : std::prev(it)->extraUpTo;
    return line + extra;
}

std::size_t WrapIndex::PieceCount(std::size_t line) const {
    const Wrapped* w = Find(line);
    if (!w) return 1;
    const std::uint64_t before = w == wrapped_.data() ? 0 : (w - 1)->extraUpTo;
    return static_cast<std::size_t>(w->extraUpTo - before) + 1;
}

std::pair<std::size_t, std::size_t> WrapIndex::LineOfRow(std::uint64_t row) const {
    // The first wrapped line whose last row is at or after `row`.
    const auto it = std::lower_bound(wrapped_.begin(), wrapped_.end(), row,
                                     [](const Wrapped& w, std::uint64_t r) { return w.line + w.extraUpTo < r; });
    const std::uint64_t extraBefore = it == wrapped_.begin() ? 0 : std::prev(it)->extraUpTo;
    if (it != wrapped_.end() && it->line + extraBefore <= row)
        return {it->line, static_cast<std::size_t>(row - it->line - extraBefore)};
    const std::uint64_t line = row - extraBefore;
    return {static_cast<std::size_t>(std::min<std::uint64_t>(line, lines_ ? lines_ - 1 : 0)), 0};
}

std::pair<std::size_t, std::size_t> WrapIndex::CheckpointBefore(const Wrapped& w, std::size_t k) const {
    const std::size_t end = &w + 1 == wrapped_.data() + wrapped_.size() ? checkpoints_.size() : (&w + 1)->firstCheckpoint;
    const std::size_t available = end - w.firstCheckpoint;
    const std::size_t j = std::min(k / every_, available);
    if (j == 0) return {0, 0};
    return {j * every_, checkpoints_[w.firstCheckpoint + j - 1]};
}

WrapPiece WrapIndex::Piece(const LineChars& chars, std::size_t length, std::size_t line, std::size_t k) const {
    const Wrapped* w = Find(line);
    // A line of one row: the whole line, less a blank it broke at ("abc " one
    // column too wide ends before that blank).
    if (!w) return NextWrapPiece(chars(line, 0, PieceReach(width_) + 1), 0, width_);
    auto [index, start] = CheckpointBefore(*w, k);
    // Enough characters for the pieces from the checkpoint to piece k.
    const std::u16string_view view = chars(line, start, start + (k - index + 1) * PieceReach(width_));
    WrapPiece piece = NextWrapPiece(view, 0, width_);
    while (index < k && start + piece.next < length) {
        piece = NextWrapPiece(view, piece.next, width_);
        ++index;
    }
    return WrapPiece{start + piece.begin, start + piece.end, start + piece.next};
}

std::size_t WrapIndex::PieceOfColumn(const LineChars& chars, std::size_t length, std::size_t line, std::size_t col) const {
    const Wrapped* w = Find(line);
    if (!w) return 0;
    // The last checkpoint at or before `col`, then piece by piece.
    const std::size_t end = w + 1 == wrapped_.data() + wrapped_.size() ? checkpoints_.size() : (w + 1)->firstCheckpoint;
    const auto first = checkpoints_.begin() + static_cast<std::ptrdiff_t>(w->firstCheckpoint);
    const auto last = checkpoints_.begin() + static_cast<std::ptrdiff_t>(end);
    const auto it = std::upper_bound(first, last, col);
    const std::size_t j = static_cast<std::size_t>(it - first);
    std::size_t index = j * every_;
    const std::size_t start = j == 0 ? 0 : *(it - 1);
    const std::u16string_view view = chars(line, start, std::max(col, start) + PieceReach(width_) + 1);
    std::size_t at = 0;
    while (true) {
        const WrapPiece piece = NextWrapPiece(view, at, width_);
        if (start + piece.next >= length || start + piece.next > col) return index;
        at = piece.next;
        ++index;
    }
}

namespace {

WrapIndex::LineChars Whole(std::u16string_view line) {
    return [line](std::size_t, std::size_t from, std::size_t to) {
        from = std::min(from, line.size());
        return line.substr(from, to - from);
    };
}

}  // namespace

WrapPiece WrapIndex::Piece(std::u16string_view chars, std::size_t line, std::size_t k) const {
    return Piece(Whole(chars), chars.size(), line, k);
}

std::size_t WrapIndex::PieceOfColumn(std::u16string_view chars, std::size_t line, std::size_t col) const {
    return PieceOfColumn(Whole(chars), chars.size(), line, col);
}

}  // namespace glintra
