#include "platform/clipboard_text.h"

#include <exception>

#include "platform/decoded_text.h"

namespace glintra {

namespace {

// UTF-8 by name; "text/plain" is also X's STRING, TEXT and UTF8_STRING.
QStringList TextFormats() { return {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")}; }

}  // namespace

TClipboardText::TClipboardText(const TextBuffer& text, TextRange range, const CodePageTable& fontTable)
    : text_(text), range_(range), fontTable_(&fontTable) {}

QStringList TClipboardText::formats() const { return TextFormats(); }

bool TClipboardText::hasFormat(const QString& mimeType) const { return TextFormats().contains(mimeType); }

QVariant TClipboardText::retrieveData(const QString& mimeType, QMetaType type) const {
    if (!hasFormat(mimeType)) return {};
    try {
        QByteArray utf8 = Utf8OfRange(text_, range_, *fontTable_);
        if (type.id() == QMetaType::QString) return QString::fromUtf8(utf8);
        return utf8;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace glintra
