/*
 * Asks where to save a picture and at which scale, through Qt's own dialog, run modally on the
 * owner's monitor. The caller sets ShownPath before Execute, and reads FileName and Scale only
 * after it returns true.
 */
#include "platform/tsavepicturedialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/chooser_placement.h"

namespace glintra {

TSavePictureDialog::TSavePictureDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TSavePictureDialog::Execute() {
    QFileDialog dialog(owner_);
    dialog.setObjectName(QStringLiteral("SavePictureDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowTitle(tr("Сохранить как изображение"));
    // The scale is chosen with the type of file: twice the size is its own entry.
    const QStringList filters{tr("Изображение PNG (*.png)"), tr("Изображение PNG, вдвое крупнее (*.png)")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // Used only when ShownPath is not empty. For /a/readme.nfo the dialog opens in /a and proposes
    // readme.nfo.png.
    const QFileInfo shown(QFile::decodeName(QByteArray::fromStdString(ShownPath)));
    const QString base = ShownPath.empty() ? QStringLiteral("text") : shown.fileName();
    if (!ShownPath.empty()) dialog.setDirectory(shown.absolutePath());
    dialog.selectFile(base + QStringLiteral(".png"));
    if (ExecOnMainMonitor(dialog, owner_) != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    FileName = QFile::encodeName(chosen.front()).toStdString();
    // Both filters have the same pattern, *.png, so the file name cannot tell the scale; only the
    // filter's whole text does.
    Scale = dialog.selectedNameFilter() == filters[1] ? 2 : 1;
    return true;
}

}  // namespace glintra
