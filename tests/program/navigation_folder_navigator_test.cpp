// The folder navigator on a bare window: what Next and Previous show and how
// they switch their buttons, and what waits for a rebuild that lets events run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "navigation/folder_files.h"
#include "navigation/folder_navigator.h"

namespace glintra {
namespace {

// The navigator gets a callback that records the path it is asked to show, so these tests check
// the sequence of steps without opening a file in a viewer.
class FolderNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        list = std::make_unique<TFolderFiles>();
        // A unique_ptr cannot be copied, so the navigator works on the fixture's own pointer and
        // sees it when a test resets the list.
        navigator = new TFolderNavigator(window, list, [this](const std::string& path) {
            shown.push_back(path);
            return true;
        });
        navigator->SetButtons(&next, &previous);
    }
    // The interval is set through a free function, not on the navigator, so a test that changes it
    // would affect the next one. Restoring it here also works when an assertion ends the test
    // early.
    void TearDown() override { SetFindFilesPumpInterval(std::chrono::milliseconds(5)); }

    // Makes the files in the folder `sub`, then lists it as an open of the first would.
    void Folder(const std::string& sub, const std::vector<std::string>& names) {
        QDir(dir.path()).mkdir(QString::fromStdString(sub));
        for (const std::string& name : names) std::ofstream(Path(sub + "/" + name)) << name;
        navigator->ListFolderOf(Path(sub + "/" + names.front()));
    }
    std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
    // Runs the events that are due, among them a step or a close that was put off during a
    // rebuild.
    static void Settle() { QCoreApplication::processEvents(); }

    QTemporaryDir dir;
    QWidget window;
    QWidget next, previous;
    std::unique_ptr<TFolderFiles> list;
    TFolderNavigator* navigator = nullptr;
    std::vector<std::string> shown;
};

TEST_F(FolderNavigatorTest, stepsShowTheNeighboursAndSwitchTheButtonsOnlyAtTheEnds) {
    struct Step {
        int command;  // +1 Next, -1 Previous
        int shown;    // the entry shown, or -1 for none
        int position;
        bool next, previous;  // the buttons' enabled state afterwards
    };
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<Step> steps;
    };
    // With three entries the position starts at 0, so two steps show entries 1 and 2. The third
    // Next shows nothing and disables its button; the Previous after it shows entry 1 and enables
    // Next again. An empty list differs from a single entry: there the buttons are not switched at
    // all.
    const Case cases[] = {
        {"three entries",
         {"a.nfo", "b.nfo", "c.nfo"},
         {{+1, 1, 1, true, true}, {+1, 2, 2, true, true}, {+1, -1, 2, false, true}, {-1, 1, 1, true, true}, {-1, 0, 0, true, true}, {-1, -1, 0, true, false}}},
        {"one entry", {"only.diz"}, {{+1, -1, 0, false, true}, {-1, -1, 0, true, false}}},
        {"no entry", {"x.txt"}, {{+1, -1, -1, true, true}, {-1, -1, -1, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases with entries end with Previous disabled, and listing a folder does not change
        // that, so the state would leak into the next case.
        next.setEnabled(true);
        previous.setEnabled(true);
        Folder(c.name, c.files);
        // An open leaves the buttons alone and shows nothing itself.
        EXPECT_TRUE(shown.empty());
        for (const Step& step : c.steps) {
            // Leaves just this step's result to compare. The check for emptiness after Folder also
            // relies on the last step of the case before showing nothing.
            shown.clear();
            step.command > 0 ? navigator->Next() : navigator->Previous();
            if (step.shown < 0)
                EXPECT_TRUE(shown.empty());
            else
                EXPECT_EQ(shown, std::vector<std::string>{list->Entry(step.shown)});
            EXPECT_EQ(list->Position(), step.position);
            EXPECT_EQ(next.isEnabled(), step.next);
            EXPECT_EQ(previous.isEnabled(), step.previous);
        }
    }
}

TEST_F(FolderNavigatorTest, withoutAListTheStepsDoNothing) {
    list.reset();
    // One button on and one off, so that switching either of them would be noticed.
    previous.setEnabled(false);
    navigator->Next();
    navigator->Previous();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(next.isEnabled());
    EXPECT_FALSE(previous.isEnabled());
}

TEST_F(FolderNavigatorTest, aStepDuringARebuildRunsOnTheFinishedList_aCloseFollowsItsEnd) {
    SetFindFilesPumpInterval(std::chrono::microseconds(0));  // events at every entry
    std::vector<std::string> names;
    for (int i = 0; i < 50; ++i) names.push_back("e" + std::to_string(i) + ".nfo");
    for (const std::string& name : names) std::ofstream(Path(name)) << name;

    bool ranDuringScan = false;
    // A timer of zero fires when events are next processed. Nothing does that before ListFolderOf,
    // so the function runs in the middle of the scan.
    QTimer::singleShot(0, navigator, [&] {
        ranDuringScan = navigator->ScanRunning();
        navigator->Next();
    });
    navigator->ListFolderOf(Path(names.front()));
    // Had the timer fired outside the scan, the checks below would prove nothing about waiting.
    ASSERT_TRUE(ranDuringScan);
    EXPECT_TRUE(shown.empty());  // it waited
    Settle();
    ASSERT_EQ(list->Count(), 50);
    // The step ran on the complete list, from position 0 to 1, and not on the few entries known
    // when it was asked for.
    EXPECT_EQ(shown, std::vector<std::string>{list->Entry(1)});
    EXPECT_EQ(list->Position(), 1);

    window.show();
    bool openDuringScan = false;
    QTimer::singleShot(0, navigator, [&] {
        window.close();
        // Read right after the close: the window must still be visible, because the close itself
        // is carried out after the scan has returned.
        openDuringScan = window.isVisible();
    });
    navigator->ListFolderOf(Path(names.front()));
    EXPECT_TRUE(openDuringScan);
    EXPECT_LT(list->Count(), 50);  // the close ended the scan at once
    Settle();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(navigator->ScanRunning());
}

}  // namespace
}  // namespace glintra
