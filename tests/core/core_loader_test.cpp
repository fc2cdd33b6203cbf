// Reading a file into the view's text: the two errors, special files that must
// never hang or exhaust memory, and the bytes that arrive.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/text/errors.h"
#include "core/text/file_loader.h"
#include "fifo_writer.h"
#include "temp_dir.h"

using namespace glintra;

// fstat is wrapped at link time (tests/CMakeLists.txt), so that a pipe can
// pass for a regular file of size 0: what /proc/kmsg is to a reader, without
// needing the privilege to read it.
ino_t g_pretendRegular = 0;  // the inode that fstat calls a regular file of size 0
extern "C" int __real_fstat(int fd, struct stat* st);
extern "C" int __wrap_fstat(int fd, struct stat* st) {
    const int result = __real_fstat(fd, st);
    if (result == 0 && g_pretendRegular && st->st_ino == g_pretendRegular) {
        st->st_mode = (st->st_mode & ~S_IFMT) | S_IFREG;
        st->st_size = 0;
    }
    return result;
}

namespace {

class Loader : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.File(name);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    test::TempDir dir_{"glintra-loader"};
};

std::string OpenErrorOf(const std::string& path) {
    try {
        LoadTextFile(path);
    } catch (const EFOpenError& e) {
        return e.what();
    }
    return "no error";
}

bool ExceedsCapacity(const std::string& path, std::uint64_t capacity) {
    try {
        LoadTextFile(path, capacity);
    } catch (const EOutOfMemo& e) {
        EXPECT_STREQ(e.what(), "Text exceeds memo capacity");
        return true;
    }
    return false;
}

}  // namespace

TEST_F(Loader, missingFileNamesTheAbsolutePathAndTheCause) {
    EXPECT_EQ(OpenErrorOf(dir_.Path() + "/sub/../missing.nfo"),
              "Cannot open file \"" + dir_.Path() + "/missing.nfo\". No such file or directory");
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(OpenErrorOf("./nowhere.nfo"),
              "Cannot open file \"" + std::string(cwd) + "/nowhere.nfo\". No such file or directory");
}

TEST_F(Loader, filesThatCannotBeReadAsTextGiveTheOpenError) {
    EXPECT_EQ(OpenErrorOf(dir_.Path()), "Cannot open file \"" + dir_.Path() + "\". Is a directory");

    const std::string sock = dir_.Path() + "/sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, sock.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(OpenErrorOf(sock), "Cannot open file \"" + sock + "\". No such device or address");
    ::close(fd);

    if (::geteuid() != 0) {  // root reads anything
        const std::string locked = Write("locked.nfo", "x");
        ::chmod(locked.c_str(), 0);
        EXPECT_EQ(OpenErrorOf(locked), "Cannot open file \"" + locked + "\". Permission denied");
    }
}

TEST_F(Loader, textLongerThanTheCapacityIsRefused) {
    // CR LF counts two characters, and a lone LF becomes CR LF.
    const std::string crlf = Write("crlf.nfo", "abc\r\ndef");  // 8 characters
    const std::string lf = Write("lf.nfo", "abc\ndef");        // 7 bytes, 8 characters
    EXPECT_FALSE(ExceedsCapacity(crlf, 8));
    EXPECT_TRUE(ExceedsCapacity(crlf, 7));
    EXPECT_FALSE(ExceedsCapacity(lf, 8));
    EXPECT_TRUE(ExceedsCapacity(lf, 7));
    // Only the text before the first zero byte counts.
    const std::string zero = Write("zero.nfo", std::string("ab\0", 3) + std::string(100000, 'x'));
    EXPECT_FALSE(ExceedsCapacity(zero, 2));
}

TEST_F(Loader, bytesArriveUnchangedUpToTheFirstZero) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t size;
        std::size_t lines;
    };
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const Case cases[] = {
        {"empty", "", 0, 1},
        {"only_ff", std::string(4096, '\xff'), 4096, 1},
        {"every_byte", all, 255, 3},  // 0x0A and 0x0D (lone) each end a line
        {"zero_stops", std::string("ab\r\ncd\0", 7) + std::string(1 << 20, 'z'), 6, 2},
        {"binary", std::string("\x7f"
                               "ELF\x02\x01\x01",
                               7) +
             std::string("\0\0", 2),
         7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextBuffer text = LoadTextFile(Write(c.name, c.bytes));
        EXPECT_EQ(text.ByteSize(), c.size);
        EXPECT_EQ(text.LineCount(), c.lines);
        EXPECT_EQ(std::string(text.Data(), text.ByteSize()), c.bytes.substr(0, c.size));
    }
}

