#include "main/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "core/files/app_rules.h"

namespace glintra {

namespace {
// The first showing follows the window manager's frame this often, for at
// most this many looks; a fit counts as done once it has held this many.
constexpr int kFramePollMs = 25;
constexpr int kFramePollLooks = 400;
constexpr int kFitHeldLooks = 20;
}  // namespace

TWindowPlacement::TWindowPlacement(QWidget& window, QSize designSize)
    : QObject(&window), window_(window), designSize_(designSize) {
    setObjectName(QStringLiteral("WindowPlacement"));
    window.installEventFilter(this);
}

bool TWindowPlacement::eventFilter(QObject* watched, QEvent* e) {
    if (watched == &window_) {
        if (e->type() == QEvent::Show)
            FirstShowing();
        else if (e->type() == QEvent::WindowStateChange)
            StateChanged();
    }
    return QObject::eventFilter(watched, e);
}

void TWindowPlacement::CentreOnPrimaryScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize outer = window_.frameGeometry().size();
    const Origin origin = CentredOrigin(area.width(), area.height(), outer.width(), outer.height());
    window_.move(area.left() + origin.left, area.top() + origin.top);
}

bool TWindowPlacement::FitFrameToDesignSize() {
    // The design size is the outer size, frame included; the frame is known
    // only once the window manager has framed the window.
    // A maximised or minimised window is the window manager's to place.
    if (window_.windowState() != Qt::WindowNoState) return true;
    const QSize frame = window_.frameGeometry().size() - window_.geometry().size();
    if (frame == appliedFrame_) {
        if (frame.isNull()) return false;  // not framed yet
        // A window manager that still held the first size hints when the fit
        // came can put the window back at its first client size a little
        // later: fit it again then. Any other size is the fit, or the user's;
        // the fit counts as done once it has held for a while.
        if (window_.geometry().size() != designSize_) return ++fitHeldTicks_ >= kFitHeldLooks;
    }
    appliedFrame_ = frame;
    fitHeldTicks_ = 0;
    const QSize client = designSize_ - frame;
    window_.setMinimumSize(client);
    window_.resize(client);
    CentreOnPrimaryScreen();
    return false;
}

void TWindowPlacement::FirstShowing() {
    if (centred_) return;
    centred_ = true;
    CentreOnPrimaryScreen();
    // Window managers report the frame a little after mapping: follow it for
    // the first showing until the frame has come (a few seconds at most, on a
    // busy machine), and once only, never against the user.
    auto* poll = new QTimer(this);
    poll->setInterval(kFramePollMs);
    connect(poll, &QTimer::timeout, this, [this, poll, ticks = 0]() mutable {
        if (FitFrameToDesignSize() || ++ticks >= kFramePollLooks) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

}  // namespace glintra
