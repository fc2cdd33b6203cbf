// The folder list and the folder scan that fills it.
#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "navigation/folder_files.h"
#include "navigation_fixture.h"
#include "core/files/dir_enum.h"
#include "core/text/errors.h"

namespace glintra {
namespace {

using test::Touch;

// Copies the entries into a vector, so that the tests can compare order and content with standard
// containers.
std::vector<std::string> Entries(const TFolderFiles& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Entry(i));
    return out;
}

// Counts through Linux's /proc/self/fd. The iterator holds a descriptor of its own while it reads,
// so the result includes that one; it is in both counts that a test compares and cancels out.
int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// Ten files and two folders. "*.nfo" must find four files and "*.diz" two, without regard to case;
// a.nfo.bak, a.nfox and nfo are near misses that a looser match would let in.
class FolderScan : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        for (const char* name : {"one.nfo", "two.nfo", "Readme.NFO", ".hidden.nfo", "file_id.diz",
                                 "x.DiZ", "a.nfo.bak", "a.nfox", "notes.txt", "nfo"})
            Touch(dir + "/" + name);
        // Folders whose names match the patterns: a scan that looked at names alone would find 5
        // and 3 entries instead of 4 and 2.
        std::filesystem::create_directory(dir + "/old.nfo");
        std::filesystem::create_directory(dir + "/pics.diz");
    }
    void TearDown() override { test::RemoveTree(dir); }  // names that are not UTF-8 too
    QTemporaryDir temp;
    // Must stay below temp, because members are initialised in the order of their declaration and
    // this one reads temp's path.
    const std::string dir = temp.path().toStdString();
};

TEST_F(FolderScan, ListsMatchingFilesOfEachPassInEnumerationOrder) {
    TFolderFiles list;
    FindFiles(dir, "*.nfo", list);
    // Marks where the second pass begins. FindFiles appends, so entries 0 to 3 come from the first
    // pass and 4 and 5 from the second.
    const int nfo = list.Count();
    // The slash is already there this time, yet the expected entries below hold a single one.
    FindFiles(dir + "/", "*.diz", list);
    const std::vector<std::string> got = Entries(list);

    // Three plain .nfo files and the hidden one; the folder old.nfo is not a file.
    ASSERT_EQ(nfo, 4);
    ASSERT_EQ(got.size(), 6u);
    // Compared as a set, because the file system decides the order; the order itself is checked
    // further down.
    const std::set<std::string> nfoSet(got.begin(), got.begin() + nfo);
    EXPECT_EQ(nfoSet, (std::set<std::string>{dir + "/one.nfo", dir + "/two.nfo", dir + "/Readme.NFO", dir + "/.hidden.nfo"}));
    const std::set<std::string> dizSet(got.begin() + nfo, got.end());
    EXPECT_EQ(dizSet, (std::set<std::string>{dir + "/file_id.diz", dir + "/x.DiZ"}));

    // Within a pass the order is the folder's own.
    std::vector<std::string> enumerated;
    // Relies on two enumerations of an unchanged folder giving the same order. Testing the two
    // spellings .nfo and .NFO is enough for the names that SetUp makes.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 4 && (name.ends_with(".nfo") || name.ends_with(".NFO")) && !e.is_directory())
            enumerated.push_back(dir + "/" + name);
    }
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + nfo), enumerated);
    // Scanning never touches the position.
    EXPECT_EQ(list.Position(), -1);
}

TEST_F(FolderScan, FolderPartIsKeptAsPassedAndGetsOneDelimiter) {
    // The entries are the folder text as given (also with "." and "..") plus the name.
    const std::string parent = std::filesystem::path(dir).parent_path().string();
    const std::string leaf = std::filesystem::path(dir).filename().string();
    // Four spellings of one folder. None may be tidied up: an entry found through "/./" has to
    // keep it.
    for (const std::string& folder : {dir, dir + "/", dir + "/./", parent + "/" + leaf + "/../" + leaf}) {
        TFolderFiles list;
        FindFiles(folder, "*.diz", list);
        // The plain folder gains a slash here, while the text ending in "/./" is taken as it is.
        const std::string prefix = folder.back() == '/' ? folder : folder + "/";
        ASSERT_EQ(list.Count(), 2) << folder;
        for (const std::string& e : Entries(list)) EXPECT_EQ(e.substr(0, prefix.size()), prefix) << folder;
    }
}

TEST_F(FolderScan, EmptyFolderMeansTheCurrentFolderWithBareNames) {
    const auto previous = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back right after the scan,
    // before the checks and before TearDown removes this folder.
    std::filesystem::current_path(dir);
    TFolderFiles list;
    FindFiles("", "*.diz", list);
    std::filesystem::current_path(previous);
    const std::vector<std::string> got = Entries(list);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), (std::set<std::string>{"file_id.diz", "x.DiZ"}));
}

TEST_F(FolderScan, LinksCountAsWhatTheyPointTo) {
    std::filesystem::create_symlink(dir + "/one.nfo", dir + "/link-to-file.nfo");
    std::filesystem::create_directory_symlink(dir + "/old.nfo", dir + "/link-to-folder.nfo");
    // The target is never created, so following the link fails; such a failure must not make the
    // entry count as a folder.
    std::filesystem::create_symlink(dir + "/gone", dir + "/dangling.nfo");
    TFolderFiles list;
    FindFiles(dir, "*.nfo", list);
    const std::vector<std::string> got = Entries(list);
    auto has = [&](const std::string& n) { return std::find(got.begin(), got.end(), dir + "/" + n) != got.end(); };
    EXPECT_TRUE(has("link-to-file.nfo"));
    EXPECT_FALSE(has("link-to-folder.nfo"));
    // Not a folder: listed, and stepping onto it gives the not-found notice.
    EXPECT_TRUE(has("dangling.nfo"));
}

