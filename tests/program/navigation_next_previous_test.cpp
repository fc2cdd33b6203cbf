// Next and Previous: the steps through the folder list and the toolbar buttons.
#include "navigation_fixture.h"

namespace glintra {
namespace {

using test::NavigationTest;
using test::Touch;

constexpr int kSame = -2;  // the view keeps what it showed

enum class Command { Next,
                     Previous };

struct Row {
    Command command;
    int shownEntry;  // index of the entry now in view, or kSame
    int position;
    bool nextEnabled, previousEnabled;
};

class NextPreviousTest : public NavigationTest {
protected:
    // A folder of `count` .nfo files, each holding its own name.
    std::string MakeFolder(const std::string& name, int count) {
        const std::string folder = Path(name);
        std::filesystem::create_directory(folder);
        for (int i = 0; i < count; ++i) {
            const std::string file = "f" + std::to_string(i) + ".nfo";
            Touch(folder + "/" + file, file);
        }
        return folder;
    }
    static std::string Name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

    void Run(const std::vector<Row>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const std::string before = Shown();
            TApplication::Instance()->Guard([&] {
                // As chosen from the View menu, which runs whatever the buttons show.
                (r.command == Command::Next ? form->N11 : form->N21)->trigger();
            });
            Settle();
            SCOPED_TRACE("row " + std::to_string(i));
            if (r.shownEntry == kSame) EXPECT_EQ(Shown(), before);
            else EXPECT_EQ(Shown(), Name(FolderFiles->Entry(r.shownEntry)));
            EXPECT_EQ(FolderFiles->Position(), r.position);
            EXPECT_EQ(NextEnabled(), r.nextEnabled);
            EXPECT_EQ(PreviousEnabled(), r.previousEnabled);
        }
    }
};

TEST_F(NextPreviousTest, ThreeEntriesFromTheFirst) {
    const std::string folder = MakeFolder("three", 3);
    Open(folder + "/f0.nfo");
    ASSERT_EQ(FolderFiles->Count(), 3);
    Open(FolderFiles->Entry(0));
    EXPECT_TRUE(NextEnabled());
    EXPECT_TRUE(PreviousEnabled());
    Run({
        {Command::Next, 1, 1, true, true},
        {Command::Next, 2, 2, true, true},
        {Command::Next, kSame, 2, false, true},  // at the end: only the buttons switch
        {Command::Next, kSame, 2, false, true},
        {Command::Previous, 1, 1, true, true},
        {Command::Previous, 0, 0, true, true},
        {Command::Previous, kSame, 0, true, false},  // no wrap-around
        {Command::Next, 1, 1, true, true},
    });
    EXPECT_TRUE(notices.empty());
}

TEST_F(NextPreviousTest, OneEntry) {
    const std::string folder = MakeFolder("one", 1);
    Open(folder + "/f0.nfo");
    Run({
        {Command::Next, kSame, 0, false, true},
        {Command::Previous, kSame, 0, true, false},
        {Command::Previous, kSame, 0, true, false},
    });
}

TEST_F(NextPreviousTest, OpeningTheThirdEntryStartsAtTheFirst) {
    const std::string folder = MakeFolder("third", 3);
    Open(folder + "/f0.nfo");
    const std::string third = FolderFiles->Entry(2);
    Open(third);
    EXPECT_EQ(FolderFiles->Position(), 0);
    Run({
        {Command::Previous, kSame, 0, true, false},  // the opened file stays in view
        {Command::Next, 1, 1, true, true},
    });
    EXPECT_EQ(Shown(), Name(FolderFiles->Entry(1)));
}

TEST_F(NextPreviousTest, DisabledButtonOutlivesAFolderChangeAndTheMenuStillSteps) {
    const std::string first = MakeFolder("first", 2);
    const std::string second = MakeFolder("second", 3);
    Open(first + "/f0.nfo");
    Run({
        {Command::Next, 1, 1, true, true},
        {Command::Next, kSame, 1, false, true},
    });
    Open(second + "/f1.nfo");  // opening never touches the buttons
    EXPECT_FALSE(NextEnabled());
    EXPECT_TRUE(PreviousEnabled());
    EXPECT_EQ(FolderFiles->Position(), 0);
    // The disabled button cannot be pressed; its menu item stays enabled.
    form->show();
    QTest::mouseClick(form->ToolButton11, Qt::LeftButton);
    Settle();
    EXPECT_EQ(FolderFiles->Position(), 0);
    EXPECT_TRUE(form->N11->isEnabled());
    EXPECT_TRUE(form->N21->isEnabled());
    Run({
        {Command::Next, 1, 1, false, true},  // from the menu: the handler runs anyway
        {Command::Previous, 0, 0, true, true},
        {Command::Previous, kSame, 0, true, false},
    });
    for (int i = 0; i < FolderFiles->Count(); ++i)
        EXPECT_EQ(FolderFiles->Entry(i).substr(0, second.size() + 1), second + "/");
}

TEST_F(NextPreviousTest, NothingToStepThroughLeavesEverythingAlone) {
    // No file opened yet.
    Run({
        {Command::Next, kSame, -1, true, true},
        {Command::Previous, kSame, -1, true, true},
    });
    // A folder without .nfo or .diz files, with the buttons in a mixed state.
    const std::string folder = Path("plain");
    std::filesystem::create_directory(folder);
    Touch(folder + "/readme.txt", "readme.txt");
    form->ToolButton11->setEnabled(false);
    Open(folder + "/readme.txt");
    Run({
        {Command::Next, kSame, -1, false, true},
        {Command::Previous, kSame, -1, false, true},
    });
    EXPECT_EQ(Shown(), "readme.txt");
    EXPECT_TRUE(notices.empty());
}

TEST_F(NextPreviousTest, VanishedEntryGivesTheNoticeAndTheNextPressMovesOn) {
    const std::string folder = MakeFolder("gaps", 4);
    Open(folder + "/f0.nfo");
    Open(FolderFiles->Entry(0));
    const std::string deleted = FolderFiles->Entry(1);
    const std::string nowFolder = FolderFiles->Entry(2);
    std::filesystem::remove(deleted);
    std::filesystem::remove(nowFolder);
    std::filesystem::create_directory(nowFolder);
    const QString status = Status();
    Run({
        {Command::Next, kSame, 1, true, true},
        {Command::Next, kSame, 2, true, true},
    });
    EXPECT_EQ(Status(), status);  // the previous file stays in view and named
    Run({
        {Command::Next, 3, 3, true, true},
        {Command::Previous, kSame, 2, true, true},
    });
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].text, NotFound(deleted));  // the entry's full path
    EXPECT_EQ(notices[1].text, NotFound(nowFolder));
    EXPECT_EQ(notices[2].text, NotFound(nowFolder));
    EXPECT_EQ(FolderFiles->Count(), 4);  // the list is not rebuilt
    EXPECT_NE(Status(), status);         // entry 3 was shown in the end
}

