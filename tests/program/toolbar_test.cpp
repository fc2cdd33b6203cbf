// The toolbar: its items and their places, the tie of each button to its menu
// item, the press that runs the command, and the tooltips.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "main/tform1.h"
#include "main/toolbar.h"
#include "platform/timagelist.h"
#include "test_support.h"

using namespace glintra;

namespace {

using test::Rendered;

using test::Shown;

// One expected item of the bar. A separator has no menu item, empty tooltips and picture -1.
struct ItemRow {
    const char* name;
    // In the bar's own coordinates. The items touch, so a row's x is the x and width of the row
    // above added up: 8 + 33 = 41 for ToolButton2. Changing one width moves every row below it.
    int x;
    int width;
    const char* menuItem;  // nullptr: a separator
    test::Text tooltip;
    // Index into ImageList1. The -1 of a separator is never looked up, as the loop leaves such a
    // row before it compares icons.
    int picture;
};

const ItemRow kItems[] = {
    {"ToolButton4", 0, 8, nullptr, {"", ""}, -1},
    {"ToolButton1", 8, 33, "N19", {"Открыть файл", "Open File"}, 8},
    {"ToolButton2", 41, 31, nullptr, {"", ""}, -1},
    {"ToolButton35", 72, 8, nullptr, {"", ""}, -1},
    {"ToolButton6", 80, 33, "N43", {"Увеличить шрифт", "Larger Text"}, 9},
    {"ToolButton7", 113, 8, nullptr, {"", ""}, -1},
    {"ToolButton8", 121, 33, "N44", {"Уменьшить шрифт", "Smaller Text"}, 0},
    {"ToolButton5", 154, 31, nullptr, {"", ""}, -1},
    {"ToolButton32", 185, 8, nullptr, {"", ""}, -1},
    {"ToolButton9", 193, 33, "N21", {"Предыдущий файл", "Previous File"}, 1},
    {"ToolButton10", 226, 8, nullptr, {"", ""}, -1},
    {"ToolButton11", 234, 33, "N11", {"Следующий файл", "Next File"}, 7},
    {"ToolButton18", 267, 31, nullptr, {"", ""}, -1},
    {"ToolButton30", 298, 8, nullptr, {"", ""}, -1},
    {"ToolButton12", 306, 33, "N6", {"Выбрать шрифт", "Choose Font"}, 4},
    {"ToolButton22", 339, 8, nullptr, {"", ""}, -1},
    {"ToolButton13", 347, 33, "N8", {"Выбрать фон", "Choose Background"}, 2},
    {"ToolButton19", 380, 31, nullptr, {"", ""}, -1},
    {"ToolButton28", 411, 8, nullptr, {"", ""}, -1},
    {"ToolButton14", 419, 33, "N37", {"О программе", "About"}, 6},
    {"ToolButton3", 452, 33, nullptr, {"", ""}, -1},
    {"ToolButton24", 485, 8, nullptr, {"", ""}, -1},
    {"ToolButton16", 493, 33, "N23", {"Выйти", "Exit"}, 3},
    {"ToolButton23", 526, 8, nullptr, {"", ""}, -1},
};

// The toolbar's widgets in their order on the bar.
std::vector<QWidget*> Items(QToolBar* bar) {
    std::vector<QWidget*> items;
    // An action for which the bar has no widget is left out, so it shows up as a wrong item count
    // and not as a null pointer in the tests.
    for (QAction* a : bar->actions())
        if (QWidget* w = bar->widgetForAction(a)) items.push_back(w);
    return items;
}

// A form shown as the user first sees it.
class ToolBarTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test measures a window that
    // never appeared.
    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // GoogleTest builds a new fixture for each test, so an item disabled or a window resized in
    // one test does not reach the next.
    TForm1 form;
};

}  // namespace

