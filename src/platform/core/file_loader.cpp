/*
 * Reads a text file or special file into memory for the memo, up to a given capacity, and turns
 * paths into absolute ones for its error text. LoadTextFile opens, checks and reads through one
 * descriptor, then hands the buffer to a TextBuffer. Failures to open, examine or read end in
 * EFOpenError, and text over the capacity in EOutOfMemo.
 */
#include "platform/core/file_loader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/core/app_rules.h"
#include "platform/core/errors.h"

namespace glintra {

// Works on the text of the path alone, so the file need not exist and symbolic links are not
// resolved: "/a/./b//../c/" gives "/a/c/".
std::string AbsolutePath(const std::string& path) {
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        std::vector<char> cwd(4096);
        while (!::getcwd(cwd.data(), cwd.size())) {
            // On any failure but a short buffer the base stays empty, and the path is taken from
            // the root.
            if (errno != ERANGE) { cwd.assign(1, '\0'); break; }
            cwd.resize(cwd.size() * 2);
        }
        std::string base = cwd.data();
        full = base + (base.empty() || base.back() != '/' ? "/" : "") + path;
    }
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= full.size()) {
        std::size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        std::string part = full.substr(i, j - i);
        if (part == "..") {
            // At the root there is nothing to drop, so "/../a" gives "/a".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    if (out.empty()) out = "/";
    if (!full.empty() && full.back() == '/' && out != "/") out += '/';
    return out;
}

namespace {

// Takes the error as a value because AbsolutePath makes system calls that can overwrite errno.
[[noreturn]] void ThrowOpenError(const std::string& path, int error) {
    throw EFOpenError("Cannot open file \"" + AbsolutePath(path) + "\". " + SystemErrorText(error));
}

// Closes the descriptor on every way out, exceptions included.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

TextBuffer LoadTextFile(const std::string& path, std::uint64_t capacity) {
    // Non-blocking open: a FIFO without a writer must not hang the program.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) ThrowOpenError(path, errno);
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) ThrowOpenError(path, errno);
    if (S_ISDIR(st.st_mode)) ThrowOpenError(path, EISDIR);
    if (S_ISREG(st.st_mode)) {
        // Regular files block as usual; only special files stay non-blocking.
        const int flags = ::fcntl(file.fd, F_GETFL);
        if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
    }

    // One byte to spare lets the read that finds the end run without growing the buffer: a
    // 100-byte file gets 101, filled to 100, then read returns 0.
    std::size_t cap = S_ISREG(st.st_mode) && st.st_size > 0
                          ? static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), capacity + 1)) + 1
                          : 64 * 1024;
    std::unique_ptr<char[]> data(new char[cap]);
    std::size_t size = 0;
    for (;;) {
        if (size == cap) {
            const std::size_t bigger = cap * 2;
            std::unique_ptr<char[]> grown(new char[bigger]);
            std::memcpy(grown.get(), data.get(), size);
            data = std::move(grown);
            cap = bigger;
        }
        const ssize_t n = ::read(file.fd, data.get() + size, cap - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) break;  // a special file with nothing more to give now
            ThrowOpenError(path, errno);
        }
        if (n == 0) break;
        // The text ends at the first zero byte: nothing after it is needed, and a
        // device that never ends (/dev/zero) stops here.
        const void* zero = std::memchr(data.get() + size, 0, static_cast<std::size_t>(n));
        size += static_cast<std::size_t>(n);
        if (zero) break;
        // Checked after each read, so an endless stream without zero bytes cannot grow the buffer
        // without limit.
        if (size > capacity) throw EOutOfMemo("Text exceeds memo capacity");
    }
    TextBuffer text = TextBuffer::Adopt(std::move(data), size);
    if (text.NormalisedLength() > capacity) throw EOutOfMemo("Text exceeds memo capacity");
    return text;
}

}  // namespace glintra
