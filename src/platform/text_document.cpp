#include "platform/text_document.h"

#include <algorithm>

#include "platform/decoded_text.h"

namespace glintra {

TextDocument::TextDocument() : capacity_(kMemoCapacity), fontPage_(&tables::kCp437) {}

TextDocument::TextDocument(const TextDocument& other, const UnitWidths* widths)
    : text_(other.text_),
      art_(other.art_),
      showColours_(other.showColours_),
      path_(other.path_),
      sauce_(other.sauce_),
      encoding_(other.encoding_),
      capacity_(other.capacity_),
      fontPage_(other.fontPage_),
      widths_(widths),
      longLineChars_(other.longLineChars_) {}

bool TextDocument::Read(TextFile& file, const std::string& path) {
    const AutoRule rule = AutoRuleFor(*fontPage_);
    TextBuffer text = file.Read(capacity_, encoding_, rule);
    // Colour art is told from the bytes, as Automatic tells encodings, and
    // only where the DOS character set reads them.
    std::shared_ptr<const ArtText> art;
    if (encoding_ == EncodingChoice::Auto && rule == AutoRule::Weighed)
        art = LoadArtText(text, file.Sauce() ? &*file.Sauce() : nullptr, path);
    const bool artBefore = ShowsArt();
    bool changed = Take(std::move(text));
    art_ = std::move(art);
    if (artBefore || ShowsArt()) {
        changed = true;
        DropLines();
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
    if (artBefore) DropLines();
    return changed || artBefore;
}

std::optional<bool> TextDocument::Redecode(EncodingChoice encoding) {
    std::optional<TextBuffer> again = text_.Redecode(encoding, AutoRuleFor(*fontPage_), capacity_);
    if (!again) return std::nullopt;
    const bool artBefore = ShowsArt();
    // A file first read through a chosen encoding is told colour art once
    // Automatic reads it.
    if (encoding == EncodingChoice::Auto && !art_ && !path_.empty() && AutoRuleFor(*fontPage_) == AutoRule::Weighed)
        art_ = LoadArtText(*again, sauce_ ? &*sauce_ : nullptr, path_);
    const bool changed = Take(std::move(*again));
    encoding_ = encoding;
    if (artBefore == ShowsArt()) return changed && !ShowsArt();
    DropLines();
    return true;
}

void TextDocument::SetShowColours(bool on) {
    if (on == showColours_) return;
    const bool artBefore = ShowsArt();
    showColours_ = on;
    if (artBefore != ShowsArt()) DropLines();
}

bool TextDocument::Take(TextBuffer text) {
    const bool same = SameDecodedText(text, text_, *fontPage_);
    text_ = std::move(text);
    DropLines();
    return !same;
}

void TextDocument::SetFontPage(const CodePageTable& page) {
    fontPage_ = &page;
    DropLines();
}

void TextDocument::SetLongLineChars(std::size_t characters) {
    longLineChars_ = characters;
    DropLines();
}

void TextDocument::SetWidths(const UnitWidths* widths) {
    widths_ = widths;
    DropLines();
}

const std::shared_ptr<LineWindow>& TextDocument::Decoded(std::size_t line) const {
    auto it = lines_.find(line);
    if (it != lines_.end()) return it->second;
    std::shared_ptr<LineWindow> window = WholeLineWindow(DecodedLine(Text(), line, *fontPage_), widths_);
    constexpr std::size_t kEntryCost = 64;  // node, pointer
    const std::size_t cost = window->HeldBytes() + kEntryCost;
    // Pieces and windows handed out keep what they read, so dropping is safe;
    // the pieces go too, so that they hold no dropped line for long.
    if (linesHeld_ + cost > kMaxLineCacheBytes) {
        lines_.clear();
        linesHeld_ = 0;
        pieces_.clear();
    }
    linesHeld_ += cost;
    return lines_.emplace(line, std::move(window)).first->second;
}

const LongLine& TextDocument::LongLineOf(std::size_t line) const {
    std::unique_ptr<LongLine>& long_ = longLines_[line];
    if (!long_) long_ = std::make_unique<LongLine>(Text(), line, LineTable(Text(), *fontPage_), widths_);
    return *long_;
}

std::shared_ptr<const LineWindow> TextDocument::Keep(std::size_t line, std::shared_ptr<LineWindow> window) const {
    if (windows_.size() >= kWindowsKept) windows_.pop_back();
    windows_.insert(windows_.begin(), {line, window});
    return window;
}

std::shared_ptr<const LineWindow> TextDocument::Window(std::size_t line, std::size_t from, std::size_t to) const {
    if (!IsLong(line)) return Decoded(line);
    const std::size_t length = Text().LineLength(line);
    from = std::min(from, length);
    to = std::clamp(to, from, length);
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        if (it->first != line || !it->second->Holds(from, to)) continue;
        std::rotate(windows_.begin(), it, it + 1);  // the latest first
        return windows_.front().second;
    }
    return Keep(line, LongLineOf(line).WindowOfChars(from, to));
}

std::shared_ptr<const LineWindow> TextDocument::WindowAtColumn(std::size_t line, std::size_t column) const {
    if (!IsLong(line)) return Decoded(line);
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        const LineWindow& w = *it->second;
        if (it->first != line) continue;
        // Holds the character that covers the column, or the line's end past it.
        const bool holds = column >= w.columns.ColumnOf(0) &&
            (column < w.columns.Columns() || w.end == Text().LineLength(line));
        if (!holds) continue;
        std::rotate(windows_.begin(), it, it + 1);
        return windows_.front().second;
    }
    return Keep(line, LongLineOf(line).WindowOfColumn(column));
}

