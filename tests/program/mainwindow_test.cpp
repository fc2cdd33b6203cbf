// The application object, the main window's design and the start-up order,
// driven as a user meets them: boxes are answered by clicking their buttons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "form_test_support.h"
#include "main/tform1.h"
#include "navigation/folder_files.h"
#include "core/files/app_rules.h"
#include "core/text/errors.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"
#include "platform/tstatusbar.h"
#include "test_support.h"

using namespace glintra;
using test::Shown;

namespace {

// The status line's text while no file is shown.
constexpr test::Text kHint = {" Дважды кликните по полю, чтобы открыть файл", " Double-click the view to open a file"};

struct SeenBox {
    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool windowVisible = false;
};

// Answers the next modal box with OK and records what it showed.
void RecordNextBox(SeenBox& seen) {
    // The handler holds a reference to the caller's SeenBox, which must therefore outlive the box.
    // It has to be set up before the call that opens the box, because that call does not return
    // until the box is answered.
    test::WhenModalAppears([&seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        seen.seen = true;
        // Form1 is tested first because the ErrorBox tests raise boxes without creating a form.
        // The visibility is taken while the box is open, which is how a test can tell that a
        // notice came before the window.
        seen.windowVisible = Form1 && Form1->isVisible();
        // A modal that is no message box still counts as seen, with the fields below left at their
        // defaults.
        if (!box) return;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->buttons().size());
        // The click comes last: it ends the box, so everything about it has to be recorded before.
        box->button(QMessageBox::Ok)->click();
    });
}

// A path that exists but that no one can open for reading: a socket.
std::string MakeSocket(const QTemporaryDir& dir) {
    const std::string path = dir.filePath(QStringLiteral("held.nfo")).toStdString();
    // Opening a socket's path as a file fails even for the superuser, whom permission bits would
    // not stop. The bind below is what creates the entry in the folder, and the entry stays there
    // after the descriptor is closed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ADD_FAILURE() << "bind";
    ::close(fd);
    return path;
}

// Each test calls Start itself instead of relying on SetUp, because the arguments and any handler
// for a box must be in place before the form is created.
class MainWindow : public ::testing::Test {
protected:
    void TearDown() override {
        // The application object outlives the test, so the arguments are cleared here or the next
        // form would start with them.
        TApplication::Instance()->SetRawArguments({});
        // The form is null when a test ends before Start. Otherwise it is hidden and FormDestroy
        // is called while the object still exists, and only then is it deleted.
        if (form) {
            form->hide();
            form->FormDestroy();
        }
        form.reset();
    }
    void Start(std::vector<std::string> args) {
        // The arguments go in before the form exists, since start-up opens the file they name:
        // once Start returns, the text is already in Memo1.
        TApplication::Instance()->SetRawArguments(std::move(args));
        form = std::make_unique<TForm1>();
        form->FormCreate();
    }
    std::unique_ptr<TForm1> form;
};

TEST_F(MainWindow, designSettings) {
    Start({});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Glintra v1.0"));
    EXPECT_EQ(form->minimumSize(), QSize(732, 480));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form->centralWidget(), form->Memo1);
    EXPECT_EQ(form->StatusBar1->PanelText(), Shown(kHint));
    EXPECT_TRUE(form->StatusBar1->isSizeGripEnabled());
    EXPECT_EQ(form->Memo1->Text().NormalisedLength(), 0u);
}

TEST_F(MainWindow, viewHasFocusRightAfterStartAndKeysScroll) {
    QTemporaryDir dir;
    std::string text;
    // Far more lines than a view of this height can show, so that Page Down has somewhere to
    // scroll to.
    for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i) + "\r\n";
    const std::string path = dir.filePath(QStringLiteral("long.nfo")).toStdString();
    test::WriteFile(path, text);
    Start({path});
    // Activation and focus come from start-up alone; the key goes to the
    // window, as a user's does, not to a chosen control.
    form->ShowMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
    QTest::keyClick(form->windowHandle(), Qt::Key_PageDown);
    EXPECT_GT(form->Memo1->verticalScrollBar()->value(), 0);
}