TEST_F(ToolBarTest, holdsTheItemsInOrderAtTheirPlaces) {
    QToolBar* bar = form.ToolBar1;
    // QRect::bottom() is y + height - 1, hence the + 1: a menu bar at y 0 and 20 high has its
    // bottom at 19, and the toolbar must start at 20. The same holds for the central widget below.
    EXPECT_EQ(bar->geometry(), QRect(0, form.MainMenu1->geometry().bottom() + 1, form.width(), 34));
    EXPECT_FALSE(bar->isMovable());
    EXPECT_FALSE(bar->isFloatable());
    EXPECT_EQ(bar->contextMenuPolicy(), Qt::PreventContextMenu);
    EXPECT_EQ(form.centralWidget()->y(), bar->geometry().bottom() + 1);

    // The places must not depend on the window's width: the same table is checked at the form's
    // first width and at 1100.
    for (int width : {form.width(), 1100}) {
        SCOPED_TRACE(width);
        form.resize(width, form.height());
        // Lets the pending events run, so that the layout has settled before the geometry is read.
        QTest::qWait(0);
        const std::vector<QWidget*> items = Items(bar);
        // Fatal on purpose: the loop runs to items.size() and indexes kItems with it, so a surplus
        // item would read past the table.
        ASSERT_EQ(items.size(), std::size(kItems));
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ItemRow& row = kItems[i];
            SCOPED_TRACE(row.name);
            QWidget* item = items[i];
            EXPECT_EQ(item->objectName(), QString::fromLatin1(row.name));
            // Each item is 30 high and starts at 2, which leaves 2 pixels below it in the bar's
            // 34.
            EXPECT_EQ(item->geometry(), QRect(row.x, 2, row.width, 30));
            EXPECT_TRUE(item->isVisible());
            auto* button = qobject_cast<TToolButton*>(item);
            if (!row.menuItem) {
                // Asks for the base class and not for TToolButton, so that a button of another
                // kind in a separator's place fails too.
                EXPECT_EQ(qobject_cast<QAbstractButton*>(item), nullptr);
                EXPECT_TRUE(item->toolTip().isEmpty());
                EXPECT_TRUE(item->children().isEmpty()) << "a separator is empty";
                continue;
            }
            ASSERT_NE(button, nullptr);
            QAction* menuItem = form.findChild<QAction*>(QString::fromLatin1(row.menuItem));
            ASSERT_NE(menuItem, nullptr);
            EXPECT_EQ(button->MenuItem(), menuItem);
            EXPECT_EQ(button->text(), menuItem->text());
            EXPECT_EQ(button->toolTip(), Shown(row.tooltip));
            // QIcon has no equality operator, so the icons are compared by the pictures they draw.
            EXPECT_EQ(Rendered(button->icon()), Rendered(form.ImageList1->Icon(row.picture)));
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_EQ(button->iconSize(), QSize(24, 24));
            EXPECT_FALSE(button->autoRaise()) << "standard raised buttons";
            EXPECT_TRUE(button->isEnabled());
            EXPECT_FALSE(button->isCheckable());
        }
    }
    // The named fields are these items.
    EXPECT_EQ(form.ToolButton1->objectName(), "ToolButton1");
    // The last row of the table, so a separator's field is checked as well as a button's.
    EXPECT_EQ(form.ToolButton23->objectName(), "ToolButton23");
}

TEST_F(ToolBarTest, defaultsHasNoButton) {
    for (QWidget* item : Items(form.ToolBar1)) {
        // The cast gives null for a separator, which has no menu item to ask for.
        if (auto* button = qobject_cast<TToolButton*>(item)) {
            EXPECT_NE(button->MenuItem(), form.N12);
        }
    }
}

TEST_F(ToolBarTest, aPressRunsTheCommandOnceAndTheReleaseNothing) {
    QSignalSpy larger(form.N43, &QAction::triggered);
    // Press and release are sent apart to show which one triggers. A later click, which is both,
    // adds exactly one, so the count goes 1, 1, 2.
    QTest::mousePress(form.ToolButton6, Qt::LeftButton);
    EXPECT_EQ(larger.count(), 1);
    QTest::mouseRelease(form.ToolButton6, Qt::LeftButton);
    EXPECT_EQ(larger.count(), 1);
    QTest::mouseClick(form.ToolButton6, Qt::LeftButton);
    EXPECT_EQ(larger.count(), 2);
    // Only the left button runs it.
    QTest::mouseClick(form.ToolButton6, Qt::RightButton);
    QTest::mouseClick(form.ToolButton6, Qt::MiddleButton);
    EXPECT_EQ(larger.count(), 2);
}

