#pragma once
// Where the main window stands and in which state: its first placement (centred
// on the primary screen, its frame fitted to the design size) and the window
// state as the program records it, with the commands that change that state.
// It watches the window's own events, so the window needs no code for it.
#include <QObject>
#include <QSize>

class QWidget;

namespace glintra {

class TWindowPlacement : public QObject {
    Q_OBJECT
public:
    // Places `window`, whose outer size, frame included, is `designSize` when
    // it is first shown. Owned by the window.
    TWindowPlacement(QWidget& window, QSize designSize);

    // The window state as the program records it: every maximise, minimise
    // and restore, the user's too.
    Qt::WindowState RecordedState() const { return recordedState_; }

    // The window state command (normal or maximised): sent to the window only
    // when it differs from the recorded state; a hidden window takes it at its
    // next showing.
    void ApplyState(Qt::WindowState state);

    // How many show-maximised or show-normal commands have gone to the window.
    int StateCommandsSent() const { return commands_.sent; }
    // Whether a command lends the window a maximise function while the window
    // manager acts on it (on unless turned off, to see how a window manager
    // treats a window without one).
    void SetLendMaximizeFunction(bool on) { commands_.lendMaximize = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // First placement (main/window_placement.cpp).
    void FirstShowing();
    void CentreOnPrimaryScreen();
    // True once the window stands at its design size in its frame (or is not
    // the program's to size any more).
    bool FitFrameToDesignSize();

    QWidget& window_;
    const QSize designSize_;
    bool centred_ = false;
    QSize appliedFrame_{0, 0};
    int fitHeldTicks_ = 0;  // looks at the fitted size since the last fit

    // Window state (appearance/window_state.cpp).
    void StateChanged();
    Qt::WindowState recordedState_ = Qt::WindowNoState;
    struct StateCommands {
        int sent = 0;
        bool lendMaximize = true;
        unsigned lendGeneration = 0;         // of the latest loan of the maximise function
        bool awaitingWindowManager = false;  // a command is less than the grace time old
    } commands_;
};

}  // namespace glintra
