#include "platform/tstatusbar.h"

#include <QEvent>
#include <QLabel>

namespace glintra {

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent), panel_(new QLabel(this)) {
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(true);
    setFixedHeight(19);
    panel_->setObjectName(QStringLiteral("Panel0"));
    panel_->setFrameShape(QFrame::Panel);
    panel_->setFrameShadow(QFrame::Sunken);
    panel_->setTextFormat(Qt::PlainText);
    panel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel_->setMinimumWidth(1);
    panel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(panel_, 1);
    setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
}

QString TStatusBar::PanelText() const { return panel_->text(); }

void TStatusBar::SetPanelText(const QString& text) {
    if (panel_->text() == text) return;
    panel_->setText(text);
}

bool TStatusBar::event(QEvent* e) {
    // Menu and toolbar hints never reach the status line.
    if (e->type() == QEvent::StatusTip) return true;
    return QStatusBar::event(e);
}

}  // namespace glintra
