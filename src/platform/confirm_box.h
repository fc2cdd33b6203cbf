#pragma once
// The platform's Yes/No message box: modal to the whole program, on the monitor
// that shows the main window, no icon, Yes the default. It has no Cancel button
// and no other way out: Escape and the title bar's close do nothing.
#include <QString>

class QWidget;

namespace glintra {

// Shows `text` captioned `caption` over `mainWindow`; true when the user
// answered Yes.
bool ConfirmYesNo(QWidget* mainWindow, const QString& text, const QString& caption);

}  // namespace glintra
