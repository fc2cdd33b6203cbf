#include "platform/tcolordialog.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/chooser_placement.h"
#include "core/text/ascii.h"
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

// The box layout that holds `widget`, searched from `layout` down.
QBoxLayout* LayoutHolding(QLayout* layout, QWidget* widget) {
    if (!layout) return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0) return box;
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* found = LayoutHolding(layout->itemAt(i)->layout(), widget)) return found;
    return nullptr;
}

// Qt's dialog shows its full editor at once. The chooser opens in its basic
// form instead: the colour grids, the custom colours and the buttons, with the
// editor (the picker, the luminance bar and the values) folded away behind a
// button under the custom colours that expands it. A Qt whose dialog is built
// otherwise shows it whole.
void FoldEditor(QColorDialog& dialog) {
    std::vector<QWidget*> editor;
    QWidget* lastWell = nullptr;  // the custom colours
    for (QWidget* w : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QByteArray name = w->metaObject()->className();
        if (name.endsWith("QColorPicker") || name.endsWith("QColorLuminancePicker") || name.endsWith("QColorShower"))
            editor.push_back(w);
        else if (name.endsWith("QWellArray"))
            lastWell = w;
    }
    QBoxLayout* column = LayoutHolding(dialog.layout(), lastWell);
    if (editor.size() != 3 || !column) return;
    for (QWidget* w : editor) w->hide();
    auto* expand = new QPushButton(QCoreApplication::translate("glintra::TColorDialog", "Определить цвет >>"), &dialog);
    expand->setObjectName(QStringLiteral("ExpandColorEditor"));
    expand->setAutoDefault(false);
    column->addWidget(expand);
    QObject::connect(expand, &QPushButton::clicked, &dialog, [editor, expand] {
        for (QWidget* w : editor) w->show();
        expand->setEnabled(false);
    });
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
    FoldEditor(dialog);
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
