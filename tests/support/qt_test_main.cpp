// Test entry for tests that need Qt: an offscreen application object.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtGlobal>
#include <clocale>
#include <cstdio>

#include "platform/tapplication.h"
#include "platform/translations.h"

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
    // A run told its language tests that locale: it must exist on the system.
    if (!qEnvironmentVariableIsEmpty("GLINTRA_TEST_LANGUAGE") && !std::setlocale(LC_ALL, "")) {
        std::fprintf(stderr, "locale %s is not available: run scripts/install-deps.sh\n", qgetenv("LC_ALL").constData());
        return 1;
    }
    // The program's texts in the language the desktop asks for, as the program does.
    glintra::InstallProgramTranslation(app);
    return RUN_ALL_TESTS();
}
