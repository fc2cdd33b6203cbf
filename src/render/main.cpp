// glintra-render: an NFO or DIZ file drawn as a PNG picture or a thumbnail,
// without a display.
#include <QGuiApplication>
#include <QTranslator>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/qt_settings.h"
#include "core/files/config_folder.h"
#include "render/render_environment.h"
#include "render/render_job.h"
#include "render/render_options.h"

namespace {

// One line, whatever the message holds: control characters (a line break in
// a file name) become "?".
int Fail(const std::string& message) {
    std::string line = "glintra-render: " + message;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
}

int Print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace glintra;
    RenderOptions options;
    try {
        options = ParseRenderOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    switch (options.action) {
    case RenderOptions::Action::Help: return Print(RenderUsage());
    case RenderOptions::Action::Version: return Print("glintra-render " GLINTRA_VERSION "\n");
    case RenderOptions::Action::Render: break;
    }

    PrepareRenderEnvironment();
    // Qt would take options like -platform out of the command line: it gets none.
    static int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    KeepQtSettingsOffDisk();
    // The command line's language: the messages of the view's picture code in
    // English, as the renderer's own are.
    QTranslator english;
    if (english.load(QStringLiteral(":/i18n/glintra_en.qm"))) QCoreApplication::installTranslator(&english);
    try {
        RenderAppearance appearance = ReadAppearance(UserConfigFolder());
        if (options.centreAsWhole) appearance.centreAsWhole = *options.centreAsWhole;
        RunRender(options, appearance);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}
