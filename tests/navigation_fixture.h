#pragma once
// A main window for the navigation tests: the folder list as FormCreate makes
// it, toolbar buttons for Next and Previous, and helpers that answer the
// notice and the file dialog as a user would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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

inline std::string MakeTempDir() {
    char pattern[] = "/tmp/glintra-nav-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (!dir) throw std::runtime_error("mkdtemp failed");
    return dir;
}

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

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        FolderFiles = std::make_unique<TFolderFiles>();
        // Stand-ins until the toolbar exists on this branch.
        if (!form->ToolButton11) form->ToolButton11 = new QToolButton(form.get());
        if (!form->ToolButton9) form->ToolButton9 = new QToolButton(form.get());
        dir = MakeTempDir();
        // Answers every message box with OK, as a user would, and notes what it said.
        answerer = new QTimer(form.get());
        answerer->setInterval(10);
        QObject::connect(answerer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            Box seen{box->objectName(), box->windowTitle(), box->text(), box->icon()};
            (seen.name == QLatin1String("ErrorBox") ? errors : notices).push_back(seen);
            box->button(QMessageBox::Ok)->click();
        });
        answerer->start();
    }
    void TearDown() override {
        SetFindFilesPumpInterval(std::chrono::milliseconds(5));
        FolderFiles.reset();
        form.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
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
        return QStringLiteral("Файл %1 не найден!").arg(QFile::decodeName(QByteArray::fromStdString(path)));
    }

    // Lets posted work (steps that waited for a rebuild) run.
    static void Settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    struct Box {
        QString name, title, text;
        QMessageBox::Icon icon;
    };
    std::unique_ptr<TForm1> form;
    std::string dir;
    QTimer* answerer = nullptr;
    std::vector<Box> notices, errors;
};

}  // namespace glintra::test
