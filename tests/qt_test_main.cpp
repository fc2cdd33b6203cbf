// Test entry for tests that need Qt: an offscreen application object.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtGlobal>

#include "main/tform1.h"
#include "platform/tapplication.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Settings: FormCreate and FormDestroy read and write the settings file, so
    // tests get a configuration folder of their own, never the user's.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    int qtArgc = 1;
    glintra::TApplication app(qtArgc, argv);
    return RUN_ALL_TESTS();
}
