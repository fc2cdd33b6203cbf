#include "platform/core/tinifile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/core/int_conversion.h"
#include "platform/core/tfont.h"

namespace glintra {

// ---------------------------------------------------------------- the text

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

enum class LineKind { Other, Header, Key };

// One line of the file. Offsets are into the whole text.
struct Line {
    std::size_t begin = 0;       // first byte of the content (after a BOM on line 1)
    std::size_t contentEnd = 0;  // end of the content, before CR LF / LF
    std::size_t end = 0;         // after the terminator
    LineKind kind = LineKind::Other;
    std::string_view name;       // section or key name, trimmed
    std::size_t valueBegin = 0;  // Key: first byte after "="
};

// Reads the text one line at a time. A line ends at LF; a CR just before the
// LF (or at the very end of the text) belongs to the terminator.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {
        if (text_.substr(0, kUtf8Bom.size()) == kUtf8Bom) pos_ = kUtf8Bom.size();
    }

    bool Next(Line& line) {
        if (pos_ >= text_.size()) return false;
        line = Line{};
        line.begin = pos_;
        const std::size_t lf = text_.find('\n', pos_);
        std::size_t contentEnd = lf == std::string_view::npos ? text_.size() : lf;
        line.end = lf == std::string_view::npos ? text_.size() : lf + 1;
        if (contentEnd > pos_ && text_[contentEnd - 1] == '\r') --contentEnd;
        line.contentEnd = contentEnd;
        pos_ = line.end;
        Classify(line);
        return true;
    }

private:
    void Classify(Line& line) const {
        const std::string_view content = text_.substr(line.begin, line.contentEnd - line.begin);
        const std::string_view trimmed = Trim(content);
        if (trimmed.empty() || trimmed.front() == ';') return;
        if (trimmed.front() == '[') {
            std::string_view name = trimmed.substr(1);
            const std::size_t close = name.find(']');
            if (close != std::string_view::npos) name = name.substr(0, close);
            line.kind = LineKind::Header;
            line.name = Trim(name);
            return;
        }
        const std::size_t eq = content.find('=');
        if (eq == std::string_view::npos) return;
        line.kind = LineKind::Key;
        line.name = Trim(content.substr(0, eq));
        line.valueBegin = line.begin + eq + 1;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

struct ValueText {
    std::string text;
    bool cut = false;  // longer than a read delivers
};

ValueText DeliveredValue(std::string_view raw) {
    std::string_view value = Trim(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    ValueText result;
    result.text = CutToCharacters(std::string(value), kMaxProfileValueChars);
    result.cut = result.text.size() != value.size();
    return result;
}

// Where a section and a key stand in the text.
struct Place {
    bool sectionFound = false;
    std::size_t afterLastEntry = 0;  // after the header or the section's last key line
    bool afterLastEntryTerminated = true;
    bool keyFound = false;
    Line keyLine;
};

Place Locate(std::string_view text, std::string_view section, std::string_view key) {
    Place place;
    LineReader reader(text);
    Line line;
    bool inSection = false;
    while (reader.Next(line)) {
        if (line.kind == LineKind::Header) {
            if (place.sectionFound) break;  // only the first section of that name counts
            inSection = SameName(line.name, section);
            if (inSection) {
                place.sectionFound = true;
                place.afterLastEntry = line.end;
                place.afterLastEntryTerminated = text[line.end - 1] == '\n';
            }
        } else if (inSection && line.kind == LineKind::Key) {
            if (SameName(line.name, key)) {
                place.keyFound = true;
                place.keyLine = line;
                return place;
            }
            place.afterLastEntry = line.end;
            place.afterLastEntryTerminated = text[line.end - 1] == '\n';
        }
    }
    return place;
}

// The terminator new lines get: that of the file's first line, else CR LF.
std::string_view LineBreakOf(std::string_view text) {
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) return "\r\n";
    return (lf > 0 && text[lf - 1] == '\r') ? std::string_view("\r\n") : std::string_view("\n");
}

// What must come before a new line added at the end of a text that does not end
// in LF: the rest of the terminator.
std::string_view CompletingBreak(std::string_view text, std::string_view lineBreak) {
    if (text.empty() || text.back() == '\n' || text == kUtf8Bom) return {};
    if (text.back() == '\r') return "\n";  // was the first half of a CR LF
    return lineBreak;
}

bool HasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> ProfileValue(std::string_view text, std::string_view section, std::string_view key) {
    const Place place = Locate(text, section, key);
    if (!place.keyFound) return std::nullopt;
    const Line& line = place.keyLine;
    return DeliveredValue(text.substr(line.valueBegin, line.contentEnd - line.valueBegin)).text;
}

bool IsWritableProfileEntry(std::string_view section, std::string_view key, std::string_view value) {
    if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) return false;
    if (key.empty() || Trim(key) != key || key.find('=') != std::string_view::npos) return false;
    if (key.front() == '[' || key.front() == ';') return false;
    if (Trim(section) != section || section.find(']') != std::string_view::npos) return false;
    return true;
}

