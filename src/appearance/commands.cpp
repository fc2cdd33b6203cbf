// The appearance commands: Font, Background, Increase font, Decrease font and
// Defaults.
#include "appearance/appearance.h"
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

TAppearance::TAppearance(QWidget& window, TMemo& view, TWindowPlacement& placement)
    : QObject(&window),
      window_(window),
      view_(view),
      placement_(placement),
      fontDialog_(new TFontDialog(&window)),
      colorDialog_(new TColorDialog(&window)) {}

void TAppearance::ChooseFont() {
    if (!fontDialog_->Execute()) return;
    view_.SetFont(fontDialog_->Font());
}

void TAppearance::ChooseBackground() {
    if (!colorDialog_->Execute()) return;
    view_.SetColor(colorDialog_->Color());
}

void TAppearance::LargerText() {
    TFont font = view_.Font();
    font.SetSize(kLargerTextPoints);
    view_.SetFont(font);
    placement_.ApplyState(Qt::WindowMaximized);
}

void TAppearance::NormalText() {
    TFont font = view_.Font();
    font.SetSize(kNormalTextPoints);
    view_.SetFont(font);
    placement_.ApplyState(Qt::WindowNoState);
}

void TAppearance::ConfirmDefaults() {
    if (ConfirmYesNo(&window_, tr("Восстановить настройки по умолчанию?"), tr("Подтверждение"))) RestoreDefaults();
}

void TAppearance::RestoreDefaults() {
    view_.SetColor(clBlack);
    // One change of the view's font: each makes its metrics (and wrapping) again.
    TFont font = view_.Font();
    font.SetName("Terminal");
    font.SetSize(kNormalTextPoints);
    font.SetCharset(OEM_CHARSET);
    font.SetStyle(0);
    font.SetColor(clLime);
    view_.SetFont(font);
}

}  // namespace glintra
