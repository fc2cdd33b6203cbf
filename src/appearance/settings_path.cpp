#include "appearance/settings_path.h"

#include "platform/core/config_folder.h"

namespace glintra {

std::string SettingsFolder() { return UserConfigFolder(); }

}  // namespace glintra
