#include "platform/chooser_placement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <functional>
#include <memory>

#include "core/files/app_rules.h"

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
    // Where the dialog's outer top left goes, given its outer size.
    using Rule = std::function<QPoint(const QSize&)>;
    Placer(QDialog& dialog, Rule rule) : dialog_(dialog), rule_(std::move(rule)) {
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
        dialog_.move(rule_(OuterSize(dialog_)));
    }

    QDialog& dialog_;
    Rule rule_;
    QSize margins_;
};

}  // namespace

FocusGiveBack::FocusGiveBack() : active_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}

FocusGiveBack::~FocusGiveBack() {
    if (active_ && active_->isVisible()) active_->activateWindow();
    if (focus_ && focus_->isVisible()) focus_->setFocus();
}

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

namespace {

int ExecPlaced(QDialog& dialog, QScreen* screen, const std::function<QPoint(const QRect&, const QSize&)>& rule) {
    const FocusGiveBack giveBack;
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
    std::unique_ptr<Placer> placer;
    if (screen) {
        const QRect area = screen->geometry();
        placer = std::make_unique<Placer>(dialog, [area, rule](const QSize& outer) { return rule(area, outer); });
    }
    return dialog.exec();
}

}  // namespace

int ExecOnMainMonitor(QDialog& dialog, QWidget* mainWindow) {
    return ExecPlaced(dialog, MonitorOf(mainWindow), ChooserTopLeft);
}

int ExecCentredOnScreen(QDialog& dialog) {
    return ExecPlaced(dialog, QGuiApplication::primaryScreen(), [](const QRect& area, const QSize& outer) {
        const Origin origin = CentredOrigin(area.width(), area.height(), outer.width(), outer.height());
        return QPoint(area.left() + origin.left, area.top() + origin.top);
    });
}

}  // namespace glintra
