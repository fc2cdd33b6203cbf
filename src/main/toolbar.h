#pragma once
// The toolbar under the menu bar: a row of fixed-size picture buttons and empty
// gaps, each button running its menu item's command on the press of the mouse.
#include <QProxyStyle>
#include <QToolBar>
#include <QToolButton>

class QAction;

namespace glintra {

// Metrics and timings of the toolbar and the menus: no item margins or spacing
// (the items sit at exact x positions), 24-pixel pictures in the menus, and the
// tooltip delays.
class TBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kToolTipDelayMs = 500;
    static constexpr int kToolTipShowMs = 2500;
    static constexpr int kMenuPicture = 24;

    // One shared instance, alive as long as the application.
    static TBarStyle* Instance();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// A toolbar button tied to a menu item. It copies the item's caption, hint,
// picture and states once; from then on its enabled state is its own.
class TToolButton : public QToolButton {
    Q_OBJECT
public:
    TToolButton(QAction* menuItem, QWidget* parent);

    QAction* MenuItem() const { return menuItem_; }

protected:
    bool event(QEvent* e) override;

private:
    void RunMenuItem();

    QAction* menuItem_;
    bool tipShownThisVisit_ = false;
};

class TToolBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kHeight = 34;
    static constexpr int kButtonWidth = 33;
    static constexpr int kButtonHeight = 30;

    explicit TToolBar(QWidget* parent);

    // Appends a button for `menuItem`, named `name`.
    TToolButton* AddButton(const char* name, QAction* menuItem);
    // Appends an empty gap `width` pixels wide, named `name`.
    QWidget* AddSeparator(const char* name, int width);

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace glintra
