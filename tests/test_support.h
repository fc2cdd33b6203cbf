#pragma once
// Helpers for tests that drive the real windows and dialogs as a user would.
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

namespace glintra::test {

// Runs `answer` on the next modal widget that becomes active (polls with a
// timer), while the calling code runs the command that opens it. Returns via
// `answer` having done its clicks; gives up after `timeoutMs`.
void WhenModalAppears(std::function<void(QWidget*)> answer, int timeoutMs = 5000);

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

}  // namespace glintra::test
