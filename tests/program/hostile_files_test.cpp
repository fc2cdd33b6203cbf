// Hostile files opened end to end through OpenFile, as the Open command does
// after its dialog: each gives the not-found notice, an error box or a correct
// view, and none hangs, crashes or takes memory out of proportion to its text.
//
// The test steps in between the existence test and the read, and between two
// reads, through the linker: stat and read are wrapped (tests/CMakeLists.txt),
// so a file can be deleted or truncated at exactly that moment.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "main/tform1.h"
#include "navigation/folder_files.h"
#include "core/text/text_buffer.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"
#include "platform/tstatusbar.h"
#include "fifo_writer.h"
#include "test_support.h"

using namespace glintra;

// --- Stepping in between --------------------------------------------------

namespace {
std::string g_deleteAfterStat;  // unlinked right after its existence test
ino_t g_truncateInode = 0;      // the file to cut short while it is read
off_t g_truncateTo = 0;
std::size_t g_readChunk = 1 << 20;  // reads of that file return at most this
}  // namespace

extern "C" int __real_stat(const char* path, struct stat* st);
extern "C" ssize_t __real_read(int fd, void* buffer, size_t count);

extern "C" int __wrap_stat(const char* path, struct stat* st) {
    const int result = __real_stat(path, st);
    if (result == 0 && !g_deleteAfterStat.empty() && g_deleteAfterStat == path) {
        ::unlink(path);
        g_deleteAfterStat.clear();
    }
    return result;
}

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count) {
    struct stat st {};
    if (g_truncateInode == 0 || ::fstat(fd, &st) != 0 || st.st_ino != g_truncateInode)
        return __real_read(fd, buffer, count);
    // A short read is every file's right; after the first one the file shrinks,
    // as if another program cut it while we read.
    const ssize_t n = __real_read(fd, buffer, std::min(count, g_readChunk));
    if (n > 0) {
        if (::ftruncate(fd, g_truncateTo) != 0) {
            // The descriptor is read-only: cut it through its name instead.
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            [[maybe_unused]] const int rc = ::truncate(self.c_str(), g_truncateTo);
        }
        g_truncateInode = 0;
    }
    return n;
}

namespace {

// --- What the user saw ----------------------------------------------------

// The boxes a case showed, each answered with OK.
using Seen = std::vector<test::SeenModal>;

// Peak resident memory of this process, in KiB, since the last ResetPeak().
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
long CurrentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string s;
    s.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) s.append(piece);
    return s;
}

class HostileFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }  // a FIFO reader that left

    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        TApplication::Instance()->SetRawArguments({});
        form_ = std::make_unique<TForm1>();
        form_->FormCreate();
        // A known state before each case: one ordinary file shown.
        known_ = Path("known.nfo");
        test::WriteFile(known_, "known text\r\n");
        ASSERT_TRUE(Open(known_).empty());
        ASSERT_EQ(form_->Memo1->Text().NormalisedText(), "known text\r\n");
    }
    void TearDown() override {
        g_deleteAfterStat.clear();
        g_truncateInode = 0;
        form_->hide();
        form_->FormDestroy();
        form_.reset();
        test::RemoveTree(dir_.path().toStdString());  // names that are not UTF-8 too
    }

    std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }

    Seen Open(const std::string& path) {
        test::ModalWatch boxes;
        TApplication::Instance()->Guard([&] { form_->OpenFile(path); });
        for (const test::SeenModal& seen : boxes.Seen())
            if (!seen.isBox) ADD_FAILURE() << "unexpected modal window " << seen.name.toStdString();
        return boxes.Seen();
    }

    std::string ViewText() const { return form_->Memo1->Text().NormalisedText(); }
    QString Status() const { return form_->StatusBar1->PanelText(); }

    // The case gave the notice with `path`, and changed nothing.
    void ExpectNotice(const Seen& seen, const std::string& path) {
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_FALSE(seen[0].IsErrorBox());
        EXPECT_EQ(seen[0].text, QStringLiteral("Файл %1 не найден!").arg(QFile::decodeName(path.c_str())));
        ExpectUnchanged();
    }
    // The case gave one error box whose text starts with `start`, and the
    // view, the status line and the folder list kept their state.
    void ExpectError(const Seen& seen, const QString& start) {
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].IsErrorBox());
        EXPECT_TRUE(seen[0].text.startsWith(start)) << seen[0].text.toStdString();
        ExpectUnchanged();
    }
    void ExpectUnchanged() {
        EXPECT_EQ(ViewText(), "known text\r\n");
        EXPECT_EQ(Status(), QStringLiteral(" ") + QString::fromStdString(known_));
    }
    // The case showed its file: no box, the path in the status line.
    void ExpectView(const Seen& seen, const std::string& path) {
        EXPECT_TRUE(seen.empty()) << seen.front().text.toStdString();
        EXPECT_EQ(Status(), QStringLiteral(" ") + QFile::decodeName(path.c_str()));
    }
    // Paints the view at its top and scrolled to its far end, as a user would
    // look at a text: neither may hang.
    void LookAtEveryCorner() {
        form_->show();
        form_->Memo1->viewport()->grab();
        form_->Memo1->verticalScrollBar()->setValue(form_->Memo1->verticalScrollBar()->maximum());
        form_->Memo1->horizontalScrollBar()->setValue(form_->Memo1->horizontalScrollBar()->maximum());
        form_->Memo1->viewport()->grab();
        form_->Memo1->horizontalScrollBar()->setValue(form_->Memo1->horizontalScrollBar()->maximum() / 2);
        form_->Memo1->viewport()->grab();
    }

    QTemporaryDir dir_;
    std::unique_ptr<TForm1> form_;
    std::string known_;
};

// --- Entries that are not plain files ----------------------------------------

TEST_F(HostileFiles, socketGivesTheErrorBox) {
    const std::string path = Path("socket.nfo");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 1), 0);  // a live socket: someone listens, still no file
    ExpectError(Open(path), QStringLiteral("Cannot open file \"%1\". ").arg(QString::fromStdString(path)));
    ::close(fd);
}

TEST_F(HostileFiles, symbolicLinksThatLeadNowhereGiveTheNotice) {
    const std::string loopA = Path("loop-a.nfo"), loopB = Path("loop-b.nfo"), self = Path("self.nfo");
    ASSERT_EQ(::symlink(loopB.c_str(), loopA.c_str()), 0);
    ASSERT_EQ(::symlink(loopA.c_str(), loopB.c_str()), 0);
    ASSERT_EQ(::symlink(self.c_str(), self.c_str()), 0);
    const std::string dangling = Path("dangling.nfo");
    ASSERT_EQ(::symlink(Path("gone.nfo").c_str(), dangling.c_str()), 0);
    const std::string toFolder = Path("folder-link.nfo");
    ASSERT_EQ(::symlink(dir_.path().toStdString().c_str(), toFolder.c_str()), 0);
    for (const std::string& path : {loopA, self, dangling, toFolder}) {
        SCOPED_TRACE(path);
        ExpectNotice(Open(path), path);
    }
}

TEST_F(HostileFiles, fifoWithoutWriterShowsAnEmptyText) {
    const std::string path = Path("fifo.nfo");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    const Seen seen = Open(path);
    ExpectView(seen, path);
    EXPECT_EQ(ViewText(), "");
}

// A writer that gives a line, waits, gives another, and so on: the view shows
// what has come so far, a prefix of the whole, and the program goes on.
TEST_F(HostileFiles, fifoWithSlowWriterShowsWhatHasArrived) {
    const std::string path = Path("slow.nfo");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    test::FifoFeed feed{.pieces = {}, .pause = std::chrono::milliseconds(100)};
    for (int i = 0; i < 20; ++i) feed.pieces.push_back("line " + std::to_string(i) + "\n");
    test::FifoWriter writer(path, feed);
    const Seen seen = Open(path);
    writer.Stop();
    EXPECT_EQ(writer.Failure(), "");
    ExpectView(seen, path);
    const std::string shown = ViewText();
    std::string whole;
    for (const std::string& line : feed.pieces) whole += line;
    EXPECT_EQ(NormaliseLineBreaks(whole).substr(0, shown.size()), shown);
}

