/*
 * Turns dropped text into a local path and a path back into a URI. FirstDroppedPath picks the
 * first item of the list and hands it to LocalPathFromFileUri, which checks scheme and host before
 * decoding; DropQualifies then judges a path by its DropExtension. The functions keep no state,
 * and the returned views point into the caller's text.
 */
#include "core/files/drop_path.h"

#include "core/text/ascii.h"

namespace glintra {

namespace {

// Lines of a URI list end in CR LF; a stray blank or CR around a line is dropped.
std::string_view Trimmed(std::string_view line) { return TrimAny(line, " \t\r"); }

}  // namespace

std::string_view DropExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return {};
    // In "/a.d/file" the last "." belongs to a folder, so there is no extension.
    if (path.find('/', dot) != std::string_view::npos) return {};
    return path.substr(dot);
}

bool DropQualifies(std::string_view path) {
    const std::string_view ext = DropExtension(path);
    return ext == ".nfo" || ext == ".diz";
}

std::optional<std::string> LocalPathFromFileUri(std::string_view uri) {
    constexpr std::string_view kScheme = "file:";
    if (uri.size() < kScheme.size() || !EqualsIgnoringAsciiCase(uri.substr(0, kScheme.size()), kScheme))
        return std::nullopt;
    std::string_view rest = uri.substr(kScheme.size());
    // The path ends where a query or a fragment begins.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !EqualsIgnoringAsciiCase(host, "localhost")) return std::nullopt;
        if (slash == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (rest.empty() || rest.front() != '/') return std::nullopt;

    // A "%" without two hex digits after it stands for itself, as lenient
    // senders write it.
    std::string path;
    path.reserve(rest.size());
    // Decoding follows the cut at "?" and "#", so "%3F" yields a question mark inside the name.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '%' && i + 2 < rest.size() && HexDigitValue(rest[i + 1]) >= 0 && HexDigitValue(rest[i + 2]) >= 0) {
            c = static_cast<char>(HexDigitValue(rest[i + 1]) * 16 + HexDigitValue(rest[i + 2]));
            i += 2;
        }
        if (c == '\0') return std::nullopt;
        path.push_back(c);
    }
    return path;
}

std::optional<std::string> FirstDroppedPath(std::string_view uriList) {
    while (!uriList.empty()) {
        const std::size_t end = uriList.find('\n');
        const std::string_view line = Trimmed(uriList.substr(0, end));
        // Without the npos case, end + 1 would wrap to 0 and the same last line would be read
        // forever.
        uriList = end == std::string_view::npos ? std::string_view{} : uriList.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        return LocalPathFromFileUri(line);
    }
    return std::nullopt;
}

std::string FileUriFromPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // Three bytes per path byte is the worst case, as each escaped byte becomes "%" and two
    // digits: a space (0x20) becomes "%20".
    uri.reserve(uri.size() + path.size() * 3);
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '.' || b == '_' || b == '~' || b == '/';
        if (plain) {
            uri.push_back(c);
        } else {
            uri.push_back('%');
            uri.push_back(kHex[b >> 4]);
            uri.push_back(kHex[b & 0x0F]);
        }
    }
    return uri;
}

}  // namespace glintra