std::string ProfileWithValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value) {
    const Place place = Locate(text, section, key);
    std::string result(text);
    const std::string_view lineBreak = LineBreakOf(text);
    if (place.keyFound) {
        const Line& line = place.keyLine;
        const std::string_view raw = text.substr(line.valueBegin, line.contentEnd - line.valueBegin);
        // A line that already reads as the new line would is left as it is.
        const ValueText current = DeliveredValue(raw);
        if (!current.cut && current.text == DeliveredValue(value).text) return result;
        result.replace(line.valueBegin, line.contentEnd - line.valueBegin, value);
        return result;
    }
    const std::string entry = std::string(key) + "=" + std::string(value);
    if (place.sectionFound) {
        std::string insert;
        if (!place.afterLastEntryTerminated) insert += CompletingBreak(text.substr(0, place.afterLastEntry), lineBreak);
        insert += entry;
        insert += lineBreak;
        result.insert(place.afterLastEntry, insert);
        return result;
    }
    result += CompletingBreak(text, lineBreak);
    result += "[";
    result += section;
    result += "]";
    result += lineBreak;
    result += entry;
    result += lineBreak;
    return result;
}

// ---------------------------------------------------------------- the file

namespace {

enum class ReadStatus { Read, Missing, Failed };

// Reads a regular file whole. A FIFO or device at the path is not opened for
// reading (it could block or never end).
ReadStatus ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadStatus::Failed;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            bytes.clear();
            return ReadStatus::Failed;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Read;
}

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

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Creates the folder and any missing parents, private to the user.
bool MakeFolders(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    const std::string parent = FolderOf(folder);
    if (parent != folder && !MakeFolders(parent)) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// A symbolic link at the path (a dotfile kept elsewhere) is followed, so that
// the link stays and its target gets the new text.
std::string ResolvedTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string result(resolved);
    std::free(resolved);
    return result;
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

// A file with the bytes, durable on disk, then renamed over `target`: readers
// see the old file or the new one, never a part. Returns false and leaves
// `target` alone on any failure.
bool ReplaceFile(const std::string& target, std::string_view bytes, const struct stat* old) {
    const std::string folder = FolderOf(target);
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

}  // namespace

TIniFile::TIniFile(std::string fileName, std::string folder) : fileName_(std::move(fileName)) {
    if (fileName_.find('/') != std::string::npos || folder.empty()) {
        path_ = fileName_;
    } else {
        path_ = folder + (folder.back() == '/' ? "" : "/") + fileName_;
    }
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
    std::string bytes;
    if (ReadWholeFile(path_, bytes) != ReadStatus::Read) return std::string(fallback);
    std::optional<std::string> value = ProfileValue(bytes, section, key);
    return value ? std::move(*value) : std::string(fallback);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
    return StrToIntDef(ReadString(section, key, ""), fallback);
}

void TIniFile::FailWrite() const { throw EIniFileException("Unable to write to " + fileName_); }

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsWritableProfileEntry(section, key, value)) FailWrite();
    const std::string target = ResolvedTarget(path_);
    if (!MakeFolders(FolderOf(target))) FailWrite();
    std::string bytes;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) FailWrite();
        // A file without any write bit is read-only for everybody, root too.
        if ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) FailWrite();
        // What cannot be read cannot be kept: never replace it.
        if (ReadWholeFile(target, bytes) != ReadStatus::Read) FailWrite();
    } else if (errno != ENOENT) {
        FailWrite();
    }
    const std::string updated = ProfileWithValue(bytes, section, key, value);
    // A write that changes nothing leaves the disk alone (the checks above
    // still hold, so a read-only file still reports its error).
    if (exists && updated == bytes) return;
    if (!ReplaceFile(target, updated, exists ? &st : nullptr)) FailWrite();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

}  // namespace glintra