TEST_F(FolderScan, SpecialFilesAndOddNamesAreListed) {
    // A socket is no folder; a name with bytes that are not UTF-8 keeps its bytes.
    const std::string sock = dir + "/socket.nfo";
    test::MakeSocket(sock);
    // The space and the dot end the hex escapes, which would otherwise swallow any hex digits that
    // follow.
    const std::string latin1 = "caf\xE9 \xFF.NfO";
    Touch(dir + "/" + latin1);
    TFolderFiles list;
    FindFiles(dir, "*.nfo", list);
    const std::vector<std::string> got = Entries(list);
    EXPECT_NE(std::find(got.begin(), got.end(), sock), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), dir + "/" + latin1), got.end());
}

TEST_F(FolderScan, FolderThatCannotBeListedAddsNothingQuietly) {
    TFolderFiles list;
    // An entry from before the scans shows that a failed scan neither adds to the list nor clears
    // it.
    list.Append("kept");
    for (const std::string& folder : {dir + "/missing", dir + "/notes.txt", dir + "/notes.txt/"}) {
        FindFiles(folder, "*.nfo", list);
    }
    EXPECT_EQ(Entries(list), std::vector<std::string>{"kept"});
}

TEST_F(FolderScan, EnumerationIsClosedOnEveryWayOut) {
    // Taken before four scans: a complete one, one of a missing folder, one whose callback returns
    // false and one whose callback throws. The list keeps growing meanwhile; what counts is that
    // no descriptor stays open.
    const int before = OpenDescriptors();
    TFolderFiles list;
    FindFiles(dir, "*.nfo", list);
    FindFiles(dir + "/missing", "*.nfo", list);
    // Stopped by a newer command, and left by an error.
    FindFiles(dir, "*.nfo", list, [] { return false; });
    EXPECT_THROW(FindFiles(dir, "*.nfo", list, []() -> bool { throw EOutOfResources("Unable to insert a line"); }),
                 EOutOfResources);
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(DirEnum, ReportsEveryEntryWithItsKind) {
    const QTemporaryDir temp;
    const std::string dir = temp.path().toStdString();
    Touch(dir + "/.hidden");
    std::filesystem::create_directory(dir + "/sub");
    std::set<std::string> files, folders;
    {
        TDirEnum e(dir);
        ASSERT_TRUE(e.Opened());
        while (e.Next()) (e.IsFolder() ? folders : files).insert(e.Name());
    }
    EXPECT_EQ(files, std::set<std::string>{".hidden"});
    // Unlike the standard directory iterator, TDirEnum also reports "." and "..", so its users
    // must reckon with them.
    EXPECT_EQ(folders, (std::set<std::string>{".", "..", "sub"}));
    TDirEnum missing(dir + "/nope");
    EXPECT_FALSE(missing.Opened());
    // Next gives false after a failed open, so a plain while loop ends at once.
    EXPECT_FALSE(missing.Next());
}

// The list rules.
TEST(FolderFilesList, PositionIsMinusOneOrValid) {
    TFolderFiles list;
    EXPECT_EQ(list.Position(), -1);
    list.SetPosition(0);  // empty list: stays -1
    EXPECT_EQ(list.Position(), -1);
    list.Append("a");
    list.Append("b");
    list.Append("a");  // no duplicate check
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Position(), -1);  // appending never moves it
    struct Step {
        int set;
        int expected;
    };
    // Each step starts from the position the one before it left. With three entries -1 to 2 are
    // accepted; other values are ignored, not clamped: -2 leaves the position at 2 instead of
    // making it -1.
    for (const Step s : {Step{2, 2}, Step{3, 2}, Step{-2, 2}, Step{100, 2}, Step{0, 0}, Step{-1, -1}, Step{1, 1}}) {
        list.SetPosition(s.set);
        EXPECT_EQ(list.Position(), s.expected) << "set " << s.set;
    }
    list.Append("c");
    EXPECT_EQ(list.Position(), 1);
    EXPECT_EQ(list.Entry(3), "c");
    EXPECT_THROW(list.Entry(4), EListError);
    // Written out instead of EXPECT_THROW because the message is checked too; ADD_FAILURE covers
    // the case that nothing is thrown.
    try {
        list.Entry(-1);
        ADD_FAILURE();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Position(), -1);
}

// The slash stays with the folder part, so folder part plus name gives the path again. A bare name
// gives an empty part, which FindFiles reads as the current folder. Colon and backslash are
// ordinary characters of a name.
TEST(FolderFilesList, FolderPartEndsAtTheLastSlash) {
    struct Case {
        std::string path, folder;
    };
    for (const Case& c : {Case{"/a/b/c.nfo", "/a/b/"}, Case{"c.nfo", ""}, Case{"/c.nfo", "/"},
                          Case{"sub/c.nfo", "sub/"}, Case{"a:b.nfo", ""}, Case{"a\\b.nfo", ""},
                          Case{"/a/b/", "/a/b/"}})
        EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
}

}  // namespace
}  // namespace glintra
