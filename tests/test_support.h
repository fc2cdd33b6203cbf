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

}  // namespace glintra::test
