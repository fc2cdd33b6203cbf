#pragma once
// The text a view shows: the bytes and their line index, the file they came
// from, the encoding it is read through and the page a single-byte text
// without one of its own reads through, its SAUCE record and its colour art.
// It decodes lines, but lays none out: that is a TextLayout's, for a face at a
// scale (platform/text_layout).
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/text/codepages.h"
#include "core/text/file_loader.h"
#include "core/art/sauce.h"
#include "core/text/text_buffer.h"
#include "core/text/text_cursor.h"
#include "core/text/text_encoding.h"
#include "platform/art_text.h"

namespace glintra {

class TextDocument {
public:
    TextDocument();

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
    // How many of colour art's rows the next reads make text of: a thumbnail
    // draws only its top. Every row unless set.
    void SetArtRows(ArtRowsFor rowsFor) { artRowsFor_ = std::move(rowsFor); }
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
    // view font's character set's).
    const CodePageTable& FontPage() const { return *fontPage_; }
    void SetFontPage(const CodePageTable& page);

    // Line `line` of Text() as characters, decoded for the caller alone.
    QString DecodedLine(std::size_t line) const;
    // Changes whenever the characters may have changed (a new text or page,
    // the art shown or not), never otherwise: what was laid out of them is
    // then out of date.
    std::uint64_t Generation() const { return generation_; }

    // Positions and character offsets of the text as read (line breaks as they are).
    TextPos Clamp(TextPos pos) const;
    TextPos End() const { return TextPos{Text().LineCount() - 1, Text().LineLength(Text().LineCount() - 1)}; }
    std::size_t OffsetOf(TextPos pos) const;
    TextPos PosOfOffset(std::size_t offset) const;

private:
    bool Take(TextBuffer text);
    void Changed() { ++generation_; }

    TextBuffer text_;
    std::shared_ptr<const ArtText> art_;
    bool showColours_ = true;
    ArtRowsFor artRowsFor_;
    std::string path_;
    std::optional<SauceRecord> sauce_;
    EncodingChoice encoding_ = EncodingChoice::Auto;
    std::uint64_t capacity_;
    const CodePageTable* fontPage_;
    std::uint64_t generation_ = 1;
};

}  // namespace glintra
