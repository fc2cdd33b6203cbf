#include "platform/qt_font.h"

#include <QGuiApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>
#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>

namespace glintra {

namespace {

// Whether any font of fontconfig's has the family name, in any of its names and
// languages. Only a "no" is final: Qt may still match another face for a name
// fontconfig lists. Asked of fontconfig's list, it costs some microseconds where
// Qt's own answer for a missing face is a sorted search for stand-ins (about a
// millisecond at start-up).
bool AnyFontNamed(const QString& family) {
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return true;
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* found = nullptr;
    if (wanted && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData())))
        found = FcFontList(nullptr, pattern, wanted);
    const bool any = !found || found->nfont > 0;  // unsure counts as yes
    if (found) FcFontSetDestroy(found);
    if (wanted) FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return any;
}

QString FontconfigStandIn(const QString& family) {
    if (family.isEmpty() || AnyFontNamed(family)) return family;
    // The question Qt asks for a missing face: the name, upright, in the
    // language of the environment; the best answer is the first stand-in Qt
    // would take.
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return family;
    QString standIn = family;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    if (FcPattern* defaults = FcPatternCreate()) {
        FcDefaultSubstitute(defaults);
        FcChar8* lang = nullptr;
        if (FcPatternGetString(defaults, FC_LANG, 0, &lang) == FcResultMatch) FcPatternAddString(pattern, FC_LANG, lang);
        FcPatternDestroy(defaults);
    }
    if (FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* found = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && found && *found)
                standIn = QString::fromUtf8(reinterpret_cast<const char*>(found));
            FcPatternDestroy(match);
        }
    }
    FcPatternDestroy(pattern);
    return standIn;
}

// Qt names a family that several foundries make with the foundry added
// ("Nimbus Mono PS [urw]"); the face is asked for without it.
QString WithoutFoundry(const QString& family) {
    const qsizetype foundry = family.indexOf(QLatin1String(" ["));
    return foundry > 0 && family.endsWith(QLatin1Char(']')) ? family.left(foundry) : family;
}

}  // namespace

QString StandInFamily(const QString& family) {
    // Asked for a few names at start-up, one of them on another thread.
    static std::mutex lock;
    static std::map<QString, QString> known;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (const auto it = known.find(family); it != known.end()) return it->second;
    }
    QString standIn = FontconfigStandIn(family);
    const std::lock_guard<std::mutex> guard(lock);
    known.emplace(family, standIn);
    return standIn;
}

const char* WindowFaceName() { return "MS Sans Serif"; }

const char* FallbackMonospaceFamily() { return "DejaVu Sans Mono"; }

QFont ToQFont(const TFont& font) {
    const QString family = QString::fromUtf8(font.Name());
    QFont result(family);
    // What fontconfig really gives for the name; asking the font database for its
    // families instead would load the whole list (some 20 ms at start-up).
    bool installed = !family.isEmpty() && AnyFontNamed(family);
    if (installed) installed = WithoutFoundry(QFontInfo(result).family()).compare(family, Qt::CaseInsensitive) == 0;
    // An installed face is drawn as chosen, in any character set; fontconfig
    // would answer a missing one with a proportional face: take a named
    // fixed-pitch face that covers CP437.
    if (!installed) {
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
    const QPalette palette = QGuiApplication::palette();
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
