#pragma once
// The program's language and Qt's own texts (the standard buttons Yes, No, OK,
// Cancel, the colour dialog) in the user's language.
#include <QLocale>
#include <QStringList>

class QApplication;

namespace glintra {

// The program's texts exist in Russian (the texts in the code) and English.
enum class UiLanguage { Russian, English };

// The language for the desktop's list of languages, most wanted first
// (QLocale::uiLanguages()): Russian when the first is Russian or the C or POSIX
// locale (which names no language), or when the list is empty; English for
// every other language.
UiLanguage UiLanguageFor(const QStringList& uiLanguages);

// The language for the desktop the program runs on (QLocale::system()).
UiLanguage SystemUiLanguage();

// The locale of the language the program speaks, for its dates and numbers.
QLocale ProgramLocale();

// Loads Qt's base translation for the system locale from Qt's translations
// folder and installs it; does nothing when there is none for the locale.
// Returns whether a translation was installed.
bool InstallQtTranslations(QApplication& app);

// Installs the program's own translation for SystemUiLanguage(), built into
// the program; Russian needs none. Call before any window is made.
void InstallProgramTranslation(QApplication& app);

}  // namespace glintra
