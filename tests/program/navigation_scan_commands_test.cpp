// Commands that arrive while a folder scan lets events run: each is issued from
// inside the scan's event handling, and the list must come out whole and of
// one folder.
#include <fcntl.h>
#include <set>

#include "form_test_support.h"
#include "navigation_fixture.h"
#include "platform/topendialog.h"

namespace glintra {
namespace {

using test::NavigationTest;
using test::Touch;
using test::WhenModalAppears;

constexpr int kBigEntries = 20000;

class ScanCommandsTest : public NavigationTest {
protected:
    static void SetUpTestSuite() {
        bigDir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(bigDir->isValid());
        big = bigDir->path().toStdString();
        // A third .nfo, a third .diz, the rest other names; all empty but the first.
        for (int i = 0; i < kBigEntries; ++i) {
            const char* ext = i % 3 == 0 ? ".nfo" : i % 3 == 1 ? ".DIZ"
                                                               : ".txt";
            const std::string path = big + "/e" + std::to_string(i) + ext;
            const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
            if (i % 3 != 2) ++bigMatches;
        }
        Touch(big + "/e0.nfo", "big");
    }
    static void TearDownTestSuite() { bigDir.reset(); }

    void SetUp() override {
        NavigationTest::SetUp();
        SetFindFilesPumpInterval(std::chrono::microseconds(0));  // events at every entry
        small = Path("small");
        std::filesystem::create_directory(small);
        for (const char* name : {"s0.nfo", "s1.nfo", "s2.diz"}) Touch(small + "/" + name, name);
    }

    // Runs `command` once, from inside the scan's event handling, as soon as a
    // scan runs and the list holds at least `entries` entries.
    void DuringScan(int entries, std::function<void()> command) {
        auto* timer = new QTimer(form.get());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [this, timer, entries, command = std::move(command)] {
            if (!test::ScanRunning(*form) || FolderFiles->Count() < entries) return;
            timer->stop();
            timer->deleteLater();
            ++commandsRun;
            TApplication::Instance()->Guard(command);
        });
        timer->start();
    }

    // The list is whole, holds one folder only and has no entry twice.
    void ExpectWholeListOf(const std::string& folder, int count) {
        EXPECT_EQ(FolderFiles->Count(), count);
        std::set<std::string> unique;
        for (int i = 0; i < FolderFiles->Count(); ++i) {
            const std::string& e = FolderFiles->Entry(i);
            EXPECT_EQ(e.substr(0, folder.size() + 1), folder + "/") << e;
            unique.insert(e);
        }
        EXPECT_EQ(static_cast<int>(unique.size()), FolderFiles->Count());
    }

