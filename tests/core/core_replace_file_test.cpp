// Replacing a file's bytes at once: the new bytes with the old file's mode,
// no temporary file left behind, and the old file kept whole on a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/files/replace_file.h"
#include "temp_dir.h"

using namespace glintra;
namespace fs = std::filesystem;

namespace {

// A file that can't be opened also reads as an empty string, so a check against "" doesn't by
// itself prove that the file exists.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ReplaceFile : public ::testing::Test {
protected:
    // Lists each entry of the folder, hidden ones included, so a leftover temporary file would
    // show up. Sorted because a directory iterator gives no fixed order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    test::TempDir dir_{"glintra-replace"};
    // Initialised from dir_, so it must stay declared after it.
    fs::path folder_ = dir_.Path();
};

}  // namespace

TEST_F(ReplaceFile, newAndReplacedFilesHoldTheBytesAndKeepTheMode) {
    const std::string target = (folder_ / "a.ini").string();
    // The length is given because the text holds a zero byte: 3 + 2 + 1 + 3 = 9. Without it the
    // string would end after "one\r\n", at 5 bytes.
    const std::string bytes("one\r\n\0two", 9);
    ASSERT_TRUE(ReplaceFileAtomically(target, bytes, nullptr));
    EXPECT_EQ(ReadBytes(target), bytes);

    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    struct stat old {};
    // Taken before the replacement: it carries the mode to keep into the call, and the old inode
    // number for the comparison afterwards.
    ASSERT_EQ(::stat(target.c_str(), &old), 0);
    ASSERT_TRUE(ReplaceFileAtomically(target, "new", &old));
    struct stat now {};
    ASSERT_EQ(::stat(target.c_str(), &now), 0);
    EXPECT_EQ(ReadBytes(target), "new");
    // The mask drops the file type bits, leaving the permissions with the set-id and sticky bits.
    EXPECT_EQ(now.st_mode & 07777, 0640u);
    EXPECT_NE(now.st_ino, old.st_ino);  // a new file, renamed over the old one
    EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});
}

TEST_F(ReplaceFile, aFolderThatCannotBeWrittenLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
    const std::string target = (folder_ / "a.ini").string();
    ASSERT_TRUE(ReplaceFileAtomically(target, "old", nullptr));
    // Read and search without write: no entry can be made or renamed here, yet the checks below
    // can still list the folder and open the file.
    ASSERT_EQ(::chmod(folder_.c_str(), 0500), 0);
    EXPECT_FALSE(ReplaceFileAtomically(target, "new", nullptr));
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});
    EXPECT_FALSE(ReplaceFileAtomically((folder_ / "missing" / "b.ini").string(), "x", nullptr));
}

// An output written in steps: committed, begun again, or given up (then the
// old file stays and nothing is left beside it), by the kind of its target.
TEST_F(ReplaceFile, outputsAreCommittedWholeOrLeaveTheOldFile) {
    const std::string target = (folder_ / "p.png").string();
    {
        // The inner block matters: the output is destroyed at its end, so the checks after it see
        // the final state. Restart drops "draft", otherwise the file would hold "draftfirst".
        OutputFile out(target);
        out.Write("draft", 5);
        out.Restart();
        out.Write("first", 5);
        out.Commit();
    }
    EXPECT_EQ(ReadBytes(target), "first");
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    {
        // Destroyed without Commit, which is what gives the output up.
        OutputFile out(target);
        out.Write("second, given up", 16);
    }
    EXPECT_EQ(ReadBytes(target), "first");
    EXPECT_EQ(Names(), std::vector<std::string>{"p.png"});
    // A link is followed: its file gets the bytes, keeps its mode, and the link stays.
    const std::string link = (folder_ / "link.png").string();
    // The link's text is relative, so it resolves against the link's own folder, not the working
    // directory.
    ASSERT_EQ(::symlink("p.png", link.c_str()), 0);
    {
        OutputFile out(link);
        // The temporary string lives until the end of the whole statement, so its data stays valid
        // throughout the call.
        out.Write(std::string(1 << 20, 'x').data(), 1 << 20);  // beyond the buffer
        out.Commit();
    }
    struct stat st {};
    // lstat looks at the link itself; the stat below follows it to the file.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 1 << 20);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"link.png", "p.png"}));
}

