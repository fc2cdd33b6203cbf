#include "platform/tcolordialog.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/chooser_placement.h"
#include "core/ascii.h"
#include "platform/qt_font.h"
#include "platform/qt_settings.h"

namespace glintra {

TColor CustomColorValue(const std::string& text) {
    if (text.size() > 8) return -1;
    const std::optional<std::uint32_t> value = HexValue32(text);
    return value ? static_cast<TColor>(*value) : -1;
}

std::string CustomColorText(TColor color) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%06X", static_cast<unsigned>(static_cast<std::uint32_t>(color)));
    return buffer;
}

namespace {

// What a custom box shows for a stored value: its RGB part.
QRgb BoxColour(TColor value) {
    return qRgb(RedOf(value), GreenOf(value), BlueOf(value));
}

}  // namespace

TColorDialog::TColorDialog(QWidget* owner) : QObject(owner), owner_(owner) {
    for (std::size_t i = 0; i < customColors_.size(); ++i) {
        customColors_[i].name = std::string("Color") + static_cast<char>('A' + i);
        customColors_[i].value = "FFFFFFFF";
    }
}

bool TColorDialog::Execute() {
    // The colour dialog writes its custom colours into Qt's settings at every showing.
    KeepQtSettingsOffDisk();
    std::array<TColor, 16> shown{};
    for (int i = 0; i < 16; ++i) {
        shown[static_cast<std::size_t>(i)] = CustomColorValue(customColors_[static_cast<std::size_t>(i)].value);
        QColorDialog::setCustomColor(i, QColor::fromRgb(BoxColour(shown[static_cast<std::size_t>(i)])));
    }
    QColorDialog dialog(ToQColor(color_), owner_);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setWindowTitle(QCoreApplication::translate("glintra::TColorDialog", "Цвет"));
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (ExecOnMainMonitor(dialog, owner_) != QDialog::Accepted) return false;

    const QColor chosen = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
    color_ = RGB(chosen.red(), chosen.green(), chosen.blue());
    for (int i = 0; i < 16; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const QRgb box = QColorDialog::customColor(i).rgb();
        // A box the user left alone keeps its value exactly (-1 stays FFFFFFFF).
        const TColor value = box == BoxColour(shown[index]) ? shown[index] : RGB(qRed(box), qGreen(box), qBlue(box));
        customColors_[index].value = CustomColorText(value);
    }
    return true;
}

}  // namespace glintra