// A writer that never stops: the program stops reading within the capacity
// of the view, shows what it has or says that the text is too long.
TEST_F(HostileFiles, fifoWithEndlessWriterEnds) {
    const std::string path = Path("endless.nfo");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    test::FifoWriter writer(path, {.pieces = {Repeat("y\n", 32 * 1024)}, .pause = {}, .endless = true});
    const Seen seen = Open(path);
    writer.Stop();
    EXPECT_EQ(writer.Failure(), "");
    if (seen.empty()) {
        ExpectView(seen, path);
        const std::string shown = ViewText();
        EXPECT_EQ(shown.find_first_not_of("y\r\n"), std::string::npos);
    } else {
        ExpectError(seen, QStringLiteral("Text exceeds memo capacity"));
    }
}

TEST_F(HostileFiles, endlessDevicesStopAtTheirFirstZeroByte) {
    ASSERT_TRUE(ResetPeak());
    const long before = CurrentKiB();
    ExpectView(Open("/dev/zero"), "/dev/zero");
    EXPECT_EQ(ViewText(), "");
    const Seen random = Open("/dev/urandom");
    ExpectView(random, "/dev/urandom");
    EXPECT_EQ(ViewText().find('\0'), std::string::npos);
    EXPECT_LT(PeakKiB() - before, 64 * 1024) << "KiB more at the peak";
}

// A file that says it is empty and is not: the text is what reading gives.
TEST_F(HostileFiles, fileOfSizeZeroWithContentShowsItsContent) {
    std::ifstream in("/proc/version");
    std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(expected.empty());
    ExpectView(Open("/proc/version"), "/proc/version");
    EXPECT_EQ(ViewText(), NormaliseLineBreaks(expected));
}

// --- Permissions ----------------------------------------------------------------

// Root reads every file whatever its mode, so these run only as another user:
// tests/hostile_permissions_test.sh runs them so when the suite runs as root.
TEST_F(HostileFiles, asAnotherUser_unreadableEntries) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files of mode 000; hostile_permissions_test.sh runs this as another user";
    // A file no one may read: the error box, nothing changes.
    const std::string locked = Path("locked.nfo");
    test::WriteFile(locked, "secret\r\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    ExpectError(Open(locked),
                QStringLiteral("Cannot open file \"%1\". Permission denied.").arg(QString::fromStdString(locked)));

    // A file in a folder that may not be searched: its existence cannot be
    // learnt, which is the notice.
    const std::string closed = Path("closed");
    ASSERT_EQ(::mkdir(closed.c_str(), 0755), 0);
    test::WriteFile(closed + "/inside.nfo", "inside\r\n");
    ASSERT_EQ(::chmod(closed.c_str(), 0), 0);
    ExpectNotice(Open(closed + "/inside.nfo"), closed + "/inside.nfo");

    // A folder that may be searched but not listed: the file shows, the list
    // stays empty.
    const std::string unlisted = Path("unlisted");
    ASSERT_EQ(::mkdir(unlisted.c_str(), 0755), 0);
    test::WriteFile(unlisted + "/shown.nfo", "shown\r\n");
    test::WriteFile(unlisted + "/other.nfo", "other\r\n");
    ASSERT_EQ(::chmod(unlisted.c_str(), 0311), 0);
    const Seen seen = Open(unlisted + "/shown.nfo");
    ExpectView(seen, unlisted + "/shown.nfo");
    EXPECT_EQ(ViewText(), "shown\r\n");
    EXPECT_EQ(FolderFiles->Count(), 0);
    EXPECT_EQ(FolderFiles->Position(), -1);

    // QTemporaryDir must be able to remove everything again.
    ::chmod(closed.c_str(), 0755);
    ::chmod(unlisted.c_str(), 0755);
}

