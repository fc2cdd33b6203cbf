#pragma once
#include <QString>

class QWidget;

namespace glintra {

// The platform's simple message box: modal to the whole program, centred on the
// screen, the application title as caption, no icon, one OK button that is both
// the default and the cancel button.
void ShowMessage(const QString& text);

// Centres `dialog` (already sized) on the screen: left = (W - w) / 2,
// top = (H - h) / 2, raised to 0 when negative.
void CentreOnScreen(QWidget* dialog);

}  // namespace glintra
