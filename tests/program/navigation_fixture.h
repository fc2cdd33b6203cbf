#pragma once
// A main window for the navigation tests: the folder list as FormCreate makes
// it, toolbar buttons for Next and Previous, and helpers that answer the
// notice and the file dialog as a user would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QListView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <vector>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "main/tform1.h"
#include "navigation/folder_files.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"
#include "platform/tstatusbar.h"
#include "test_support.h"

namespace glintra::test {

// A socket exists and is no folder, but cannot be opened for reading, also by root.
inline void MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof addr.sun_path) throw std::runtime_error("socket failed");
    std::copy(path.begin(), path.end(), addr.sun_path);
    const int rc = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::close(fd);
    if (rc != 0) throw std::runtime_error("bind failed");
}

inline void Touch(const std::string& path, const std::string& bytes = {}) { WriteFile(path, bytes); }

inline QFileDialog* AsFileDialog(QWidget* modal) { return qobject_cast<QFileDialog*>(modal); }

// The dialog reads its folder in the background; a user sees the files before
// typing, and the typed name then selects its file in the list.
inline void WaitForFolderListing(QFileDialog* dialog) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    for (int i = 0; i < 1000 && view->model()->rowCount(view->rootIndex()) == 0; ++i) QTest::qWait(5);
}

// Types `name` into the dialog's name field and presses Enter, as a user would.
inline void TypeAndConfirm(QFileDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    WaitForFolderListing(dialog);
    // The user clicks into the field first: with the focus there, the typed
    // name replaces the file selected in the list.
    dialog->activateWindow();
    edit->setFocus(Qt::MouseFocusReason);
    QTest::qWait(1);
    // Pasted rather than typed key by key, so that no completion list takes the Enter.
    edit->setText(name);
    Q_EMIT edit->textEdited(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

inline void Cancel(QFileDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    buttons->button(QDialogButtonBox::Cancel)->click();
}

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        FolderFiles = std::make_unique<TFolderFiles>();
        ASSERT_NE(form->ToolButton11, nullptr);
        ASSERT_NE(form->ToolButton9, nullptr);
        ASSERT_TRUE(temp.isValid());
    }
    void TearDown() override {
        SetFindFilesPumpInterval(std::chrono::milliseconds(5));
        FolderFiles.reset();
        form.reset();
        RemoveTree(dir);  // names that are not UTF-8 too
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    std::string Shown() const { return form->Memo1->Text().NormalisedText(); }
    QString Status() const { return form->StatusBar1->PanelText(); }
    bool NextEnabled() const { return form->ToolButton11->isEnabled(); }
    bool PreviousEnabled() const { return form->ToolButton9->isEnabled(); }

    // Opens `path` as a command would (an error goes to the error box).
    void Open(const std::string& path) {
        TApplication::Instance()->Guard([&] { form->OpenFile(path); });
        Settle();
    }
    // The not-found notice for `path`.
    static QString NotFound(const std::string& path) {
        return test::Shown({"Файл %1 не найден!", "File %1 not found!"})
            .arg(QFile::decodeName(QByteArray::fromStdString(path)));
    }

    // Lets posted work (steps that waited for a rebuild) run.
    static void Settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    std::unique_ptr<TForm1> form;
    QTemporaryDir temp;
    const std::string dir = temp.path().toStdString();
    std::vector<SeenModal> notices, errors;
    // Answers every message box with OK, as a user would, and notes what it said;
    // other dialogs are the tests' to drive.
    ModalWatch boxes{ModalWatch::Others::Leave,
                     [this](const SeenModal& seen) { (seen.IsErrorBox() ? errors : notices).push_back(seen); }};
};

}  // namespace glintra::test
