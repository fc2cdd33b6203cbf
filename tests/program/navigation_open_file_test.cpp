// Opening a file: ShowFile, OpenFile, the Open command and its dialog.
#include <QComboBox>
#include <QDesktopServices>
#include <QUrl>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QSettings>
#include <algorithm>
#include <set>

#include "navigation_fixture.h"
#include "platform/topendialog.h"

namespace glintra {
namespace {

using test::AsFileDialog;
using test::Cancel;
using test::NavigationTest;
using test::Touch;
using test::TypeAndConfirm;
using test::WaitForFolderListing;
using test::WhenModalAppears;

// The Open dialog's second filter.
constexpr test::Text kAllFiles = {"Все файлы (*.*)", "All files (*.*)"};

// Each file holds its own name, so the text in view tells which file was opened. Five of the six
// belong in the folder list: three .nfo and two .diz files, but not notes.txt.
class OpenFileTest : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        for (const char* name : {"one.nfo", "two.nfo", "three.nfo", "file_id.diz", "x.DIZ", "notes.txt"})
            Touch(Path(name), name);
    }
};

TEST_F(OpenFileTest, ShowsFileAndItsPathAndRebuildsTheList) {
    Open(Path("three.nfo"));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(Shown(), "three.nfo");
    EXPECT_EQ(Status(), QStringLiteral(" ") + QString::fromStdString(Path("three.nfo")));
    ASSERT_EQ(FolderFiles->Count(), 5);
    // Position 0 whichever file was opened: the list's first entry, not the file.
    EXPECT_EQ(FolderFiles->Position(), 0);
    // Entries 0 to 2 must be .nfo files and 3 and 4 the .diz ones, the order of the two passes;
    // within a group the order is left open.
    for (int i = 0; i < 5; ++i) {
        const std::string& e = FolderFiles->Entry(i);
        const bool nfo = e.ends_with(".nfo");
        EXPECT_EQ(nfo, i < 3) << e;  // the .nfo group first
        EXPECT_EQ(e.substr(0, dir.size() + 1), dir + "/");
    }
}

TEST_F(OpenFileTest, FileOfAnotherKindIsShownAndTheListHoldsTheFolder) {
    Open(Path("notes.txt"));
    EXPECT_EQ(Shown(), "notes.txt");
    EXPECT_EQ(FolderFiles->Count(), 5);
    EXPECT_EQ(FolderFiles->Position(), 0);

    // A folder without .nfo or .diz files: empty list without a position.
    std::filesystem::create_directory(Path("plain"));
    Touch(Path("plain/readme.txt"), "plain");
    Open(Path("plain/readme.txt"));
    EXPECT_EQ(Shown(), "plain");
    EXPECT_EQ(FolderFiles->Count(), 0);
    EXPECT_EQ(FolderFiles->Position(), -1);
}

TEST_F(OpenFileTest, MissingFileOrFolderGivesTheNoticeAndChangesNothing) {
    Open(Path("one.nfo"));
    // Moved away from 0, where a rebuild would put it, so that an unwanted rebuild shows up in the
    // position as well.
    FolderFiles->SetPosition(2);
    const QString status = Status();
    // The path exactly as passed, also relative, odd or not UTF-8.
    for (const std::string& path : {Path("gone.nfo"), Path("old.nfo.d"), std::string("rel/../gone.nfo"),
                                    dir, Path("caf\xE9.nfo"), std::string()}) {
        // Created when its turn comes. The path then exists but is a folder, and it has to give
        // the same notice as a missing file, as does dir itself.
        if (path == Path("old.nfo.d")) std::filesystem::create_directory(path);
        notices.clear();
        EXPECT_FALSE(form->ShowFile(path)) << path;
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].text, NotFound(path));
        EXPECT_EQ(notices[0].title, TApplication::Instance()->Title());
        EXPECT_EQ(notices[0].icon, QMessageBox::NoIcon);
        Open(path);  // OpenFile stops the same way
        // The list of notices is emptied at the top of the loop, so ShowFile and OpenFile account
        // for one each.
        EXPECT_EQ(notices.size(), 2u);
        EXPECT_EQ(Shown(), "one.nfo");
        EXPECT_EQ(Status(), status);
        EXPECT_EQ(FolderFiles->Count(), 5);
        EXPECT_EQ(FolderFiles->Position(), 2);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(OpenFileTest, UnopenableFileGivesTheErrorAndChangesNothing) {
    Open(Path("one.nfo"));
    // socket.nfo would match the pattern, so a rebuild would show twice: 6 entries instead of 5,
    // and position 0 instead of 1.
    FolderFiles->SetPosition(1);
    const std::string sock = Path("socket.nfo");
    // A socket exists and is no folder, so it gets past the not-found check and fails at the
    // opening itself. That is why an error is expected here and no notice.
    test::MakeSocket(sock);
    const QString status = Status();
    Open(sock);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.startsWith(QStringLiteral("Cannot open file \"%1\".").arg(QString::fromStdString(sock))))
        << errors[0].text.toStdString();
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(Shown(), "one.nfo");
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(FolderFiles->Count(), 5);
    EXPECT_EQ(FolderFiles->Position(), 1);
}

