// Files dropped onto the main window: real drag-and-drop events carrying
// text/uri-list data, sent to the window and to the widgets inside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QVariant>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "form_test_support.h"
#include "main/tform1.h"
#include "navigation/folder_files.h"
#include "platform/topendialog.h"
#include "core/files/drop_path.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"
#include "platform/tstatusbar.h"
#include "test_support.h"

using namespace glintra;

namespace {

// Copy, move and link are offered together, so accepting a drop still leaves an action to choose.
// Drop() uses this set unless a test passes a narrower one.
constexpr Qt::DropActions kFileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Drop data as the platform hands it over from another program: the bytes the
// source sent, untouched. (QMimeData::setData would parse a text/uri-list into
// QUrls and lose bytes that are not UTF-8.)
class PlatformDropData : public QMimeData {
public:
    // The bytes stay in this class and never go through setData, so the overrides below are what
    // make them visible to readers of the QMimeData.
    PlatformDropData(QString format, QByteArray bytes) : format_(std::move(format)), bytes_(std::move(bytes)) {}
    QStringList formats() const override { return {format_}; }
    bool hasFormat(const QString& format) const override { return format == format_; }

protected:
    // The requested type is ignored and the raw byte array returned; QMimeData does its own
    // conversion when a caller asks for urls(). Any other format gets an invalid QVariant, which
    // reads as no data.
    QVariant retrieveData(const QString& format, QMetaType) const override {
        return format == format_ ? QVariant(bytes_) : QVariant();
    }

private:
    QString format_;
    QByteArray bytes_;
};

// Holds what the drag source would learn from the events. It is filled before the posted open
// runs, so dropAccepted can be true for a drop that opens nothing.
struct DropOutcome {
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// One drag as the platform delivers it: enter, a move, the drop. The file is
// opened once the drop is over, so the posted work is run before returning.
DropOutcome Drop(QWidget* target, const QByteArray& uriList, Qt::DropActions actions = kFileManagerActions,
                 const QString& format = QStringLiteral("text/uri-list")) {
    DropOutcome outcome;
    {
        // Lives in an inner scope so that it is destroyed before the posted work runs. An open
        // that still reached into the mime data would then fail here as it would with a real drag.
        PlatformDropData data(format, uriList);
        const QPoint pos = target->rect().center();
        // The enter has to come first: Qt offers it to the target and then to its parents until
        // one accepts, and the later move and drop go to the widget that did. This is how a drop
        // on a child reaches the window.
        QDragEnterEvent enter(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        outcome.enterAccepted = enter.isAccepted();
        QDragMoveEvent move(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(pos), actions, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        outcome.dropAccepted = drop.isAccepted();
        outcome.action = drop.dropAction();
    }
    // The drop's data is gone now; what follows must not need it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return outcome;
}

// Entries are joined as given, without any encoding, so a test can pass raw bytes as well as
// encoded URIs. Each entry ends in CRLF, which means bytes appended to the result start a line of
// their own. No entries give an empty array.
QByteArray UriList(const std::vector<std::string>& uris) {
    QByteArray list;
    for (const auto& uri : uris) list += QByteArray::fromStdString(uri) + "\r\n";
    return list;
}

// Gives each test its own temporary folder and a fresh form. FormCreate() is left to the tests,
// because drops are refused until it has run and one test checks exactly that.
class DropTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The trailing slash lets the helpers and tests append a bare file name.
        folder_ = dir_.path().toStdString() + "/";
        form_ = std::make_unique<TForm1>();
    }
    void TearDown() override {
        // The form goes before the folder list, and the files go last. FolderFiles is a global
        // that outlives the form, so without the reset one test's list would still be there in the
        // next.
        form_.reset();
        FolderFiles.reset();
        test::RemoveTree(folder_);  // QDir cannot remove names that are not UTF-8
    }

    // The name is taken as raw bytes, so it need not be valid UTF-8. Returns the full path.
    std::string Make(const std::string& name, const std::string& text) {
        const std::string path = folder_ + name;
        test::WriteFile(path, text);
        return path;
    }
    // Only builds the URI; the file need not exist, and a test may append to the result, as with
    // "%00.nfo".
    std::string Uri(const std::string& name) const { return FileUriFromPath(folder_ + name); }

    // A known state that every ignored drop must leave as it is.
    void ShowBaseline() {
        form_->Memo1->SetText(TextBuffer::FromBytes("BASELINE"));
        form_->StatusBar1->SetPanelText(QStringLiteral(" baseline"));
    }
    std::string Shown() const { return form_->Memo1->Text().NormalisedText(); }
    QString Status() const { return form_->StatusBar1->PanelText(); }

    // The parts of the window a user can drop onto.
    std::vector<std::pair<const char*, QWidget*>> Targets() const {
        // The names appear only in failure messages. The pointers are read at the time of the
        // call, so call this again after FormCreate() instead of keeping an earlier result.
        return {{"window", form_.get()},
                {"view", form_->Memo1},
                {"view's viewport", form_->Memo1->viewport()},
                {"toolbar", form_->ToolBar1},
                {"status line", form_->StatusBar1},
                {"status panel", form_->StatusBar1->Panel()},
                {"menu bar", form_->MainMenu1}};
    }

    QTemporaryDir dir_;
    std::string folder_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(DropTest, beforeRegistration_noDropIsAccepted) {
    Make("first.nfo", "FIRST");
    ShowBaseline();
    EXPECT_FALSE(form_->acceptDrops());
    for (const auto& [name, target] : Targets()) {
        // The form has not been through FormCreate() yet, so a part that is still null is passed
        // over.
        if (!target) continue;
        const DropOutcome outcome = Drop(target, UriList({Uri("first.nfo")}));
        EXPECT_FALSE(outcome.enterAccepted) << name;
        EXPECT_FALSE(outcome.dropAccepted) << name;
        EXPECT_EQ(Shown(), "BASELINE") << name;
    }

    // The same drop on the same form now succeeds, which ties the earlier refusals to the missing
    // FormCreate() and not to the file or the event.
    form_->FormCreate();
    EXPECT_TRUE(form_->acceptDrops());
    const DropOutcome outcome = Drop(form_.get(), UriList({Uri("first.nfo")}));
    EXPECT_TRUE(outcome.enterAccepted);
    EXPECT_TRUE(outcome.dropAccepted);
    EXPECT_EQ(Shown(), "FIRST");
}

// Accepting and opening are separate decisions: a text/uri-list drop is accepted whatever it
// contains, and the first item alone then decides whether anything opens. The extension must be
// lower case here, so Readme.NFO is ignored.
TEST_F(DropTest, onlyAFirstItemWithAQualifyingExtensionOpens_onEveryPartOfTheWindow) {
    form_->FormCreate();
    Make("first.nfo", "FIRST");
    Make("second.nfo", "SECOND");
    Make("a.txt", "TEXT");
    Make("Readme.NFO", "UPPER");
    Make("Mixed.Diz", "MIXED");
    Make(".nfo", "DOT ONLY");
    Make("file_id.diz", "DIZ");
    Make("\xC0\xAF.nfo", "NOT UTF-8");
    Make("\xFF\xFE name.diz", "NOT UTF-8 EITHER");

    struct Row {
        const char* what;
        QByteArray list;
        std::string opens;  // the text shown afterwards; empty: the drop is ignored
    };
    // Several rows would show a text if the rule were looser. The file on "elsewhere" has a path
    // that exists here, so only the host can rule it out. "first.nfo%00.nfo" would show FIRST if
    // the name were cut at the zero byte. The garbage row passes the length 9 (two bytes plus the
    // seven letters) because the leading zero would otherwise end the string.
    const Row rows[] = {
        {"several, the first qualifying", UriList({Uri("first.nfo"), Uri("second.nfo"), Uri("a.txt")}), "FIRST"},
        {"several, only a later one qualifying", UriList({Uri("a.txt"), Uri("second.nfo")}), ""},
        {"capitals", UriList({Uri("Readme.NFO")}), ""},
        {"mixed case", UriList({Uri("Mixed.Diz"), Uri("first.nfo")}), ""},
        {"a name that is only the extension", UriList({Uri(".nfo")}), "DOT ONLY"},
        {"a .diz file", UriList({Uri("file_id.diz")}), "DIZ"},
        {"a name that is not UTF-8", UriList({Uri("\xC0\xAF.nfo")}), "NOT UTF-8"},
        {"another name that is not UTF-8", UriList({Uri("\xFF\xFE name.diz")}), "NOT UTF-8 EITHER"},
        {"unencoded bytes in the URI", UriList({"file://" + folder_ + "\xC0\xAF.nfo"}), "NOT UTF-8"},
        {"localhost", UriList({"file://localhost" + folder_ + "first.nfo"}), "FIRST"},
        {"comment lines first", "# from a file manager\r\n" + UriList({Uri("first.nfo")}), "FIRST"},
        {"garbage after the first item", UriList({Uri("first.nfo")}) + QByteArray("\0\xFFgarbage", 9), "FIRST"},
        {"a first item that is not a local file",
         UriList({"https://example.com/first.nfo", Uri("second.nfo")}), ""},
        {"a file of another machine", UriList({"file://elsewhere" + folder_ + "first.nfo"}), ""},
        {"a zero byte in the name", UriList({Uri("first.nfo") + "%00.nfo"}), ""},
        {"an empty list", QByteArray(), ""},
    };
    for (const auto& row : rows) {
        for (const auto& [name, target] : Targets()) {
            // Reset before every drop, or a text left by the previous target would let a drop that
            // did nothing pass.
            ShowBaseline();
            test::ModalWatch modals;
            const DropOutcome outcome = Drop(target, row.list);
            const std::string where = std::string(row.what) + " onto the " + name;
            EXPECT_TRUE(outcome.enterAccepted) << where;
            EXPECT_TRUE(outcome.dropAccepted) << where;
            EXPECT_EQ(outcome.action, Qt::CopyAction) << where;
            // The message after << is evaluated only when the check fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(modals.Seen().empty()) << where << ": " << modals.Seen().front().text.toStdString();
            if (row.opens.empty()) {
                EXPECT_EQ(Shown(), "BASELINE") << where;
                EXPECT_EQ(Status(), QStringLiteral(" baseline")) << where;
            } else {
                EXPECT_EQ(Shown(), row.opens) << where;
                EXPECT_NE(Status(), QStringLiteral(" baseline")) << where;
            }
        }
    }
}

// The platform delivers a drop to the innermost widget under the pointer that
// takes drops; a child that took them would keep them from the window.
TEST_F(DropTest, everyPointOfTheWindowHandsItsDropsToTheWindow) {
    form_->FormCreate();
    // The window must be shown and its events processed before childAt() is used, since that finds
    // visible children at their laid-out positions.
    form_->show();
    QCoreApplication::processEvents();
    int points = 0;
    for (int y = 0; y < form_->height(); y += 4) {
        for (int x = 0; x < form_->width(); x += 4) {
            // childAt() returns the innermost child, or null where the window itself is exposed.
            // The climb that follows stops at the first widget that takes drops, so it ends at the
            // form only if no child on the way does.
            QWidget* target = form_->childAt(x, y);
            if (!target) target = form_.get();
            while (!target->isWindow() && !target->acceptDrops()) target = target->parentWidget();
            ASSERT_EQ(target, form_.get()) << "at " << x << "," << y << ": " << target->metaObject()->className();
            ++points;
        }
    }
    // Guards against a tiny window making the loop pass without testing much. At a step of 4, a
    // window of 160 by 100 gives 40 * 25 = 1000 points, which is just too few.
    EXPECT_GT(points, 1000);
}

TEST_F(DropTest, theOpenedPathIsShownInTheStatusLineAsDropped) {
    form_->FormCreate();
    // Each special character can go wrong in its own way: an unencoded # would start a URI
    // fragment and a bare % an escape. The path must come back exactly, after the status line's
    // leading space.
    const std::string path = Make("with blank & #hash%.nfo", "X");
    Drop(form_->Memo1->viewport(), UriList({FileUriFromPath(path)}));
    EXPECT_EQ(Status(), QStringLiteral(" ") + QString::fromStdString(path));
}

TEST_F(DropTest, aDragFromWithinQtWorksToo) {
    form_->FormCreate();
    Make("\xC0\xAF.nfo", "NOT UTF-8");
    // Uses a plain QMimeData holding QUrls instead of PlatformDropData, so the bytes C0 AF have to
    // survive the trip through QUrl as percent escapes.
    QMimeData data;
    data.setUrls({QUrl(QString::fromStdString(Uri("\xC0\xAF.nfo")))});
    QDragEnterEvent enter(QPoint(5, 5), kFileManagerActions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_->Memo1->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), kFileManagerActions, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_->Memo1->viewport(), &drop);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Shown(), "NOT UTF-8");
}

// Copy is preferred and link is the fallback. A source offering only a move is refused, since
// completing a move may make it delete the original: Move|Link gives Link, Move alone opens
// nothing.
TEST_F(DropTest, aDropIsTakenAsACopySoTheFileManagerKeepsTheFile) {
    form_->FormCreate();
    Make("first.nfo", "FIRST");
    struct Row {
        Qt::DropActions offered;
        bool accepted;
        Qt::DropAction action;
    };
    const Row rows[] = {
        {Qt::CopyAction | Qt::MoveAction, true, Qt::CopyAction},
        {Qt::MoveAction | Qt::LinkAction, true, Qt::LinkAction},
        {Qt::CopyAction, true, Qt::CopyAction},
        {Qt::MoveAction, false, Qt::IgnoreAction},
    };
    for (const auto& row : rows) {
        ShowBaseline();
        const DropOutcome outcome = Drop(form_->Memo1->viewport(), UriList({Uri("first.nfo")}), row.offered);
        EXPECT_EQ(outcome.enterAccepted, row.accepted) << int(row.offered);
        EXPECT_EQ(outcome.dropAccepted, row.accepted) << int(row.offered);
        // The action is compared for accepted drops only, so the IgnoreAction in the last row is
        // not checked.
        if (row.accepted) {
            EXPECT_EQ(outcome.action, row.action) << int(row.offered);
        }
        EXPECT_EQ(Shown(), row.accepted ? "FIRST" : "BASELINE") << int(row.offered);
    }
}

TEST_F(DropTest, aDragWithoutFilesIsRefused) {
    form_->FormCreate();
    Make("first.nfo", "FIRST");
    ShowBaseline();
    // The text is a valid URI of an existing .nfo file, so only the text/plain format can be the
    // reason for the refusal.
    const DropOutcome outcome =
        Drop(form_.get(), QByteArray::fromStdString(Uri("first.nfo")), kFileManagerActions, QStringLiteral("text/plain"));
    EXPECT_FALSE(outcome.enterAccepted);
    EXPECT_FALSE(outcome.dropAccepted);
    EXPECT_EQ(Shown(), "BASELINE");
}

TEST_F(DropTest, aFolderNamedLikeAnNfoFileGivesTheNotFoundNotice) {
    form_->FormCreate();
    const std::string folder = folder_ + "x.nfo";
    // The name passes the extension test, so the drop goes on to the opening step and fails there,
    // unlike the ignored drops, which show no notice.
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ShowBaseline();
    QString caption, text;
    int modals = 0;
    // Installed before the drop because the box is modal: it appears while Drop() is running the
    // posted work, and something has to click Ok for that call to return.
    test::WhenModalAppears([&](QWidget* modal) {
        ++modals;
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A failed ASSERT here leaves only the lambda, not the test.
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    Drop(form_->Memo1->viewport(), UriList({Uri("x.nfo")}));
    EXPECT_EQ(modals, 1);
    EXPECT_EQ(text, QStringLiteral("Файл %1 не найден!").arg(QString::fromStdString(folder)));
    EXPECT_EQ(caption, TApplication::Instance()->Title());
    EXPECT_EQ(Shown(), "BASELINE");
    EXPECT_EQ(Status(), QStringLiteral(" baseline"));
}

TEST_F(DropTest, anErrorWhileOpeningReachesTheErrorBox_andTheNextDropStillWorks) {
    form_->FormCreate();
    Make("first.nfo", "FIRST");
    // A socket exists and is no folder, but cannot be opened as a file.
    const std::string socketPath = folder_ + "socket.nfo";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, because copy() adds no terminator: one byte of the zeroed sun_path must
    // remain to end the string.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // bind() is what creates the socket's entry in the folder. The entry stays after close() and
    // goes with the folder in TearDown().
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    ShowBaseline();
    // The counter belongs to the application object, which outlives a single test, so only the
    // difference is checked.
    const int boxesBefore = TApplication::Instance()->ErrorBoxesShown();
    QString name, text;
    test::WhenModalAppears([&](QWidget* modal) {
        name = modal->objectName();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    // first.nfo comes second to show that a failed first item does not fall back to the next: the
    // view must still read BASELINE afterwards.
    const DropOutcome outcome = Drop(form_.get(), UriList({Uri("socket.nfo"), Uri("first.nfo")}));
    ::close(fd);
    // The drop counts as accepted even though the open fails, because the file is opened only
    // after the drop event has been answered.
    EXPECT_TRUE(outcome.dropAccepted);
    EXPECT_EQ(TApplication::Instance()->ErrorBoxesShown(), boxesBefore + 1);
    EXPECT_EQ(name, QStringLiteral("ErrorBox"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot open file \"%1\".").arg(QString::fromStdString(socketPath))))
        << text.toStdString();
    EXPECT_EQ(Shown(), "BASELINE");
    EXPECT_EQ(Status(), QStringLiteral(" baseline"));

    // Created after the error box has closed, so it reports only what the second drop brings up.
    test::ModalWatch modals;
    Drop(form_.get(), UriList({Uri("first.nfo")}));
    EXPECT_TRUE(modals.Seen().empty());
    EXPECT_EQ(Shown(), "FIRST");
}

TEST_F(DropTest, aDroppedDizIsShownAndItsFolderListIsBuiltAtPositionZero) {
    form_->FormCreate();
    Make("a.nfo", "A");
    Make("Readme.NFO", "UPPER");  // the folder list takes any case
    Make("b.diz", "B");
    ASSERT_EQ(::mkdir((folder_ + "old.nfo").c_str(), 0755), 0);
    Drop(form_->StatusBar1, UriList({Uri("b.diz")}));
    EXPECT_EQ(Shown(), "B");
    // Three entries: a.nfo, Readme.NFO and b.diz. The folder old.nfo is left out despite its name.
    ASSERT_EQ(FolderFiles->Count(), 3);
    // The position is 0 although the dropped b.diz is entry 2; it does not point at the file being
    // shown.
    EXPECT_EQ(FolderFiles->Position(), 0);
    // Compared as a set because the order within the .nfo group is not fixed here; only their
    // place ahead of the .diz file is.
    const std::set<std::string> nfoGroup{FolderFiles->Entry(0), FolderFiles->Entry(1)};
    EXPECT_EQ(nfoGroup, (std::set<std::string>{folder_ + "a.nfo", folder_ + "Readme.NFO"}));
    EXPECT_EQ(FolderFiles->Entry(2), folder_ + "b.diz");
}

TEST_F(DropTest, aDropDuringAFolderScanSupersedesTheScan) {
    form_->FormCreate();
    // A large folder whose scan pumps events long enough to drop into it.
    const std::string large = folder_ + "large/";
    ASSERT_EQ(::mkdir(large.c_str(), 0755), 0);
    for (int i = 0; i < 2000; ++i) test::WriteFile(large + "f" + std::to_string(i) + ".nfo", "L");
    const std::string small = folder_ + "small/";
    ASSERT_EQ(::mkdir(small.c_str(), 0755), 0);
    test::WriteFile(small + "one.nfo", "ONE");
    test::WriteFile(small + "two.diz", "TWO");

    bool droppedDuringScan = false;
    // Must be armed before OpenFile(). The timer can fire only when events are processed, which
    // first happens inside the scan, so the drop runs nested in the OpenFile() call below.
    QTimer::singleShot(0, form_.get(), [&] {
        droppedDuringScan = test::ScanRunning(*form_);
        Drop(form_->Memo1->viewport(), UriList({FileUriFromPath(small + "two.diz")}));
    });
    form_->OpenFile(large + "f0.nfo");
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    // If the scan had finished before the timer fired, the checks below would pass without testing
    // anything.
    EXPECT_TRUE(droppedDuringScan);
    EXPECT_EQ(Shown(), "TWO");
    // Two entries, not 2000: once the interrupted scan gets control back it must not put its own
    // folder over the list made by the drop.
    ASSERT_EQ(FolderFiles->Count(), 2);
    EXPECT_EQ(FolderFiles->Entry(0), small + "one.nfo");
    EXPECT_EQ(FolderFiles->Entry(1), small + "two.diz");
    EXPECT_EQ(FolderFiles->Position(), 0);
}

TEST_F(DropTest, aDropLeavesTheOpenDialogsRememberedPathAndFilter) {
    form_->FormCreate();
    Make("first.nfo", "FIRST");
    // Both values are set to something recognisable and differ from the dropped file, so a drop
    // that went through the dialog's state would show up as a change.
    form_->OpenDialog1->FileName = folder_ + "earlier.nfo";
    form_->OpenDialog1->FilterIndex = 2;
    Drop(form_->Memo1->viewport(), UriList({Uri("first.nfo")}));
    EXPECT_EQ(Shown(), "FIRST");
    EXPECT_EQ(form_->OpenDialog1->FileName, folder_ + "earlier.nfo");
    EXPECT_EQ(form_->OpenDialog1->FilterIndex, 2);
}

}  // namespace
