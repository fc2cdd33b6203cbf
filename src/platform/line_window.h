#pragma once
// A long line is decoded and laid out only in parts: a window of its
// characters around the place shown, found through where each part of the
// line starts (its character, byte and column), which one pass over the
// line's bytes finds, or, for a line of one column a character and a byte or
// two each, plain arithmetic.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/text/codepages.h"
#include "core/layout/memo_layout.h"
#include "core/text/text_buffer.h"
#include "core/text/text_encoding.h"

namespace glintra {

// Characters [begin, end) of a line, decoded, and their columns.
struct LineWindow {
    std::size_t begin = 0;
    std::size_t end = 0;
    QString text;
    // Index 0 is character `begin`; the columns are the line's, counted from its start.
    LineColumns columns;
    std::size_t lineColumns = 0;  // columns the whole line takes

    std::u16string_view Chars() const {
        return text.isEmpty() ? std::u16string_view()
                              : std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size()));
    }
    bool Holds(std::size_t from, std::size_t to) const { return begin <= from && to <= end; }
    std::size_t HeldBytes() const {
        return static_cast<std::size_t>(text.capacity()) * sizeof(QChar) + columns.HeldBytes() + sizeof(*this);
    }
};

// The whole of a line as a window.
std::shared_ptr<LineWindow> WholeLineWindow(QString text, const UnitWidths* widths);

class LongLine {
public:
    // A part is about this many bytes (a boundary of UTF-8 may end it later).
    static constexpr std::size_t kPartBytes = 16u << 10;

    // Line `line` of `text` read through `table` (a single-byte text) and laid
    // out with `widths` (nullptr: a cell each); all three must outlive this.
    LongLine(const TextBuffer& text, std::size_t line, const CodePageTable& table, const UnitWidths* widths);

    std::size_t Length() const { return length_; }
    std::size_t Columns() const { return columns_; }
    // A window that holds characters [from, to) (clipped to the line), and a
    // part more on either side.
    std::shared_ptr<LineWindow> WindowOfChars(std::size_t from, std::size_t to) const;
    // A window that holds the character whose cell covers `column` (the
    // line's end when the column is past it).
    std::shared_ptr<LineWindow> WindowOfColumn(std::size_t column) const;
    // Exactly characters [from, to) (clipped to the line).
    QString Chars(std::size_t from, std::size_t to) const;
    std::size_t HeldBytes() const { return parts_.capacity() * sizeof(Part) + sizeof(*this); }

private:
    struct Part {
        std::uint64_t chars;
        std::uint64_t bytes;
        std::uint64_t column;
    };
    std::size_t PartCount() const { return uniform_ ? (length_ + uniform_ - 1) / uniform_ + (length_ == 0) : parts_.size(); }
    Part PartAt(std::size_t k) const;
    std::size_t PartOfChar(std::size_t c) const;
    std::size_t PartOfColumn(std::size_t column) const;
    // Parts [first, last) as characters, and as a window.
    QString Decode(std::size_t first, std::size_t last) const;
    std::shared_ptr<LineWindow> Window(std::size_t first, std::size_t last) const;

    std::string_view bytes_;
    TextEncoding encoding_;
    const CodePageTable* table_;
    const UnitWidths* widths_;
    std::size_t unitBytes_;
    std::size_t length_ = 0;
    std::size_t columns_ = 0;
    // A line without tabs in a fixed-pitch face, a character a byte or a pair:
    // parts of this many characters, nothing kept; 0 when parts_ tells.
    std::size_t uniform_ = 0;
    std::vector<Part> parts_;
};

}  // namespace glintra