TEST_F(Loader, aPathThatIsNotUtf8OpensAsBytes) {
    const std::string path = Write("\xff\xfe art.nfo", "hi");
    EXPECT_EQ(LoadTextFile(path).NormalisedText(), "hi");
    ::chmod(path.c_str(), 0444);  // opened for reading only
    EXPECT_EQ(LoadTextFile(path).NormalisedText(), "hi");
}

TEST_F(Loader, fileThatVanishesAfterTheExistenceTestGivesTheOpenError) {
    const std::string path = Write("gone.nfo", "x");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    ::unlink(path.c_str());
    EXPECT_EQ(OpenErrorOf(path), "Cannot open file \"" + path + "\". No such file or directory");
}

TEST_F(Loader, fifoWithoutWriterGivesAnEmptyTextAtOnce) {
    const std::string fifo = dir_.Path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const TextBuffer text = LoadTextFile(fifo);
    EXPECT_EQ(text.ByteSize(), 0u);
}

TEST_F(Loader, fifoWithASlowWriterGivesWhatArrived) {
    const std::string fifo = dir_.Path() + "/slow";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TextFile file = TextFile::Open(fifo);
    // Keeps the pipe open and silent longer than a read may wait.
    test::FifoWriter writer(fifo, {.pieces = {"first\r\n"}, .pause = {}, .endless = false, .holdOpen = true});
    ASSERT_TRUE(writer.WaitWritten()) << writer.Failure();
    const TextBuffer text = file.Read();
    writer.Stop();
    EXPECT_EQ(text.NormalisedText(), "first\r\n");
}

// A regular file that says it is empty and never ends (/proc/kmsg): it gets
// the time limit of special files, not a blocking read for ever.
TEST_F(Loader, regularFileOfSizeZeroThatNeverEndsGivesWhatArrived) {
    const std::string fifo = dir_.Path() + "/kmsg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    g_pretendRegular = st.st_ino;
    TextFile file = TextFile::Open(fifo);
    g_pretendRegular = 0;
    // Silent and open once written, as the log is.
    test::FifoWriter writer(fifo, {.pieces = {"<6>boot\n"}, .pause = {}, .endless = false, .holdOpen = true});
    ASSERT_TRUE(writer.WaitWritten()) << writer.Failure();
    auto read = std::async(std::launch::async, [&] { return file.Read(); });
    const bool ended = read.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the read blocked";
    writer.Stop();  // the writer's close ends a blocked read too
    EXPECT_EQ(read.get().NormalisedText(), "<6>boot\r\n");
}

// A large file is read in pieces by several threads: whatever piece holds
// the first zero byte, or whether the text reads past zero bytes (UTF-16), the
// text is the one a single read gives.
TEST_F(Loader, largeFilesReadInPiecesGiveTheSameText) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    std::string lines;
    while (lines.size() < 40 * kMiB + 123) lines += "0123456789abcd\r\n";
    lines.resize(40 * kMiB + 123);
    const auto withZero = [&](std::size_t at) {
        std::string bytes = lines;
        bytes[at] = '\0';
        return bytes;
    };
    // UTF-16 with a mark: zero high bytes throughout, the text ends at the zero unit.
    // Large enough that what follows the first piece is read in pieces too.
    std::string utf16 = "\xFF\xFE";
    while (utf16.size() < 70 * kMiB) utf16 += std::string("a\0\r\0\n\0", 6);
    const std::string utf16Whole = utf16;
    const std::size_t unitAt = utf16.size();
    utf16 += std::string("\0\0", 2) + std::string(4 * kMiB, 'b');
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t size;  // of the text
        EncodingChoice encoding;
    };
    const Case cases[] = {
        {"whole", lines, lines.size(), EncodingChoice::Auto},
        {"zero_in_the_first_piece", withZero(1000), 1000, EncodingChoice::Cp437},
        {"zero_at_a_piece_edge", withZero(8 * kMiB), 8 * kMiB, EncodingChoice::Cp437},
        {"zero_in_a_later_piece", withZero(30 * kMiB + 7), 30 * kMiB + 7, EncodingChoice::Auto},
        {"zero_in_the_last_byte", withZero(lines.size() - 1), lines.size() - 1, EncodingChoice::Cp437},
        {"utf16_past_zero_bytes", utf16, unitAt, EncodingChoice::Utf16},
        {"utf16_to_its_end", utf16Whole, utf16Whole.size(), EncodingChoice::Auto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextBuffer text = LoadTextFile(Write(c.name, c.bytes), kMemoCapacity, c.encoding);
        ASSERT_EQ(text.ByteSize(), c.size);
        EXPECT_TRUE(std::string_view(text.Data(), text.ByteSize()) == std::string_view(c.bytes).substr(0, c.size));
        if (c.encoding != EncodingChoice::Utf16) {
            const std::string_view read(c.bytes.data(), c.size);
            std::size_t breaks = 0;
            for (std::size_t at = read.find('\n'); at != std::string_view::npos; at = read.find('\n', at + 1)) ++breaks;
            EXPECT_EQ(text.LineCount(), breaks + 1);
        }
    }
    // A sparse file of zeros is read a piece at a time, not whole.
    const std::string sparse = dir_.File("sparse.nfo");
    const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
    ::close(fd);
    EXPECT_EQ(LoadTextFile(sparse).ByteSize(), 0u);
}

