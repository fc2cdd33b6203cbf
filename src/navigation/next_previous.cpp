// The folder list's life on the main window, and the Next and Previous commands.
#include <QToolButton>

#include "main/tform1.h"
#include "navigation/folder_files.h"
#include "navigation/folder_navigator.h"

namespace glintra {

void TForm1::CreateNavigator() {
    navigator_ = new TFolderNavigator(*this, FolderFiles, [this](const std::string& path) { return ShowFile(path); });
    navigator_->SetButtons(ToolButton11, ToolButton9);
}

void TForm1::CreateFolderFiles() { FolderFiles = std::make_unique<TFolderFiles>(); }

void TForm1::ReleaseFolderFiles() { FolderFiles.reset(); }

void TForm1::N11Click() { navigator_->Next(); }

void TForm1::N21Click() { navigator_->Previous(); }

}  // namespace glintra
