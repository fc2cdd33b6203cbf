#include "platform/chooser_placement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <memory>

namespace glintra {

namespace {

QSize OuterSize(const QWidget& dialog) {
    // Before the first showing the frame is unknown: the client size stands in.
    return dialog.isVisible() ? dialog.frameGeometry().size() : dialog.size();
}

QSize FrameMargins(const QWidget& dialog) {
    return dialog.isVisible() ? dialog.frameGeometry().size() - dialog.size() : QSize();
}

// Places the dialog, and places it again when it is shown, when it sizes itself
// (a message box does so as it is shown) and when the window manager's frame
// arrives, some time after mapping. The user's own moves and resizes stay.
class Placer : public QObject {
public:
    Placer(QDialog& dialog, QRect monitor) : dialog_(dialog), monitor_(monitor) {
        Place();
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show: Place(); break;
        case QEvent::Resize:
            if (!event->spontaneous() || FrameMargins(dialog_) != margins_) Place();
            break;
        case QEvent::Move:
            if (FrameMargins(dialog_) != margins_) Place();
            break;
        default: break;
        }
        return false;
    }

private:
    void Place() {
        margins_ = FrameMargins(dialog_);
        dialog_.move(ChooserTopLeft(monitor_, OuterSize(dialog_)));
    }

    QDialog& dialog_;
    QRect monitor_;
    QSize margins_;
};

}  // namespace

QPoint ChooserTopLeft(const QRect& monitor, const QSize& outerSize) {
    return {monitor.left() + (monitor.width() - outerSize.width()) / 2,
            monitor.top() + (monitor.height() - outerSize.height()) / 3};
}

QScreen* MonitorOf(const QWidget* window) {
    if (window) {
        if (QScreen* under = QGuiApplication::screenAt(window->frameGeometry().center())) return under;
        if (QScreen* own = window->screen()) return own;
    }
    return QGuiApplication::primaryScreen();
}

int ExecOnMainMonitor(QDialog& dialog, QWidget* mainWindow) {
    // Activation and focus come back however the dialog ends.
    struct GiveBack {
        QPointer<QWidget> active = QApplication::activeWindow();
        QPointer<QWidget> focus = QApplication::focusWidget();
        ~GiveBack() {
            if (active && active->isVisible()) active->activateWindow();
            if (focus && focus->isVisible()) focus->setFocus();
        }
    } giveBack;
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
    std::unique_ptr<Placer> placer;
    if (QScreen* monitor = MonitorOf(mainWindow)) placer = std::make_unique<Placer>(dialog, monitor->geometry());
    return dialog.exec();
}

}  // namespace glintra
