/*
 * Answers modal windows from inside the event loop and gives tests helpers for pictures, files and
 * texts in two languages. A modal window's exec() holds up the test that opened it, so both
 * watchers poll with a QTimer that the window's own loop keeps firing. WhenModalAppears has to be
 * called before the command that opens the window; it answers one and stops, while ModalWatch goes
 * on until it is destroyed. Shown picks its text through EnglishRun.
 */
#include "test_support.h"

#include "platform/translations.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace glintra::test {

void WhenModalAppears(std::function<void(QWidget*)> answer, int timeoutMs, QWidget* other) {
    auto* timer = new QTimer(qApp);
    // hardening: owned by the lambda, so a watcher still waiting when the
    // program ends is freed with its timer rather than leaked.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, answer = std::move(answer), timeoutMs, other] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != other && modal->isVisible()) {
            // Stopped before answer runs: answer may spin the event loop itself, and another tick
            // there would answer the same window twice.
            timer->stop();
            timer->deleteLater();
            answer(modal);
            return;
        }
        // Giving up drops answer without running it, and the caller is not told.
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

ModalWatch::ModalWatch(Others others, std::function<void(const SeenModal&)> onSeen) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this, others, onSeen = std::move(onSeen)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Under Leave, a window that is not a message box is neither recorded nor closed.
        if (!box && others == Others::Leave) return;
        SeenModal seen{modal->objectName(), modal->windowTitle(), {}, QMessageBox::NoIcon, box != nullptr};
        if (box) {
            seen.text = box->text();
            seen.icon = box->icon();
        }
        // Recorded on each tick that finds a window, so one that outlasts its answer is recorded
        // again.
        seen_.push_back(seen);
        if (onSeen) onSeen(seen);
        // A QMessageBox is a QDialog too, so a box without OK goes on to reject().
        if (box && box->button(QMessageBox::Ok)) box->button(QMessageBox::Ok)->click();
        else if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    });
    timer_.start();
}

QImage Rendered(const QIcon& icon, QIcon::Mode mode) {
    return icon.pixmap(QSize(24, 24), 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

std::string CorpusDir() {
    struct stat st {};
    const std::string dir = GLINTRA_CORPUS_DIR "/files";
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dir;
    return {};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool EnglishRun() {
    const QByteArray language = qgetenv("GLINTRA_TEST_LANGUAGE");
    if (language.isEmpty()) return SystemUiLanguage() == UiLanguage::English;
    // Any value other than "en", not just "ru", selects the Russian texts.
    return language == "en";
}

QString Shown(const Text& text) { return QString::fromUtf8(EnglishRun() ? text.english : text.russian); }

bool ShowActive(QWidget& widget, int width, int height) {
    widget.resize(width, height);
    widget.show();
    widget.activateWindow();
    widget.setFocus();
    return QTest::qWaitForWindowActive(&widget);
}

}  // namespace glintra::test
