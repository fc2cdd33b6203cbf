#pragma once
// Where the settings file lives: the per-user configuration folder by the XDG
// rules ($XDG_CONFIG_HOME when absolute, else ~/.config), read and written in
// the same place.
#include <string>

#include "core/files/view_settings.h"  // kSettingsFileName

namespace glintra {

// The folder as file-name bytes; empty when the user has no home folder that
// can be told (then nothing is read and the write fails). Asks the environment
// and the password database only; touches no file.
std::string SettingsFolder();

}  // namespace glintra
