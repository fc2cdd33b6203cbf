// Fuzzes the reading of a drop's text/uri-list: whatever bytes a drag source
// sends, the result is either nothing or an absolute path without a zero byte,
// and any path survives encoding to a file URI and decoding back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/files/drop_path.h"

using namespace glintra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    if (const auto path = FirstDroppedPath(input)) {
        if (path->empty() || path->front() != '/') std::abort();
        if (path->find('\0') != std::string::npos) std::abort();
        const std::string_view ext = DropExtension(*path);
        if (!ext.empty() && (ext.front() != '.' || ext.find('/') != std::string_view::npos)) std::abort();
        if (DropQualifies(*path) && ext != ".nfo" && ext != ".diz") std::abort();
        // Decoding never adds bytes.
        if (path->size() > size) std::abort();
    }

    // The same bytes as a path: encoding then decoding gives them back.
    std::string path = "/";
    for (const char c : input)
        if (c != '\0') path.push_back(c);
    const std::string uri = FileUriFromPath(path);
    const auto back = LocalPathFromFileUri(uri);
    if (!back || *back != path) std::abort();
    const std::string list = "# comment\r\n" + uri + "\r\nfile:///other.nfo\r\n";
    if (FirstDroppedPath(list) != path) std::abort();
    return 0;
}
