#include "appearance/settings_path.h"

#include <QFile>
#include <QStandardPaths>

namespace glintra {

std::string SettingsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QFile::encodeName(folder).toStdString();
}

}  // namespace glintra
