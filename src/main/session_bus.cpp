#include "main/session_bus.h"

#include <QAccessible>
#include <QByteArray>
#include <QDBusConnection>
#include <QtGlobal>
#include <condition_variable>
#include <cstdlib>
#include <dbus/dbus.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace glintra {

struct SessionBusCheck::State {
    std::mutex lock;
    std::condition_variable changed;
    bool answered = false;  // every question has its answer, or its error
    bool givenUp = false;   // the window is made without waiting any longer
    bool closing = false;   // the program ends: Qt is no longer to be asked
    bool applicationMade = false;
    bool connecting = false;
};

namespace {

// How long one question may take on the check's own thread; what the window
// waits for is far shorter.
constexpr int kQuestionTimeoutMs = 5000;

// Sends `call` (taken over) and waits for its reply; null on an error or no reply.
DBusMessage* Ask(DBusConnection* bus, DBusMessage* call) {
    if (!call) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, kQuestionTimeoutMs, &error);
    dbus_message_unref(call);
    dbus_error_free(&error);
    return reply;
}

// The questions the accessibility bridge asks: is the accessibility bus's
// launcher there, and does it say a screen reader runs.
void AskAboutScreenReader(DBusConnection* bus) {
    const char* launcher = "org.a11y.Bus";
    DBusMessage* has = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "NameHasOwner");
    if (has && !dbus_message_append_args(has, DBUS_TYPE_STRING, &launcher, DBUS_TYPE_INVALID)) {
        dbus_message_unref(has);
        has = nullptr;
    }
    DBusMessage* reply = Ask(bus, has);
    if (!reply) return;
    dbus_bool_t owned = FALSE;
    if (!dbus_message_get_args(reply, nullptr, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID)) owned = FALSE;
    dbus_message_unref(reply);
    if (!owned) return;
    for (const char* property : {"ScreenReaderEnabled", "IsEnabled"}) {
        const char* interface = "org.a11y.Status";
        DBusMessage* get = dbus_message_new_method_call(launcher, "/org/a11y/bus", DBUS_INTERFACE_PROPERTIES, "Get");
        if (get && !dbus_message_append_args(get, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID)) {
            dbus_message_unref(get);
            get = nullptr;
        }
        if (DBusMessage* answer = Ask(bus, get)) dbus_message_unref(answer);
    }
}

// The session bus's address as D-Bus finds it: the environment's, else the
// runtime folder's bus when it is ours, else one D-Bus starts for the display.
std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string path = std::string(runtime) + "/bus";
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == getuid()) {
            if (char* escaped = dbus_address_escape_value(path.c_str())) {
                std::string address = std::string("unix:path=") + escaped;
                dbus_free(escaped);
                return address;
            }
        }
    }
    return "autolaunch:";
}

void Check(const std::shared_ptr<SessionBusCheck::State>& state, const std::string& address) {
    // A connection of its own, registered by hand: D-Bus's own way to the
    // session bus holds a lock of the whole library, Qt's connection too,
    // for as long as the bus keeps it waiting.
    DBusError error;
    dbus_error_init(&error);
    if (DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error)) {
        dbus_connection_set_exit_on_disconnect(bus, FALSE);
        if (DBusMessage* hello = Ask(bus, dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"))) {
            dbus_message_unref(hello);
            AskAboutScreenReader(bus);
        }
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
    dbus_error_free(&error);
    bool connect = false;
    {
        std::unique_lock<std::mutex> guard(state->lock);
        state->answered = true;
        state->changed.notify_all();
        // Qt's connection needs the application object.
        state->changed.wait(guard, [&] { return state->applicationMade || state->givenUp || state->closing; });
        connect = state->connecting = !state->givenUp && !state->closing;
    }
    if (!connect) return;
    // The bus answers: Qt's own connection, ready or nearly so when the bridge asks.
    QDBusConnection::sessionBus();
    {
        const std::lock_guard<std::mutex> guard(state->lock);
        state->connecting = false;
    }
    state->changed.notify_all();
}

}  // namespace

SessionBusCheck::SessionBusCheck() : state_(std::make_shared<State>()) {
    try {
        // Never waited for to its end: a silent bus may hold the thread for as
        // long as the bus holds the connection.
        std::thread([state = state_, address = SessionBusAddress()] { Check(state, address); }).detach();
    } catch (const std::system_error&) {
        state_->answered = true;  // then the bridge connects when it is made
    }
}

SessionBusCheck::~SessionBusCheck() {
    {
        const std::lock_guard<std::mutex> guard(state_->lock);
        state_->closing = true;
    }
    state_->changed.notify_all();
}

SessionBusCheck::WithApplication::WithApplication(SessionBusCheck& check) : state_(check.state_) {
    {
        const std::lock_guard<std::mutex> guard(state_->lock);
        state_->applicationMade = true;
    }
    state_->changed.notify_all();
}

SessionBusCheck::WithApplication::~WithApplication() {
    std::unique_lock<std::mutex> guard(state_->lock);
    state_->closing = true;
    state_->changed.notify_all();
    state_->changed.wait(guard, [this] { return !state_->connecting; });
}

bool SessionBusCheck::Answered(std::chrono::milliseconds patience) {
    std::unique_lock<std::mutex> guard(state_->lock);
    if (!state_->changed.wait_for(guard, patience, [this] { return state_->answered; })) {
        state_->givenUp = true;
        state_->changed.notify_all();
    }
    return state_->answered;
}

void MakeAccessibilityWithoutBus() {
    const char* name = "DBUS_SESSION_BUS_ADDRESS";
    const bool had = qEnvironmentVariableIsSet(name);
    const QByteArray address = qgetenv(name);
    // An address of no kind D-Bus knows: the connection fails at once.
    qputenv(name, "none:");
    QAccessible::isActive();  // the platform's bridge is made on first use
    if (had)
        qputenv(name, address);
    else
        qunsetenv(name);
}

}  // namespace glintra
