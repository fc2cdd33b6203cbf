/*
 * Picks Russian or English from the locale variables and the system's language list, and installs
 * the translator that choice needs. The choice is worked out again at each call and stored
 * nowhere, so the locale and the translators agree only while the environment stays the same.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace glintra {

// Only the first entry counts: "de-DE" followed by "ru-RU" gives English.
UiLanguage UiLanguageFor(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) return UiLanguage::Russian;
    const QString& first = uiLanguages.front();
    if (first == QLatin1String("C") || first == QLatin1String("POSIX")) return UiLanguage::Russian;
    // "ru", "ru-RU", "ru_RU.UTF-8"; never "rue" or "run".
    qsizetype end = 0;
    while (end < first.size() && first[end].isLetter()) ++end;
    // "ru_RU.UTF-8" is cut at the underscore to "ru"; "rue" is all letters, so it is compared
    // whole and fails.
    return first.left(end).compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0 ? UiLanguage::Russian
                                                                                  : UiLanguage::English;
}

UiLanguage UiLanguageFor(const QByteArray& messagesLocale, const QStringList& uiLanguages) {
    // "C", "C.UTF-8", "POSIX", "C@euro"; never "ca_ES" or "CY".
    qsizetype end = 0;
    while (end < messagesLocale.size() && messagesLocale[end] != '.' && messagesLocale[end] != '@') ++end;
    const QByteArray base = messagesLocale.left(end);
    // "C.UTF-8" is cut to "C" and gives Russian whatever the list holds; "ca_ES" stays whole and
    // leaves the choice to the list.
    if (base.isEmpty() || base == "C" || base == "POSIX") return UiLanguage::Russian;
    return UiLanguageFor(uiLanguages);
}

UiLanguage SystemUiLanguage() {
    QByteArray messages;
    // The POSIX order of precedence; a variable set but empty is passed over like an unset one.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = qgetenv(name);
        if (!messages.isEmpty()) break;
    }
    return UiLanguageFor(messages, QLocale::system().uiLanguages());
}

QLocale ProgramLocale() {
    return SystemUiLanguage() == UiLanguage::Russian ? QLocale(QLocale::Russian, QLocale::Russia)
                                                     : QLocale(QLocale::English, QLocale::UnitedStates);
}

QTranslator* InstallQtTranslations(QCoreApplication& app, UiLanguage language) {
    // Never the locale's own: a German desktop would get German buttons beside
    // the program's English.
    if (language != UiLanguage::Russian) return nullptr;
    // Owned by the application, so a caller must not keep the returned pointer beyond it.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    app.installTranslator(translator);
    return translator;
}

void InstallProgramTranslation(QCoreApplication& app) {
    // The source strings are Russian already.
    if (SystemUiLanguage() == UiLanguage::Russian) return;
    auto* translator = new QTranslator(&app);
    // Built into the program: a missing one is a broken build, not a user's problem.
    if (!translator->load(QStringLiteral(":/i18n/glintra_en.qm"))) {
        delete translator;
        return;
    }
    app.installTranslator(translator);
}

// At most one translator is installed, and strings fetched through tr() earlier keep their old
// text.
void InstallTranslations(QCoreApplication& app) {
    InstallQtTranslations(app, SystemUiLanguage());
    InstallProgramTranslation(app);
}

}  // namespace glintra
