#pragma once
// The application object: the title, the icon, the program-wide error box and
// the simple message box, which carry the title, and the one place where
// exceptions are caught so that none crosses Qt's event loop.
#include <QApplication>
#include <QString>
#include <exception>
#include <string>
#include <vector>

namespace glintra {

class TApplication : public QApplication {
    Q_OBJECT
public:
    // `argc` and `argv` go to Qt, which takes options such as -style or
    // -platform out of them: pass only the program name (see RunApplication).
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    static TApplication* Instance();

    // Derived once from the running program's file name.
    const QString& Title() const { return title_; }
    // The command line exactly as bytes: argv[1..], kept from Qt's hands.
    const std::vector<std::string>& RawArguments() const { return rawArguments_; }
    void SetRawArguments(std::vector<std::string> args) { rawArguments_ = std::move(args); }

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the error box for the exception being handled (call from a catch).
    void HandleException();
    // Shows the error box with `message` (UTF-8), the full-stop rule applied.
    void ShowException(const std::string& message);

    // Runs `step`; an exception it throws is reported in the error box.
    template <class F>
    void Guard(F&& step) {
        try {
            step();
        } catch (...) {
            HandleException();
        }
    }

    // How many error boxes have been shown (for tests).
    int ErrorBoxesShown() const { return errorBoxesShown_; }

private:
    QString title_;
    std::vector<std::string> rawArguments_;
    int errorBoxesShown_ = 0;
};

// The platform's simple message box: modal to the whole program, centred on the
// screen, the application title as caption, no icon, one OK button that is both
// the default and the cancel button.
void ShowMessage(const QString& text);

// Title from the executable path (Unicode-aware lower case on top of the byte rule).
QString ApplicationTitleFor(const std::string& executablePath);

}  // namespace glintra
