// Start-up and shutdown of the program.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/socket.h>
#include <unistd.h>
#ifdef GLINTRA_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "main/session_bus.h"
#include "main/tform1.h"
#include "core/files/app_rules.h"
#include "core/layout/tfont.h"
#include "platform/qt_font.h"
#include "platform/qt_settings.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"
#include "platform/translations.h"  // appearance

namespace glintra {

namespace {

int g_signalPipe[2] = {-1, -1};

// Where the program stands, for the termination signals.
enum class Stage { Starting,
                   Running,
                   Ending };
Stage g_stage = Stage::Starting;
// A termination signal came while start-up ran (a start-up box was up).
bool g_endedDuringStartUp = false;

// The window that runs, while the settings have been loaded and not yet
// written (see SaveSettingsOnUnexpectedExit).
TForm1* g_unsavedForm = nullptr;

// When the X server goes away under the program (a log-out without a session
// manager, a crashed server), Qt ends the process with exit() from inside the
// event loop, and no shutdown step runs: the settings are written here on that
// way out. Writing them is safe there: they are plain data of the view, which
// changes only while an event is handled, never while the loop waits for the
// display; and the write needs nothing of the display or of Qt. No box can be
// shown any more, so a failure is told on the standard error stream.
void SaveSettingsOnUnexpectedExit() {
    TForm1* form = std::exchange(g_unsavedForm, nullptr);
    if (!form) return;
    try {
        form->SaveSettings();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", ErrorBoxText(e.what()).c_str());
    } catch (...) {
    }
}

// Every box and chooser runs a loop of its own: closing them lets the code that
// opened them go on to its end (a chooser closed so counts as cancelled).
void CloseOpenBoxes() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
}

// Before the settings are loaded the view holds the defaults: writing them
// then would replace the user's stored appearance, so an end during start-up
// leaves the settings file alone.
void OnTermination() {
    CloseOpenBoxes();
    switch (g_stage) {
    case Stage::Starting: g_endedDuringStartUp = true; break;
    case Stage::Running:
        if (Form1) Form1->close();
        else QCoreApplication::quit();
        break;
    case Stage::Ending: break;
    }
}

void OnTerminateSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &byte, 1);
}

// Session end (SIGTERM, SIGHUP from a closing terminal) takes the same path as
// closing the window, so the settings are written.
void RouteTerminationSignals(TApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &byte, 1);
        OnTermination();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// A log-off under a session manager: its request to save the program's data
// ends the program as a close does, so that the shutdown steps (the settings
// written) follow at once, before the session ends the process by its own means.
void RouteSessionEnd(TApplication& app) {
    // Queued: while the request is handled, Qt does not let a closed last
    // window end the program.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&app](QSessionManager&) {
        QMetaObject::invokeMethod(
            &app, [] { OnTermination(); }, Qt::QueuedConnection);
    });
}

#ifdef GLINTRA_HAVE_XCB
// The main window destroyed outright on X11 (xdotool windowclose, xkill's
// gentler kin): Qt keeps running without a window, so the program ends as a
// close ends it, once the event that told it is handled.
class WindowDestroyedFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !Form1 || g_stage != Stage::Running) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (!Form1->testAttribute(Qt::WA_WState_Created) || destroyed->window != static_cast<xcb_window_t>(Form1->winId()))
            return false;
        QMetaObject::invokeMethod(
            qApp, [] { OnTermination(); }, Qt::QueuedConnection);
        return false;
    }
};
#endif

void RouteWindowDestroyed(TApplication& app) {
#ifdef GLINTRA_HAVE_XCB
    static WindowDestroyedFilter filter;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) app.installNativeEventFilter(&filter);
#else
    (void)app;
#endif
}

// The display named where the platform looks for it, for the one line told
// when none can be opened.
std::string NoDisplayText() {
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return std::string(variable) + (value && *value ? " is \"" + std::string(value) + "\"" : " is not set");
    };
    std::string where = named("DISPLAY") + ", " + named("WAYLAND_DISPLAY");
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) where += ", " + named("QT_QPA_PLATFORM");
    return "Cannot open a display (" + where + ").";
}