TEST_F(OpenFileTest, BareNameOpensFromTheCurrentFolderWithEntriesThatOpenFromThere) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // The path has no folder part, so the scan covers the current folder and the entries are bare
    // names too. They lead to the files only while that folder is current.
    Open("two.nfo");
    std::filesystem::current_path(previous);
    EXPECT_EQ(Shown(), "two.nfo");
    EXPECT_EQ(Status(), QStringLiteral(" two.nfo"));
    std::set<std::string> entries;
    for (int i = 0; i < FolderFiles->Count(); ++i) entries.insert(FolderFiles->Entry(i));
    EXPECT_EQ(entries, (std::set<std::string>{"one.nfo", "two.nfo", "three.nfo", "file_id.diz", "x.DIZ"}));

    // Entry 1 is a bare name, so the folder must be current again before the step opens it.
    std::filesystem::current_path(dir);
    form->N11Click();
    std::filesystem::current_path(previous);
    EXPECT_EQ(Shown(), FolderFiles->Entry(1));
}

TEST_F(OpenFileTest, NameThatIsNotUtf8IsOpenedAndShownWithReplacementCharacters) {
    const std::string odd = Path("caf\xE9.nfo");
    Touch(odd, "odd");
    Open(odd);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(Shown(), "odd");
    // The lone byte E9 is not valid UTF-8 and becomes U+FFFD in the displayed text. The list entry
    // keeps the raw byte, which is what the comparison with odd below depends on.
    EXPECT_TRUE(Status().contains(QChar(0xFFFD)));
    EXPECT_TRUE(Status().endsWith(QStringLiteral(".nfo")));
    int found = 0;
    for (int i = 0; i < FolderFiles->Count(); ++i) found += FolderFiles->Entry(i) == odd;
    EXPECT_EQ(found, 1);
}

// --- The Open command and its dialog --------------------------------------

struct DialogSeen {
    QStringList filters;
    QString selectedFilter, directory, nameField, title;
    // The starting values are the opposite of what the test expects, so a record that was never
    // filled in fails the checks.
    bool native = true, modal = false, sizeGrip = false;
    QFileDialog::FileMode mode{};
};

// Records what the dialog offers, then runs `act` on it.
void WhenDialogAppears(DialogSeen* seen, std::function<void(QFileDialog*)> act) {
    // The record is held by plain pointer, so it must outlive the dialog; callers declare it
    // before the command that opens the dialog. Since the dialog is modal, act has to confirm or
    // cancel it for that command to return.
    WhenModalAppears([seen, act = std::move(act)](QWidget* modal) {
        QFileDialog* d = AsFileDialog(modal);
        if (!d) return;
        auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // The test of combo is part of the loop condition, so a dialog without the filter box
        // leaves the list empty instead of reading through a null pointer.
        for (int i = 0; combo && i < combo->count(); ++i) seen->filters << combo->itemText(i);
        seen->selectedFilter = combo ? combo->currentText() : QString();
        seen->directory = d->directory().absolutePath();
        // These object names belong to the dialog that Qt draws itself; a native dialog would have
        // no such child widgets.
        seen->nameField = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        seen->title = d->windowTitle();
        seen->native = !d->testOption(QFileDialog::DontUseNativeDialog);
        seen->modal = d->windowModality() == Qt::ApplicationModal;
        seen->sizeGrip = d->isSizeGripEnabled();
        seen->mode = d->fileMode();
        // Comes last, because act changes the fields and closes the dialog.
        act(d);
    });
}

