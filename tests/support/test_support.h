#pragma once
// Helpers for tests that drive the real windows and dialogs as a user would.
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace glintra::test {

// Runs `answer` on the next modal widget that becomes active (polls with a
// timer), while the calling code runs the command that opens it. Returns via
// `answer` having done its clicks; gives up after `timeoutMs`.
// A modal window other than `other`, when given, is waited for (a box opened
// from a dialog that is itself modal).
void WhenModalAppears(std::function<void(QWidget*)> answer, int timeoutMs = 5000, QWidget* other = nullptr);

// What a modal window showed.
struct SeenModal {
    QString name;  // its object name: "ErrorBox", "MessageBox", "ConfirmBox", ...
    QString title;
    QString text;  // a message box's text; empty for any other window
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool isBox = false;  // a message box
    bool IsErrorBox() const { return name == QLatin1String("ErrorBox"); }
};

// Answers every modal window as a user would for as long as it lives, and
// records what each showed: a message box with OK (or its Escape button when
// it has no OK), any other modal window cancelled, unless told to leave those
// to a WhenModalAppears that drives them.
class ModalWatch {
public:
    enum class Others { Cancel,
                        Leave };
    explicit ModalWatch(Others others = Others::Cancel, std::function<void(const SeenModal&)> onSeen = {});
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    const std::vector<SeenModal>& Seen() const { return seen_; }

private:
    QTimer timer_;
    std::vector<SeenModal> seen_;
};

// How `icon` draws at 24 x 24 (a device pixel ratio of 1) in `mode`, to
// compare pictures by their pixels.
QImage Rendered(const QIcon& icon, QIcon::Mode mode = QIcon::Normal);

// The shared corpus of real NFO files, or an empty string when it is absent.
std::string CorpusDir();

// Writes `bytes` to `path`; throws on failure.
void WriteFile(const std::string& path, const std::string& bytes);

// A text the program shows, in both its languages (UTF-8).
struct Text {
    const char* russian;
    const char* english;
};

// Whether this run expects the English texts: the suite runs some tests under
// several locales and names the language each must show in
// GLINTRA_TEST_LANGUAGE ("ru" or "en"); without it, the desktop's choice.
bool EnglishRun();

// The text as this run must show it.
QString Shown(const Text& text);

// Shows the widget at the given size as the active window with the keyboard
// focus, as a view is right after start-up; false when it never became active.
bool ShowActive(QWidget& widget, int width, int height);

}  // namespace glintra::test
