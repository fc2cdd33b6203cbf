#pragma once
// A document's lines laid out for one face at one scale: the characters of
// the lines asked for with their columns (the face's widths), decoded once and
// kept within a bound of memory; of a long line only windows around the
// places asked for; and the pieces of wrapped lines on screen. The view owns
// one; a picture at another scale with a proportional face lays the same
// document out again with its own widths.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/layout/memo_layout.h"
#include "core/text/text_cursor.h"
#include "platform/line_window.h"
#include "platform/text_document.h"

namespace glintra {

class TextLayout {
public:
    // `document` laid out with `widths` (nullptr: a cell each); both must
    // outlive the layout. It follows the document: what was laid out of
    // characters that have changed since is never handed out.
    explicit TextLayout(const TextDocument& document, const UnitWidths* widths = nullptr);
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    const TextDocument& Document() const { return document_; }
    // The widths lines are laid out with; a change drops what was laid out.
    const UnitWidths* Widths() const { return widths_; }
    void SetWidths(const UnitWidths* widths);

    // Lines longer than this many characters are decoded and laid out only
    // in windows around the places asked for.
    static constexpr std::size_t kLongLineChars = 1u << 16;
    bool IsLong(std::size_t line) const { return document_.Text().LineLength(line) > longLineChars_; }
    // Another bound than kLongLineChars (for tests, which compare the two ways).
    std::size_t LongLineChars() const { return longLineChars_; }
    void SetLongLineChars(std::size_t characters);

    // A window of `line` that holds its characters [from, to) (clipped to the
    // line) and their columns: a short line whole, decoded when first asked
    // for; a long one in part. It stays valid for as long as it is held.
    std::shared_ptr<const LineWindow> Window(std::size_t line, std::size_t from, std::size_t to) const;
    // A window that holds the character of `line` whose cell covers `column`
    // (the line's end when the column is past it).
    std::shared_ptr<const LineWindow> WindowAtColumn(std::size_t line, std::size_t column) const;
    // Columns the whole line takes.
    std::size_t LineWidth(std::size_t line) const;
    // Exactly characters [from, to) of `line` (clipped to it).
    QString LineChars(std::size_t line, std::size_t from, std::size_t to) const;
    // The whole line as characters: a long line is decoded whole for the
    // caller alone (a copy of it).
    QString LineText(std::size_t line) const;

    // Characters [begin, end) of `line` laid out as a line of their own (a row
    // of a wrapped line), kept for the rows on screen.
    struct Piece {
        std::shared_ptr<const LineWindow> window;  // holds the characters
        std::u16string_view chars;
        LineColumns columns;
    };
    std::shared_ptr<const Piece> PieceOf(std::size_t line, std::size_t begin, std::size_t end) const;
    void DropPieces() const { pieces_.clear(); }
    // Memory the decoded lines and the windows of long lines hold (at most
    // kMaxLineCacheBytes for whole lines, and a few windows).
    std::size_t CachedLineBytes() const;

    // The characters [from, to) of the document as read: line breaks as "\r"
    // and "\n".
    QString TextOfRange(std::size_t from, std::size_t to) const;
    // The characters between two positions, lines joined by "\n".
    QString TextBetween(TextPos from, TextPos to) const;

private:
    // Drops what was laid out when the document's characters have changed.
    void Follow() const;
    const std::shared_ptr<LineWindow>& Decoded(std::size_t line) const;
    const LongLine& LongLineOf(std::size_t line) const;
    std::shared_ptr<const LineWindow> Keep(std::size_t line, std::shared_ptr<LineWindow> window) const;
    void DropLines() const;

    const TextDocument& document_;
    const UnitWidths* widths_;
    std::size_t longLineChars_ = kLongLineChars;
    // The document's generation what is kept was laid out from.
    mutable std::uint64_t laidOut_;

    // Short lines decoded whole, by number, bounded by the memory they hold: a
    // line that would take the total past kMaxLineCacheBytes drops the others
    // first (only lines on screen are asked for, so those come back at the
    // next paint).
    static constexpr std::size_t kMaxLineCacheBytes = 32u << 20;
    mutable std::unordered_map<std::size_t, std::shared_ptr<LineWindow>> lines_;
    mutable std::size_t linesHeld_ = 0;
    // Long lines: where their parts start, and the windows last asked for,
    // the latest first.
    static constexpr std::size_t kWindowsKept = 8;
    mutable std::unordered_map<std::size_t, std::unique_ptr<LongLine>> longLines_;
    mutable std::vector<std::pair<std::size_t, std::shared_ptr<LineWindow>>> windows_;
    // Pieces on screen by line and first character.
    mutable std::map<std::pair<std::size_t, std::size_t>, std::shared_ptr<const Piece>> pieces_;
};

}  // namespace glintra
