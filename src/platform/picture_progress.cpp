/*
 * Keeps the program responsive during a long picture save or copy by running the event loop from
 * within Report, which also tells the caller whether to go on. The box appears only once the work
 * has lasted kShowAfterMs. Meanwhile an application-wide event filter drops user input meant for
 * other widgets. Cancelling the box or losing the watched window sets stopped_, which is never
 * cleared again.
 */
#include "platform/picture_progress.h"

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QWidget>

namespace glintra {

namespace {

// Painting, timers and close events are not listed, so they still get through.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod: return true;
    default: return false;
    }
}

}  // namespace

// A window not visible at the start is not watched; otherwise the first Report would take it for
// closed and stop the work.
PictureProgress::PictureProgress(QWidget* window, Kind kind)
    : window_(window), watchWindow_(window && window->isVisible()), kind_(kind) {
    started_.start();
    last_.start();
    qApp->installEventFilter(this);
}

PictureProgress::~PictureProgress() {
    qApp->removeEventFilter(this);
    box_.reset();
}

bool PictureProgress::Due() { return last_.elapsed() >= kReportEveryMs; }

bool PictureProgress::Report(std::uint64_t done, std::uint64_t total) {
    last_.restart();
    if (stopped_) return false;
    if (!box_ && started_.elapsed() >= kShowAfterMs) ShowBox();
    if (box_) {
        // Steps in thousandths: the pixel rows of a picture may pass an int.
        const int value = total ? static_cast<int>(done * 1000 / total) : 0;
        // The maximum goes first, as the box opens with the range 0 to 0, where a value such as
        // 333 (1 of 3 done) would not fit.
        box_->setMaximum(total ? 1000 : 0);  // 0: working, length unknown
        box_->setValue(value);
    }
    // A click on Cancel is delivered here, so stopped_ is read only afterwards.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (watchWindow_ && (!window_ || !window_->isVisible())) stopped_ = true;
    return !stopped_;
}

void PictureProgress::ShowBox() {
    box_ = std::make_unique<QProgressDialog>(window_);
    box_->setObjectName(QStringLiteral("PictureProgress"));
    box_->setWindowModality(Qt::ApplicationModal);
    box_->setWindowTitle(kind_ == Kind::Save ? tr("Сохранение изображения") : tr("Копирование изображения"));
    box_->setLabelText(kind_ == Kind::Save ? tr("Изображение сохраняется…") : tr("Изображение копируется…"));
    box_->setCancelButtonText(tr("Отмена"));
    // Reaching the maximum must not hide or reset the box while the work still runs.
    box_->setAutoClose(false);
    box_->setAutoReset(false);
    box_->setMinimumDuration(0);
    box_->setRange(0, 0);
    // Cancel, Escape, the box's own close button, or the box closed from
    // outside (a termination signal closes every box).
    connect(box_.get(), &QProgressDialog::canceled, this, [this] { stopped_ = true; });
    connect(box_.get(), &QDialog::rejected, this, [this] { stopped_ = true; });
    box_->show();
}

bool PictureProgress::eventFilter(QObject* watched, QEvent* event) {
    // Only events sent to widgets are dropped: the box's own input arrives through a native window
    // object first and must pass. Before the box exists, input to every widget is swallowed.
    if (IsUserInput(event->type()) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (!box_ || (widget != box_.get() && !box_->isAncestorOf(widget))) return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace glintra