TEST_F(ToolBarTest, aButtonsEnabledStateIsItsOwn) {
    QSignalSpy next(form.N11, &QAction::triggered);
    form.ToolButton11->setEnabled(false);
    // The other direction of the tie: disabling the button must leave the menu item enabled, or
    // the trigger below would do nothing.
    EXPECT_TRUE(form.N11->isEnabled());
    // A disabled button takes no input and shows the greyed picture.
    QTest::mouseClick(form.ToolButton11, Qt::LeftButton);
    EXPECT_EQ(next.count(), 0);
    EXPECT_NE(Rendered(form.ToolButton11->icon(), QIcon::Disabled), Rendered(form.ToolButton11->icon()));
    // Picture 7 is this button's row in kItems. The expected image is converted because QImage
    // images of different formats do not compare equal.
    EXPECT_EQ(Rendered(form.ToolButton11->icon(), QIcon::Disabled),
              form.ImageList1->Render(7, QSize(24, 24), QIcon::Disabled)
                  .convertToFormat(QImage::Format_ARGB32));
    // The menu still runs the command.
    form.N11->trigger();
    EXPECT_EQ(next.count(), 1);
    form.ToolButton11->setEnabled(true);
    QTest::mousePress(form.ToolButton11, Qt::LeftButton);
    QTest::mouseRelease(form.ToolButton11, Qt::LeftButton);
    // One from the menu's trigger and one from the button; the click on the disabled button added
    // none.
    EXPECT_EQ(next.count(), 2);
    // Nothing copies the menu item's state to the button again.
    form.N21->setEnabled(false);
    EXPECT_TRUE(form.ToolButton9->isEnabled());
    QSignalSpy previous(form.N21, &QAction::triggered);
    // The button is still enabled here and takes the click, so a count of 0 comes from the menu
    // item's state and not from the button's.
    QTest::mouseClick(form.ToolButton9, Qt::LeftButton);
    EXPECT_EQ(previous.count(), 0) << "the command runs only while its menu item is enabled";
    form.N21->setEnabled(true);
}

TEST_F(ToolBarTest, tooltipsShowTheHintAfterHalfASecondOnButtonsOnly) {
    for (QWidget* item : Items(form.ToolBar1))
        EXPECT_EQ(item->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, item), 500);
    // Pausing on a separator shows nothing.
    ASSERT_FALSE(QToolTip::isVisible());
    // ToolButton3 is a separator, 33 wide like a button, so only its kind keeps the tip away.
    const QPoint gap = form.ToolButton3->rect().center();
    // The event is built and sent by hand, so the test does not wait out the wake-up delay; that
    // delay is checked above through the style.
    QHelpEvent none(QEvent::ToolTip, gap, form.ToolButton3->mapToGlobal(gap));
    QApplication::sendEvent(form.ToolButton3, &none);
    // QWidget ignores a tooltip event when its tooltip is empty, so the accepted flag tells
    // whether the widget answered. For Exit below it must be set.
    EXPECT_FALSE(none.isAccepted());
    EXPECT_FALSE(QToolTip::isVisible());
    // Pausing on Exit shows its hint.
    const QPoint centre = form.ToolButton16->rect().center();
    QHelpEvent tip(QEvent::ToolTip, centre, form.ToolButton16->mapToGlobal(centre));
    QApplication::sendEvent(form.ToolButton16, &tip);
    EXPECT_TRUE(tip.isAccepted());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), Shown({"Выйти", "Exit"}));
}

// Asks the style directly, with no form and no widget, so these values must not depend on which
// widget is passed. Both delays are in milliseconds.
TEST(TBarStyleTest, hidesTipsAfterTheirTimeAndKeepsItemsTight) {
    TBarStyle* style = TBarStyle::Instance();
    EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_FallAsleepDelay), 2500);
    // Any of these above 0 would push the items away from the x values in kItems, where the first
    // item starts at 0 and the next at 8, right after it.
    for (auto metric : {QStyle::PM_ToolBarItemSpacing, QStyle::PM_ToolBarItemMargin,
                        QStyle::PM_ToolBarFrameWidth, QStyle::PM_ToolBarHandleExtent})
        EXPECT_EQ(style->pixelMetric(metric), 0);
}
