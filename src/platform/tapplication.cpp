#include "platform/tapplication.h"

#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>
#include <unistd.h>

#include "platform/chooser_placement.h"
#include "core/app_rules.h"
#include "core/errors.h"
#include "platform/message_boxes.h"

namespace glintra {

namespace {

std::string RunningExecutablePath(const char* argv0) {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
    return argv0 ? argv0 : "";
}

}  // namespace

QString ApplicationTitleFor(const std::string& executablePath) {
    QString bytesRule = QString::fromUtf8(ApplicationTitleFromPath(executablePath));
    if (bytesRule.isEmpty()) return bytesRule;
    return bytesRule.left(1) + bytesRule.mid(1).toLower();
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    title_ = ApplicationTitleFor(RunningExecutablePath(argc > 0 ? argv[0] : nullptr));
    setApplicationName(title_);
    setApplicationDisplayName(QString());
    setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.svg")));
    setDesktopFileName(QStringLiteral("glintra"));
}

TApplication::~TApplication() = default;

TApplication* TApplication::Instance() { return static_cast<TApplication*>(QCoreApplication::instance()); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException();
        return true;
    }
}

void TApplication::HandleException() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        ShowException("Out of memory");
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown error");
    }
}

void TApplication::ShowException(const std::string& message) {
    ++errorBoxesShown_;
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    // The window that was active and the control with the focus get them back.
    const FocusGiveBack giveBack;
    TMessageBox box(QMessageBox::Critical, title_, QString::fromUtf8(ErrorBoxText(message)),
                    QMessageBox::Ok, giveBack.ActiveWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void ShowMessage(const QString& text) {
    TMessageBox box(QMessageBox::NoIcon, TApplication::Instance()->Title(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    ExecCentredOnScreen(box);
}

}  // namespace glintra
