#include "platform/translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace glintra {

UiLanguage UiLanguageFor(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) return UiLanguage::Russian;
    const QString& first = uiLanguages.front();
    if (first == QLatin1String("C") || first == QLatin1String("POSIX")) return UiLanguage::Russian;
    // "ru", "ru-RU", "ru_RU.UTF-8"; never "rue" or "run".
    qsizetype end = 0;
    while (end < first.size() && first[end].isLetter()) ++end;
    return first.left(end).compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0 ? UiLanguage::Russian
                                                                                   : UiLanguage::English;
}

UiLanguage SystemUiLanguage() { return UiLanguageFor(QLocale::system().uiLanguages()); }

QLocale ProgramLocale() {
    return SystemUiLanguage() == UiLanguage::Russian ? QLocale(QLocale::Russian, QLocale::Russia)
                                                     : QLocale(QLocale::English, QLocale::UnitedStates);
}

bool InstallQtTranslations(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}

void InstallProgramTranslation(QApplication& app) {
    if (SystemUiLanguage() == UiLanguage::Russian) return;
    auto* translator = new QTranslator(&app);
    // Built into the program: a missing one is a broken build, not a user's problem.
    if (!translator->load(QStringLiteral(":/i18n/glintra_en.qm"))) {
        delete translator;
        return;
    }
    app.installTranslator(translator);
}

}  // namespace glintra
