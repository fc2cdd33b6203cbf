// The settings file's reader and writer: integer text, the profile-file rules
// on bytes, and the file itself (atomic replace, read-only, kill, full disk).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <algorithm>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/text/errors.h"
#include "core/files/int_conversion.h"
#include "core/files/tinifile.h"
#include "temp_dir.h"

using namespace glintra;
using namespace std::string_literals;

namespace {

// ------------------------------------------------------------ integer text

struct IntCase {
    // Passed on with its blanks: leading blanks and tabs are skipped, while a trailing blank makes
    // the whole text fail.
    std::string text;
    std::optional<int> value;  // nothing: the default is used
};

TEST(IntegerText, conversionTable) {
    // Hexadecimal text may fill all 32 bits, so $FFFFFFFF is -1 and $80000000 is the lowest int,
    // while $100000000 needs a 33rd bit and fails. Leading zeros do not count towards that limit.
    // The lowest int is spelled -2147483647 - 1 because 2147483648 by itself does not fit an int.
    const IntCase rows[] = {
        {"65280", 65280},
        {"+65280", 65280},
        {"$FF00", 65280},
        {"0xff00", 65280},
        {"x0000FF00", 65280},
        {"X0000ff00", 65280},
        {"0XFF00", 65280},
        {"  65280", 65280},
        {"\t-12", -12},
        {"-0x10", -16},
        {"+$10", 16},
        {"0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1},
        {"$000000001", 1},
        {"255", 255},
        {"$FF", 255},
        {"0xFF", 255},
        // Failures: the caller's default is used.
        {"65280;", {}},
        {"12ab", {}},
        {"", {}},
        {"-", {}},
        {"+", {}},
        {"0x", {}},
        {"0X", {}},
        {"$", {}},
        {"x", {}},
        {"-$", {}},
        {"65280 ", {}},
        {"- 5", {}},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"99999999999999999999", {}},
        {"$100000000", {}},
        {"0x1G", {}},
        {"$-5", {}},
        {"0x-5", {}},
        {"1e3", {}},
        {"12.0", {}},
        {"--1", {}},
        {"0x$5", {}},
        {"١٢", {}},
        {" ", {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(StrToIntOrNothing(row.text), row.value) << '"' << row.text << '"';
        // No row converts to 4242, so getting it back can only mean that the default was used.
        EXPECT_EQ(StrToIntDef(row.text, 4242), row.value.value_or(4242)) << '"' << row.text << '"';
    }
}

// ------------------------------------------------------------ reading text

struct ReadCase {
    // Becomes the last part of the test's name, so gtest needs it to be unique in its list and
    // made of letters, digits and underscores.
    const char* name;
    std::string text;
    std::string section, key;
    // Nothing means that the key was not found, an empty string that it is there without a value.
    // The rows missing_key and empty_value_present keep the two apart.
    std::optional<std::string> value;
};

// Holds no state. Each ReadCase row runs as a test of its own, so a failing row does not hide the
// ones after it.
class ReadValue : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadValue, deliversTheValueText) {
    const auto& c = GetParam();
    EXPECT_EQ(ProfileValue(c.text, c.section, c.key), c.value);
}

// Longer than the 2047 characters at which a value is cut, for one reading row and one writing
// row.
const std::string kLong(3000, 'a');

// The cut counts characters, not bytes: 2046 letters and one two-byte character make 2047 and are
// kept whole in 2048 bytes, and the second two-byte character is dropped. A stray continuation
// byte counts as one character, so broken text is bounded as well. A lone CR ends a line, which
// makes CR CR LF one line followed by an empty one. The row with a zero byte needs the s suffix,
// because a plain literal would be taken only up to the zero.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadValue,
    ::testing::Values(
        ReadCase{"plain", "[Options]\r\nFontSize=12\r\n", "Options", "FontSize", "12"},
        ReadCase{"lf_lines", "[Options]\nA=1\nFontSize=12\n", "Options", "FontSize", "12"},
        ReadCase{"names_ignore_case", "[oPtIoNs]\r\nfontsize=12\r\n", "Options", "FONTSIZE", "12"},
        ReadCase{"blanks_dropped", "[Options]\r\n  FontSize \t=  12 \t\r\n", "Options", "FontSize", "12"},
        ReadCase{"double_quotes", "[Options]\r\nN= \" Terminal \" \r\n", "Options", "N", " Terminal "},
        ReadCase{"single_quotes", "[Options]\r\nN='x'\r\n", "Options", "N", "x"},
        ReadCase{"unmatched_quotes_kept", "[Options]\r\nN=\"x'\r\n", "Options", "N", "\"x'"},
        ReadCase{"lone_quote_kept", "[Options]\r\nN=\"\r\n", "Options", "N", "\""},
        ReadCase{"only_outer_pair", "[Options]\r\nN=\"\"x\"\"\r\n", "Options", "N", "\"x\""},
        ReadCase{"empty_value_present", "[Options]\r\nFontName=\r\n", "Options", "FontName", ""},
        ReadCase{"blank_value_present", "[Options]\r\nFontName=   \r\n", "Options", "FontName", ""},
        ReadCase{"missing_key", "[Options]\r\nA=1\r\n", "Options", "B", std::nullopt},
        ReadCase{"missing_section", "[Other]\r\nA=1\r\n", "Options", "A", std::nullopt},
        ReadCase{"key_of_next_section", "[Options]\r\n[Other]\r\nA=1\r\n", "Options", "A", std::nullopt},
        ReadCase{"key_before_any_section", "A=1\r\n[Options]\r\n", "Options", "A", std::nullopt},
        ReadCase{"first_duplicate_wins", "[Options]\r\nA=1\r\nA=2\r\n", "Options", "A", "1"},
        ReadCase{"first_section_wins", "[Options]\r\nB=1\r\n[Options]\r\nA=2\r\n", "Options", "A", std::nullopt},
        ReadCase{"comment_is_no_key", "[Options]\r\n;A=1\r\nA=2\r\n", "Options", "A", "2"},
        ReadCase{"value_may_hold_equals", "[Options]\r\nA=b=c\r\n", "Options", "A", "b=c"},
        ReadCase{"header_blanks", "  [ Options ]  ; note\r\nA=1\r\n", "Options", "A", "1"},
        ReadCase{"bom_tolerated", "\xEF\xBB\xBF[Options]\r\nA=1\r\n", "Options", "A", "1"},
        ReadCase{"no_final_break", "[Options]\r\nA=1", "Options", "A", "1"},
        ReadCase{"cr_at_very_end", "[Options]\r\nA=1\r", "Options", "A", "1"},
        ReadCase{"value_cut_to_2047", "[Options]\r\nA=" + kLong + "\r\n", "Options", "A", std::string(2047, 'a')},
        ReadCase{"cut_keeps_characters_whole", "[Options]\r\nA=" + std::string(2046, 'a') + "\xD0\x96\xD0\x96\r\n",
                 "Options", "A", std::string(2046, 'a') + "\xD0\x96"},
        ReadCase{"lone_cr_ends_the_line", "[Options]\r\nFontName=DejaVu\rSans Mono\r\n", "Options", "FontName",
                 "DejaVu"},
        ReadCase{"cr_cr_lf_lines", "[Options]\r\r\nMemoColor=255\r\r\nFontSize=12\r\r\n", "Options", "FontSize", "12"},
        ReadCase{"cr_only_lines", "[Options]\rA=1\rB=2\r", "Options", "B", "2"},
        ReadCase{"nul_ends_the_value", "[Options]\r\nFontName=Dej\0aVu \r\n"s, "Options",
                 "FontName", "Dej"},
        ReadCase{"stray_continuation_bytes_count_as_characters",
                 "[Options]\r\nA=" + std::string(1000000, '\x80') + "\r\n", "Options", "A",
                 std::string(2047, '\x80')},
        ReadCase{"empty_file", "", "Options", "A", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ writing text

struct WriteCase {
    const char* name;
    std::string before;
    std::string key, value;
    // The whole file, byte for byte, so that a change to any other line fails the row too.
    std::string after;
};

class WriteValue : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteValue, changesOnlyWhatItMust) {
    const auto& c = GetParam();
    ASSERT_TRUE(IsWritableProfileEntry("Options", c.key, c.value));
    const std::string after = ProfileWithValue(c.before, "Options", c.key, c.value);
    EXPECT_EQ(after, c.after);
    // It then reads as a freshly written key would.
    const std::string fresh = ProfileWithValue("", "Options", c.key, c.value);
    // The comparison is with a fresh file and not with c.value, because reading drops bare blanks:
    // the value " x " is written with its blanks but reads back as "x".
    EXPECT_EQ(ProfileValue(after, "Options", c.key), ProfileValue(fresh, "Options", c.key));
    EXPECT_EQ(ProfileWithValue(after, "Options", c.key, c.value), after);  // a second write changes nothing
}

// A line is rewritten only when it reads differently from the new value: 'x' and a bare " x " both
// read as x and the line stays, while " x " in quotes keeps its blanks and is replaced. An
// overlong line is cut to 2047 characters even though it reads the same. A new key goes after the
// last entry, before the blank lines and comments leading to the next section. In "A=255 CR CR LF"
// the first CR ends the line, so it is completed to CR LF, B=9 follows, and the old CR LF remains
// as an empty line.
INSTANTIATE_TEST_SUITE_P(
    Rules, WriteValue,
    ::testing::Values(
        WriteCase{"new_file", "", "MemoColor", "0", "[Options]\r\nMemoColor=0\r\n"},
        WriteCase{"new_key_at_end_of_section",
                  "[Options]\r\nA=1\r\n\r\n; about B\r\n[B]\r\nx=1\r\n", "C", "3",
                  "[Options]\r\nA=1\r\nC=3\r\n\r\n; about B\r\n[B]\r\nx=1\r\n"},
        WriteCase{"new_key_in_empty_section", "[Options]\r\n[B]\r\n", "A", "1", "[Options]\r\nA=1\r\n[B]\r\n"},
        WriteCase{"new_section_at_end", "; mine\r\n[B]\r\nx=1\r\n", "A", "1",
                  "; mine\r\n[B]\r\nx=1\r\n[Options]\r\nA=1\r\n"},
        WriteCase{"new_section_after_unended_line", "[B]\r\nx=1", "A", "1", "[B]\r\nx=1\r\n[Options]\r\nA=1\r\n"},
        WriteCase{"new_section_after_half_break", "[B]\r\nx=1\r", "A", "1", "[B]\r\nx=1\r\n[Options]\r\nA=1\r\n"},
        WriteCase{"new_key_after_half_break", "[Options]\r", "A", "1", "[Options]\r\nA=1\r\n"},
        WriteCase{"cr_only_file_gets_cr_lf_lines", "[Options]\rA=1\r", "B", "2", "[Options]\rA=1\r\nB=2\r\n"},
        WriteCase{"new_key_after_unended_line", "[Options]\r\nx=1", "A", "1", "[Options]\r\nx=1\r\nA=1\r\n"},
        WriteCase{"existing_key_keeps_place_and_spelling", "[options]\r\nmemocolor=5\r\nB=2\r\n", "MemoColor", "0",
                  "[options]\r\nmemocolor=0\r\nB=2\r\n"},
        WriteCase{"rewritten_line_is_key_equals_value", "[Options]\r\n  memocolor = 0xff \r\nB=2\r\n", "MemoColor",
                  "255", "[Options]\r\nmemocolor=255\r\nB=2\r\n"},
        WriteCase{"rewrite_drops_what_follows_a_nul", "[Options]\r\nA=Dej\0aVu\r\n"s, "A", "Terminal",
                  "[Options]\r\nA=Terminal\r\n"},
        WriteCase{"rewrite_keeps_the_line_after_a_lone_cr", "[Options]\r\nA=DejaVu\rSans Mono\r\n", "A", "Terminal",
                  "[Options]\r\nA=Terminal\rSans Mono\r\n"},
        WriteCase{"cr_cr_lf_new_key_completes_its_line", "[Options]\r\r\nA=255\r\r\n", "B", "9",
                  "[Options]\r\r\nA=255\r\nB=9\r\n\r\n"},
        WriteCase{"cr_cr_lf_same_value_left_alone", "[Options]\r\r\nA=255\r\r\n", "A", "255",
                  "[Options]\r\r\nA=255\r\r\n"},
        WriteCase{"same_value_leaves_line_alone", "[Options]\r\nA =  \"12\"  \r\n", "A", "12",
                  "[Options]\r\nA =  \"12\"  \r\n"},
        WriteCase{"line_reading_the_same_left_alone", "[Options]\r\nA='x'\r\n", "A", " x ",
                  "[Options]\r\nA='x'\r\n"},
        WriteCase{"quoted_blanks_differ_from_bare", "[Options]\r\nA=\" x \"\r\n", "A", " x ",
                  "[Options]\r\nA= x \r\n"},
        WriteCase{"empty_value", "[Options]\r\nA=5\r\n", "A", "", "[Options]\r\nA=\r\n"},
        WriteCase{"lf_file_gets_lf_lines", "[Options]\nA=1\n", "B", "2", "[Options]\nA=1\nB=2\n"},
        WriteCase{"lf_file_new_section", "[B]\nx=1\n", "A", "1", "[B]\nx=1\n[Options]\nA=1\n"},
        WriteCase{"bom_kept", "\xEF\xBB\xBF[Options]\r\nA=1\r\n", "A", "2", "\xEF\xBB\xBF[Options]\r\nA=2\r\n"},
        WriteCase{"bom_only", "\xEF\xBB\xBF", "A", "2", "\xEF\xBB\xBF[Options]\r\nA=2\r\n"},
        WriteCase{"odd_bytes_elsewhere_kept", "\x01\xFF junk\r\n[Options]\r\nA=1\r\n\r\n\r\n", "A", "-16777211",
                  "\x01\xFF junk\r\n[Options]\r\nA=-16777211\r\n\r\n\r\n"},
        WriteCase{"value_over_2047_rewritten", "[Options]\r\nA=" + kLong + "\r\n", "A", std::string(2047, 'a'),
                  "[Options]\r\nA=" + std::string(2047, 'a') + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A break would start a line of its own, an equals sign in the key would move the split, a leading
// semicolon would make a comment and a bracket would end the header early. Inside a value, quotes,
// equals signs, semicolons and brackets are allowed. This plain TEST may share its suite name with
// the TEST_P above, because gtest registers those as Rules/WriteValue.
TEST(WriteValue, entriesThatWouldBreakOtherLinesAreRefused) {
    EXPECT_FALSE(IsWritableProfileEntry("Options", "A", "x\r\n[Other]"));
    EXPECT_FALSE(IsWritableProfileEntry("Options", "A", std::string("x\0y", 3)));
    EXPECT_FALSE(IsWritableProfileEntry("Options", "A=B", "1"));
    EXPECT_FALSE(IsWritableProfileEntry("Options", "", "1"));
    EXPECT_FALSE(IsWritableProfileEntry("Options", ";A", "1"));
    EXPECT_FALSE(IsWritableProfileEntry("Opt]ions", "A", "1"));
    EXPECT_FALSE(IsWritableProfileEntry("Opt\nions", "A", "1"));
    EXPECT_TRUE(IsWritableProfileEntry("Options", "FontName", "  \"Courier New\"  = ; ["));
}

// Whatever bytes a value line holds, what a read delivers can be written back
// and then reads the same.
TEST(ReadValue, whatWasReadCanAlwaysBeWrittenBack) {
    for (const std::string ends : {"\r\n", "\r\r\n", "\n", "\r"}) {
        for (int b = 0; b < 256; ++b) {
            // The byte stands between x and y, with blanks around the value. A zero byte or a line
            // break there ends the value, so x alone is read and the rest must not disturb B,
            // which is last and has no line end.
            const std::string text = "[Options]" + ends + "A= x" + std::string(1, static_cast<char>(b)) + "y " + ends + "B=1";
            const std::optional<std::string> read = ProfileValue(text, "Options", "A");
            ASSERT_TRUE(read) << b;
            ASSERT_TRUE(IsWritableProfileEntry("Options", "A", *read)) << b;
            const std::string after = ProfileWithValue(text, "Options", "A", *read);
            // Both sides are optionals, so a key lost in the rewrite fails here instead of being
            // dereferenced.
            EXPECT_EQ(ProfileValue(after, "Options", "A"), read) << b;
            EXPECT_EQ(ProfileValue(after, "Options", "B"), "1") << b;
        }
    }
}

// ------------------------------------------------------------ the file

std::string ReadBytes(const std::string& path) {
    // A file that cannot be opened gives an empty string, the same as an empty file. Binary mode
    // and rdbuf keep CR, LF and zero bytes as they are.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // ASSERT_TRUE needs a function that returns void, and it leaves only this one: the calling
    // test goes on after the failure.
    ASSERT_TRUE(out.good()) << path;
}

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat looks at the name itself, so a link counts as existing even when its target does not.
    return ::lstat(path.c_str(), &st) == 0;
}

// A folder that cannot be opened gives an empty list. The names are sorted because readdir
// promises no order and the tests compare whole lists.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class IniFile : public ::testing::Test {
protected:
    // Each call makes a new object on the same file, so a test that calls it again reads what was
    // saved and not what an earlier object may hold.
    TIniFile Ini() const { return TIniFile("Glintra_v1.0.ini", folder_); }

    // Runs `body` in a child process; returns its exit code (or 128 + signal).
    static int InChild(const std::function<int()>& body) {
        const pid_t pid = ::fork();
        // _exit ends the child without running the exit handlers and destructors copied from the
        // parent, which could report results twice or remove the shared folder. Failures noted by
        // gtest in the child would be lost with it, so the body answers through its exit code.
        if (pid == 0) ::_exit(body());
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The tests' bodies return 0 for a refused write, 1 for one that went through and 3 when
        // the conditions could not be set up. A child killed by a signal gives 128 or more, so it
        // cannot pass for any of these.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The four members are initialized in this order, each from the one before it, so they must
    // not be rearranged.
    test::TempDir dir_{"glintra-ini"};
    std::string root_ = dir_.Path();
    // Only named here, not created: some tests make it with mkdir, others expect the first write
    // to do it.
    std::string folder_ = root_ + "/config";
    std::string path_ = folder_ + "/Glintra_v1.0.ini";
};

TEST_F(IniFile, openingDoesNoInputOrOutputAndReadsOfNothingGiveDefaults) {
    const TIniFile ini = Ini();
    EXPECT_EQ(ini.Path(), path_);
    EXPECT_EQ(ini.FileName(), "Glintra_v1.0.ini");
    EXPECT_EQ(ini.ReadString("Options", "FontName", "Terminal"), "Terminal");
    EXPECT_EQ(ini.ReadInteger("Options", "FontSize", 9), 9);
    // Neither the constructor nor a read may create the folder; that is left to the first write.
    EXPECT_FALSE(Exists(folder_));
}

TEST_F(IniFile, writesCreateFolderFileSectionAndKeysInOrder) {
    TIniFile ini = Ini();
    ini.WriteInteger("Options", "MemoColor", 0);
    ini.WriteString("Options", "FontName", "Terminal");
    ini.WriteInteger("Options", "FontSize", 9);
    ini.WriteInteger("Options", "FontColor", 65280);
    // Every write here adds a key, so the keys stand in the order of the calls, with one header
    // for all four.
    EXPECT_EQ(ReadBytes(path_), "[Options]\r\nMemoColor=0\r\nFontName=Terminal\r\nFontSize=9\r\nFontColor=65280\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(folder_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"Glintra_v1.0.ini"});  // no temporary left behind
    EXPECT_EQ(ini.ReadInteger("options", "fontcolor", 0), 65280);
}

TEST_F(IniFile, integersAreWrittenAsPlainDecimal) {
    TIniFile ini = Ini();
    for (int value : {0, 65280, -16777211, 2147483647, -2147483647 - 1}) {
        ini.WriteInteger("Options", "V", value);
        EXPECT_EQ(ProfileValue(ReadBytes(path_), "Options", "V"), std::to_string(value));
        // The default 1 is not among the values, so a failed read cannot look like a correct one.
        EXPECT_EQ(ini.ReadInteger("Options", "V", 1), value);
    }
}

TEST_F(IniFile, aWriteThatChangesNothingLeavesTheFileAlone) {
    TIniFile ini = Ini();
    ini.WriteInteger("Options", "FontSize", 9);
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(path_.c_str(), &before), 0);
    ini.WriteInteger("Options", "FontSize", 9);
    ASSERT_EQ(::stat(path_.c_str(), &after), 0);
    // A save that replaces the file puts a new inode under the name, so an equal number shows that
    // no replacement took place. After the change to 10 the numbers must differ, which also proves
    // that this check can notice a replacement.
    EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced
    ini.WriteInteger("Options", "FontSize", 10);
    ASSERT_EQ(::stat(path_.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
}

TEST_F(IniFile, replacingKeepsModeAndFollowsALink) {
    ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    const std::string real = root_ + "/dotfiles.ini";
    WriteBytes(real, "[Options]\nA=1\n");
    // Set by chmod because the mode of a newly created file depends on the umask. A replacement is
    // a new file as well, so it has to be given 0640 explicitly.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(::symlink(real.c_str(), path_.c_str()), 0);
    Ini().WriteString("Options", "A", "2");
    struct stat st {};
    // lstat examines the link and stat its target. Renaming a new file onto path_ itself would
    // turn the link into a regular file and leave dotfiles.ini with the old text.
    ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(real), "[Options]\nA=2\n");
}

// A link whose target is not there yet (a dotfile not made yet) stays a link:
// the write makes its target, by an absolute or a relative link text; links in
// a loop are refused and stay as they are.
TEST_F(IniFile, danglingLinkStaysALinkAndGetsItsTargetMade) {
    ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root_ + "/dotfiles").c_str(), 0755), 0);
    for (const std::string& link : {root_ + "/dotfiles/a.ini", "../dotfiles/b.ini"s}) {
        // A relative link text counts from the folder that holds the link, so "../dotfiles/b.ini"
        // seen from config is dotfiles/b.ini under root_.
        const std::string real = link.front() == '/' ? link : root_ + "/dotfiles/b.ini";
        ::unlink(path_.c_str());
        // symlink fails when the name is taken, hence the unlink before it. In the first pass
        // there is nothing to remove, and that result is ignored.
        ASSERT_EQ(::symlink(link.c_str(), path_.c_str()), 0);
        Ini().WriteString("Options", "A", "1");
        struct stat st {};
        ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
        EXPECT_EQ(ReadBytes(real), "[Options]\r\nA=1\r\n") << link;
        EXPECT_EQ(Ini().ReadString("Options", "A", ""), "1") << link;
    }
    ::unlink(path_.c_str());
    // The link names itself, the shortest possible loop, so following it never reaches a file.
    ASSERT_EQ(::symlink("Glintra_v1.0.ini", path_.c_str()), 0);
    TIniFile ini = Ini();
    EXPECT_THROW(ini.WriteString("Options", "A", "1"), EIniFileException);
    struct stat st {};
    ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// The cases that are not written: the error names the file as given, the
// file (when there is one) is unchanged and nothing else appears.
TEST_F(IniFile, unwritablePlacesRaiseTheErrorAndChangeNothing) {
    ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    const std::string before = "[Options]\r\nMemoColor=255\r\n; mine\r\n";

    // Expects the exception and its exact message, which holds the bare file name without the
    // folder. A write that goes through is noted as a failure, but the remaining cases still run.
    auto expectRefused = [&](const char* what, const std::string& key, const std::string& value) {
        try {
            Ini().WriteString("Options", key, value);
            ADD_FAILURE() << what << ": written";
        } catch (const EIniFileException& e) {
            EXPECT_STREQ(e.what(), "Unable to write to Glintra_v1.0.ini") << what;
        }
    };

    // No write bit: read-only for every user, root included.
    WriteBytes(path_, before);
    // Replacing a file by rename asks for write permission on the folder, not on the file, and
    // root passes ordinary permission checks. The refusal therefore has to come from looking at
    // the mode itself.
    ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
    expectRefused("read-only file", "MemoColor", "0");
    expectRefused("read-only file, new key", "FontSize", "9");
    EXPECT_EQ(ReadBytes(path_), before);
    EXPECT_EQ(Ini().ReadInteger("Options", "MemoColor", 0), 255);  // reading still works

    // A value that would add lines of its own.
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
    expectRefused("line break in value", "FontName", "a\r\n[Evil]");
    EXPECT_EQ(ReadBytes(path_), before);
    // The name must be free before mkdir can put a folder there.
    ASSERT_EQ(::unlink(path_.c_str()), 0);

    // The path is a folder.
    ASSERT_EQ(::mkdir(path_.c_str(), 0755), 0);
    expectRefused("path is a folder", "MemoColor", "0");
    EXPECT_EQ(Ini().ReadString("Options", "MemoColor", "d"), "d");
    ASSERT_EQ(::rmdir(path_.c_str()), 0);

    // A folder that is in the way is a file.
    const std::string blocked = root_ + "/blocked";
    WriteBytes(blocked, "x");
    try {
        // "blocked" is a regular file, so no folder can be made below it and the write must fail
        // before there is any file to open.
        TIniFile("Glintra_v1.0.ini", blocked + "/sub").WriteString("Options", "A", "1");
        ADD_FAILURE() << "written below a file";
    } catch (const EIniFileException&) {
    }
    EXPECT_EQ(ReadBytes(blocked), "x");
    // Checked after all the cases, so a temporary file left by any refused write in this folder
    // would show up.
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{});
}

// Folder permissions do not bind root, so that case runs as an ordinary user.
TEST_F(IniFile, folderTheUserMayNotWriteIsNotWritten) {
    // The child may run as a different user, who has to pass through root_ to reach the file.
    ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    const std::string before = "[Options]\r\nMemoColor=255\r\n";
    WriteBytes(path_, before);
    ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);  // the file itself may be written
    // Root's child becomes another user, for whom 0755 already forbids writing. An ordinary user
    // owns the folder, so its own write bit has to go.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    }
    const int rc = InChild([&] {
        // The groups go first and the user last, because after setuid the process no longer has
        // the right to change its groups. This happens in the child since it cannot be undone.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 3;
        if (::geteuid() == 0) return 3;
        try {
            Ini().WriteString("Options", "MemoColor", "0");
            return 1;
        } catch (const EIniFileException&) {
            return 0;
        }
    });
    // Code 3 says that the child was still root or could not change its user, in which case the
    // folder's mode would prove nothing.
    if (rc == 3) GTEST_SKIP() << "cannot drop to an ordinary user here";
    EXPECT_EQ(rc, 0) << "written although the folder is not writable";
    EXPECT_EQ(ReadBytes(path_), before);
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"Glintra_v1.0.ini"});
}

