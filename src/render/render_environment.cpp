#include "render/render_environment.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstring>
#include <string>
#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glintra {

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Where the view's fallback face lies in the system's font tree (Debian's
// fonts-dejavu-core, which the package depends on).
constexpr const char* kFallbackFontFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kFallbackFontPrefix = "DejaVuSansMono";

// Without its configuration (/etc is not in a thumbnail sandbox) fontconfig
// complains on the standard error stream and scans the whole font tree on
// every run, with no cache it can read or write. The view needs one face: its
// fallback, whose files are given to fontconfig directly, so that the
// renderer starts at once and says nothing.
void FontsWithoutConfiguration() {
    // Asked of a configuration of our own: asking of the current one would load it.
    FcConfig* config = FcConfigCreate();
    if (!config) return;
    if (FcChar8* file = FcConfigGetFilename(config, nullptr)) {
        FcStrFree(file);
        FcConfigDestroy(config);
        return;  // configured: the fonts the viewer sees
    }
    if (DIR* dir = ::opendir(kFallbackFontFolder)) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strncmp(entry->d_name, kFallbackFontPrefix, std::strlen(kFallbackFontPrefix)) != 0) continue;
            const std::string path = std::string(kFallbackFontFolder) + "/" + entry->d_name;
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
        }
        ::closedir(dir);
    }
    FcConfigSetCurrent(config);
    FcConfigDestroy(config);  // fontconfig keeps its own reference to the current one
}

// Qt looks into the runtime folder at start-up, and makes one of its own in
// the temporary folder when XDG_RUNTIME_DIR names none that is usable (a
// sandbox, where /tmp is the folder the result goes to). The temporary folder
// is then named where no folder can be made, so that nothing but the output
// is ever written.
void RuntimeFolderWithoutWrites() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!runtime.isEmpty() && runtime.startsWith('/') && ::stat(runtime.constData(), &st) == 0 &&
        S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700)
        return;
    qputenv("TMPDIR", QByteArrayLiteral("/dev/null/none"));
}

}  // namespace

void PrepareRenderEnvironment() {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // A platform theme (the portal's, GTK's) talks to the desktop over D-Bus.
    for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_QPA_GENERIC_PLUGINS",
                             "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"})
        qunsetenv(name);
    qInstallMessageHandler(Quiet);
    RuntimeFolderWithoutWrites();
    FontsWithoutConfiguration();
}

}  // namespace glintra
