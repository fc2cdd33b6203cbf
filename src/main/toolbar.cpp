#include "main/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QToolTip>
#include <algorithm>

namespace glintra {

// ---- TBarStyle -------------------------------------------------------------

TBarStyle* TBarStyle::Instance() {
    static QPointer<TBarStyle> style;
    if (!style) {
        style = new TBarStyle;
        style->setParent(qApp);
    }
    return style;
}

int TBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
    switch (metric) {
    case PM_ToolBarItemSpacing:
    case PM_ToolBarItemMargin:
    case PM_ToolBarFrameWidth:
    case PM_ToolBarHandleExtent:
    case PM_ToolBarSeparatorExtent:
        return 0;
    case PM_ToolBarIconSize:
        return kMenuPicture;
    case PM_SmallIconSize:
        // The menus show the pictures at their own size.
        if (qobject_cast<const QMenu*>(widget)) return kMenuPicture;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize TBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                  const QSize& size, const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem) {
        // Room for a whole picture and a little air in every item but a separator.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item && item->menuItemType != QStyleOptionMenuItem::Separator)
            result.setHeight(std::max(result.height(), kMenuPicture + 4));
    }
    return result;
}

int TBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return kToolTipDelayMs;
    case SH_ToolTip_FallAsleepDelay:
        // While a tip is up, the next button's tip follows at once.
        return kToolTipShowMs;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

// ---- TToolButton -----------------------------------------------------------

TToolButton::TToolButton(QAction* menuItem, QWidget* parent)
    : QToolButton(parent), menuItem_(menuItem) {
    setStyle(TBarStyle::Instance());
    setFixedSize(TToolBar::kButtonWidth, TToolBar::kButtonHeight);
    setIconSize(QSize(24, 24));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(false);
    // The view keeps the keyboard; the menus reach every command from the keys.
    setFocusPolicy(Qt::NoFocus);
    // The copy from the menu item, made once.
    setText(menuItem->text());
    setToolTip(menuItem->property("Hint").toString());
    setIcon(menuItem->icon());
    setCheckable(menuItem->isCheckable());
    setChecked(menuItem->isChecked());
    setEnabled(menuItem->isEnabled());
    connect(this, &QAbstractButton::pressed, this, &TToolButton::RunMenuItem);
}

void TToolButton::RunMenuItem() {
    // The command runs through the menu item, exactly as chosen from the menu.
    QPointer<TToolButton> self(this);
    if (menuItem_->isEnabled()) menuItem_->trigger();
    // A command that ran a modal dialog has swallowed the release: do not leave
    // the button drawn pressed once the mouse button is up.
    if (self && isDown() && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) setDown(false);
}

bool TToolButton::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ToolTip: {
        // The hint shows once per visit and hides after a fixed time.
        auto* help = static_cast<QHelpEvent*>(e);
        if (toolTip().isEmpty() || tipShownThisVisit_) {
            e->ignore();
            return true;
        }
        tipShownThisVisit_ = true;
        QToolTip::showText(help->globalPos(), toolTip(), this, QRect(), TBarStyle::kToolTipShowMs);
        e->accept();
        return true;
    }
    case QEvent::Leave:
        tipShownThisVisit_ = false;
        break;
    default:
        break;
    }
    return QToolButton::event(e);
}

// ---- TToolBar --------------------------------------------------------------

TToolBar::TToolBar(QWidget* parent) : QToolBar(parent) {
    setStyle(TBarStyle::Instance());
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::TopToolBarArea);
    setOrientation(Qt::Horizontal);
    setIconSize(QSize(24, 24));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFixedHeight(kHeight);
    // No menu to hide the toolbar.
    setContextMenuPolicy(Qt::PreventContextMenu);
    toggleViewAction()->setVisible(false);
    setAutoFillBackground(true);
    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->setSpacing(0);
    // What screen readers announce: the bar by what it is, and the button that
    // appears when the bar is too narrow by what it shows.
    setWindowTitle(tr("Панель инструментов"));
    setAccessibleName(windowTitle());
    if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("Другие кнопки"));
}

TToolButton* TToolBar::AddButton(const char* name, QAction* menuItem) {
    auto* button = new TToolButton(menuItem, this);
    button->setObjectName(QString::fromLatin1(name));
    QAction* slot = addWidget(button);
    // The toolbar makes its tool buttons flat; these are standard raised buttons.
    button->setAutoRaise(false);
    // The toolbar shows or hides its widgets by their slots' visibility.
    slot->setVisible(menuItem->isVisible());
    return button;
}

QWidget* TToolBar::AddSeparator(const char* name, int width) {
    auto* gap = new QWidget(this);
    gap->setObjectName(QString::fromLatin1(name));
    gap->setStyle(TBarStyle::Instance());
    gap->setFixedSize(width, kButtonHeight);
    addWidget(gap);
    return gap;
}

void TToolBar::paintEvent(QPaintEvent*) {
    // A plain face with an etched line along the top edge only.
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, 1, width() - 1, 1);
}

}  // namespace glintra
