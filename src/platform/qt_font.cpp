#include "platform/qt_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace glintra {

const char* FallbackMonospaceFamily() { return "DejaVu Sans Mono"; }

QFont ToQFont(const TFont& font) {
    const QString family = QString::fromUtf8(font.Name());
    QFont result(family);
    const bool installed = QFontDatabase::hasFamily(family);
    if (!installed || (font.Charset() == OEM_CHARSET && !QFontDatabase::isFixedPitch(family))) {
        result = QFont(QString::fromLatin1(FallbackMonospaceFamily()));
    }
    result.setHintingPreference(QFont::PreferFullHinting);
    result.setStyleStrategy(QFont::PreferMatch);
    if (font.Height() < 0) {
        result.setPixelSize(-font.Height());
    } else if (font.Height() > 0) {
        // A positive height is the cell height: take the em that gives that cell.
        result.setPixelSize(std::max(1, font.Height() * 4 / 5));
    } else {
        result.setPixelSize(16);  // the face's default height
    }
    result.setBold(font.Style() & fsBold);
    result.setItalic(font.Style() & fsItalic);
    result.setUnderline(font.Style() & fsUnderline);
    result.setStrikeOut(font.Style() & fsStrikeOut);
    return result;
}

QColor ToQColor(TColor color) {
    if (!IsSystemColor(color)) return QColor(RedOf(color), GreenOf(color), BlueOf(color));
    const QPalette palette = QApplication::palette();
    switch (static_cast<SystemColor>(SystemColorIndex(color))) {
    case SystemColor::BtnFace: return palette.color(QPalette::Button);
    case SystemColor::BtnText: return palette.color(QPalette::ButtonText);
    case SystemColor::Window: return palette.color(QPalette::Base);
    case SystemColor::WindowText: return palette.color(QPalette::WindowText);
    case SystemColor::Highlight: return palette.color(QPalette::Highlight);
    case SystemColor::HighlightText: return palette.color(QPalette::HighlightedText);
    case SystemColor::GrayText: return palette.color(QPalette::Disabled, QPalette::Text);
    case SystemColor::BtnShadow: return palette.color(QPalette::Dark);
    case SystemColor::BtnHighlight: return palette.color(QPalette::Light);
    case SystemColor::Menu: return palette.color(QPalette::Window);
    case SystemColor::MenuText: return palette.color(QPalette::WindowText);
    default: return palette.color(QPalette::Window);
    }
}

}  // namespace glintra