TEST_F(OpenFileTest, OpenCommandRemembersPathAndFilterOnlyAfterOk) {
    // First use: the first filter, no starting name.
    DialogSeen first;
    WhenDialogAppears(&first, [this](QFileDialog* d) { TypeAndConfirm(d, QString::fromStdString(Path("two.nfo"))); });
    form->N19Click();
    EXPECT_EQ(first.filters, (QStringList{QStringLiteral("NFO, DIZ"), test::Shown(kAllFiles)}));
    EXPECT_EQ(first.selectedFilter, QStringLiteral("NFO, DIZ"));
    EXPECT_FALSE(first.native);
    EXPECT_TRUE(first.modal);
    EXPECT_TRUE(first.sizeGrip);
    EXPECT_EQ(first.mode, QFileDialog::ExistingFile);
    EXPECT_EQ(Shown(), "two.nfo");
    EXPECT_EQ(form->OpenDialog1->FileName, Path("two.nfo"));
    // FilterIndex counts from 1, the combo box from 0: the first filter is 1 here and row 0 there.
    EXPECT_EQ(form->OpenDialog1->FilterIndex, 1);

    // Second use: starts at the last path; choose the all-files filter and a text file.
    DialogSeen second;
    WhenDialogAppears(&second, [this](QFileDialog* d) {
        auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        combo->setCurrentIndex(1);
        // Setting the index from code does not send activated, which Qt reserves for a choice by
        // the user, so it is sent by hand for the dialog to take up the new filter.
        Q_EMIT combo->activated(1);
        TypeAndConfirm(d, QString::fromStdString(Path("notes.txt")));
    });
    form->N19Click();
    // The remembered path is split: its folder becomes the starting directory and its last part
    // fills the name field.
    EXPECT_EQ(second.directory, QString::fromStdString(dir));
    EXPECT_EQ(second.nameField, QStringLiteral("two.nfo"));
    EXPECT_EQ(Shown(), "notes.txt");
    EXPECT_EQ(form->OpenDialog1->FileName, Path("notes.txt"));
    EXPECT_EQ(form->OpenDialog1->FilterIndex, 2);
    EXPECT_EQ(FolderFiles->Position(), 0);

    // Cancel after switching the filter back and typing a name: nothing changes.
    FolderFiles->SetPosition(3);
    DialogSeen third;
    WhenDialogAppears(&third, [this](QFileDialog* d) {
        auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        combo->setCurrentIndex(0);
        Q_EMIT combo->activated(0);
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(Path("one.nfo")));
        Cancel(d);
    });
    form->N19Click();
    // The third dialog opens on the second filter, so the index 2 stored after the last OK is
    // really used and not merely kept.
    EXPECT_EQ(third.selectedFilter, test::Shown(kAllFiles));
    EXPECT_EQ(third.nameField, QStringLiteral("notes.txt"));
    EXPECT_EQ(Shown(), "notes.txt");
    EXPECT_EQ(form->OpenDialog1->FileName, Path("notes.txt"));
    EXPECT_EQ(form->OpenDialog1->FilterIndex, 2);
    // Opening a file would have set the position to 0, so 3 shows that the cancelled dialog opened
    // nothing.
    EXPECT_EQ(FolderFiles->Position(), 3);

    // Opening by other ways leaves the dialog's memory alone.
    Open(Path("one.nfo"));
    EXPECT_EQ(form->OpenDialog1->FileName, Path("notes.txt"));
}

TEST_F(OpenFileTest, TypedNameGetsTheDefaultExtensionAndMustExist) {
    DialogSeen seen;
    // Shared between the test and the stored function, which holds its own copy of the pointer; a
    // plain bool captured by value would never report back.
    auto stillOpen = std::make_shared<bool>(false);
    WhenDialogAppears(&seen, [this, stillOpen](QFileDialog* d) {
        // A name that does not exist is not confirmed: the dialog stays.
        TypeAndConfirm(d, QString::fromStdString(Path("nothing")));
        *stillOpen = d->isVisible();
        // A message about the missing file would be modal above the dialog and block it, so it is
        // closed before the second try. The comparison with d keeps the dialog itself open.
        if (QWidget* warning = QApplication::activeModalWidget(); warning && warning != d) warning->close();
        TypeAndConfirm(d, QString::fromStdString(Path("one")));  // becomes one.nfo
    });
    form->N19Click();
    EXPECT_TRUE(*stillOpen);
    EXPECT_EQ(Shown(), "one.nfo");
    EXPECT_EQ(form->OpenDialog1->FileName, Path("one.nfo"));
}

