#pragma once
// The per-user configuration folder, by the XDG base-directory rules.
#include <functional>
#include <string>

namespace glintra {

// $XDG_CONFIG_HOME when it is an absolute path (a relative one is ignored),
// else <home>/.config, where home is $HOME when that is an absolute path, else
// the home folder of the user's password-database entry (asked only then).
// Empty when no home folder can be told. A null text is an unset variable.
std::string ConfigFolderFrom(const char* xdgConfigHome, const char* home,
                             const std::function<std::string()>& passwordDatabaseHome);

// ConfigFolderFrom with this process's environment and real user.
std::string UserConfigFolder();

}  // namespace glintra
