// The window state the program records, and the commands that change it. Window
// managers differ: openbox maximises a window that offers no maximise function,
// xfwm4 refuses both maximise and restore for it while Qt still reports the
// state it asked for. So a command lends the window that function while the
// window manager acts, and where the window manager's own record can be read
// (X11), the program trusts that record over Qt's.
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <optional>

#include <QWidget>

#include "main/window_placement.h"

#ifdef GLINTRA_HAVE_XCB
#include <xcb/xcb.h>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace glintra {

namespace {

constexpr int kWindowManagerGraceMs = 300;

Qt::WindowState StateOf(Qt::WindowStates states) {
    if (states & Qt::WindowMinimized) return Qt::WindowMinimized;
    if (states & Qt::WindowMaximized) return Qt::WindowMaximized;
    if (states & Qt::WindowFullScreen) return Qt::WindowFullScreen;
    return Qt::WindowNoState;
}

#ifdef GLINTRA_HAVE_XCB
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The state the window manager has recorded on the window, when it can be read.
std::optional<Qt::WindowState> WindowManagerState(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.windowHandle()) return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    const xcb_atom_t netWmState = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t maxVert = Atom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t maxHorz = Atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const xcb_atom_t hidden = Atom(c, "_NET_WM_STATE_HIDDEN");
    if (netWmState == XCB_ATOM_NONE) return std::nullopt;
    using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;
    Reply iconic(xcb_get_property_reply(c, xcb_get_property(c, 0, id, wmState, wmState, 0, 2), nullptr), &std::free);
    if (iconic && xcb_get_property_value_length(iconic.get()) >= 4) {
        const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(iconic.get()));
        if (value[0] == 3) return Qt::WindowMinimized;  // IconicState
    }
    Reply states(xcb_get_property_reply(c, xcb_get_property(c, 0, id, netWmState, XCB_ATOM_ATOM, 0, 64), nullptr),
                 &std::free);
    if (!states) return std::nullopt;
    const int count = xcb_get_property_value_length(states.get()) / 4;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(states.get()));
    bool vert = false, horz = false;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == hidden) return Qt::WindowMinimized;
        vert = vert || atoms[i] == maxVert;
        horz = horz || atoms[i] == maxHorz;
    }
    return vert && horz ? Qt::WindowMaximized : Qt::WindowNoState;
}
#else
std::optional<Qt::WindowState> WindowManagerState(QWidget&) { return std::nullopt; }
#endif

}  // namespace

void TWindowPlacement::StateChanged() { recordedState_ = StateOf(window_.windowState()); }

void TWindowPlacement::ApplyState(Qt::WindowState state) {
    if (!window_.isVisible()) {
        if (StateOf(window_.windowState()) != state) window_.setWindowState(state);
        return;
    }
    if (!commands_.awaitingWindowManager) {
        if (const auto truth = WindowManagerState(window_); truth && *truth != StateOf(window_.windowState())) {
            // A refused command left Qt believing the state it asked for: bring
            // Qt (and so the record) back to what the window manager did.
            window_.setWindowState(*truth);
        }
    }
    if (recordedState_ == state) return;

    ++commands_.sent;
    QWindow* handle = window_.windowHandle();
    const bool lend = commands_.lendMaximize && handle && !(window_.windowFlags() & Qt::WindowMaximizeButtonHint);
    if (lend) handle->setFlag(Qt::WindowMaximizeButtonHint, true);
    if (state == Qt::WindowMaximized) window_.showMaximized();
    else window_.showNormal();
    window_.activateWindow();
    window_.raise();
    commands_.awaitingWindowManager = true;
    const unsigned generation = ++commands_.lendGeneration;
    QTimer::singleShot(kWindowManagerGraceMs, this, [this, generation, lend] {
        if (generation != commands_.lendGeneration) return;  // a later command holds the loan
        commands_.awaitingWindowManager = false;
        if (lend) {
            if (QWindow* h = window_.windowHandle()) h->setFlag(Qt::WindowMaximizeButtonHint, false);
        }
    });
}

}  // namespace glintra
