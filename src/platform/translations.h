#pragma once
// The program's language, and Qt's own texts (the text field's menu, the
// standard buttons Yes, No, OK, Cancel, the choosers) in that same language.
#include <QByteArray>
#include <QLocale>
#include <QStringList>

class QCoreApplication;
class QTranslator;

namespace glintra {

// The program's texts exist in Russian (the texts in the code) and English.
enum class UiLanguage { Russian,
                        English };

// The language for the desktop's list of languages, most wanted first
// (QLocale::uiLanguages()): Russian when the first is Russian or the C or POSIX
// locale (which names no language), or when the list is empty; English for
// every other language.
UiLanguage UiLanguageFor(const QStringList& uiLanguages);

// The same, when the messages locale (the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty) is `messagesLocale`: under C or POSIX (C.UTF-8
// too, or none named) the program speaks Russian and, as gettext does, pays no
// heed to LANGUAGE, which Qt puts first in the list.
UiLanguage UiLanguageFor(const QByteArray& messagesLocale, const QStringList& uiLanguages);

// The language for the desktop the program runs on (its environment and
// QLocale::system()).
UiLanguage SystemUiLanguage();

// The locale of the language the program speaks, for its dates and numbers.
QLocale ProgramLocale();

// Installs Qt's own translation of `language` from Qt's translations folder:
// Russian takes Qt's Russian, English none (Qt's texts are English). Returns
// the translator installed (owned by the application), or nullptr when none is.
QTranslator* InstallQtTranslations(QCoreApplication& app, UiLanguage language);

// Installs the program's own translation for SystemUiLanguage(), built into
// the program; Russian needs none. Call before any window is made.
void InstallProgramTranslation(QCoreApplication& app);

// Both, for SystemUiLanguage(): everything on screen in the one language.
void InstallTranslations(QCoreApplication& app);

}  // namespace glintra
