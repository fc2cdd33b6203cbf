// The appearance commands: Font, Background, Increase font, Decrease font and
// Defaults. Each acts on the view at once; nothing is saved until exit.
#include "main/tform1.h"
#include "main/window_placement.h"
#include "platform/confirm_box.h"
#include "platform/tcolordialog.h"
#include "platform/tfontdialog.h"
#include "platform/tmemo.h"

namespace glintra {

namespace {

// The text sizes of the View menu's two commands; the normal one is also the default's.
constexpr int kLargerTextPoints = 14;
constexpr int kNormalTextPoints = 9;

}  // namespace

void TForm1::CreateChoosers() {
    FontDialog1 = new TFontDialog(this);
    ColorDialog1 = new TColorDialog(this);
}

void TForm1::N6Click() {
    if (!FontDialog1->Execute()) return;
    Memo1->SetFont(FontDialog1->Font());
}

void TForm1::N8Click() {
    if (!ColorDialog1->Execute()) return;
    Memo1->SetColor(ColorDialog1->Color());
}

void TForm1::N43Click() {
    TFont font = Memo1->Font();
    font.SetSize(kLargerTextPoints);
    Memo1->SetFont(font);
    placement_->ApplyState(Qt::WindowMaximized);
}

void TForm1::N44Click() {
    TFont font = Memo1->Font();
    font.SetSize(kNormalTextPoints);
    Memo1->SetFont(font);
    placement_->ApplyState(Qt::WindowNoState);
}

void TForm1::N12Click() {
    if (ConfirmYesNo(this, tr("Восстановить настройки по умолчанию?"), tr("Подтверждение"))) RestoreDefaults();
}

void TForm1::RestoreDefaults() {
    Memo1->SetColor(clBlack);
    // One change of the view's font: each makes its metrics (and wrapping) again.
    TFont font = Memo1->Font();
    font.SetName("Terminal");
    font.SetSize(kNormalTextPoints);
    font.SetCharset(OEM_CHARSET);
    font.SetStyle(0);
    font.SetColor(clLime);
    Memo1->SetFont(font);
}

}  // namespace glintra
