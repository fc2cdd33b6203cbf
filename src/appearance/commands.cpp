// The appearance commands: Font, Background, Increase font, Decrease font and
// Defaults. Each acts on the view at once; nothing is saved until exit.
#include "main/tform1.h"
#include "platform/confirm_box.h"
#include "platform/tcolordialog.h"
#include "platform/tfontdialog.h"
#include "platform/tmemo.h"

namespace glintra {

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
    font.SetSize(14);
    Memo1->SetFont(font);
    ApplyWindowState(Qt::WindowMaximized);
}

void TForm1::N44Click() {
    TFont font = Memo1->Font();
    font.SetSize(9);
    Memo1->SetFont(font);
    ApplyWindowState(Qt::WindowNoState);
}

void TForm1::N12Click() {
    if (ConfirmYesNo(this, tr("Восстановить настройки по умолчанию?"), tr("Подтверждение")) ==
        IDYES) {
        RestoreDefaults();
    }
}

void TForm1::RestoreDefaults() {
    Memo1->SetColor(clBlack);
    auto change = [this](auto step) {
        TFont font = Memo1->Font();
        step(font);
        Memo1->SetFont(font);
    };
    change([](TFont& f) { f.SetName("Terminal"); });
    change([](TFont& f) { f.SetSize(9); });
    change([](TFont& f) { f.SetCharset(OEM_CHARSET); });
    change([](TFont& f) { f.SetStyle(0); });
    change([](TFont& f) { f.SetColor(clLime); });
}

}  // namespace glintra
