/*
 * Polls for a modal window from a timer, so that a test blocked in the window's exec() can still
 * have it answered, and supplies the corpus folder and file writing. The watcher lives on the heap
 * because it outlasts the call that starts it.
 */
#include "test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace glintra::test {

void WhenModalAppears(std::function<void(QWidget*)> answer, int timeoutMs) {
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, answer, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            // The timer is already stopped, so no later tick can reach the freed clock.
            delete clock;
            answer(modal);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start();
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
    // A failed open also ends here: it sets the stream's fail state, and the write then does
    // nothing.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace glintra::test
