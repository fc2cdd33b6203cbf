#include "core/files/tinifile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/ascii.h"
#include "core/text/errors.h"
#include "core/files/int_conversion.h"
#include "core/files/replace_file.h"
#include "core/layout/tfont.h"

namespace glintra {

// ---------------------------------------------------------------- the text

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

enum class LineKind { Other,
                      Header,
                      Key };

// One line of the file. Offsets are into the whole text.
struct Line {
    std::size_t begin = 0;       // first byte of the content (after a BOM on line 1)
    std::size_t contentEnd = 0;  // end of the content, before CR LF / LF
    std::size_t end = 0;         // after the terminator
    LineKind kind = LineKind::Other;
    std::string_view name;       // section or key name, trimmed (a view into the text)
    std::size_t valueBegin = 0;  // Key: first byte after "="
};

// Reads the text one line at a time. A line ends at CR or at LF, and a CR LF
// pair is one line end: so a stray CR never becomes part of a value, and lines
// ended CR CR LF (a doubled conversion) read as lines with empty ones between.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {
        if (text_.substr(0, kUtf8Bom.size()) == kUtf8Bom) pos_ = kUtf8Bom.size();
    }

    bool Next(Line& line) {
        if (pos_ >= text_.size()) return false;
        line = Line{};
        line.begin = pos_;
        const std::size_t stop = text_.find_first_of("\r\n", pos_);
        line.contentEnd = stop == std::string_view::npos ? text_.size() : stop;
        line.end = line.contentEnd;
        if (line.end < text_.size()) {
            const bool crLf = text_[line.end] == '\r' && line.end + 1 < text_.size() && text_[line.end + 1] == '\n';
            line.end += crLf ? 2 : 1;
        }
        pos_ = line.end;
        Classify(line);
        return true;
    }

private:
    void Classify(Line& line) const {
        const std::string_view content = text_.substr(line.begin, line.contentEnd - line.begin);
        const std::string_view trimmed = TrimBlanks(content);
        if (trimmed.empty() || trimmed.front() == ';') return;
        if (trimmed.front() == '[') {
            std::string_view name = trimmed.substr(1);
            const std::size_t close = name.find(']');
            if (close != std::string_view::npos) name = name.substr(0, close);
            line.kind = LineKind::Header;
            line.name = TrimBlanks(name);
            return;
        }
        const std::size_t eq = content.find('=');
        if (eq == std::string_view::npos) return;
        line.kind = LineKind::Key;
        line.name = TrimBlanks(content.substr(0, eq));
        line.valueBegin = line.begin + eq + 1;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

struct ValueText {
    std::string text;
    bool cut = false;  // longer than a read delivers
};

// A value ends at a NUL: what follows it on the line is not part of it.
ValueText DeliveredValue(std::string_view raw) {
    raw = raw.substr(0, raw.find('\0'));
    std::string_view value = TrimBlanks(raw);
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
            inSection = EqualsIgnoringAsciiCase(line.name, section);
            if (inSection) {
                place.sectionFound = true;
                place.afterLastEntry = line.end;
            }
        } else if (inSection && line.kind == LineKind::Key) {
            if (EqualsIgnoringAsciiCase(line.name, key)) {
                place.keyFound = true;
                place.keyLine = line;
                return place;
            }
            place.afterLastEntry = line.end;
        }
    }
    return place;
}

// The terminator new lines get: LF in a file whose first line ends in a bare
// LF, else CR LF.
std::string_view LineBreakOf(std::string_view text) {
    const std::size_t stop = text.find_first_of("\r\n");
    if (stop != std::string_view::npos && text[stop] == '\n') return "\n";
    return "\r\n";
}

// What must come before a new line added after `text`: nothing after an LF,
// the LF that makes a lone CR a CR LF, a whole line end after an unended line.
std::string_view CompletingBreak(std::string_view text, std::string_view lineBreak) {
    if (text.empty() || text.back() == '\n' || text == kUtf8Bom) return {};
    if (text.back() == '\r') return "\n";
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
    if (key.empty() || TrimBlanks(key) != key || key.find('=') != std::string_view::npos) return false;
    if (key.front() == '[' || key.front() == ';') return false;
    if (TrimBlanks(section) != section || section.find(']') != std::string_view::npos) return false;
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
        // A rewritten line is the key as the file spells it, "=", the value.
        std::string rewritten(line.name);
        rewritten += '=';
        rewritten += value;
        result.replace(line.begin, line.contentEnd - line.begin, rewritten);
        return result;
    }
    const std::string entry = std::string(key) + "=" + std::string(value);
    if (place.sectionFound) {
        std::string insert;
        insert += CompletingBreak(text.substr(0, place.afterLastEntry), lineBreak);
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

enum class ReadStatus { Read,
                        Missing,
                        Failed };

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

// Creates the folder and any missing parents, private to the user.
bool MakeFolders(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    const std::string parent = FolderOfPath(folder);
    if (parent != folder && !MakeFolders(parent)) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// A symbolic link at the path (a dotfile kept elsewhere) is followed, so that
// the link stays and its target gets the new text; a link whose target does
// not exist yet gets that target made. Nothing for links that run in a loop.
std::optional<std::string> ResolvedTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {  // the kernel's own limit
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
        target.resize(static_cast<std::size_t>(n));
        current = target.front() == '/' ? target : FolderOfPath(current) + "/" + target;
    }
    return std::nullopt;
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
    const std::optional<std::string> resolved = ResolvedTarget(path_);
    if (!resolved) FailWrite();
    const std::string& target = *resolved;
    if (!MakeFolders(FolderOfPath(target))) FailWrite();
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
    if (!ReplaceFileAtomically(target, updated, exists ? &st : nullptr)) FailWrite();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

}  // namespace glintra
