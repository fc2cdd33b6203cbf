#include "navigation/folder_files.h"

#include <QCoreApplication>

#include "core/files/dir_enum.h"
#include "core/text/errors.h"
#include "core/files/mask.h"

namespace glintra {

std::unique_ptr<TFolderFiles> FolderFiles;

void TFolderFiles::Clear() {
    entries_.clear();
    position_ = -1;
}

void TFolderFiles::Append(std::string path) {
    try {
        entries_.push_back(std::move(path));
    } catch (const std::bad_alloc&) {
        throw EOutOfResources("Unable to insert a line");
    } catch (const std::length_error&) {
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

std::string FolderPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration g_pumpInterval = std::chrono::milliseconds(5);

// Lets waiting window events run, at most once per interval.
class EventPump {
public:
    // True when events were handled (so the world may have changed).
    bool Pump() {
        // Reading the clock costs about as much as examining an entry, so it
        // is read at every few points only (every point when asked to pump
        // always); a few entries take microseconds.
        if (--untilClock_ > 0) return false;
        untilClock_ = g_pumpInterval.count() == 0 ? 1 : kPointsPerClockRead;
        const Clock::time_point now = Clock::now();
        if (!first_ && now - last_ < g_pumpInterval) return false;
        first_ = false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        last_ = Clock::now();
        return true;
    }

private:
    static constexpr int kPointsPerClockRead = 16;
    int untilClock_ = 1;  // the first point always pumps
    bool first_ = true;
    Clock::time_point last_{};
};

}  // namespace

void SetFindFilesPumpInterval(std::chrono::microseconds interval) { g_pumpInterval = interval; }

void FindFiles(const std::string& folder, const std::string& mask, TFolderFiles& list) {
    FindFiles(folder, std::vector<std::string>{mask}, list, {});
}

void FindFiles(const std::string& folder, const std::string& mask, TFolderFiles& list,
               const std::function<bool()>& stillWanted) {
    FindFiles(folder, std::vector<std::string>{mask}, list, stillWanted);
}

void FindFiles(const std::string& folder, const std::vector<std::string>& masks, TFolderFiles& list,
               const std::function<bool()>& stillWanted) {
    // One pass serves every mask: matches of the first go to the list at once,
    // the others wait in their groups and follow in mask order, so the list is
    // the same as one pass per mask would give, at a fraction of the cost.
    // A bare name lies in the current folder: scan "." and keep the names bare,
    // so that every entry opens from where the file itself was opened.
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    TDirEnum entries(prefix.empty() ? std::string(".") : prefix);
    std::vector<std::vector<std::string>> groups(masks.size());
    EventPump pump;
    const auto superseded = [&] { return stillWanted && !stillWanted(); };
    while (entries.Next()) {
        if (pump.Pump() && superseded()) return;
        // The cheap name test first; the type may need a look at the file system.
        const char* name = entries.Name();
        for (std::size_t m = 0; m < masks.size(); ++m) {
            if (!MatchesMask(name, masks[m])) continue;
            if (!entries.IsFolder()) {
                if (m == 0) {
                    list.Append(prefix + name);
                } else {
                    try {
                        groups[m].push_back(prefix + name);
                    } catch (const std::bad_alloc&) {
                        throw EOutOfResources("Unable to insert a line");
                    }
                }
            }
            break;
        }
        if (pump.Pump() && superseded()) return;
    }
    for (auto& group : groups)
        for (auto& path : group) list.Append(std::move(path));
}

}  // namespace glintra
