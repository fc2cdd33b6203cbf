/*
 * Moves a caret and its anchor over the lines and rows that a CursorText describes. Move asks
 * Target for the destination and hands it to MoveTo, which clamps it and takes the anchor along
 * unless the selection is being extended. Moves up and down go through RowsAway, which fills in
 * the goal x that MoveTo otherwise clears, so a run of them aims at the same x even across shorter
 * rows. The arithmetic relies on the text having at least one line and one row.
 */
#include "core/text/text_cursor.h"

#include <algorithm>

#include "core/text/words.h"

namespace glintra {

namespace {

// Holds `text` by reference and `line` by value, so the reader must not outlive the text.
LineCharsAt CharsOfLine(const CursorText& text, std::size_t line) {
    return [&text, line](std::size_t from, std::size_t to) { return text.LineChars(line, from, to); };
}

}  // namespace

TextPos TextCursor::Clamp(const CursorText& text, TextPos pos) {
    pos.line = std::min(pos.line, text.LineCount() - 1);
    pos.col = std::min(pos.col, text.LineLength(pos.line));
    return pos;
}

TextPos TextCursor::End(const CursorText& text) {
    const std::size_t last = text.LineCount() - 1;
    return TextPos{last, text.LineLength(last)};
}

void TextCursor::MoveTo(const CursorText& text, TextPos pos, bool extend, bool keepGoal) {
    caret_ = Clamp(text, pos);
    if (!extend) anchor_ = caret_;
    if (!keepGoal) goalX_ = -1;
}

TextPos TextCursor::RowsAway(const CursorText& text, std::int64_t rows) {
    const std::uint64_t row = text.RowOf(caret_);
    if (goalX_ < 0) goalX_ = text.XOf(caret_);
    const auto last = static_cast<std::int64_t>(text.RowCount()) - 1;
    // Signed, so that going up past the first row gives a negative number to clamp: row 2 moved by
    // -5 is -3, then 0.
    const auto target = static_cast<std::uint64_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(row) + rows, 0, last));
    return text.PosAtX(target, goalX_);
}

TextPos TextCursor::Target(const CursorText& text, CursorMove move, std::uint64_t page) {
    const TextPos pos = caret_;
    // Capped so that the cast stays non-negative and PageUp can negate it.
    const auto pageRows = static_cast<std::int64_t>(std::min<std::uint64_t>(page, INT64_MAX));
    switch (move) {
    case CursorMove::CharLeft:
        if (pos.col > 0) return TextPos{pos.line, pos.col - 1};
        if (pos.line > 0) return TextPos{pos.line - 1, text.LineLength(pos.line - 1)};
        return pos;
    case CursorMove::CharRight:
        if (pos.col < text.LineLength(pos.line)) return TextPos{pos.line, pos.col + 1};
        if (pos.line + 1 < text.LineCount()) return TextPos{pos.line + 1, 0};
        return pos;
    case CursorMove::WordLeft:
        if (pos.col == 0) return pos.line == 0 ? pos : TextPos{pos.line - 1, text.LineLength(pos.line - 1)};
        return TextPos{pos.line, WordLeftOf(CharsOfLine(text, pos.line), text.LineLength(pos.line), pos.col)};
    case CursorMove::WordRight: {
        const std::size_t length = text.LineLength(pos.line);
        if (pos.col >= length) return pos.line + 1 >= text.LineCount() ? pos : TextPos{pos.line + 1, 0};
        return TextPos{pos.line, WordRightOf(CharsOfLine(text, pos.line), length, pos.col)};
    }
    case CursorMove::RowUp: return RowsAway(text, -1);
    case CursorMove::RowDown: return RowsAway(text, 1);
    case CursorMove::PageUp: return RowsAway(text, -pageRows);
    case CursorMove::PageDown: return RowsAway(text, pageRows);
    case CursorMove::LineStart: return TextPos{pos.line, 0};
    case CursorMove::LineEnd: return TextPos{pos.line, text.LineLength(pos.line)};
    case CursorMove::RowStart: return text.RowStart(text.RowOf(pos));
    case CursorMove::RowEnd: return text.RowEnd(text.RowOf(pos));
    case CursorMove::TextStart: return TextPos{};
    case CursorMove::TextEnd: return End(text);
    }
    return pos;
}

void TextCursor::Move(const CursorText& text, CursorMove move, bool extend, std::uint64_t page) {
    const bool vertical = move == CursorMove::RowUp || move == CursorMove::RowDown || move == CursorMove::PageUp ||
        move == CursorMove::PageDown;
    // Target runs before MoveTo, so a goal x it has just set is kept for a vertical move and
    // dropped for the others.
    MoveTo(text, Target(text, move, page), extend, vertical);
}

void TextCursor::SelectWord(const CursorText& text, TextPos pos) {
    pos = Clamp(text, pos);
    const std::size_t length = text.LineLength(pos.line);
    if (length == 0) {
        MoveTo(text, pos, false);
        return;
    }
    // A position at the line's end has no character under it, so the last one is used: in a line
    // of 5, column 5 looks at 4. The return above keeps `length - 1` from wrapping.
    const TextSpan word = WordAt(CharsOfLine(text, pos.line), length, std::min(pos.col, length - 1));
    anchor_ = TextPos{pos.line, word.begin};
    MoveTo(text, TextPos{pos.line, word.end}, true);
}

void TextCursor::SelectAll(const CursorText& text) {
    anchor_ = TextPos{};
    MoveTo(text, End(text), true);
}

}  // namespace glintra
