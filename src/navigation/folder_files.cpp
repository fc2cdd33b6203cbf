#include "navigation/folder_files.h"

#include "platform/core/errors.h"

namespace glintra {

void TFolderFiles::Clear() {
    entries_.clear();
    position_ = -1;
}

void TFolderFiles::Append(std::string path) {
    try {
        entries_.push_back(std::move(path));
    } catch (const std::bad_alloc&) {
        throw EOutOfResources("Unable to insert a line");
    }
}

const std::string& TFolderFiles::Entry(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return entries_[static_cast<std::size_t>(index)];
}

void TFolderFiles::SetPosition(int position) {
    if (position == -1 || (position >= 0 && position < Count())) position_ = position;
}

void FindFiles(const std::string&, const std::string&, TFolderFiles&) {
    // Filled in with the folder scan.
}

}  // namespace glintra
