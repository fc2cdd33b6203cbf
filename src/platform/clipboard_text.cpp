/*
 * Answers each paste request afresh, keeping no result between requests: the format is checked,
 * the range becomes UTF-8, art rows lose their trailing blanks, and bytes or a string go out.
 */
#include "platform/clipboard_text.h"

#include <exception>
#include <string>
#include <string_view>

#include "platform/art_text.h"
#include "platform/decoded_text.h"

namespace glintra {

namespace {

// UTF-8 by name; "text/plain" is also X's STRING, TEXT and UTF8_STRING.
QStringList TextFormats() { return {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")}; }

}  // namespace

// Only the address of `fontTable` is kept, so the table must outlive this object, which can stay
// on the clipboard long after the copy.
TClipboardText::TClipboardText(const TextBuffer& text, TextRange range, const CodePageTable& fontTable, bool artRows)
    : text_(text), range_(range), fontTable_(&fontTable), artRows_(artRows) {}

QStringList TClipboardText::formats() const { return TextFormats(); }

// Compares whole names, case included: "text/plain;charset=UTF-8" is refused.
bool TClipboardText::hasFormat(const QString& mimeType) const { return TextFormats().contains(mimeType); }

QVariant TClipboardText::retrieveData(const QString& mimeType, QMetaType type) const {
    if (!hasFormat(mimeType)) return {};
    try {
        QByteArray utf8 = Utf8OfRange(text_, range_, *fontTable_);
        if (artRows_) {
            // `trimmed` owns its characters, so `utf8` can be replaced from it.
            const std::string trimmed = DropTrailingBlanks(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
            utf8 = QByteArray(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
        }
        if (type.id() == QMetaType::QString) return QString::fromUtf8(utf8);
        return utf8;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace glintra