// While the application object is made, Qt opens the display. When it cannot,
// Qt would print a few lines of its own and abort; instead that is told in one
// line and the program ends with status 1. Qt's other messages of that time
// are held back and passed on once the display is open.
class DisplayOpening {
public:
    DisplayOpening() {
        previous_ = qInstallMessageHandler(&DisplayOpening::Handle);
    }
    ~DisplayOpening() {
        qInstallMessageHandler(previous_);
        PassOnHeld();
    }
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type != QtFatalMsg) {
            held_.push_back(Held{type, QByteArray(context.category), text});
            return;
        }
        if (text.contains(QLatin1String("platform plugin"))) {
            std::fprintf(stderr, "%s\n", NoDisplayText().c_str());
            std::_Exit(1);  // nothing was loaded or shown yet: nothing to save
        }
        // Any other fatal message ends the program as Qt does.
        qInstallMessageHandler(previous_);
        PassOnHeld();
        qt_message_output(type, context, text);
    }
    static void PassOnHeld() {
        for (const Held& held : held_) {
            const QMessageLogContext context(nullptr, 0, nullptr, held.category.isEmpty() ? nullptr : held.category.constData());
            qt_message_output(held.type, context, held.text);
        }
        held_.clear();
    }
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<Held> held_;
};

// A desktop without a platform theme names its font by an alias ("Sans
// Serif") that no face has: Qt then searches every face for stand-ins, once
// for each script the window's texts meet. Named by the face fontconfig gives
// for the alias, it draws the same and is found at once. A real family, as
// the desktops' themes name, is left alone, so that the desktop's changes of
// it are still followed.
void UseStandInForMissingSystemFont() {
    QFont font = QApplication::font();
    const QString standIn = StandInFamily(font.family());
    if (standIn == font.family()) return;
    font.setFamily(standIn);
    QApplication::setFont(font);
}

// Status 1 when the text could not be written (a closed or full output).
int PrintToStandardOutput(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int RunApplication(int argc, char** argv) {
    // Our own choosers and no platform theme dialogs that write files.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The menu bar is the window's own, never a desktop-wide one: Qt need not
    // ask the session bus for a global menu service when it is made.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Qt would take options like -style or -platform out of the command line;
    // the first argument is a file to open, whatever it is named, but for the
    // two every program answers, which need no display.
    CommandLine commandLine = ReadCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (commandLine.action) {
    case CommandLine::Action::Help: return PrintToStandardOutput(ViewerUsage());
    case CommandLine::Action::Version: return PrintToStandardOutput("glintra " GLINTRA_VERSION "\n");
    case CommandLine::Action::Open: break;
    }
    std::vector<std::string> arguments = std::move(commandLine.arguments);
    // fontconfig reads its configuration and caches the first time a font is
    // matched, some ten milliseconds: done on a thread of its own while Qt
    // connects to the display, it is ready when the window's first text needs
    // it, and so is the face that stands in for the window's when it is missing.
    std::jthread fontconfigReady;
    try {
        fontconfigReady = std::jthread([] {
            FcInit();
            StandInFamily(QString::fromLatin1(WindowFaceName()));
        });
    } catch (const std::system_error&) {
        // then the first font match reads it
    }
    // The session bus is asked on a thread of its own while Qt connects to the
    // display and the window is made.
    SessionBusCheck busCheck;
    static int qtArgc = 1;
    std::optional<DisplayOpening> opening(std::in_place);
    TApplication app(qtArgc, argv);
    opening.reset();
    const SessionBusCheck::WithApplication busCheckWithApplication(busCheck);
    app.SetRawArguments(std::move(arguments));
    InstallTranslations(app);  // the program's texts and Qt's own in one language
    KeepQtSettingsOffDisk();
    RouteTerminationSignals(app);
    RouteSessionEnd(app);
    RouteWindowDestroyed(app);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        TFont::SetPixelsPerInch(qRound(screen->logicalDotsPerInchY()));

    if (fontconfigReady.joinable()) fontconfigReady.join();
    UseStandInForMissingSystemFont();
    // The window's first controls wait for the bus half a second at most: a bus
    // that has not answered by then is left out, and the window comes first.
    if (!busCheck.Answered(std::chrono::milliseconds(500))) MakeAccessibilityWithoutBus();
    std::unique_ptr<TForm1> form;
    app.Guard([&] { form = std::make_unique<TForm1>(); });
    if (!form) return 1;
    app.Guard([&] { form->FormCreate(); });
    if (g_endedDuringStartUp) {
        form->ReleaseFolderFiles();
        return 0;
    }
    form->ShowMainWindow();
    g_stage = Stage::Running;
    g_unsavedForm = form.get();
    std::atexit(SaveSettingsOnUnexpectedExit);
    app.exec();

    g_stage = Stage::Ending;
    g_unsavedForm = nullptr;  // the shutdown steps write them
    form->hide();
    app.Guard([&] { form->FormDestroy(); });
    form.reset();
    return 0;
}

}  // namespace glintra
