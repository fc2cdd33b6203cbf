// Increase font, Decrease font and Defaults, with the window state they change
// and the confirmation box, driven as a user would.
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <memory>

#include "appearance_test_support.h"
#include "form_test_support.h"
#include "main/tform1.h"
#include "platform/chooser_placement.h"
#include "platform/tcolordialog.h"
#include "platform/tfontdialog.h"
#include "platform/tmemo.h"

namespace glintra {
namespace {

// The window manager tests read the state with xprop, which needs Qt to run on its X11 platform
// plugin.
bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Gives each test a fresh, exposed main window, and counts the window state commands sent since
// then.
class WindowCommands : public ::testing::Test {
protected:
    // May be called again within a test to start over: it replaces the window and takes a new
    // baseline. The new form is built before the assignment destroys the old one.
    void SetUp() override {
        form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Taken after the window is exposed, so that commands sent while it was being shown are
        // not counted.
        sentBefore = test::Placement(*form).StateCommandsSent();
    }

    int Sent() const { return test::Placement(*form).StateCommandsSent() - sentBefore; }

    // Runs Defaults and answers its box with `button`.
    void Defaults(QMessageBox::StandardButton button) {
        // The answer has to be waiting before N12Click, which opens the box and returns only once
        // it is answered.
        test::WhenModalAppears([button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
        form->N12Click();
    }

    std::unique_ptr<TForm1> form;
    int sentBefore = 0;
};

TEST_F(WindowCommands, increaseTwice_size14_maximised_noSecondChange) {
    form->N43Click();
    EXPECT_EQ(form->Memo1->Font().Size(), 14);
    // The height is negative and in pixels; at 96 pixels per inch, 14 points are 14 * 96 / 72 =
    // 18.67, rounded to 19. Size 9 gives exactly 12 in the same way.
    EXPECT_EQ(form->Memo1->Font().Height(), -19);
    EXPECT_EQ(test::Placement(*form).RecordedState(), Qt::WindowMaximized);
    EXPECT_EQ(Sent(), 1);
    form->N43Click();
    EXPECT_EQ(form->Memo1->Font().Size(), 14);  // a fixed size, not a step
    EXPECT_EQ(test::Placement(*form).RecordedState(), Qt::WindowMaximized);
    // Still 1: the window was already maximised, so the second command had nothing to send.
    EXPECT_EQ(Sent(), 1);
}

TEST_F(WindowCommands, decreaseWhileNormal_size9_nothingSent) {
    form->N44Click();
    EXPECT_EQ(form->Memo1->Font().Size(), 9);
    EXPECT_EQ(form->Memo1->Font().Height(), -12);
    EXPECT_EQ(test::Placement(*form).RecordedState(), Qt::WindowNoState);
    EXPECT_EQ(Sent(), 0);
    form->N43Click();
    form->N44Click();
    EXPECT_EQ(test::Placement(*form).RecordedState(), Qt::WindowNoState);
    // The first decrease sent nothing, the increase sent one command and the second decrease
    // another: 0 + 1 + 1 = 2.
    EXPECT_EQ(Sent(), 2);
}

TEST_F(WindowCommands, theRecordFollowsTheUsersOwnStateChanges) {
    // One state change by the user, the state recorded after it, and how many commands an increase
    // or a decrease then sends. A command is sent only when the recorded state differs from the
    // wanted one, so a minimised window needs one either way.
    struct Row {
        const char* name;
        // Acts on the plain widget, past the form's own commands, so the record can only learn of
        // it from the state change itself.
        std::function<void(QWidget*)> user;
        Qt::WindowState recorded;
        int sentByIncrease;
        int sentByDecrease;
    };
    const Row rows[] = {
        {"maximised by the user", [](QWidget* w) { w->showMaximized(); }, Qt::WindowMaximized, 0, 1},
        {"minimised by the user", [](QWidget* w) { w->showMinimized(); }, Qt::WindowMinimized, 1, 1},
        {"restored by the user", [](QWidget* w) { w->showMaximized(); w->showNormal(); }, Qt::WindowNoState, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each half of a row needs its own window and baseline, or the decrease would start from
        // the state and count left by the increase.
        SetUp();
        row.user(form.get());
        EXPECT_EQ(test::Placement(*form).RecordedState(), row.recorded);
        form->N43Click();
        // Changes made by the user do not count as commands: after showMaximized an increase still
        // gives 0.
        EXPECT_EQ(Sent(), row.sentByIncrease);
        EXPECT_EQ(test::Placement(*form).RecordedState(), Qt::WindowMaximized);
        SetUp();
        row.user(form.get());
        form->N44Click();
        EXPECT_EQ(Sent(), row.sentByDecrease);
        EXPECT_EQ(test::Placement(*form).RecordedState(), Qt::WindowNoState);
    }
}

TEST_F(WindowCommands, aHiddenWindowTakesTheStateAtItsNextShowing) {
    form->hide();
    form->N43Click();
    // A hidden window only has the state recorded; the next show applies it.
    EXPECT_EQ(Sent(), 0);
    EXPECT_EQ(test::Placement(*form).RecordedState(), Qt::WindowMaximized);
    form->show();
    EXPECT_TRUE(form->isMaximized());
}

TEST_F(WindowCommands, increaseThenDefaults_size9Terminal_windowStaysMaximised) {
    form->N43Click();
    Defaults(QMessageBox::Yes);
    const TFont& font = form->Memo1->Font();
    EXPECT_EQ(font.Size(), 9);
    EXPECT_EQ(font.Name(), "Terminal");
    EXPECT_EQ(test::Placement(*form).RecordedState(), Qt::WindowMaximized);
    // The one command came from the increase. Defaults resets the font and colours but sends no
    // state command.
    EXPECT_EQ(Sent(), 1);
}

TEST_F(WindowCommands, defaults_yesRestoresEverything_noKeepsEverything) {
    // Every property differs from what Defaults sets, except the pitch, which must survive, so a
    // property that was not restored shows up below.
    TFont changed;
    changed.SetName("DejaVu Serif");
    changed.SetHeight(-40);
    changed.SetPitch(TFontPitch::fpVariable);
    changed.SetStyle(fsBold | fsItalic | fsUnderline | fsStrikeOut);
    changed.SetCharset(GREEK_CHARSET);
    changed.SetColor(clYellow);
    form->Memo1->SetFont(changed);
    form->Memo1->SetColor(clNavy);

    // No comes first, while everything is still changed; the Yes that follows then has the same
    // changes to undo.
    Defaults(QMessageBox::No);
    EXPECT_EQ(form->Memo1->Font(), changed);
    EXPECT_EQ(form->Memo1->Color(), clNavy);

    Defaults(QMessageBox::Yes);
    const TFont& font = form->Memo1->Font();
    EXPECT_EQ(form->Memo1->Color(), clBlack);
    EXPECT_EQ(font.Name(), "Terminal");
    EXPECT_EQ(font.Height(), -12);
    EXPECT_EQ(int(font.Charset()), int(OEM_CHARSET));
    EXPECT_EQ(font.Style(), 0u);
    EXPECT_EQ(font.Color(), clLime);
    EXPECT_EQ(font.Pitch(), TFontPitch::fpVariable);  // the pitch is left alone
}

TEST_F(WindowCommands, boldAndAnotherScriptThenDefaults_noStyleOemSet_choosersUntouched) {
    // Answers the font chooser that N6Click opens, through its own widgets. It must be set up
    // before that call.
    test::WhenModalAppears([](QWidget* w) {
        test::ClickInList(test::Child<QListWidget>(w, "StyleList"), test::Shown({"Полужирный", "Bold"}));
        test::PickInCombo(test::Child<QComboBox>(w, "ScriptList"), test::Shown({"Кириллица", "Cyrillic"}));
        test::Press(w, QDialogButtonBox::Ok);
    });
    form->N6Click();
    // The changes must have arrived before Defaults runs, or the checks after it would pass with
    // nothing to undo.
    ASSERT_EQ(int(form->Memo1->Font().Charset()), int(RUSSIAN_CHARSET));
    ASSERT_EQ(form->Memo1->Font().Style(), unsigned(fsBold));
    // A copy, not a reference, so that the later comparison is with the font as it was before
    // Defaults.
    const TFont chooserFont = form->FontDialog1->Font();
    form->ColorDialog1->SetColor(clPurple);
    form->ColorDialog1->CustomColors()[5].value = "ABCDEF";

    Defaults(QMessageBox::Yes);
    EXPECT_EQ(form->Memo1->Font().Style(), 0u);
    EXPECT_EQ(int(form->Memo1->Font().Charset()), int(OEM_CHARSET));
    EXPECT_EQ(form->FontDialog1->Font(), chooserFont);
    EXPECT_EQ(form->ColorDialog1->Color(), clPurple);
    EXPECT_EQ(form->ColorDialog1->CustomColors()[5].value, "ABCDEF");
}

TEST_F(WindowCommands, theConfirmationBox_yesNoOnly_yesDefault_noIcon_noOtherWayOut) {
    // The focus is put here so that the end of the test can check that closing the box returns it.
    form->Memo1->setFocus();
    // A colour other than the default, so that black at the end proves the box was answered with
    // Yes.
    form->Memo1->SetColor(clNavy);
    test::WhenModalAppears([this](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), test::Shown({"Восстановить настройки по умолчанию?", "Restore the default settings?"}));
        EXPECT_EQ(box->windowTitle(), test::Shown({"Подтверждение", "Confirm"}));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        // Counts every button, including any added without a standard role, which
        // standardButtons() on the next line would not reveal.
        EXPECT_EQ(box->buttons().size(), 2);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
        QTest::qWait(20);  // the placement after framing runs first
        // The expected place is worked out from the whole monitor and the size of the box with its
        // frame, so both must be read after the frame is known.
        EXPECT_EQ(box->frameGeometry().topLeft(),
                  ChooserTopLeft(MonitorOf(form.get())->geometry(), box->frameGeometry().size()));
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_TRUE(box->isVisible());
        // close() returns false when the widget refuses the close event. Neither this nor Escape
        // may end the box, which leaves only its two buttons.
        EXPECT_FALSE(box->close());
        EXPECT_TRUE(box->isVisible());
        // Keys go to the widget with the focus, as they would for a user; the box itself takes
        // them if none of its children has it.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);  // the default: Yes
    });
    form->N12Click();
    EXPECT_EQ(form->Memo1->Font().Name(), "Terminal");
    EXPECT_EQ(form->Memo1->Color(), clBlack);
    // The activation comes back through the event loop, so it is waited for before the focus is
    // checked.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form.get(); }));
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
}

// What the window manager has recorded, as another X client sees it.
QString NetWmState(QWidget* window) {
    // A separate process asks the X server, so the answer does not rest on the state Qt believes
    // the window to have. Empty output reads as not maximised.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(5000);
    return QString::fromLatin1(xprop.readAllStandardOutput());
}
bool ReallyMaximised(QWidget* window) {
    const QString state = NetWmState(window);
    // Both directions are required; a window maximised only in height or only in width does not
    // count.
    return state.contains("MAXIMIZED_VERT") && state.contains("MAXIMIZED_HORZ");
}

// The main window fits its frame to the design size during the first second of
// its first showing; a user's first command comes after that.
void LetTheFirstShowingSettle() { QTest::qWait(1500); }

// These run under a real window manager (tests/appearance_wm_test.sh).
TEST_F(WindowCommands, RealWindowManager_increaseAndDecreaseReallyChangeTheWindow) {
    if (!OnX11()) GTEST_SKIP() << "needs a window manager";
    LetTheFirstShowingSettle();
    // The second round shows that a maximise works again after a full cycle, not only on a fresh
    // window.
    for (int round = 0; round < 2; ++round) {
        form->N43Click();
        // The window manager answers in its own time, so the property is polled for up to five
        // seconds and printed if the state never comes.
        EXPECT_TRUE(QTest::qWaitFor([this] { return ReallyMaximised(form.get()); }, 5000)) << NetWmState(form.get()).toStdString();
        EXPECT_EQ(test::Placement(*form).RecordedState(), Qt::WindowMaximized);
        QTest::qWait(500);  // the window manager is done; the loaned function is given back
        // The maximise function is lent only for the change; afterwards the window must be without
        // its maximise button again.
        EXPECT_FALSE(form->windowHandle()->flags() & Qt::WindowMaximizeButtonHint);
        form->N44Click();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !ReallyMaximised(form.get()); }, 5000)) << NetWmState(form.get()).toStdString();
        EXPECT_EQ(test::Placement(*form).RecordedState(), Qt::WindowNoState);
        // Lets the window manager finish the restore before the next round asks for the opposite.
        QTest::qWait(500);
    }
}

TEST_F(WindowCommands, RealWindowManager_aRefusedCommandIsNoticedAtTheNext) {
    if (!OnX11()) GTEST_SKIP() << "needs a window manager";
    LetTheFirstShowingSettle();
    // Without the loan some window managers refuse; the form must not go on
    // believing the state Qt asked for.
    test::Placement(*form).SetLendMaximizeFunction(false);
    form->N43Click();
    // Time for the window manager to carry out or refuse the request, and for the form to notice
    // which.
    QTest::qWait(800);
    test::Placement(*form).SetLendMaximizeFunction(true);
    // Works under either kind of window manager: if the first request was refused this one must be
    // sent anew, and if it was granted the window simply stays maximised.
    form->N43Click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return ReallyMaximised(form.get()); }, 5000)) << NetWmState(form.get()).toStdString();
    EXPECT_EQ(test::Placement(*form).RecordedState(), Qt::WindowMaximized);
    QTest::qWait(800);
    // After a refusal and a retry, the record must still be good enough for a decrease to restore
    // the window.
    form->N44Click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !ReallyMaximised(form.get()); }, 5000));
    EXPECT_EQ(test::Placement(*form).RecordedState(), Qt::WindowNoState);
}

}  // namespace
}  // namespace glintra
