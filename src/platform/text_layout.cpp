/*
 * Answers questions about a line's characters and columns from caches that const methods fill on
 * demand. The line and piece queries call Follow first, which empties every cache once the
 * document's generation has moved on. A short line then comes whole from Decoded, while a long one
 * goes through its LongLine, whose recent windows are kept for reuse. Pieces are cut out of either
 * kind of window and laid out afresh, and the two range methods at the end join what LineChars
 * returns line by line.
 */
#include "platform/text_layout.h"

#include <algorithm>

#include "platform/decoded_text.h"

namespace glintra {

TextLayout::TextLayout(const TextDocument& document, const UnitWidths* widths)
    : document_(document), widths_(widths), laidOut_(document.Generation()) {}

void TextLayout::SetWidths(const UnitWidths* widths) {
    widths_ = widths;
    DropLines();
}

void TextLayout::SetLongLineChars(std::size_t characters) {
    longLineChars_ = characters;
    DropLines();
}

void TextLayout::Follow() const {
    // Nothing kept is read before this: the long lines' indexes point into the
    // bytes of the text they were made from.
    if (laidOut_ != document_.Generation()) DropLines();
}

// The reference is to the map's own entry and dies when the map is cleared, so callers copy the
// pointer or finish with it before asking for another line.
const std::shared_ptr<LineWindow>& TextLayout::Decoded(std::size_t line) const {
    auto it = lines_.find(line);
    if (it != lines_.end()) return it->second;
    std::shared_ptr<LineWindow> window = WholeLineWindow(document_.DecodedLine(line), widths_);
    constexpr std::size_t kEntryCost = 64;  // node, pointer
    const std::size_t cost = window->HeldBytes() + kEntryCost;
    // Pieces and windows handed out keep what they read, so dropping is safe;
    // the pieces go too, so that they hold no dropped line for long.
    if (linesHeld_ + cost > kMaxLineCacheBytes) {
        lines_.clear();
        linesHeld_ = 0;
        pieces_.clear();
    }
    // A line is kept even if it alone exceeds the bound. With 33,554,000 bytes held, one costing
    // 1,000 would pass 33,554,432, so the rest go and the total restarts at 1,000.
    linesHeld_ += cost;
    return lines_.emplace(line, std::move(window)).first->second;
}

// Made once per line and reused for every window. It reads the document's bytes in place, so
// callers must have called Follow first.
const LongLine& TextLayout::LongLineOf(std::size_t line) const {
    std::unique_ptr<LongLine>& long_ = longLines_[line];
    const TextBuffer& text = document_.Text();
    if (!long_) long_ = std::make_unique<LongLine>(text, line, LineTable(text, document_.FontPage()), widths_);
    return *long_;
}

// The window longest unused makes room for the new one; a caller still holding it keeps it alive.
std::shared_ptr<const LineWindow> TextLayout::Keep(std::size_t line, std::shared_ptr<LineWindow> window) const {
    if (windows_.size() >= kWindowsKept) windows_.pop_back();
    windows_.insert(windows_.begin(), {line, window});
    return window;
}

std::shared_ptr<const LineWindow> TextLayout::Window(std::size_t line, std::size_t from, std::size_t to) const {
    Follow();
    if (!IsLong(line)) return Decoded(line);
    const std::size_t length = document_.Text().LineLength(line);
    from = std::min(from, length);
    // `from` is clipped first so that the bounds here are in order. In a line of 100,000
    // characters, [99,990, 100,500) ends at 100,000, and a `to` below `from` gives an empty range.
    to = std::clamp(to, from, length);
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        if (it->first != line || !it->second->Holds(from, to)) continue;
        std::rotate(windows_.begin(), it, it + 1);  // the latest first
        return windows_.front().second;
    }
    return Keep(line, LongLineOf(line).WindowOfChars(from, to));
}

std::shared_ptr<const LineWindow> TextLayout::WindowAtColumn(std::size_t line, std::size_t column) const {
    Follow();
    if (!IsLong(line)) return Decoded(line);
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        const LineWindow& w = *it->second;
        if (it->first != line) continue;
        // Holds the character that covers the column, or the line's end past it.
        const bool holds = column >= w.columns.ColumnOf(0) &&
            (column < w.columns.Columns() || w.end == document_.Text().LineLength(line));
        if (!holds) continue;
        std::rotate(windows_.begin(), it, it + 1);
        return windows_.front().second;
    }
    return Keep(line, LongLineOf(line).WindowOfColumn(column));
}

