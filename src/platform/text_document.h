#pragma once
// The text a view shows: the bytes and their line index, the file they came
// from and the encoding it is read through, and the characters of the lines
// asked for, decoded once and kept within a bound of memory; of a long line
// only windows around the places asked for.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/codepages.h"
#include "core/file_loader.h"
#include "core/memo_layout.h"
#include "core/sauce.h"
#include "core/text_buffer.h"
#include "core/text_cursor.h"
#include "core/text_encoding.h"
#include "platform/art_text.h"
#include "platform/line_window.h"

namespace glintra {

class TextDocument {
public:
    TextDocument();
    // The same text (its bytes shared), file, record and pages, laid out with
    // `widths`, without the decoded lines: for a picture at a scale other than
    // the view's, whose face is proportional.
    TextDocument(const TextDocument& other, const UnitWidths* widths);

    // The text shown: the file's, or the rows of its colour art.
    const TextBuffer& Text() const { return ShowsArt() ? art_->text : text_; }
    // The file's text as read, whether or not its colour art is shown.
    const TextBuffer& FileText() const { return text_; }
    // The file the text came from, empty for none, and its SAUCE record,
    // which the text leaves out.
    const std::string& Path() const { return path_; }
    const std::optional<SauceRecord>& Sauce() const { return sauce_; }

    // Colour art: the art of the file shown, when it is colour art read
    // through Automatic (recognised when the file is read with the font on
    // the DOS character set), else nullptr.
    const ArtText* Art() const { return art_ && encoding_ == EncodingChoice::Auto ? art_.get() : nullptr; }
    // Whether the art is shown in its colours (on at first), else the file
    // as a plain text; and whether the rows shown are the art's.
    bool ShowColours() const { return showColours_; }
    void SetShowColours(bool on);
    bool ShowsArt() const { return showColours_ && Art() != nullptr; }
    // The pixels of a cell of the DOS screen face: 9 where the art shown asks
    // for them (SAUCE), else the 8 most art was drawn for.
    int LetterSpacing() const { return ShowsArt() && art_->grid.letterSpacing == 9 ? 9 : 8; }
    // Whether the art shown was drawn for the DOS screen's tall pixels (SAUCE).
    bool LegacyAspect() const { return ShowsArt() && art_->grid.legacyAspect; }
    // The colours of the characters of `line` from `first` on, while the art
    // is shown, else nullptr.
    const CellColours* ColoursOf(std::size_t line, std::size_t first) const {
        return ShowsArt() ? art_->ColoursOf(line, first) : nullptr;
    }

    // The encoding files are read through, from the next read on.
    EncodingChoice Encoding() const { return encoding_; }
    void SetEncoding(EncodingChoice encoding) { encoding_ = encoding; }
    // The most characters a text read from a file may have (CR LF counting two).
    std::uint64_t Capacity() const { return capacity_; }
    void SetCapacity(std::uint64_t characters) { capacity_ = characters; }

    // The text of an opened file, read through Encoding() (throws as
    // TextFile::Read, leaving the document as it was), or a text of no file.
    // Each returns whether the characters changed: the same characters keep
    // the new bytes all the same, for the encoding they were read through
    // decides how they read after a change of font.
    bool Read(TextFile& file, const std::string& path);
    bool Replace(TextBuffer text);
    // The bytes held read through `encoding`, which becomes the choice: whether
    // the characters changed; nothing, and no change, when the bytes are not
    // enough (a text that stopped at a zero byte, for a choice that may read
    // past it). Throws EOutOfMemo as Read, leaving the document as it was.
    std::optional<bool> Redecode(EncodingChoice encoding);

    // The page a single-byte text without one of its own reads through (the
    // view font's character set's), and the widths lines are laid out with
    // (nullptr: a cell each). Either change drops the decoded lines.
    const CodePageTable& FontPage() const { return *fontPage_; }
    void SetFontPage(const CodePageTable& page);
    void SetWidths(const UnitWidths* widths);
    const UnitWidths* Widths() const { return widths_; }

    // Lines longer than this many characters are decoded and laid out only
    // in windows around the places asked for.
    static constexpr std::size_t kLongLineChars = 1u << 16;
    bool IsLong(std::size_t line) const { return Text().LineLength(line) > longLineChars_; }
    // Another bound than kLongLineChars (for tests, which compare the two ways).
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
    // Changes whenever the characters or their layout may have changed (a new
    // text, page or widths), never otherwise.
    std::uint64_t Generation() const { return generation_; }

    // Positions and character offsets of the text as read (line breaks as they are).
    TextPos Clamp(TextPos pos) const;
    TextPos End() const { return TextPos{Text().LineCount() - 1, Text().LineLength(Text().LineCount() - 1)}; }
    std::size_t OffsetOf(TextPos pos) const;
    TextPos PosOfOffset(std::size_t offset) const;
    // The characters [from, to) as read: line breaks as "\r" and "\n".
    QString TextOfRange(std::size_t from, std::size_t to) const;
    // The characters between two positions, lines joined by "\n".
    QString TextBetween(TextPos from, TextPos to) const;

private:
    const std::shared_ptr<LineWindow>& Decoded(std::size_t line) const;
    const LongLine& LongLineOf(std::size_t line) const;
    std::shared_ptr<const LineWindow> Keep(std::size_t line, std::shared_ptr<LineWindow> window) const;
    bool Take(TextBuffer text);
    void DropLines() const;

    TextBuffer text_;
    std::shared_ptr<const ArtText> art_;
    bool showColours_ = true;
    std::string path_;
    std::optional<SauceRecord> sauce_;
    EncodingChoice encoding_ = EncodingChoice::Auto;
    std::uint64_t capacity_;
    const CodePageTable* fontPage_;
    const UnitWidths* widths_ = nullptr;
    mutable std::uint64_t generation_ = 1;
    std::size_t longLineChars_ = kLongLineChars;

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
