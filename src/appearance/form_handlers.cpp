// The window's appearance handlers and settings operations, forwarding to its
// TAppearance.
#include "appearance/appearance.h"
#include "main/tform1.h"
#include "main/view_commands.h"

namespace glintra {

// Memo1 and placement_ must be set before this runs, and it must run before the handlers below,
// which all dereference appearance_. The window is the QObject parent of the TAppearance and so
// deletes it.
void TForm1::CreateChoosers() {
    appearance_ = new TAppearance(*this, *Memo1, *placement_);
    FontDialog1 = appearance_->FontDialog();
    ColorDialog1 = appearance_->ColorDialog();
}

void TForm1::N6Click() { appearance_->ChooseFont(); }

void TForm1::N8Click() { appearance_->ChooseBackground(); }

void TForm1::N43Click() { appearance_->LargerText(); }

void TForm1::N44Click() { appearance_->NormalText(); }

void TForm1::N12Click() { appearance_->ConfirmDefaults(); }

void TForm1::RestoreDefaults() { appearance_->RestoreDefaults(); }

void TForm1::LoadSettings() { appearance_->LoadSettings(); }

void TForm1::LoadEncodingSetting() { appearance_->LoadEncodingSetting(); }

// Made() gates only encoding, wrapping, centring and colour display; background and font are
// written every time. Throws EIniFileException when there is no settings folder.
void TForm1::SaveSettings() { appearance_->SaveSettings(viewCommands_->Made()); }

}  // namespace glintra
