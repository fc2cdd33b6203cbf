/*
 * Takes the settings folder straight from UserConfigFolder, passing an empty result through
 * unchanged.
 */
#include "appearance/settings_path.h"

#include "core/files/config_folder.h"

namespace glintra {

std::string SettingsFolder() { return UserConfigFolder(); }

}  // namespace glintra
