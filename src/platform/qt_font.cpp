#include "platform/qt_font.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>

namespace glintra {

const char* FallbackMonospaceFamily() { return "DejaVu Sans Mono"; }

QFont ToQFont(const TFont& font) {
    const QString family = QString::fromUtf8(font.Name());
    QFont result(family);
    // What fontconfig really gives for the name; asking the font database for its
    // families instead would load the whole list (some 20 ms at start-up).
    const QFontInfo matched(result);
    const bool installed = matched.family().compare(family, Qt::CaseInsensitive) == 0;
    // fontconfig would answer a missing face with a proportional one, and an OEM
    // font is a terminal face: take a named fixed-pitch face that covers CP437.
    if (!installed || (font.Charset() == OEM_CHARSET && !matched.fixedPitch())) {
        result = QFont(QString::fromLatin1(FallbackMonospaceFamily()));
        result.setStyleHint(QFont::TypeWriter);
    }
    // Whole-pixel advances keep the cells of a line seamless.
    result.setHintingPreference(QFont::PreferFullHinting);
    result.setStyleStrategy(QFont::PreferMatch);
    result.setBold(font.Style() & fsBold);
    result.setItalic(font.Style() & fsItalic);
    result.setUnderline(font.Style() & fsUnderline);
    result.setStrikeOut(font.Style() & fsStrikeOut);
    if (font.Height() < 0) {
        result.setPixelSize(-font.Height());  // the character height
    } else if (font.Height() > 0) {
        // A positive height is the cell height: the largest em whose line pitch fits it.
        int em = font.Height();
        for (; em > 1; --em) {
            result.setPixelSize(em);
            if (QFontMetrics(result).height() <= font.Height()) break;
        }
        result.setPixelSize(em);
    } else {
        result.setPixelSize(16);  // the face's default height
    }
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
