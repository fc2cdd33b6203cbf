#pragma once
// Qt's own texts (the standard buttons Yes, No, OK, Cancel, the colour dialog)
// in the user's language.
class QApplication;

namespace glintra {

// Loads Qt's base translation for the system locale from Qt's translations
// folder and installs it; does nothing when there is none for the locale.
// Returns whether a translation was installed.
bool InstallQtTranslations(QApplication& app);

}  // namespace glintra
