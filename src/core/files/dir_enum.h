#pragma once
// Directory enumeration: every entry of one folder in the order the file system
// reports them, "." and ".." and hidden entries included. The folder handle is
// held by the object and closed on every way out of its owner's scope.
#include <dirent.h>
#include <string>

namespace glintra {

class TDirEnum {
public:
    // An enumeration that cannot start (missing, unreadable, not a folder) is
    // simply empty: Next() returns false at once.
    explicit TDirEnum(const std::string& folder);
    ~TDirEnum();
    TDirEnum(const TDirEnum&) = delete;
    TDirEnum& operator=(const TDirEnum&) = delete;

    bool Opened() const { return dir_ != nullptr; }

    // Moves to the next entry; false at the end or when reading fails part-way.
    bool Next();

    // The current entry's name as the file system stores it (bytes).
    const char* Name() const { return entry_->d_name; }

    // Whether the current entry is a folder. A symbolic link counts as what it
    // points to; a dangling one is not a folder. Asks the file system only
    // when the enumeration did not report the type.
    bool IsFolder() const;

private:
    DIR* dir_ = nullptr;
    dirent* entry_ = nullptr;
};

}  // namespace glintra
