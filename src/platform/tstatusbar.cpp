#include "platform/tstatusbar.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QSizeGrip>
#include <algorithm>

namespace glintra {

namespace {

// Room above the panel, and between its sunken frame and the text's line.
constexpr int kPanelTop = 2;
constexpr int kTextAir = 1;

}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent), panel_(new QLabel(this)) {
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(true);
    // The system's status-bar font, whatever font the window has: every part
    // of it counts as set, so none is inherited.
    QFont systemFont = QApplication::font("QStatusBar");
    systemFont.setResolveMask(QFont::AllPropertiesResolved);
    setFont(systemFont);
    panel_->setObjectName(QStringLiteral("Panel0"));
    panel_->setFrameShape(QFrame::Panel);
    panel_->setFrameShadow(QFrame::Sunken);
    panel_->setTextFormat(Qt::PlainText);
    panel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel_->setMinimumWidth(1);
    // The panel is placed by hand: the bar's own layout leaves gaps between
    // its items and before the size grip.
    if (auto* grip = findChild<QSizeGrip*>()) grip->installEventFilter(this);
    FitHeightToFont();
}

QString TStatusBar::PanelText() const { return panel_->text(); }

void TStatusBar::SetPanelText(const QString& text) {
    if (panel_->text() == text) return;
    panel_->setText(text);
}

void TStatusBar::FitHeightToFont() {
    const int line = panel_->fontMetrics().height();
    setFixedHeight(kPanelTop + line + 2 * (panel_->frameWidth() + kTextAir));
    LayOutPanel();
}

void TStatusBar::LayOutPanel() {
    const QSizeGrip* grip = findChild<QSizeGrip*>();
    const int right = grip && !grip->isHidden() ? grip->x() : width();
    panel_->setGeometry(0, kPanelTop, std::max(1, right), height() - kPanelTop);
}

void TStatusBar::resizeEvent(QResizeEvent* e) {
    QStatusBar::resizeEvent(e);
    LayOutPanel();
}

bool TStatusBar::eventFilter(QObject* watched, QEvent* e) {
    // The bar's layout moves, shows and hides the grip (a maximised window has none).
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        LayOutPanel();
        break;
    default:
        break;
    }
    return QStatusBar::eventFilter(watched, e);
}

bool TStatusBar::event(QEvent* e) {
    // Menu and toolbar hints never reach the status line.
    if (e->type() == QEvent::StatusTip) return true;
    const bool handled = QStatusBar::event(e);
    if (e->type() == QEvent::FontChange) FitHeightToFont();
    return handled;
}

}  // namespace glintra
