// The per-user configuration folder by the XDG rules: an absolute
// $XDG_CONFIG_HOME, else ~/.config, the home from the password database when
// $HOME is unset, empty or relative.
#include <gtest/gtest.h>

#include "core/files/config_folder.h"

using namespace glintra;

TEST(ConfigFolder, xdgRulesAndThePasswordDatabase) {
    struct Row {
        const char *xdg, *home, *passwd, *folder;
        bool asksDatabase;
    };
    const Row rows[] = {
        {"/x/conf", "/home/u", "/home/p", "/x/conf", false},
        {"/x/conf/", nullptr, "/home/p", "/x/conf/", false},
        {"relative/conf", "/home/u", "/home/p", "/home/u/.config", false},
        {"", "/home/u", "/home/p", "/home/u/.config", false},
        {nullptr, "/home/u/", "/home/p", "/home/u/.config", false},
        {nullptr, nullptr, "/home/p", "/home/p/.config", true},
        {nullptr, "", "/home/p", "/home/p/.config", true},
        {"conf", "home", "/home/p", "/home/p/.config", true},
        {nullptr, nullptr, "/", "/.config", true},  // root's home on some systems
        {nullptr, nullptr, "", "", true},           // no entry: no folder, never the current one
        {nullptr, nullptr, "nohome", "", true},
    };
    for (const Row& row : rows) {
        bool asked = false;
        const std::string folder = ConfigFolderFrom(row.xdg, row.home, [&] {
            asked = true;
            return std::string(row.passwd);
        });
        const std::string what = std::string(row.xdg ? row.xdg : "(unset)") + " " + (row.home ? row.home : "(unset)");
        EXPECT_EQ(folder, row.folder) << what;
        EXPECT_EQ(asked, row.asksDatabase) << what;
    }
}
