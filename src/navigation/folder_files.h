#pragma once
// The ordered list of full paths of the current folder's .nfo and .diz files,
// with a position: -1 or a valid index.
#include <string>
#include <vector>

namespace glintra {

class TFolderFiles {
public:
    void Clear();
    // Appending never changes the position. Throws EOutOfResources when the
    // list cannot grow.
    void Append(std::string path);
    int Count() const { return static_cast<int>(entries_.size()); }
    // Throws EListError for an index outside the list.
    const std::string& Entry(int index) const;
    int Position() const { return position_; }
    // -1 removes the position; another value outside the list is ignored.
    void SetPosition(int position);

private:
    std::vector<std::string> entries_;
    int position_ = -1;
};

// Appends to `list` folder + name of every file (not folder) of `folder` whose
// name matches `mask`, handling waiting window events between entries.
void FindFiles(const std::string& folder, const std::string& mask, TFolderFiles& list);

}  // namespace glintra
