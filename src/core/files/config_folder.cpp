/*
 * Finds the user's configuration folder from two environment values, with the password database as
 * a last resort. The lookup is passed in as a function, so ConfigFolderFrom itself reads no
 * environment and runs the lookup only when needed.
 */
#include "core/files/config_folder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace glintra {

namespace {

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

std::string PasswordDatabaseHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    for (;;) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        const int rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the entry did not fit: from 16384 bytes the buffer doubles up to 1048576,
        // then the lookup gives up with an empty text.
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return rc == 0 && found && found->pw_dir ? std::string(found->pw_dir) : std::string();
    }
}

}  // namespace

std::string ConfigFolderFrom(const char* xdgConfigHome, const char* home,
                             const std::function<std::string()>& passwordDatabaseHome) {
    if (IsAbsolute(xdgConfigHome)) return xdgConfigHome;
    std::string folder = IsAbsolute(home) ? std::string(home) : passwordDatabaseHome();
    if (!IsAbsolute(folder.c_str())) return {};
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // A home of "/" becomes empty here, giving "/.config" and not "//.config".
    return (folder == "/" ? std::string() : folder) + "/.config";
}

std::string UserConfigFolder() {
    return ConfigFolderFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), PasswordDatabaseHome);
}

}  // namespace glintra