std::size_t TextDocument::LineWidth(std::size_t line) const {
    if (!IsLong(line)) return Decoded(line)->lineColumns;
    return LongLineOf(line).Columns();
}

QString TextDocument::LineChars(std::size_t line, std::size_t from, std::size_t to) const {
    if (IsLong(line)) return LongLineOf(line).Chars(from, to);
    const QString& text = Decoded(line)->text;
    from = std::min(from, static_cast<std::size_t>(text.size()));
    return text.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(std::max(from, to) - from));
}

QString TextDocument::LineText(std::size_t line) const {
    if (IsLong(line)) return DecodedLine(Text(), line, *fontPage_);
    return Decoded(line)->text;
}

std::shared_ptr<const TextDocument::Piece> TextDocument::PieceOf(std::size_t line, std::size_t begin, std::size_t end) const {
    const auto key = std::make_pair(line, begin);
    auto it = pieces_.find(key);
    if (it != pieces_.end()) return it->second;
    if (pieces_.size() > 1024) pieces_.clear();  // only rows on screen are asked for
    auto piece = std::make_shared<Piece>();
    piece->window = Window(line, begin, end);
    const LineWindow& w = *piece->window;
    begin = std::clamp(begin, w.begin, w.end);
    end = std::clamp(end, begin, w.end);
    piece->chars = w.Chars().substr(begin - w.begin, end - begin);
    piece->columns = LineColumns(piece->chars, widths_);
    return pieces_.emplace(key, std::move(piece)).first->second;
}

std::size_t TextDocument::CachedLineBytes() const {
    std::size_t held = linesHeld_;
    for (const auto& [line, window] : windows_) held += window->HeldBytes();
    for (const auto& [line, long_] : longLines_) held += long_->HeldBytes();
    return held;
}

void TextDocument::DropLines() const {
    ++generation_;
    lines_.clear();
    linesHeld_ = 0;
    windows_.clear();
    longLines_.clear();
    pieces_.clear();  // laid out with the old page or widths
}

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

QString TextDocument::TextOfRange(std::size_t from, std::size_t to) const {
    to = std::min(to, Text().CharCount());
    if (from >= to) return {};
    QString out;
    out.reserve(static_cast<qsizetype>(std::min<std::size_t>(to - from, 1u << 20)));
    for (std::size_t line = Text().LineOfOffset(from); line < Text().LineCount(); ++line) {
        const std::size_t start = Text().LineStart(line);
        if (start >= to) break;
        const std::size_t length = Text().LineLength(line);
        const std::u16string_view brk = Text().BreakOf(line);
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

QString TextDocument::TextBetween(TextPos from, TextPos to) const {
    QString out;
    for (std::size_t line = from.line; line <= to.line; ++line) {
        const std::size_t length = Text().LineLength(line);
        const std::size_t a = line == from.line ? from.col : 0;
        const std::size_t b = line == to.line ? to.col : length;
        if (line != from.line) out.append(QLatin1Char('\n'));
        if (b > a) out.append(LineChars(line, a, b));
    }
    return out;
}

}  // namespace glintra
