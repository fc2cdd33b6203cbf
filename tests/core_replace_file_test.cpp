// Replacing a file's bytes at once: the new bytes with the old file's mode,
// no temporary file left behind, and the old file kept whole on a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "core/replace_file.h"
#include "temp_dir.h"

using namespace glintra;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF and zero bytes as they are on disk. A file that cannot be opened reads
// as an empty string, so a lost target shows as a mismatch.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ReplaceFile : public ::testing::Test {
protected:
    // Directory iteration has no defined order, so the names are sorted before comparing. A
    // leftover temporary file would show up as a second name.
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
    // The length of 9 is needed: without it the string would end at the zero byte, after 5 bytes.
    const std::string bytes("one\r\n\0two", 9);
    ASSERT_TRUE(ReplaceFileAtomically(target, bytes, nullptr));
    EXPECT_EQ(ReadBytes(target), bytes);

    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    struct stat old {};
    ASSERT_EQ(::stat(target.c_str(), &old), 0);
    ASSERT_TRUE(ReplaceFileAtomically(target, "new", &old));
    struct stat now {};
    ASSERT_EQ(::stat(target.c_str(), &now), 0);
    EXPECT_EQ(ReadBytes(target), "new");
    // The mask drops the file type bits that st_mode also carries, leaving the permissions.
    EXPECT_EQ(now.st_mode & 07777, 0640u);
    EXPECT_NE(now.st_ino, old.st_ino);  // a new file, renamed over the old one
    EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});
}

TEST_F(ReplaceFile, aFolderThatCannotBeWrittenLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
    const std::string target = (folder_ / "a.ini").string();
    ASSERT_TRUE(ReplaceFileAtomically(target, "old", nullptr));
    // Mode 0500 still allows listing and reading, which the checks below need, but no entry can be
    // created or renamed in the folder.
    ASSERT_EQ(::chmod(folder_.c_str(), 0500), 0);
    EXPECT_FALSE(ReplaceFileAtomically(target, "new", nullptr));
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});
    // Here the parent folder does not exist at all.
    EXPECT_FALSE(ReplaceFileAtomically((folder_ / "missing" / "b.ini").string(), "x", nullptr));
}

TEST(FolderOfPath, bareNamesRootAndNested) {
    EXPECT_EQ(FolderOfPath("a.ini"), ".");
    EXPECT_EQ(FolderOfPath("/a.ini"), "/");
    EXPECT_EQ(FolderOfPath("/x/y/a.ini"), "/x/y");
    EXPECT_EQ(FolderOfPath("x/a.ini"), "x");
}
