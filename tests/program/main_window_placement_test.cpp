// The window placement on a bare window: the first showing centres it once,
// and the recorded state follows every change while a command is sent only
// when it changes the record.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "core/files/app_rules.h"
#include "main/window_placement.h"

namespace glintra {
namespace {

// CentredOrigin knows only sizes, so the screen's own top left is added for a primary screen that
// does not begin at 0, 0. A 300 x 200 window on a 1024 x 768 screen at 0, 0 gets (1024 - 300) / 2
// = 362 and (768 - 200) / 2 = 284.
QPoint CentredOn(const QRect& screen, QSize outer) {
    const Origin o = CentredOrigin(screen.width(), screen.height(), outer.width(), outer.height());
    return screen.topLeft() + QPoint(o.left, o.top);
}

TEST(WindowPlacement, theFirstShowingCentresOnThePrimaryScreen_laterOnesLeaveThePlace) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize sizes[] = {{300, 200}, {301, 201}, screen.size() + QSize(100, 60)};  // odd, and too big: at 0, 0
    for (const QSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QWidget window;
        window.resize(size);
        // A place set before the first showing, which the centring must override.
        window.move(7, 9);
        new TWindowPlacement(window, size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The outer size is read only now, since the frame is part of it and is known once the
        // window is shown.
        EXPECT_EQ(window.frameGeometry().topLeft(), CentredOn(screen, window.frameGeometry().size()));
        window.hide();
        window.move(20, 30);  // the user's place
        window.show();
        EXPECT_EQ(window.pos(), QPoint(20, 30));
    }
}

TEST(WindowPlacement, aCommandGoesOutOnlyWhenItChangesTheRecordedState) {
    QWidget window;
    auto* placement = new TWindowPlacement(window, QSize(300, 200));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(placement->RecordedState(), Qt::WindowNoState);
    struct Step {
        Qt::WindowState command;
        int sent;  // in all, after the command
    };
    // The counts are running totals: the first command equals the recorded state and sends
    // nothing, a new state adds one, and its repeat adds none.
    const Step steps[] = {{Qt::WindowNoState, 0}, {Qt::WindowMaximized, 1}, {Qt::WindowMaximized, 1}, {Qt::WindowNoState, 2}, {Qt::WindowNoState, 2}};
    for (const Step& step : steps) {
        placement->ApplyState(step.command);
        EXPECT_EQ(placement->RecordedState(), step.command);
        EXPECT_EQ(placement->StateCommandsSent(), step.sent);
    }
}

TEST(WindowPlacement, theRecordFollowsTheUser_andAHiddenWindowTakesTheStateWhenShown) {
    QWidget window;
    auto* placement = new TWindowPlacement(window, QSize(300, 200));
    window.show();
    // This goes to the window directly, past ApplyState, so the record can only come from the
    // window's own change of state.
    window.showMinimized();
    EXPECT_EQ(placement->RecordedState(), Qt::WindowMinimized);
    window.showNormal();
    EXPECT_EQ(placement->RecordedState(), Qt::WindowNoState);

    window.hide();
    placement->ApplyState(Qt::WindowMaximized);
    // While the window is hidden the command only changes the record; the next showing applies it.
    EXPECT_EQ(placement->StateCommandsSent(), 0);
    EXPECT_EQ(placement->RecordedState(), Qt::WindowMaximized);
    window.show();
    EXPECT_TRUE(window.isMaximized());
}

}  // namespace
}  // namespace glintra
