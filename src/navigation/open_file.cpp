#include <sys/stat.h>

#include <QFile>

#include "main/tform1.h"
#include "navigation/folder_files.h"
#include "platform/message_boxes.h"
#include "platform/tmemo.h"
#include "platform/tstatusbar.h"

namespace glintra {

void TForm1::CreateOpenDialog() {}

bool TForm1::ShowFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        ShowMessage(QStringLiteral("Файл %1 не найден!").arg(QFile::decodeName(path.c_str())));
        return false;
    }
    Memo1->LoadFromFile(path);
    StatusBar1->SetPanelText(QStringLiteral(" ") + QFile::decodeName(path.c_str()));
    return true;
}

void TForm1::OpenFile(const std::string& path) {
    if (!ShowFile(path)) return;
}

void TForm1::N19Click() {}

void TForm1::Memo1DblClick() { N19Click(); }

}  // namespace glintra