// --- Files that change under the program -------------------------------------

TEST_F(HostileFiles, fileDeletedAfterTheExistenceTestGivesTheErrorBox) {
    const std::string path = Path("vanishing.nfo");
    test::WriteFile(path, "here a moment ago\r\n");
    g_deleteAfterStat = path;
    const Seen seen = Open(path);
    EXPECT_TRUE(g_deleteAfterStat.empty()) << "the existence test did not run through stat";
    ExpectError(seen, QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(QString::fromStdString(path)));
}

TEST_F(HostileFiles, fileTruncatedWhileReadShowsWhatWasRead) {
    const std::string path = Path("shrinking.nfo");
    const std::string whole = Repeat("0123456789abcde\n", 4 << 16);  // 4 MiB
    test::WriteFile(path, whole);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    g_readChunk = 1 << 20;
    g_truncateTo = 3 << 19;  // 1.5 MiB: the second read gets the half MiB left
    g_truncateInode = st.st_ino;
    const Seen seen = Open(path);
    EXPECT_EQ(g_truncateInode, 0u) << "the file was not read through read()";
    ExpectView(seen, path);
    EXPECT_EQ(ViewText(), NormaliseLineBreaks(whole.substr(0, 3 << 19)));
    LookAtEveryCorner();
}

// --- Big files ------------------------------------------------------------------

// A 3 GiB file of zeros (sparse, so it takes no disk): its text is empty, and
// finding that out must not cost gigabytes of memory.
TEST_F(HostileFiles, sparseFileOfThreeGibibytesShowsAnEmptyText) {
    const std::string path = Path("sparse.nfo");
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 3ll << 30), 0);
    ::close(fd);
    ASSERT_TRUE(ResetPeak());
    const long before = CurrentKiB();
    const Seen seen = Open(path);
    const long peak = PeakKiB() - before;
    ExpectView(seen, path);
    EXPECT_EQ(ViewText(), "");
    // Under AddressSanitizer the shadow of the file-sized buffer (one eighth)
    // counts too; reading the whole file would cost its 2 GiB and more.
    EXPECT_LT(peak, 512 * 1024) << "KiB more at the peak, for an empty text";
    std::printf("sparse 3 GiB: peak +%ld KiB\n", peak);
}

// A sparse file with text at its start: the text is shown, the zeros cut.
TEST_F(HostileFiles, sparseFileWithTextShowsTheText) {
    const std::string path = Path("sparse-text.nfo");
    test::WriteFile(path, "text before the hole\n");
    ASSERT_EQ(::truncate(path.c_str(), 5ll << 30), 0);
    ExpectView(Open(path), path);
    EXPECT_EQ(ViewText(), "text before the hole\r\n");
}

TEST_F(HostileFiles, fiftyMebibytesOnOneLineAreShownAndPainted) {
    const std::string path = Path("one-line.nfo");
    const std::string line = Repeat("\xDB\xB2\xB1\xB0 ascii ", 50 << 17);  // 50 MiB, no line break
    test::WriteFile(path, line);
    ASSERT_TRUE(ResetPeak());
    const long before = CurrentKiB();
    const Seen seen = Open(path);
    ExpectView(seen, path);
    EXPECT_EQ(form_->Memo1->Text().LineCount(), 1u);
    EXPECT_EQ(form_->Memo1->Text().NormalisedLength(), line.size());
    LookAtEveryCorner();
    const long peak = PeakKiB() - before;
    EXPECT_LT(peak, 8 * 50 * 1024) << "KiB more at the peak, for a text of 50 MiB";
    std::printf("50 MiB line: peak +%ld KiB\n", peak);
}

// --- Names ------------------------------------------------------------------------

