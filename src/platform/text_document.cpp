#include "platform/text_document.h"

#include <algorithm>

#include "platform/decoded_text.h"

namespace glintra {

TextDocument::TextDocument() : capacity_(kMemoCapacity), fontPage_(&tables::kCp437) {}

bool TextDocument::Read(TextFile& file, const std::string& path) {
    const bool changed = Take(file.Read(capacity_, encoding_, AutoRuleFor(*fontPage_)));
    path_ = path;
    sauce_ = file.Sauce();
    return changed;
}

bool TextDocument::Replace(TextBuffer text) {
    const bool changed = Take(std::move(text));
    path_.clear();
    sauce_.reset();
    return changed;
}

std::optional<bool> TextDocument::Redecode(EncodingChoice encoding) {
    std::optional<TextBuffer> again = text_.Redecode(encoding, AutoRuleFor(*fontPage_), capacity_);
    if (!again) return std::nullopt;
    const bool changed = Take(std::move(*again));
    encoding_ = encoding;
    return changed;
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

void TextDocument::SetWidths(const UnitWidths* widths) {
    widths_ = widths;
    DropLines();
}

std::u16string_view TextDocument::LineChars(std::size_t line) const {
    const QString& text = Decoded(line).text;
    return text.isEmpty() ? std::u16string_view() : std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size()));
}

const TextDocument::DecodedLineCache& TextDocument::Decoded(std::size_t line) const {
    auto it = lines_.find(line);
    if (it != lines_.end()) return it->second;
    QString text = DecodedLine(text_, line, *fontPage_);
    // The columns read the characters of `text`, whose buffer the move into the
    // cache keeps.
    LineColumns columns(QStringView(text).utf16() ? std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size()))
                                                  : std::u16string_view(),
                        widths_);
    constexpr std::size_t kEntryCost = 128;  // node, string header, columns
    const std::size_t cost = static_cast<std::size_t>(text.capacity()) * sizeof(QChar) + columns.HeldBytes() + kEntryCost;
    if (linesHeld_ + cost > kMaxLineCacheBytes) DropLines();
    linesHeld_ += cost;
    return lines_.emplace(line, DecodedLineCache{std::move(text), std::move(columns)}).first->second;
}

const LineColumns& TextDocument::PieceColumns(std::size_t line, std::size_t begin, std::size_t end) const {
    const auto key = std::make_pair(line, begin);
    auto it = pieces_.find(key);
    if (it != pieces_.end()) return it->second;
    if (pieces_.size() > 1024) pieces_.clear();  // only rows on screen are asked for
    // Decoded first: a decode may drop the pieces.
    const std::u16string_view chars = LineChars(line).substr(begin, end - begin);
    return pieces_.emplace(key, LineColumns(chars, widths_)).first->second;
}

void TextDocument::DropLines() const {
    lines_.clear();
    linesHeld_ = 0;
    pieces_.clear();  // they read the characters of the lines dropped
}

TextPos TextDocument::Clamp(TextPos pos) const {
    pos.line = std::min(pos.line, text_.LineCount() - 1);
    pos.col = std::min(pos.col, text_.LineLength(pos.line));
    return pos;
}

std::size_t TextDocument::OffsetOf(TextPos pos) const {
    pos = Clamp(pos);
    return text_.LineStart(pos.line) + pos.col;
}

TextPos TextDocument::PosOfOffset(std::size_t offset) const {
    offset = std::min(offset, text_.CharCount());
    const std::size_t line = text_.LineOfOffset(offset);
    return Clamp(TextPos{line, offset - text_.LineStart(line)});
}

QString TextDocument::TextOfRange(std::size_t from, std::size_t to) const {
    to = std::min(to, text_.CharCount());
    if (from >= to) return {};
    QString out;
    out.reserve(static_cast<qsizetype>(std::min<std::size_t>(to - from, 1u << 20)));
    for (std::size_t line = text_.LineOfOffset(from); line < text_.LineCount(); ++line) {
        const std::size_t start = text_.LineStart(line);
        if (start >= to) break;
        const std::size_t length = text_.LineLength(line);
        const std::u16string_view brk = text_.BreakOf(line);
        // The line's characters, then its break, each clipped to [from, to).
        const std::size_t a = std::max(from, start) - start, b = std::min(to, start + length);
        if (b > start + a) out.append(QStringView(LineText(line)).mid(static_cast<qsizetype>(a), static_cast<qsizetype>(b - start - a)));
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
        const std::size_t length = text_.LineLength(line);
        const std::size_t a = line == from.line ? from.col : 0;
        const std::size_t b = line == to.line ? to.col : length;
        if (line != from.line) out.append(QLatin1Char('\n'));
        if (b > a) out.append(QStringView(LineText(line)).mid(static_cast<qsizetype>(a), static_cast<qsizetype>(b - a)));
    }
    return out;
}

}  // namespace glintra
