#include <sys/stat.h>

#include <QAction>
#include <QFile>

#include "main/tform1.h"
#include "navigation/folder_navigator.h"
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

void TForm1::OpenFile(const std::string& path) {
    if (ShowFile(path)) navigator_->ListFolderOf(path);
}

void TForm1::OpenCommandLineFile(const std::string& path) {
    // The window shows the file at once; the list of its folder, which can take
    // long in a big folder, is built as soon as the event loop runs.
    if (ShowFile(path)) navigator_->ListFolderOfLater(path);
}

void TForm1::N19Click() {
    if (OpenDialog1->Execute()) OpenFile(OpenDialog1->FileName);
}

void TForm1::Memo1DblClick() {
    // Clicks the menu item, which runs the Open command only while it is enabled.
    if (N19)
        N19->trigger();
    else
        N19Click();
}

}  // namespace glintra
