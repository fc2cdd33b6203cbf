#pragma once
// The view's appearance: the settings file that carries it between runs and
// the commands that change it (Font, Background, larger and normal text,
// Defaults). Each command acts on the view at once; nothing is saved until
// exit. The window's handlers forward here.
#include <QObject>

class QWidget;

namespace glintra {

class TMemo;
class TFontDialog;
class TColorDialog;
class TWindowPlacement;
struct ViewChoicesMade;

class TAppearance : public QObject {
    Q_OBJECT
public:
    // The appearance of `view` in `window`, whose state `placement` keeps.
    // Makes the font and colour choosers, owned by the window as it is.
    TAppearance(QWidget& window, TMemo& view, TWindowPlacement& placement);

    TFontDialog* FontDialog() const { return fontDialog_; }
    TColorDialog* ColorDialog() const { return colorDialog_; }

    // The commands (appearance/commands.cpp).
    void ChooseFont();        // the font chooser, then the view's font
    void ChooseBackground();  // the colour chooser, then the view's background
    void LargerText();        // the larger size in a maximised window
    void NormalText();        // the normal size in a normal window
    void ConfirmDefaults();   // asks, then RestoreDefaults
    void RestoreDefaults();

    // The settings file (appearance/settings.cpp).
    void LoadSettings();
    // The stored encoding alone, read before the command-line file is opened
    // so that it is read through it too.
    void LoadEncodingSetting();
    // `made` says which of the view's commands were used in this run: only
    // those settings are written.
    void SaveSettings(const ViewChoicesMade& made);

private:
    QWidget& window_;
    TMemo& view_;
    TWindowPlacement& placement_;
    TFontDialog* fontDialog_;
    TColorDialog* colorDialog_;
};

}  // namespace glintra
