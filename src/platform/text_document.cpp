/*
 * Keeps a file's text and its colour art side by side and moves the generation on whenever what
 * Text() answers may have changed. New text enters through Take, which Read, Replace and Redecode
 * share. Each of them notes ShowsArt() first, because Take compares only the file's own texts and
 * can't tell art coming or going.
 */
#include "platform/text_document.h"

#include <algorithm>

#include "platform/decoded_text.h"

namespace glintra {

TextDocument::TextDocument() : capacity_(kMemoCapacity), fontPage_(&tables::kCp437) {}

bool TextDocument::Read(TextFile& file, const std::string& path) {
    const AutoRule rule = AutoRuleFor(*fontPage_);
    TextBuffer text = file.Read(capacity_, encoding_, rule);
    // Colour art is told from the bytes, as Automatic tells encodings, and
    // only where the DOS character set reads them.
    std::shared_ptr<const ArtText> art;
    if (encoding_ == EncodingChoice::Auto && rule == AutoRule::Weighed)
        art = LoadArtText(text, file.Sauce() ? &*file.Sauce() : nullptr, path, artRowsFor_);
    const bool artBefore = ShowsArt();
    bool changed = Take(std::move(text));
    art_ = std::move(art);
    // Take counted before the art was swapped, so this counts again; art on either side makes the
    // answer true even for equal file characters.
    if (artBefore || ShowsArt()) {
        changed = true;
        Changed();
    }
    path_ = path;
    sauce_ = file.Sauce();
    return changed;
}

bool TextDocument::Replace(TextBuffer text) {
    const bool artBefore = ShowsArt();
    const bool changed = Take(std::move(text));
    art_.reset();
    path_.clear();
    sauce_.reset();
    if (artBefore) Changed();
    return changed || artBefore;
}

std::optional<bool> TextDocument::Redecode(EncodingChoice encoding) {
    std::optional<TextBuffer> again = text_.Redecode(encoding, AutoRuleFor(*fontPage_), capacity_);
    if (!again) return std::nullopt;
    const bool artBefore = ShowsArt();
    // A file first read through a chosen encoding is told colour art once
    // Automatic reads it.
    if (encoding == EncodingChoice::Auto && !art_ && !path_.empty() && AutoRuleFor(*fontPage_) == AutoRule::Weighed)
        art_ = LoadArtText(*again, sauce_ ? &*sauce_ : nullptr, path_, artRowsFor_);
    const bool changed = Take(std::move(*again));
    encoding_ = encoding;
    // From Automatic to Automatic the art's rows stay on view, hence false; with no art either
    // time Take's verdict stands.
    if (artBefore == ShowsArt()) return changed && !ShowsArt();
    Changed();
    return true;
}

void TextDocument::SetShowColours(bool on) {
    if (on == showColours_) return;
    const bool artBefore = ShowsArt();
    showColours_ = on;
    if (artBefore != ShowsArt()) Changed();
}

// Counts a new generation even for equal characters, since layouts keep indexes into the bytes
// replaced here. The comparison must precede the move.
bool TextDocument::Take(TextBuffer text) {
    const bool same = SameDecodedText(text, text_, *fontPage_);
    text_ = std::move(text);
    Changed();
    return !same;
}

void TextDocument::SetFontPage(const CodePageTable& page) {
    fontPage_ = &page;
    Changed();
}

QString TextDocument::DecodedLine(std::size_t line) const { return glintra::DecodedLine(Text(), line, *fontPage_); }

TextPos TextDocument::Clamp(TextPos pos) const {
    pos.line = std::min(pos.line, Text().LineCount() - 1);
    pos.col = std::min(pos.col, Text().LineLength(pos.line));
    return pos;
}

std::size_t TextDocument::OffsetOf(TextPos pos) const {
    pos = Clamp(pos);
    return Text().LineStart(pos.line) + pos.col;
}

TextPos TextDocument::PosOfOffset(std::size_t offset) const {
    offset = std::min(offset, Text().CharCount());
    const std::size_t line = Text().LineOfOffset(offset);
    return Clamp(TextPos{line, offset - Text().LineStart(line)});
}

}  // namespace glintra
