// The commands on the view, in its context menu: wrapping long lines, centring
// the text as a whole, the picture of the text saved or copied, the file's
// SAUCE record, the encoding files are read through.
// They are the window's, like every other command, so that what the user did
// in this run, which decides what the settings file gets, is kept here.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <iterator>

#include "main/tform1.h"
#include "platform/chooser_placement.h"
#include "platform/decoded_text.h"
#include "platform/picture_progress.h"
#include "platform/sauce_box.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"

namespace glintra {

void TForm1::CreateViewCommands() {
    auto command = [this](const QString& text, const char* name, void (TForm1::*handler)(),
                          Qt::ConnectionType type = Qt::AutoConnection) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(
            action, &QAction::triggered, this,
            [this, handler] { TApplication::Instance()->Guard([&] { (this->*handler)(); }); }, type);
        return action;
    };
    WordWrapItem = command(tr("Переносить длинные строки"), "WordWrap", &TForm1::WordWrapClick);
    WordWrapItem->setCheckable(true);
    CentreAsWholeItem = command(tr("Центрировать текст целиком"), "CentreAsWhole", &TForm1::CentreAsWholeClick);
    CentreAsWholeItem->setCheckable(true);
    ShowColoursItem = command(tr("Показывать цвета"), "ShowColours", &TForm1::ShowColoursClick);
    ShowColoursItem->setCheckable(true);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    // After the menu has closed: the dialog runs its own loop.
    SavePictureItem = command(tr("Сохранить как изображение…"), "SavePicture", &TForm1::SavePictureAs, Qt::QueuedConnection);
    CopyPictureItem = command(tr("Копировать как изображение"), "CopyPicture", &TForm1::CopyPicture);
    // After the menu has closed, as the save dialog.
    FileInformationItem =
        command(tr("Сведения о файле…"), "FileInformation", &TForm1::FileInformationClick, Qt::QueuedConnection);

    EncodingItems = new QActionGroup(this);
    EncodingItems->setExclusive(true);
    const QString labels[] = {tr("Автоматически"),
                              tr("DOS (CP437)"),
                              tr("DOS, кириллица (CP866)"),
                              tr("DOS, западноевропейская (CP850)"),
                              tr("Amiga, Latin-1 (ISO 8859-1)"),
                              tr("Windows, кириллица (1251)"),
                              tr("Windows, западноевропейская (1252)"),
                              tr("Unix, кириллица (KOI8-R)"),
                              tr("UTF-8"),
                              tr("UTF-16")};
    static_assert(std::size(kEncodingChoices) == std::size(labels));
    for (std::size_t k = 0; k < std::size(kEncodingChoices); ++k) {
        const EncodingChoice choice = kEncodingChoices[k];
        QAction* action = EncodingItems->addAction(labels[k]);
        action->setCheckable(true);
        action->setData(QString::fromLatin1(EncodingKey(choice).data(), static_cast<qsizetype>(EncodingKey(choice).size())));
        connect(action, &QAction::triggered, this,
                [this, choice] { TApplication::Instance()->Guard([&] { EncodingClick(choice); }); });
    }

    Memo1->SetMenuCommands({WordWrapItem, CentreAsWholeItem, ShowColoursItem, separator, SavePictureItem, CopyPictureItem, FileInformationItem},
                           EncodingItems->actions());
    connect(Memo1, &TMemo::MenuAboutToOpen, this, &TForm1::UpdateViewCommands);
}

void TForm1::UpdateViewCommands() {
    WordWrapItem->setChecked(Memo1->WordWrap());
    CentreAsWholeItem->setChecked(Memo1->CentreAsWhole());
    ShowColoursItem->setChecked(Memo1->ShowColours());
    ShowColoursItem->setVisible(Memo1->Document().Art() != nullptr);
    FileInformationItem->setVisible(Memo1->Sauce().has_value());
    const bool any = Memo1->Text().CharCount() > 0;
    SavePictureItem->setEnabled(any);
    CopyPictureItem->setEnabled(any);
    const QList<QAction*> encodings = EncodingItems->actions();
    for (std::size_t k = 0; k < std::size(kEncodingChoices); ++k)
        encodings[static_cast<qsizetype>(k)]->setChecked(kEncodingChoices[k] == Memo1->Encoding());
    // While Automatic is chosen it names what it picked for the shown file.
    QString automatic = tr("Автоматически");
    if (Memo1->Document().ShowsArt()) {
        // Colour art names its format and the page of its characters.
        const ArtGrid& grid = Memo1->Document().Art()->grid;
        const std::string_view format = ArtFormatName(grid.format);
        const QString page = grid.unicode ? QStringLiteral("UTF-8") : QStringLiteral("CP%1").arg(grid.codePage);
        automatic = tr("Автоматически: %1")
                        .arg(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(format.data(), static_cast<qsizetype>(format.size())), page));
    } else if (Memo1->Encoding() == EncodingChoice::Auto && !Memo1->Document().Path().empty()) {
        const EncodingChoice picked = PickedItem(Memo1->Text(), Memo1->Document().FontPage());
        const unsigned repairs = Memo1->Text().Repairs();
        if (repairs & kRepairedFromUtf8) {
            automatic = tr("Автоматически: DOS (CP437) из UTF-8");
        } else {
            for (std::size_t k = 1; k < std::size(kEncodingChoices); ++k)
                if (kEncodingChoices[k] == picked) automatic = tr("Автоматически: %1").arg(encodings[static_cast<qsizetype>(k)]->text());
        }
        // What else was repaired of the damage the file took on its way.
        if (repairs & kRepairedMacBinary) automatic += tr(", из MacBinary");
        if (repairs & kRepairedZeros) automatic += tr(", нулевые байты убраны");
        if (repairs & kRepairedLineEnds) automatic += tr(", строки исправлены");
    }
    encodings.front()->setText(automatic);
}

void TForm1::WordWrapClick() {
    wordWrapUsed_ = true;
    Memo1->SetWordWrap(WordWrapItem->isChecked());
}

void TForm1::CentreAsWholeClick() {
    centreAsWholeUsed_ = true;
    Memo1->SetCentreAsWhole(CentreAsWholeItem->isChecked());
}

void TForm1::ShowColoursClick() {
    showColoursUsed_ = true;
    Memo1->SetShowColours(ShowColoursItem->isChecked());
}

void TForm1::SavePictureAs() {
    QFileDialog dialog(this);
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
    const std::string& path = Memo1->Document().Path();
    const QFileInfo shown(QFile::decodeName(QByteArray::fromStdString(path)));
    const QString base = path.empty() ? QStringLiteral("text") : shown.fileName();
    if (!path.empty()) dialog.setDirectory(shown.absolutePath());
    dialog.selectFile(base + QStringLiteral(".png"));
    if (ExecOnMainMonitor(dialog, this) != QDialog::Accepted) return;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return;
    const int scale = dialog.selectedNameFilter() == filters[1] ? 2 : 1;
    PictureProgress progress(this, PictureProgress::Kind::Save);
    Memo1->SavePicture(QFile::encodeName(chosen.front()).toStdString(), scale, &progress);
}

void TForm1::CopyPicture() { Memo1->CopyPicture(); }

void TForm1::FileInformationClick() {
    if (const std::optional<SauceRecord>& record = Memo1->Sauce()) ShowSauceBox(this, *record);
}

void TForm1::EncodingClick(EncodingChoice encoding) {
    // A switch that fails keeps the choice, and so leaves the settings as they were.
    Memo1->ChooseEncoding(encoding);
    encodingChosen_ = true;
}

}  // namespace glintra