TEST_F(Loader, endlessDevicesStopWithoutExhaustingMemory) {
    EXPECT_EQ(LoadTextFile("/dev/zero").ByteSize(), 0u);
    // Random bytes hold a zero within a few hundred bytes.
    const TextBuffer random = LoadTextFile("/dev/urandom");
    EXPECT_LT(random.ByteSize(), 1u << 20);
    EXPECT_EQ(std::memchr(random.Data(), 0, random.ByteSize()), nullptr);
}

TEST(AbsolutePath, dotsAreResolved) {
    EXPECT_EQ(AbsolutePath("/a/./b/../c.nfo"), "/a/c.nfo");
    EXPECT_EQ(AbsolutePath("/../x"), "/x");
    EXPECT_EQ(AbsolutePath("/a//b"), "/a/b");
}

// Under Auto the loader reads on past the zero bytes it may repair, and stops
// at the first one that stands anywhere else; a chosen page stops at the first.
TEST_F(Loader, autoReadsOnPastZerosItRepairs) {
    std::string macBinary(128, '\0');
    const std::string fork = "Data fork\r\nof the NFO\r\n";
    macBinary[1] = 4;
    macBinary.replace(2, 4, "A.NF");
    macBinary[86] = static_cast<char>(fork.size());
    macBinary += fork + std::string(1000, '\0') + "resource";
    std::string zeros;  // zeros before every break, the whole file long
    while (zeros.size() < (3u << 20)) zeros += std::string("a line\0\r\n", 9);
    std::string loose = zeros + std::string("x\0y", 3);
    struct Case {
        const char* name;
        std::string bytes;
        EncodingChoice encoding;
        std::size_t lines;
        unsigned repairs;
    };
    const Case cases[] = {
        {"macbinary", macBinary, EncodingChoice::Auto, 3, kRepairedMacBinary},
        {"macbinary_chosen", macBinary, EncodingChoice::Cp437, 1, 0},
        {"zeros", zeros, EncodingChoice::Auto, zeros.size() / 9 + 1, kRepairedZeros},
        {"zeros_chosen", zeros, EncodingChoice::Cp437, 1, 0},
        {"zeros_and_a_loose_one", loose, EncodingChoice::Auto, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextBuffer text = LoadTextFile(Write(c.name, c.bytes), kMemoCapacity, c.encoding);
        EXPECT_EQ(text.LineCount(), c.lines);
        EXPECT_EQ(text.Repairs(), c.repairs);
        EXPECT_EQ(std::memchr(text.Data(), 0, text.ByteSize()), nullptr);
    }
}

// The bounded read of a regular file that the renderer's top of a large text
// and colour art's whole file share: only a regular file within the sizes
// asked for gives bytes, at most the bound of them.
TEST_F(Loader, boundedReadOfARegularFile) {
    const std::string small = Write("small.nfo", "0123456789");
    const std::string empty = Write("empty.nfo", "");
    const std::string fifo = dir_.Path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        std::size_t bound;
        std::uint64_t least, most;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"whole", small, 64, 1, 64, "0123456789"},
        {"the bound exactly", small, 10, 1, 10, "0123456789"},
        {"over the bound: its top", small, 4, 5, UINT64_MAX, "0123"},
        {"not larger than the least", small, 4, 11, UINT64_MAX, std::nullopt},
        {"larger than the most", small, 64, 1, 9, std::nullopt},
        {"empty, at least a byte wanted", empty, 64, 1, 64, std::nullopt},
        {"empty", empty, 64, 0, 64, ""},
        {"a FIFO, never opened", fifo, 64, 0, UINT64_MAX, std::nullopt},
        {"a folder", dir_.Path(), 64, 0, UINT64_MAX, std::nullopt},
        {"missing", dir_.Path() + "/missing.nfo", 64, 0, UINT64_MAX, std::nullopt},
        {"a device", "/dev/zero", 64, 0, UINT64_MAX, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FileBytes> got = ReadRegularFile(c.path, c.bound, c.least, c.most);
        ASSERT_EQ(got.has_value(), c.bytes.has_value());
        if (got) {
            EXPECT_EQ(std::string_view(got->data.get(), got->size), *c.bytes);
        }
    }
    if (::geteuid() != 0) {  // root reads anything
        const std::string locked = Write("locked-bounded.nfo", "x");
        ::chmod(locked.c_str(), 0);
        EXPECT_FALSE(ReadRegularFile(locked, 64));
    }
}