    static inline std::unique_ptr<QTemporaryDir> bigDir;
    static inline std::string big;
    static inline int bigMatches = 0;
    std::string small;
    int commandsRun = 0;
};

TEST_F(ScanCommandsTest, NextAndPreviousWaitForTheWholeListAndRunInOrder) {
    struct Case {
        std::vector<char> presses;  // 'n' Next, 'p' Previous, issued during the scan
        int position;
        bool nextEnabled, previousEnabled;
    };
    for (const Case& c : {Case{{'n'}, 1, true, true}, Case{{'p'}, 0, true, false},
                          Case{{'n', 'n', 'p'}, 1, true, true}, Case{{'p', 'n'}, 1, true, true}}) {
        form->ToolButton11->setEnabled(true);
        form->ToolButton9->setEnabled(true);
        commandsRun = 0;
        int at = 100;
        for (char press : c.presses) {
            DuringScan(at, [this, press] { press == 'n' ? form->N11Click() : form->N21Click(); });
            at += 500;
        }
        Open(big + "/e0.nfo");
        EXPECT_EQ(commandsRun, static_cast<int>(c.presses.size()));
        ExpectWholeListOf(big, bigMatches);
        EXPECT_EQ(FolderFiles->Position(), c.position);
        EXPECT_EQ(NextEnabled(), c.nextEnabled);
        EXPECT_EQ(PreviousEnabled(), c.previousEnabled);
        EXPECT_EQ(Shown(), c.position == 0 ? std::string("big") : std::string());
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(notices.empty());
}

TEST_F(ScanCommandsTest, OpenFromTheDialogSupersedesTheRunningScan) {
    // A Next pressed before the newer open belonged to the list it replaced.
    DuringScan(50, [this] { form->N11Click(); });
    DuringScan(100, [this] {
        WhenModalAppears([this](QWidget* modal) {
            if (QFileDialog* d = test::AsFileDialog(modal))
                test::TypeAndConfirm(d, QString::fromStdString(small + "/s1.nfo"));
        });
        form->N19Click();
    });
    Open(big + "/e0.nfo");
    EXPECT_EQ(commandsRun, 2);
    ExpectWholeListOf(small, 3);
    EXPECT_EQ(FolderFiles->Position(), 0);
    EXPECT_EQ(Shown(), "s1.nfo");
    EXPECT_EQ(form->OpenDialog1->FileName, small + "/s1.nfo");
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScanCommandsTest, DroppedFileSupersedesTheRunningScanAlsoNested) {
    // A drop opens its file with OpenFile; a rebuild of the same folder must not
    // get the old scan's entries twice, and the newest of nested opens wins.
    struct Case {
        std::vector<std::string> opens;  // each issued during the scan before it
        std::string folder;
        int count;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {{big + "/e3.nfo"}, big, bigMatches, ""},
        {{small + "/s2.diz"}, small, 3, "s2.diz"},
        {{big + "/e3.nfo", small + "/s0.nfo"}, small, 3, "s0.nfo"},
        {{small + "/s0.nfo", big + "/e0.nfo"}, big, bigMatches, "big"},
    };
    for (const Case& c : cases) {
        commandsRun = 0;
        // The first open is issued during the outer scan; each later one during
        // the scan of the open before it.
        std::function<void()> chain;
        for (auto it = c.opens.rbegin(); it != c.opens.rend(); ++it) {
            const std::string& path = *it;
            std::function<void()> inner = chain;
            chain = [this, path, inner] {
                if (inner) DuringScan(1, inner);  // inside the scan this open starts
                form->OpenFile(path);
            };
        }
        DuringScan(100, chain);
        Open(big + "/e0.nfo");
        EXPECT_EQ(commandsRun, static_cast<int>(c.opens.size()));
        ExpectWholeListOf(c.folder, c.count);
        EXPECT_EQ(FolderFiles->Position(), 0);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(test::ScanRunning(*form), false);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScanCommandsTest, FailedOpenDuringTheScanLeavesTheScanRunning) {
    const std::string sock = small + "/socket.nfo";
    test::MakeSocket(sock);
    DuringScan(100, [this] { form->OpenFile(small + "/missing.nfo"); });
    DuringScan(200, [this, sock] { form->OpenFile(sock); });
    Open(big + "/e0.nfo");
    EXPECT_EQ(commandsRun, 2);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, NotFound(small + "/missing.nfo"));
    EXPECT_EQ(errors.size(), 1u);
    ExpectWholeListOf(big, bigMatches);
    EXPECT_EQ(FolderFiles->Position(), 0);
    EXPECT_EQ(Shown(), "big");
}

TEST_F(ScanCommandsTest, CloseEndsTheScanAtOnceAndThenCloses) {
    // On a slow folder a scan can take minutes: a close (or a termination
    // signal) must not wait for it.
    QApplication::setQuitOnLastWindowClosed(false);
    form->show();
    bool visibleAfterClose = false;
    int listedAtClose = -1;
    DuringScan(100, [&] {
        form->close();
        visibleAfterClose = form->isVisible();
        listedAtClose = FolderFiles->Count();
    });
    DuringScan(300, [this] { form->N11Click(); });  // never runs: no more events come in the scan
    form->OpenFile(big + "/e0.nfo");
    // The scan appended nothing after the close; the window closes right after.
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_EQ(commandsRun, 1);
    EXPECT_EQ(FolderFiles->Count(), listedAtClose);
    EXPECT_LT(listedAtClose, bigMatches);
    EXPECT_FALSE(test::ScanRunning(*form));
    Settle();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Shown(), "big");
    EXPECT_TRUE(errors.empty());
    QApplication::setQuitOnLastWindowClosed(true);
}

}  // namespace
}  // namespace glintra
