#pragma once
// Where choosers and message boxes appear and how they run: modal to the whole
// program, on the monitor that shows the main window, centred across it with the
// top edge a third of the way down, and the active window and focus given back.
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

class QDialog;
class QScreen;

namespace glintra {

// left = mon.left + (mon.width - w) div 2, top = mon.top + (mon.height - h) div 3,
// on the monitor's full area. Division truncates toward zero.
QPoint ChooserTopLeft(const QRect& monitor, const QSize& outerSize);

// The monitor that shows `window` (the one under the centre of its frame), or
// the primary screen when there is none.
QScreen* MonitorOf(const QWidget* window);

// Runs `dialog` modal to the whole program, placed on the monitor of `mainWindow`
// (placed again once the window manager has framed it), and gives the window
// that was active and the control that had the focus back. Returns exec()'s code.
int ExecOnMainMonitor(QDialog& dialog, QWidget* mainWindow);

// The same, centred on the primary screen: left = (W - w) / 2, top = (H - h) / 2,
// each raised to 0 when negative (the outer size, frame included, once known).
int ExecCentredOnScreen(QDialog& dialog);

// Notes the active window and the control with the focus, and gives both back
// when it ends, however the box or chooser run meanwhile has ended.
class FocusGiveBack {
public:
    FocusGiveBack();
    ~FocusGiveBack();
    FocusGiveBack(const FocusGiveBack&) = delete;
    FocusGiveBack& operator=(const FocusGiveBack&) = delete;

    QWidget* ActiveWindow() const { return active_; }

private:
    QPointer<QWidget> active_;
    QPointer<QWidget> focus_;
};

}  // namespace glintra