TEST_F(MainWindow, statusPanelSpansTheBarAtEveryWidth) {
    Start({});
    form->show();
    // -1 means that no width has been measured yet. From the second width on, each margin is
    // compared with the one before, so all three must be equal.
    int rightMargin = -1;
    for (int width : {732, 900, 1400}) {
        form->resize(width, 480);
        QApplication::processEvents();
        const QRect panel = form->StatusBar1->Panel()->geometry();
        EXPECT_LE(panel.left(), 4) << width;
        // Only the size grip stands right of the panel, whatever the width.
        const int margin = form->StatusBar1->width() - panel.right();
        EXPECT_LE(margin, 32) << width;
        if (rightMargin >= 0) {
            EXPECT_EQ(margin, rightMargin) << width;
        }
        rightMargin = margin;
    }
}

TEST_F(MainWindow, missingCommandLineFileGivesNoticeBeforeTheWindow) {
    SeenBox seen;
    // Set up before Start, because the notice opens inside it and would otherwise wait for an
    // answer.
    RecordNextBox(seen);
    Start({"no/such/file.nfo"});
    ASSERT_TRUE(seen.seen);
    EXPECT_FALSE(seen.windowVisible);
    EXPECT_EQ(seen.text, Shown({"Файл no/such/file.nfo не найден!", "File no/such/file.nfo not found!"}));
    EXPECT_EQ(seen.caption, TApplication::Instance()->Title());
    // A missing file is a plain notice without an icon; a file that exists but cannot be opened
    // gets the critical error box, as the next test shows.
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(form->StatusBar1->PanelText(), Shown(kHint));
    // The start-up went on past the notice and set up the folder list.
    EXPECT_TRUE(FolderFiles != nullptr);
}

TEST_F(MainWindow, unreadableCommandLineFileGivesErrorBoxAndStartUpGoesOn) {
    QTemporaryDir dir;
    const std::string path = MakeSocket(dir);
    SeenBox seen;
    RecordNextBox(seen);
    // The counter belongs to the application object and keeps counting from test to test, so only
    // the difference is checked. One more box also means that the second argument raised none.
    const int before = TApplication::Instance()->ErrorBoxesShown();
    Start({path, "ignored-second-argument"});
    ASSERT_TRUE(seen.seen);
    EXPECT_FALSE(seen.windowVisible);
    EXPECT_EQ(TApplication::Instance()->ErrorBoxesShown(), before + 1);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.caption, TApplication::Instance()->Title());
    // Only the beginning and the final full stop are checked, since the reason between them is not
    // fixed by this test.
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Cannot open file \"") + QString::fromStdString(path) + "\". "))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.endsWith(QLatin1Char('.')));
    EXPECT_EQ(form->StatusBar1->PanelText(), Shown(kHint));
}

TEST_F(MainWindow, commandLineFileIsShownWithItsPath) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("a.nfo")).toStdString();
    test::WriteFile(path, "hello\r\n");
    Start({path});
    EXPECT_EQ(form->StatusBar1->PanelText(), QStringLiteral(" ") + QString::fromStdString(path));
    EXPECT_EQ(form->Memo1->Text().Line(0), "hello");
}

TEST_F(MainWindow, commandLineFolderListFollowsOnceTheLoopRuns) {
    QTemporaryDir dir;
    const std::string a = dir.filePath(QStringLiteral("a.nfo")).toStdString();
    const std::string b = dir.filePath(QStringLiteral("b.nfo")).toStdString();
    test::WriteFile(a, "first\r\n");
    test::WriteFile(b, "second\r\n");
    Start({a});
    // The file is shown before the window; its folder is listed right after.
    EXPECT_EQ(form->Memo1->Text().Line(0), "first");
    EXPECT_TRUE(test::ScanRunning(*form));
    // The step is asked for while the scan is still running. It is kept until the list is there
    // and then moves from a.nfo at position 0 to b.nfo at position 1.
    form->N11Click();  // waits for the list instead of finding it empty
    // No command runs for a moment between the start-up's wait and the scan: wait for the step.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !test::ScanRunning(*form) && FolderFiles->Position() == 1; }, 10000));
    ASSERT_EQ(FolderFiles->Count(), 2);
    EXPECT_EQ(FolderFiles->Position(), 1);
    EXPECT_NE(form->Memo1->Text().Line(0), "first");
}