TEST_F(NextPreviousTest, UnreadableEntryGivesTheErrorAfterThePositionMoved) {
    const std::string folder = MakeFolder("locked", 3);
    Open(folder + "/f0.nfo");
    Open(FolderFiles->Entry(0));
    const std::string locked = FolderFiles->Entry(1);
    std::filesystem::remove(locked);
    test::MakeSocket(locked);
    const QString status = Status();
    form->ToolButton9->setEnabled(false);
    Run({
        {Command::Next, kSame, 1, true, true},  // Previous was enabled before the error
    });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.contains(QString::fromStdString(locked)));
    EXPECT_EQ(Status(), status);
    Run({{Command::Next, 2, 2, true, true}});
}

TEST_F(NextPreviousTest, NamesThatAreNotUtf8AreSteppedOnto) {
    const std::string folder = Path("odd");
    std::filesystem::create_directory(folder);
    const std::string odd = "\xE9t\xE9.nfo";
    Touch(folder + "/a.nfo", "a.nfo");
    Touch(folder + "/" + odd, odd);
    Open(folder + "/a.nfo");
    Open(FolderFiles->Entry(0));
    Run({{Command::Next, 1, 1, true, true}});
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(Status(), QStringLiteral(" ") + QFile::decodeName(QByteArray::fromStdString(FolderFiles->Entry(1))));
    // Whichever came first, the odd name was opened by its bytes and named with
    // replacement characters.
    Open(folder + "/" + odd);
    EXPECT_EQ(Shown(), odd);
    EXPECT_TRUE(Status().contains(QChar(0xFFFD)));
}

}  // namespace
}  // namespace glintra
