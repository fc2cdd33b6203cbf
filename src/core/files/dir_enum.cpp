#include "core/files/dir_enum.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace glintra {

TDirEnum::TDirEnum(const std::string& folder) : dir_(::opendir(folder.c_str())) {}

TDirEnum::~TDirEnum() {
    if (dir_) ::closedir(dir_);
}

bool TDirEnum::Next() {
    if (!dir_) return false;
    errno = 0;
    entry_ = ::readdir(dir_);
    return entry_ != nullptr;
}

bool TDirEnum::IsFolder() const {
#ifdef _DIRENT_HAVE_D_TYPE
    if (entry_->d_type == DT_DIR) return true;
    if (entry_->d_type != DT_UNKNOWN && entry_->d_type != DT_LNK) return false;
#endif
    struct stat st {};
    // Follows a link to its target; an entry that cannot be examined (vanished,
    // dangling link) is not a folder.
    if (::fstatat(::dirfd(dir_), entry_->d_name, &st, 0) != 0) return false;
    return S_ISDIR(st.st_mode);
}

}  // namespace glintra