TEST_F(ReplaceFile, anEmptyOutputIsWrittenInPlaceAndEmptiedAgainWhenGivenUp) {
    const std::string target = (folder_ / "made.png").string();
    std::ofstream(target).close();
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    {
        OutputFile out(target);
        EXPECT_TRUE(out.CanRestart());
        out.Write("a part", 6);
    }
    EXPECT_EQ(ReadBytes(target), "");
    {
        OutputFile out(target);
        out.Write("whole", 5);
        out.Commit();
    }
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // The same inode shows that the existing file was filled, not replaced by a renamed one as
    // ReplaceFileAtomically does.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadBytes(target), "whole");
    EXPECT_EQ(Names(), std::vector<std::string>{"made.png"});
}

TEST_F(ReplaceFile, outputsThatAreNoFilesAreWrittenIntoOrRefused) {
    // A character device (a null device made here, where that is allowed) is
    // written into, cannot begin again, and stays a device.
    const std::string null = (folder_ / "null").string();
    // Making a device usually needs privilege; where mknod fails, this part is skipped and the
    // refusals below still run.
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        {
            OutputFile out(null);
            EXPECT_FALSE(out.CanRestart());
            out.Write("x", 1);
            out.Commit();
        }
        struct stat st {};
        ASSERT_EQ(::lstat(null.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
        ::unlink(null.c_str());
    }
    const struct {
        std::string target;
        const char* says;
    } refused[] = {
        {folder_.string(), "Is a directory"},
        {(folder_ / "missing" / "x.png").string(), "No such file or directory"},
        {(folder_ / "fifo").string(), "No such device or address"},  // nobody reads it
    };
    // The table above holds only paths, so the pipe can be made after it, but it must exist before
    // the loop opens it. A write-only open that doesn't block fails with this error when a pipe
    // has no reader; a blocking one would wait.
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    for (const auto& r : refused) {
        try {
            // The refusal comes from the constructor, before a byte is written.
            OutputFile out(r.target);
            ADD_FAILURE() << "opened " << r.target;
        } catch (const OutputError& e) {
            EXPECT_STREQ(e.what(), r.says);
        }
    }
    // The device was unlinked above, so only the pipe remains: the refused outputs left no file
    // and didn't create the folder "missing".
    EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
}

// Files are matched by identity, not by path or content: a symbolic link, a hard link and a "/./"
// spelling all count as the same file. A missing file gives false, not an error.
TEST(SameFile, namesLinksAndHardLinksOfOneFile) {
    test::TempDir dir("glintra-same");
    const std::string a = dir.Path() + "/a", b = dir.Path() + "/b";
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    ASSERT_EQ(::symlink(a.c_str(), (dir.Path() + "/soft").c_str()), 0);
    ASSERT_EQ(::link(a.c_str(), (dir.Path() + "/hard").c_str()), 0);
    EXPECT_TRUE(SameFile(a, a));
    EXPECT_TRUE(SameFile(a, dir.Path() + "/soft"));
    EXPECT_TRUE(SameFile(dir.Path() + "/hard", a));
    EXPECT_TRUE(SameFile(a, dir.Path() + "/./a"));
    EXPECT_FALSE(SameFile(a, b));
    EXPECT_FALSE(SameFile(a, dir.Path() + "/missing"));
}

// The result is never empty here: a bare name gives the current folder, and a file directly under
// the root keeps the slash that is otherwise cut off.
TEST(FolderOfPath, bareNamesRootAndNested) {
    EXPECT_EQ(FolderOfPath("a.ini"), ".");
    EXPECT_EQ(FolderOfPath("/a.ini"), "/");
    EXPECT_EQ(FolderOfPath("/x/y/a.ini"), "/x/y");
    EXPECT_EQ(FolderOfPath("x/a.ini"), "x");
}
