#include "core/replace_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glintra {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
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

}  // namespace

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
