#include "core/files/replace_file.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace glintra {

namespace {

// A write into a pipe whose reader has gone: EPIPE, never the signal that
// would end the program without a word.
ssize_t WriteWithoutSignal(int fd, const char* data, std::size_t size) {
    sigset_t pipe{}, old{};
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    if (::pthread_sigmask(SIG_BLOCK, &pipe, &old) != 0) return ::write(fd, data, size);
    const ssize_t n = ::write(fd, data, size);
    const int error = errno;
    if (n < 0 && error == EPIPE && !sigismember(&old, SIGPIPE)) {
        const timespec none{};
        while (::sigtimedwait(&pipe, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return n;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = WriteWithoutSignal(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // the rename is done; this only makes it durable sooner
    ::close(fd);
}

std::string TempNameBeside(const std::string& folder, const std::string& base) {
    static unsigned counter = 0;
    return folder + "/." + base + "." + std::to_string(::getpid()) + "." + std::to_string(++counter) + ".tmp";
}

// Gives the new file the old one's mode and owner, then its bytes, on disk.
bool FillTemp(int fd, std::string_view bytes, const struct stat* old) {
    if (old) {
        ::fchmod(fd, old->st_mode & 07777);
        struct stat mine {};
        if (::fstat(fd, &mine) == 0 && (mine.st_uid != old->st_uid || mine.st_gid != old->st_gid)) {
            [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);
            ::fchmod(fd, old->st_mode & 07777);  // chown drops set-id bits
        }
    }
    return WriteAll(fd, bytes) && ::fsync(fd) == 0;
}

// Closes the filled temporary file and renames it over the target.
bool Commit(int fd, const std::string& tempName, const std::string& target, const std::string& folder) {
    if (::close(fd) != 0 || ::rename(tempName.c_str(), target.c_str()) != 0) {
        ::unlink(tempName.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

// Where the bytes of a new file go before Commit: an unnamed file in `folder`
// where the file system has them, else a named one (returned in `tempName`).
int OpenTemp(const std::string& folder, const std::string& base, std::string& tempName) {
    // An unnamed file is named through /proc at the end: without it, a named one.
    int fd = ::access("/proc/self/fd", X_OK) == 0 ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    if (fd >= 0) return fd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = TempNameBeside(folder, base);
        fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0) tempName.clear();
    return fd;
}

// A FIFO is opened only once a reader holds its other end, and never waits
// long for one: with nobody there the output fails instead of hanging.
int OpenStream(const std::string& target) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO || std::chrono::steady_clock::now() >= until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

constexpr std::size_t kOutputBuffer = std::size_t{256} << 10;

}  // namespace

std::string EnglishErrorText(int error) {
    const char* described = ::strerrordesc_np(error);
    std::string text = described ? described : "Unknown error " + std::to_string(error);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return text;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
        sa.st_ino == sb.st_ino;
}

OutputFile::OutputFile(const std::string& target) : target_(target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
            kind_ = Kind::Stream;
            fd_ = OpenStream(target);
            if (fd_ < 0) Fail(errno);
            return;
        }
        if (S_ISDIR(st.st_mode)) Fail(EISDIR);
        if (!S_ISREG(st.st_mode)) throw OutputError("it is not a regular file, a FIFO or a character device");
        if (st.st_size == 0) {
            const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            struct stat now {};
            if (fd >= 0 && ::fstat(fd, &now) == 0 && S_ISREG(now.st_mode) && now.st_size == 0) {
                kind_ = Kind::InPlace;
                fd_ = fd;
                return;
            }
            if (fd >= 0) ::close(fd);  // filled meanwhile: replaced as any other file
        }
        // Replaced where the link leads, so that the link stays a link.
        char* real = ::realpath(target.c_str(), nullptr);
        if (real) {
            target_ = real;
            std::free(real);
        }
        old_ = st;
        hasOld_ = true;
    }
    folder_ = FolderOfPath(target_);
    fd_ = OpenTemp(folder_, target_.substr(target_.rfind('/') + 1), tempName_);
    if (fd_ < 0) Fail(errno);
    if (hasOld_) {
        ::fchmod(fd_, old_.st_mode & 07777);
        struct stat mine {};
        if (::fstat(fd_, &mine) == 0 && (mine.st_uid != old_.st_uid || mine.st_gid != old_.st_gid)) {
            [[maybe_unused]] const int ignored = ::fchown(fd_, old_.st_uid, old_.st_gid);
            ::fchmod(fd_, old_.st_mode & 07777);  // chown drops set-id bits
        }
    }
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() noexcept {
    if (fd_ < 0) return;
    if (kind_ == Kind::InPlace && !done_) {
        // No part of a picture stays where the caller expects a whole one.
        [[maybe_unused]] const int ignored = ::ftruncate(fd_, 0);
    }
    ::close(fd_);
    fd_ = -1;
    if (kind_ == Kind::Replace && !done_ && !tempName_.empty()) ::unlink(tempName_.c_str());
}

void OutputFile::Fail(int error) {
    Discard();
    done_ = true;
    throw OutputError(EnglishErrorText(error));
}

void OutputFile::Write(const void* data, std::size_t size) {
    if (fd_ < 0) return;
    const char* bytes = static_cast<const char*>(data);
    if (buffer_.capacity() < kOutputBuffer) buffer_.reserve(kOutputBuffer);
    if (buffer_.size() + size > kOutputBuffer) Flush();
    if (size >= kOutputBuffer) {
        if (!WriteAll(fd_, std::string_view(bytes, size))) Fail(errno);
        return;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

void OutputFile::Flush() {
    if (buffer_.empty()) return;
    if (!WriteAll(fd_, std::string_view(buffer_.data(), buffer_.size()))) Fail(errno);
    buffer_.clear();
}

void OutputFile::Restart() {
    buffer_.clear();
    if (fd_ < 0 || kind_ == Kind::Stream) return;
    if (::lseek(fd_, 0, SEEK_SET) != 0 || ::ftruncate(fd_, 0) != 0) Fail(errno);
}

void OutputFile::Commit() {
    if (fd_ < 0) return;
    Flush();
    // A full disk may tell only now, when the bytes go to it.
    if (kind_ != Kind::Stream && ::fsync(fd_) != 0) Fail(errno);
    if (kind_ == Kind::Replace) {
        if (tempName_.empty()) {
            // The unnamed file gets a name beside the target just before the rename.
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            for (int attempt = 0; attempt < 100 && tempName_.empty(); ++attempt) {
                std::string name = TempNameBeside(folder_, target_.substr(target_.rfind('/') + 1));
                if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                    tempName_ = std::move(name);
                else if (errno != EEXIST)
                    Fail(errno);
            }
            if (tempName_.empty()) Fail(EEXIST);
        }
        if (::close(fd_) != 0) {
            fd_ = -1;
            const int error = errno;
            ::unlink(tempName_.c_str());
            done_ = true;
            throw OutputError(EnglishErrorText(error));
        }
        fd_ = -1;
        if (::rename(tempName_.c_str(), target_.c_str()) != 0) {
            const int error = errno;
            ::unlink(tempName_.c_str());
            done_ = true;
            throw OutputError(EnglishErrorText(error));
        }
        done_ = true;
        SyncFolder(folder_);
        return;
    }
    done_ = true;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int error = errno;
        throw OutputError(EnglishErrorText(error));
    }
}

std::string FolderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool ReplaceFileAtomically(const std::string& target, std::string_view bytes, const struct stat* old) {
    const std::string folder = FolderOfPath(target);
    const std::string base = target.substr(target.rfind('/') + 1);

    // An unnamed file first, named only just before the rename: a kill while
    // it is written leaves nothing behind.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        if (!FillTemp(fd, bytes, old)) {
            ::close(fd);
            return false;
        }
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string tempName = TempNameBeside(folder, base);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempName.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return Commit(fd, tempName, target, folder);
            if (errno != EEXIST) break;
        }
        ::close(fd);  // no /proc, say: write a named file instead
    }

    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string tempName = TempNameBeside(folder, base);
        fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (!FillTemp(fd, bytes, old)) {
            ::close(fd);
            ::unlink(tempName.c_str());
            return false;
        }
        return Commit(fd, tempName, target, folder);
    }
    return false;
}

}  // namespace glintra