TEST_F(HostileFiles, namesWithOddBytesOpenByTheirBytes) {
    const std::vector<std::string> names = {
        "bad\xFF\xFE utf8.nfo",  // no valid UTF-8
        "caf\xE9.nfo",           // Latin-1
        "line\nbreak.nfo",       // a line break
        "-x.nfo",                // a leading dash
        "--",                    // only dashes
        " lead and trail .nfo ",
        "tab\tand\rcr.diz",
        "quote\"'$(x)`.nfo",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = Path(name);
        const std::string text = "shown: " + name + "\r\n";
        test::WriteFile(path, text);
        const Seen seen = Open(path);
        ExpectView(seen, path);
        EXPECT_EQ(ViewText(), NormaliseLineBreaks(text));
        // The list holds the very bytes, so that Next and Previous find them.
        if (name.ends_with(".nfo") || name.ends_with(".diz")) {
            bool listed = false;
            for (int i = 0; i < FolderFiles->Count(); ++i) listed = listed || FolderFiles->Entry(i) == path;
            EXPECT_TRUE(listed);
        }
        ::unlink(path.c_str());  // QTemporaryDir cannot remove names that are no valid text
    }
}

// A relative name with a leading dash, from the current folder.
TEST_F(HostileFiles, relativeNameWithLeadingDashOpensFromTheCurrentFolder) {
    const std::string name = "-x.nfo";
    test::WriteFile(Path(name), "dash\r\n");
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(dir_.path().toStdString().c_str()), 0);
    const Seen seen = Open(name);
    ASSERT_EQ(::chdir(cwd), 0);
    ExpectView(seen, name);
    EXPECT_EQ(ViewText(), "dash\r\n");
}

// --- A folder of very many entries ---------------------------------------------

// The folder scan of a folder with very many entries ends and lists every
// match, in order. Its time and memory at a million entries are measured in
// bench/findfiles_bench.cpp.
constexpr int kManyEntries = 10'000;

TEST_F(HostileFiles, folderOfManyEntriesIsListedInFull) {
    // Under /tmp, a real disk folder rather than memory.
    QTemporaryDir many(QStringLiteral("/tmp/glintra-many-XXXXXX"));
    ASSERT_TRUE(many.isValid());
    const std::string folder = many.path().toStdString();
    const int dirFd = ::open(folder.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    ASSERT_GE(dirFd, 0);
    const std::unique_ptr<const int, void (*)(const int*)> closeDir(&dirFd, [](const int* fd) { ::close(*fd); });
    // A third .nfo, a third .diz, a third neither; a few folders named like matches.
    int nfo = 0, diz = 0;
    for (int i = 0; i < kManyEntries; ++i) {
        char name[32];
        const char* ext = i % 3 == 0 ? "nfo" : i % 3 == 1 ? "DIZ"
                                                          : "txt";
        std::snprintf(name, sizeof name, "f%07d.%s", i, ext);
        const int fd = ::openat(dirFd, name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
        nfo += i % 3 == 0;
        diz += i % 3 == 1;
    }
    for (int i = 0; i < 10; ++i) ASSERT_EQ(::mkdirat(dirFd, ("sub" + std::to_string(i) + ".nfo").c_str(), 0755), 0);
    test::WriteFile(folder + "/f0000000.nfo", "first\r\n");

    const Seen seen = Open(folder + "/f0000000.nfo");
    ExpectView(seen, folder + "/f0000000.nfo");
    EXPECT_EQ(ViewText(), "first\r\n");
    ASSERT_EQ(FolderFiles->Count(), nfo + diz);
    EXPECT_EQ(FolderFiles->Position(), 0);
    for (int i = 0; i < FolderFiles->Count(); ++i) {
        const std::string& entry = FolderFiles->Entry(i);
        const bool isNfo = entry.ends_with(".nfo");
        if (i < nfo) ASSERT_TRUE(isNfo) << i << " " << entry;
        else ASSERT_TRUE(entry.ends_with(".DIZ")) << i << " " << entry;
        ASSERT_EQ(entry.rfind(folder + "/", 0), 0u) << entry;
    }
}

}  // namespace
