#include "platform/chooser_placement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <memory>

namespace glintra {

namespace {

void PlaceOn(QWidget& dialog, const QRect& monitor) {
    // Before the first showing the frame is unknown: the client size stands in.
    const QSize outer = dialog.isVisible() ? dialog.frameGeometry().size() : dialog.size();
    dialog.move(ChooserTopLeft(monitor, outer));
}

// Places the dialog again once it is framed, unless the user has moved it since.
class PlaceWhenShown : public QObject {
public:
    PlaceWhenShown(QDialog& dialog, QRect monitor) : monitor_(monitor) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            QPointer<QWidget> dialog = static_cast<QWidget*>(watched);
            const QRect monitor = monitor_;
            QTimer::singleShot(0, dialog, [dialog, monitor] {
                if (dialog && dialog->isVisible()) PlaceOn(*dialog, monitor);
            });
        }
        return false;
    }

private:
    QRect monitor_;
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
    std::unique_ptr<PlaceWhenShown> placer;
    if (QScreen* monitor = MonitorOf(mainWindow)) {
        PlaceOn(dialog, monitor->geometry());
        placer = std::make_unique<PlaceWhenShown>(dialog, monitor->geometry());
    }
    return dialog.exec();
}

}  // namespace glintra