TEST_F(OpenFileTest, DialogMatchesPatternsRegardlessOfCase) {
    Touch(Path("LOUD.NFO"));
    Touch(Path("Mixed.Diz"));
    DialogSeen seen;
    auto listed = std::make_shared<QStringList>();
    const QString folder = QString::fromStdString(dir);
    WhenDialogAppears(&seen, [listed, folder](QFileDialog* d) {
        d->setDirectory(folder);
        auto* view = d->findChild<QListView*>(QStringLiteral("listView"));
        WaitForFolderListing(d);
        // The dialog's model reads the folder in the background, so the rows arrive late. This
        // waits in steps of 5 ms, about one second at most, for the seven matches: five from SetUp
        // and the two made here.
        for (int i = 0; i < 200 && view->model()->rowCount(view->rootIndex()) < 7; ++i) QTest::qWait(5);
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            *listed << view->model()->index(r, 0, view->rootIndex()).data().toString();
        Cancel(d);
    });
    form->N19Click();
    // The sort is by character code, which puts capitals before small letters, so LOUD.NFO and
    // Mixed.Diz come first in the expected list.
    listed->sort();
    EXPECT_EQ(*listed, (QStringList{QStringLiteral("LOUD.NFO"), QStringLiteral("Mixed.Diz"), QStringLiteral("file_id.diz"), QStringLiteral("one.nfo"), QStringLiteral("three.nfo"), QStringLiteral("two.nfo"), QStringLiteral("x.DIZ")}));
}

TEST_F(OpenFileTest, DoubleClickOnTheViewRunsTheOpenCommand) {
    DialogSeen seen;
    WhenDialogAppears(&seen, [](QFileDialog* d) { Cancel(d); });
    form->show();
    QTest::mouseDClick(form->Memo1->viewport(), Qt::LeftButton);
    Settle();
    // The filters are filled in when the dialog appears, so a non-empty list proves that the
    // double click opened it.
    EXPECT_FALSE(seen.filters.isEmpty());
}

// Records what would have gone to the desktop's handler of addresses.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QStringList urls;
public Q_SLOTS:
    // setUrlHandler finds this slot by its name, given as "open", and calls it with the address,
    // so name and parameter must stay as they are.
    void open(const QUrl& url) { urls << url.toString(); }
};

TEST_F(OpenFileTest, DoubleClickOnAnAddressRunsTheOpenCommandAndOpensNothing) {
    OpenedUrls opened;
    for (const char* scheme : {"http", "mailto"}) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "open");
    form->Memo1->SetText(TextBuffer::FromBytes("www.group.org crew@group.org"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The web address covers columns 0 to 12 and the mail address 14 to 27, so 5 and 20 fall
    // inside one each.
    for (std::size_t col : {5u, 20u}) {
        DialogSeen seen;
        WhenDialogAppears(&seen, [](QFileDialog* d) { Cancel(d); });
        // A little to the right and half a cell down, so that the point lies inside the character
        // and not on its border.
        const QPoint at = form->Memo1->PointOf(TextPos{0, col}) + QPoint(2, form->Memo1->CellHeight() / 2);
        // Without a link under the point the test would pass without testing anything.
        ASSERT_TRUE(form->Memo1->LinkAt(at).has_value());
        QTest::mouseDClick(form->Memo1->viewport(), Qt::LeftButton, {}, at);
        Settle();
        EXPECT_FALSE(seen.filters.isEmpty()) << "column " << col;
    }
    // Waits past the double-click interval, so that an address opened with a delay after a single
    // click would have been recorded by now.
    QTest::qWait(QApplication::doubleClickInterval() + 150);
    EXPECT_TRUE(opened.urls.isEmpty());
    // The handlers are registered for the whole process and refer to a local object, so they are
    // withdrawn before it goes out of scope.
    for (const char* scheme : {"http", "mailto"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST(OpenDialogFilter, SplitsPairsAndMakesStarDotStarMatchAll) {
    // The text alternates label and patterns. Semicolons become spaces, as Qt expects, and "*.*"
    // becomes "*", since Qt's wildcard would otherwise leave out names without a dot. The label
    // keeps its own "(*.*)".
    EXPECT_EQ(QtNameFilters(QStringLiteral("NFO, DIZ|*.nfo;*.diz|Все файлы (*.*)|*.*")),
              (QStringList{QStringLiteral("NFO, DIZ (*.nfo *.diz)"), QStringLiteral("Все файлы (*.*) (*)")}));
    EXPECT_EQ(QtNameFilters(QString()), QStringList());
}

}  // namespace
}  // namespace glintra

#include "navigation_open_file_test.moc"