std::size_t TextLayout::LineWidth(std::size_t line) const {
    Follow();
    if (!IsLong(line)) return Decoded(line)->lineColumns;
    return LongLineOf(line).Columns();
}

QString TextLayout::LineChars(std::size_t line, std::size_t from, std::size_t to) const {
    Follow();
    if (IsLong(line)) return LongLineOf(line).Chars(from, to);
    const QString& text = Decoded(line)->text;
    from = std::min(from, static_cast<std::size_t>(text.size()));
    // A `to` below `from` gives length 0 instead of wrapping round: for 5 and 3 it is 5 - 5. mid()
    // itself cuts a length that runs past the end.
    return text.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(std::max(from, to) - from));
}

QString TextLayout::LineText(std::size_t line) const {
    Follow();
    if (IsLong(line)) return document_.DecodedLine(line);
    return Decoded(line)->text;
}

// `end` is not part of the key: a second call with the same `begin` gets the piece first made,
// whatever its end. Pieces must therefore be dropped when wrapping moves the row ends.
std::shared_ptr<const TextLayout::Piece> TextLayout::PieceOf(std::size_t line, std::size_t begin, std::size_t end) const {
    Follow();
    const auto key = std::make_pair(line, begin);
    auto it = pieces_.find(key);
    if (it != pieces_.end()) return it->second;
    if (pieces_.size() > 1024) pieces_.clear();  // only rows on screen are asked for
    auto piece = std::make_shared<Piece>();
    // This may empty pieces_ through Decoded, so the iterator found above is not used again.
    piece->window = Window(line, begin, end);
    const LineWindow& w = *piece->window;
    begin = std::clamp(begin, w.begin, w.end);
    end = std::clamp(end, begin, w.end);
    // Positions in the line become positions in the window: with w.begin at 70,000, [70,100,
    // 70,180) is substr(100, 80). The view points into the window's text, which piece->window
    // keeps alive.
    piece->chars = w.Chars().substr(begin - w.begin, end - begin);
    piece->columns = LineColumns(piece->chars, widths_);
    return pieces_.emplace(key, std::move(piece)).first->second;
}

std::size_t TextLayout::CachedLineBytes() const {
    Follow();
    std::size_t held = linesHeld_;
    for (const auto& [line, window] : windows_) held += window->HeldBytes();
    for (const auto& [line, long_] : longLines_) held += long_->HeldBytes();
    return held;
}

void TextLayout::DropLines() const {
    laidOut_ = document_.Generation();
    lines_.clear();
    linesHeld_ = 0;
    windows_.clear();
    longLines_.clear();
    pieces_.clear();  // laid out with the old characters or widths
}

QString TextLayout::TextOfRange(std::size_t from, std::size_t to) const {
    const TextBuffer& text = document_.Text();
    to = std::min(to, text.CharCount());
    if (from >= to) return {};
    QString out;
    // Reserves at most 1,048,576 characters ahead; a longer range grows as it is appended.
    out.reserve(static_cast<qsizetype>(std::min<std::size_t>(to - from, 1u << 20)));
    for (std::size_t line = text.LineOfOffset(from); line < text.LineCount(); ++line) {
        const std::size_t start = text.LineStart(line);
        if (start >= to) break;
        const std::size_t length = text.LineLength(line);
        const std::u16string_view brk = text.BreakOf(line);
        // The line's characters, then its break, each clipped to [from, to).
        const std::size_t a = std::max(from, start) - start, b = std::min(to, start + length);
        if (b > start + a) out.append(LineChars(line, a, b - start));
        for (std::size_t k = 0; k < brk.size(); ++k) {
            const std::size_t at = start + length + k;
            if (at >= from && at < to) out.append(QChar(brk[k]));
        }
    }
    return out;
}

// Both positions must lie in the text, `from` not after `to`. {0, 1} to {1, 1} in "ab\r\ncd" gives
// "b\nc", whatever break the file has.
QString TextLayout::TextBetween(TextPos from, TextPos to) const {
    QString out;
    for (std::size_t line = from.line; line <= to.line; ++line) {
        const std::size_t length = document_.Text().LineLength(line);
        const std::size_t a = line == from.line ? from.col : 0;
        const std::size_t b = line == to.line ? to.col : length;
        if (line != from.line) out.append(QLatin1Char('\n'));
        if (b > a) out.append(LineChars(line, a, b));
    }
    return out;
}

}  // namespace glintra
