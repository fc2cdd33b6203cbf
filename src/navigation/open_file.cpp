#include <sys/stat.h>

#include <QAction>
#include <QFile>
#include <QTimer>

#include "main/tform1.h"
#include "navigation/folder_files.h"
#include "platform/message_boxes.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"
#include "platform/topendialog.h"
#include "platform/tstatusbar.h"

namespace glintra {

namespace {

QString DecodePath(const std::string& path) {
    // Bytes that are no valid name in the locale show as replacement characters;
    // the path itself stays the bytes it was.
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

void TForm1::CreateOpenDialog() {
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->Filter = tr("NFO, DIZ|*.nfo;*.diz|Все файлы (*.*)|*.*");
    OpenDialog1->FilterIndex = 1;
    OpenDialog1->DefaultExt = "nfo";
    OpenDialog1->Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing;
}

bool TForm1::ShowFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        ShowMessage(tr("Файл %1 не найден!").arg(DecodePath(path)));
        return false;
    }
    Memo1->LoadFromFile(path);
    StatusBar1->SetPanelText(QStringLiteral(" ") + DecodePath(path));
    return true;
}

// The rebuild pumps events, so other commands can run inside it; the rules
// that keep them safe are the scan rules (navigation/scan_rules.h).
void TForm1::OpenFile(const std::string& path) {
    if (!ShowFile(path)) return;
    const unsigned generation = scanRules_.NewOpen();
    RebuildFolderFiles(FolderPart(path), generation);
}

void TForm1::OpenCommandLineFile(const std::string& path) {
    if (!ShowFile(path)) return;
    // The window shows the file at once; the list of its folder, which can take
    // long in a big folder, is built as soon as the event loop runs. Until then
    // commands wait exactly as they do during a scan.
    const unsigned generation = scanRules_.NewOpen();
    scanRules_.Wait();
    QTimer::singleShot(0, this, [this, folder = FolderPart(path), generation] {
        // A newer open that came first owns the list.
        const bool wanted = scanRules_.StillWanted(generation);
        scanRules_.EndWait(wanted);
        if (wanted) TApplication::Instance()->Guard([&] { RebuildFolderFiles(folder, generation); });
    });
}

void TForm1::AfterScan(TScanRules::Due due) {
    if (due.close) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    RunStepsLater(std::move(due.steps), due.generation);
}

void TForm1::RebuildFolderFiles(const std::string& folder, unsigned generation) {
    TScanRules::Scan scan(scanRules_, generation);
    const auto stillWanted = [&scan] { return scan.StillWanted(); };
    FolderFiles->Clear();
    static const std::vector<std::string> kMasks{"*.nfo", "*.diz"};
    FindFiles(folder, kMasks, *FolderFiles, stillWanted);
    if (!stillWanted()) return;
    FolderFiles->SetPosition(0);
    scan.Finished();
}

void TForm1::N19Click() {
    if (OpenDialog1->Execute()) OpenFile(OpenDialog1->FileName);
}

void TForm1::Memo1DblClick() {
    // Clicks the menu item, which runs the Open command only while it is enabled.
    if (N19) N19->trigger();
    else N19Click();
}

}  // namespace glintra
