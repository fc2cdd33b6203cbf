#pragma once
// Where the settings file lives: the per-user configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), read and written in the same place.
#include <string>

namespace glintra {

inline constexpr const char* kSettingsFileName = "Glintra_v1.0.ini";

// The folder as file-name bytes. Asks the environment only; touches no file.
std::string SettingsFolder();

}  // namespace glintra