TEST_F(MainWindow, closeBeforeTheCommandLineFolderIsListedSkipsTheList) {
    QTemporaryDir dir;
    const std::string a = dir.filePath(QStringLiteral("a.nfo")).toStdString();
    test::WriteFile(a, "first\r\n");
    test::WriteFile(dir.filePath(QStringLiteral("b.nfo")).toStdString(), "second\r\n");
    // Otherwise closing the only window would ask the application to quit, which would disturb the
    // event loop that this test and later ones depend on. It is set back at the end.
    QApplication::setQuitOnLastWindowClosed(false);
    Start({a});
    form->show();
    form->close();  // as a termination signal right after start-up does
    // Closing during the scan is put off: the window stays until the scan has stopped and then
    // goes by itself, with the list still empty.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 10000));
    EXPECT_FALSE(test::ScanRunning(*form));
    EXPECT_EQ(FolderFiles->Count(), 0);
    QApplication::setQuitOnLastWindowClosed(true);
}

// An exception that escapes anything the event loop runs reaches the error box,
// and the program goes on.
class Thrower : public QObject {
public:
    // Throwing from event() itself lets the exception leave the receiver and reach whatever
    // delivers events. Only the User event throws; all others take the normal way.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw EFOpenError("Disk on fire");
        return QObject::event(e);
    }
};

TEST(ErrorBox, catchesWhatEscapesAnEventHandler) {
    Thrower thrower;
    SeenBox seen;
    RecordNextBox(seen);
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // The posted event is delivered while this wait runs the loop, and the box it raises is opened
    // and answered within the same wait.
    QTest::qWait(200);
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.text, QStringLiteral("Disk on fire."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1);
}

TEST(ErrorBox, fullStopRuleOnTheBox) {
    struct Row {
        const char* message;
        const char* shown;
    };
    // A full stop is added after a letter or a digit. A text that ends in punctuation stays as it
    // is, and so does an empty one, which must not turn into a lone stop.
    for (const Row r : {Row{"Ends in a letter", "Ends in a letter."}, Row{"Ends in 7", "Ends in 7."},
                        Row{"Done.", "Done."}, Row{"Stop!", "Stop!"}, Row{"(x)", "(x)"}, Row{"", ""}}) {
        SeenBox seen;
        RecordNextBox(seen);
        TApplication::Instance()->ShowException(r.message);
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.text, QString::fromUtf8(r.shown));
    }
}

TEST(Centring, formulaDropsHalvesAndClampsAtZero) {
    // (1024 - 732) / 2 = 146 and (768 - 480) / 2 = 144. One pixel more each way gives 146.5 and
    // 144.5, which drop to the same place. At 640 wide the left would be -46 and is held at 0, so
    // the title bar's left end stays on the screen.
    EXPECT_EQ(CentredOrigin(1024, 768, 732, 480), (Origin{146, 144}));
    EXPECT_EQ(CentredOrigin(640, 480, 732, 480), (Origin{0, 0}));
    EXPECT_EQ(CentredOrigin(1025, 769, 732, 480), (Origin{146, 144}));
    EXPECT_EQ(CentredOrigin(1920, 1080, 732, 480), (Origin{594, 300}));
}

TEST(Title, unicodeLettersAreLoweredToo) {
    // The folder and the extension are dropped, the first letter stays a capital and the rest is
    // lowered. Lowering only ASCII letters would leave the Cyrillic name in capitals. A capital
    // inside the name goes too, so MyView becomes Myview.
    EXPECT_EQ(ApplicationTitleFor("/opt/ПРОСМОТР.EXE"), QStringLiteral("Просмотр"));
    EXPECT_EQ(ApplicationTitleFor("/opt/MyView.EXE"), QStringLiteral("Myview"));
}

}  // namespace
