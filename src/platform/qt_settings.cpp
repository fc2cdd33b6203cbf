#include "platform/qt_settings.h"

#include <QSettings>

namespace glintra {

void KeepQtSettingsOffDisk() {
    // Below /dev/null, which is not a folder: no file can ever be made there.
    const QString nowhere = QStringLiteral("/dev/null/glintra-no-qt-settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, nowhere);
}

}  // namespace glintra
