#pragma once
// Reading a file into the view's text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/art/sauce.h"
#include "core/text/text_buffer.h"

namespace glintra {

// The most characters the view holds: the platform's multi-line field with no
// limit of its own set takes 2^31 - 2 (CR LF counts as two).
inline constexpr std::uint64_t kMemoCapacity = 2147483646;

// How long reading a pipe, socket-like or character device, or a regular file
// whose size the system does not tell (0 in /proc and /sys), may take in all,
// in milliseconds: such a file has no size, may never end and may never
// deliver, so it gives what arrived in this time (up to its end or first zero).
inline constexpr int kStreamReadLimitMs = 500;

// A file opened for reading only. Opening never blocks (a FIFO without a
// writer opens at once); a directory or anything else that cannot be read as
// a file fails here, so a caller can open before it touches anything.
class TextFile {
public:
    // Throws EFOpenError ("Cannot open file "%s". %s").
    static TextFile Open(const std::string& path);
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&&) = delete;
    ~TextFile();

    // Reads the file whole through `encoding`; the text ends at the first zero
    // character (reading stops there). Throws EFOpenError when reading fails and
    // EOutOfMemo ("Text exceeds memo capacity") when the text is longer than
    // `capacity` characters or there is no memory for it.
    TextBuffer Read(std::uint64_t capacity = kMemoCapacity, EncodingChoice encoding = EncodingChoice::Auto,
                    AutoRule rule = AutoRule::Weighed);
    // The SAUCE record the file ends with, found by Read (a regular file's
    // only); the text Read gives then ends before it.
    const std::optional<SauceRecord>& Sauce() const { return sauce_; }

private:
    TextBuffer ReadAll(std::uint64_t capacity, EncodingChoice encoding, AutoRule rule);
    TextFile(int fd, std::string path, bool regular, std::uint64_t size)
        : fd_(fd), path_(std::move(path)), regular_(regular), size_(size) {}

    int fd_ = -1;
    std::string path_;
    bool regular_ = true;  // a regular file whose size is known: read blocking
    std::uint64_t size_ = 0;
    std::optional<SauceRecord> sauce_;
};

// Open and Read in one.
TextBuffer LoadTextFile(const std::string& path, std::uint64_t capacity = kMemoCapacity,
                        EncodingChoice encoding = EncodingChoice::Auto, AutoRule rule = AutoRule::Weighed);

// At most `bound` bytes from the start of the regular file at `path`, when its
// size is at least `least` and at most `most` bytes: the top of a large file
// or the whole of a small one, for a reader that wants nothing else. A path
// that is no regular file (a FIFO, a device, a folder), cannot be opened or
// has another size gives nothing; it is looked at before it is opened, so a
// FIFO never meets its writer. Throws EFOpenError when reading fails.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};
std::optional<FileBytes> ReadRegularFile(const std::string& path, std::size_t bound, std::uint64_t least = 0,
                                         std::uint64_t most = UINT64_MAX);

// `path` made absolute against the current folder, "." and ".." removed.
std::string AbsolutePath(const std::string& path);

}  // namespace glintra
