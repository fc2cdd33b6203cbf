/*
 * Runs a modal Qt file dialog set up from the object's public fields and writes the user's choice
 * back into them. Execute turns Filter into Qt's name filters through QtNameFilters; that one
 * list, in unchanged order, links the 1-based FilterIndex to a filter before the dialog runs and
 * the chosen filter to an index afterwards. Paths are decoded from bytes on the way in and encoded
 * again on the way out.
 */
#include "platform/topendialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QWidget>

namespace glintra {

QStringList QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Parts are taken in pairs and a last one without a partner is dropped:
    // "Text|*.nfo;*.diz|Rest" gives the single entry "Text (*.nfo *.diz)". An empty filter splits
    // into one part and so gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            // "*.*" names every file, also those without a full stop.
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

namespace {

// "Description (patterns)" without its pattern part.
QString FilterDescription(const QString& qtFilter) {
    // The last bracket is sought because a description may hold its own: "Text (DOS) (*.nfo)"
    // becomes "Text (DOS)".
    const qsizetype open = qtFilter.lastIndexOf(QStringLiteral(" ("));
    return open < 0 ? qtFilter : qtFilter.left(open);
}

}  // namespace

TOpenDialog::TOpenDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TOpenDialog::Execute() {
    QFileDialog dialog(owner_);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The shown names are the descriptions alone, as the filter string gives them.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((Options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setSizeGripEnabled((Options & ofEnableSizing) != 0);
    // Without QDir::CaseSensitive the patterns match regardless of case.
    dialog.setFilter(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot);
    if (!Title.isEmpty()) dialog.setWindowTitle(Title);

    const QStringList filters = QtNameFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An index out of range falls back to the first filter: with three filters, 0 and 4 both
        // become 1, which keeps the subtraction below within the list.
        const int index = (FilterIndex >= 1 && FilterIndex <= filters.size()) ? FilterIndex : 1;
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (!DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromUtf8(DefaultExt));
    if (!FileName.empty()) {
        // A file name wins over InitialDir, so after a confirmed use the next one starts from the
        // file chosen last.
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(FileName)));
    } else if (!InitialDir.empty()) {
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(InitialDir)));
    }

    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    FileName = QFile::encodeName(chosen.front()).toStdString();
    // The dialog names the choice by its shown text (the description alone).
    const QString chosenFilter = dialog.selectedNameFilter();
    // When nothing matches, or there are no filters, FilterIndex keeps its value.
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (filters[i] == chosenFilter || FilterDescription(filters[i]) == chosenFilter) {
            FilterIndex = static_cast<int>(i) + 1;
            break;
        }
    }
    return true;
}

}  // namespace glintra
