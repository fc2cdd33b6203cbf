// The open dialog keeps no files of its own: with a fresh home folder and Qt's
// settings pointed where nothing can be created (as the program does at
// start-up), using the dialog leaves the home folder empty.
#include <cstdlib>

#include "navigation_fixture.h"
#include "platform/qt_settings.h"
#include "platform/topendialog.h"

namespace glintra {
namespace {

// Before main, so that Qt takes its folders from the fresh home.
const std::string g_home = [] {
    static QTemporaryDir folder;
    const std::string home = folder.path().toStdString();
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_STATE_HOME");
    return home;
}();

std::vector<std::string> FilesUnder(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) out.push_back(e.path().string());
    return out;
}

class DialogFilesTest : public test::NavigationTest {};

TEST_F(DialogFilesTest, UsingTheOpenDialogWritesNothingToTheHomeFolder) {
    KeepQtSettingsOffDisk();
    test::Touch(Path("a.nfo"), "a");
    test::WhenModalAppears([](QWidget* m) {
        if (auto* d = test::AsFileDialog(m)) test::Cancel(d);
    });
    form->N19Click();
    const std::string chosen = Path("a.nfo");
    test::WhenModalAppears([chosen](QWidget* m) {
        if (auto* d = test::AsFileDialog(m)) test::TypeAndConfirm(d, QString::fromStdString(chosen));
    });
    form->N19Click();
    Settle();
    EXPECT_EQ(Shown(), "a");
    EXPECT_EQ(FilesUnder(g_home), std::vector<std::string>{});
    // The test entry gives every test a configuration folder of its own.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    if (!config.isEmpty()) {
        EXPECT_EQ(FilesUnder(config.toStdString()), std::vector<std::string>{});
    }
    std::filesystem::remove_all(g_home);
}

}  // namespace
}  // namespace glintra