// A full disk: the new text cannot be written whole, so the old file stays.
TEST_F(IniFile, fullDiskLeavesTheOldFile) {
    ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    // This text is 3032 bytes long, below the 4096 limit set later. Replacing the 8 letters of
    // Terminal by 2000 makes it 5024 bytes, so the new text cannot be written whole. The 2000
    // letters also stay under the 2047 at which a value is cut.
    const std::string before = "[Options]\r\nFontName=Terminal\r\n" + std::string(3000, ';') + "\r\n";
    WriteBytes(path_, before);
    // The limit and the ignored signal belong to the child alone, so the test process can still
    // write files of any size.
    const int rc = InChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        try {
            Ini().WriteString("Options", "FontName", std::string(2000, 'n'));
            return 1;
        } catch (const EIniFileException&) {
            return 0;
        }
    });
    ASSERT_NE(rc, 3);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadBytes(path_), before);
    // The partly written temporary file must be gone as well, not only the old file unharmed.
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"Glintra_v1.0.ini"});
}

// A writer killed at random moments while it saves, again and again, leaves a
// whole file every time: each key holds one of its two values, or (during the
// first save) the keys written so far are whole.
TEST_F(IniFile, killedWriterLeavesAWholeFile) {
    ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    const char* keys[] = {"MemoColor", "FontName", "FontSize", "FontColor"};
    const char* first[] = {"0", "Terminal", "9", "65280"};
    const char* second[] = {"255", "Courier New", "14", "16777215"};
    const std::string head = "; kept by hand\r\n[Options]\r\n";
    const std::string tail = "\r\n[Other]\r\nx=1\r\n";
    std::set<std::string> whole;
    // Bit k of mask chooses the second value for key k. Mask 5, binary 0101, gives MemoColor=255,
    // FontName=Terminal, FontSize=14 and FontColor=65280. The writer changes the keys in a fixed
    // order, so it does not pass through all 16 mixes; the set simply accepts each of them.
    for (int mask = 0; mask < 16; ++mask) {
        std::string text = head;
        for (int k = 0; k < 4; ++k) text += std::string(keys[k]) + "=" + ((mask >> k) & 1 ? second : first)[k] + "\r\n";
        whole.insert(text + tail);
    }
    // The section starts without keys, so new ones are inserted between head and tail, ahead of
    // the blank line that opens tail.
    const std::string seed = head + tail;
    // The first save adds the keys one by one after the section header.
    std::set<std::string> firstSave{seed};
    // Covers one to three keys written. With all four the text is already in whole, as mask 0.
    for (int n = 1; n < 4; ++n) {
        std::string text = head;
        for (int k = 0; k < n; ++k) text += std::string(keys[k]) + "=" + first[k] + "\r\n";
        firstSave.insert(text + tail);
    }

    // The fixed seed repeats the same delays in every run, though where the writer stands when it
    // is killed still depends on the machine.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int interrupted = 0;
    for (int round = 0; round < 120; ++round) {
        // Starting from the seed each time lets short delays catch the first save, when keys are
        // still being added, and longer ones the later rewrites.
        WriteBytes(path_, seed);
        const pid_t pid = ::fork();
        if (pid == 0) {
            TIniFile ini("Glintra_v1.0.ini", folder_);
            // The values alternate from pass to pass because a write that changes nothing leaves
            // the file alone; with the same values the writer would stop saving after its first
            // pass.
            for (unsigned n = 0;; ++n)
                for (int k = 0; k < 4; ++k) ini.WriteString("Options", keys[k], (n % 2 ? second : first)[k]);
        }
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The writer's loop has no end, so an ordinary exit means that the kill interrupted
        // nothing and the round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        ++interrupted;
        const std::string after = ReadBytes(path_);
        // A missing or empty file reads as an empty string, which is in neither set, so a moment
        // without the old or the new text fails here too.
        EXPECT_TRUE(whole.count(after) || firstSave.count(after)) << "round " << round << ":\n"
                                                                  << after;
        // A temporary name exists only between link and rename; clear any.
        for (const std::string& name : Entries(folder_))
            if (name != "Glintra_v1.0.ini") ::unlink((folder_ + "/" + name).c_str());
    }
    EXPECT_EQ(interrupted, 120);
}

}  // namespace
