#pragma once
// The caret and selection of the text view and the moves the keys make: by
// character, word, row, line and page. The rows come from the view through
// CursorText (a row is a line, or with wrapping on a piece of one), so the
// moves need no window and are tested without one.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace glintra {

// A caret position: a line and a character offset in it (0 .. line length).
struct TextPos {
    std::size_t line = 0;
    std::size_t col = 0;
    auto operator<=>(const TextPos&) const = default;
};

// What the cursor asks of the text and of the rows it is shown in.
class CursorText {
public:
    virtual ~CursorText() = default;
    virtual std::size_t LineCount() const = 0;  // at least 1
    virtual std::size_t LineLength(std::size_t line) const = 0;
    // Characters [from, to) of `line`, fewer at its end; valid until the next
    // call. Asked for a piece at a time, so that a long line is never read whole.
    virtual std::u16string_view LineChars(std::size_t line, std::size_t from, std::size_t to) const = 0;
    virtual std::uint64_t RowCount() const = 0;  // at least 1
    virtual std::uint64_t RowOf(TextPos pos) const = 0;
    // The unscrolled x of `pos` in its row, and the position in `row` nearest to `x`.
    virtual std::int64_t XOf(TextPos pos) const = 0;
    virtual TextPos PosAtX(std::uint64_t row, std::int64_t x) const = 0;
    // Where the caret stands at the start and at the end of `row`.
    virtual TextPos RowStart(std::uint64_t row) const = 0;
    virtual TextPos RowEnd(std::uint64_t row) const = 0;
};

enum class CursorMove {
    CharLeft,   // to the previous line's end from a line's start
    CharRight,  // to the next line's start from a line's end
    WordLeft,
    WordRight,
    RowUp,  // keeping the goal x
    RowDown,
    PageUp,  // `page` rows, keeping the goal x
    PageDown,
    LineStart,
    LineEnd,
    RowStart,
    RowEnd,
    TextStart,
    TextEnd,
};

class TextCursor {
public:
    TextPos Caret() const { return caret_; }
    TextPos Anchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    TextPos SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    TextPos SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    // The x the caret keeps through moves up and down, -1 for none.
    std::int64_t GoalX() const { return goalX_; }

    // The caret to `pos` (clamped to the text), the anchor with it unless
    // `extend`; the goal x is forgotten unless `keepGoal`.
    void MoveTo(const CursorText& text, TextPos pos, bool extend, bool keepGoal = false);
    // One of the keys' moves from the caret; `page` is the rows of a page.
    void Move(const CursorText& text, CursorMove move, bool extend, std::uint64_t page = 1);
    // Where a move would put the caret, changing nothing but the goal x, which
    // a move up or down sets when there is none.
    TextPos Target(const CursorText& text, CursorMove move, std::uint64_t page = 1);
    void SetAnchor(const CursorText& text, TextPos pos) { anchor_ = Clamp(text, pos); }
    // The word a double click at `pos` takes (see WordAt): anchor at its
    // start, caret at its end; on an empty line just the caret.
    void SelectWord(const CursorText& text, TextPos pos);
    void SelectAll(const CursorText& text);
    void ForgetGoal() { goalX_ = -1; }
    // Caret and anchor at the start, no goal: for a new text.
    void Reset() { *this = TextCursor(); }

    static TextPos Clamp(const CursorText& text, TextPos pos);
    static TextPos End(const CursorText& text);

private:
    TextPos RowsAway(const CursorText& text, std::int64_t rows);

    TextPos caret_;
    TextPos anchor_;
    std::int64_t goalX_ = -1;
};

}  // namespace glintra
