#pragma once
// The ordered list of full paths of the current folder's .nfo and .diz files,
// with a position: -1 or a valid index.
#include <chrono>
#include <functional>
#include <memory>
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

// The folder list of the main window, alive from the first step of FormCreate
// to the first step of FormDestroy.
extern std::unique_ptr<TFolderFiles> FolderFiles;

// Appends to `list` folder + name of every file (not folder) of `folder` whose
// name matches `mask`, handling waiting window events between entries. The
// folder gets a trailing "/" when it lacks one; an empty folder is the current
// folder and its entries are the bare names.
void FindFiles(const std::string& folder, const std::string& mask, TFolderFiles& list);

// The same, stopping as soon as `stillWanted` (asked after each round of event
// handling) says that a newer command has taken the list over.
void FindFiles(const std::string& folder, const std::string& mask, TFolderFiles& list,
               const std::function<bool()>& stillWanted);

// The same for several masks in one enumeration: first every match of the
// first mask, then of the second, each group in the folder's order.
void FindFiles(const std::string& folder, const std::vector<std::string>& masks, TFolderFiles& list,
               const std::function<bool()>& stillWanted);

// How often the scan lets waiting events run (it always does at its first entry).
// Handling events when none wait does nothing, so checking the clock between
// rounds keeps the window responsive at a fraction of the cost. Tests set 0 to
// have events handled at every entry.
void SetFindFilesPumpInterval(std::chrono::microseconds interval);

// The folder part of `path`: everything up to and including its last "/", or
// an empty string when it has none.
std::string FolderPart(const std::string& path);

}  // namespace glintra
