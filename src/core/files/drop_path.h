#pragma once
// Rules for a file dropped onto the window: which path a drop names, and whether
// that path is one the viewer opens. Paths are bytes; nothing here decodes text.
#include <optional>
#include <string>
#include <string_view>

namespace glintra {

// The text from the last "." to the end, provided no "/" stands after that ".";
// otherwise empty. The result includes the full stop.
std::string_view DropExtension(std::string_view path);

// True when the extension is exactly ".nfo" or ".diz", byte for byte, with
// regard to case: "Readme.NFO" does not qualify.
bool DropQualifies(std::string_view path);

// The local path named by one file URI: "file:" with an empty or "localhost"
// authority (or none) and an absolute path, percent-decoded to exact bytes.
// Query and fragment are not part of the path. Empty when the URI names no
// local file, or when its path would hold a zero byte (no file has such a name,
// and a cut-short path would name some other file).
std::optional<std::string> LocalPathFromFileUri(std::string_view uri);

// The path of the first item of a text/uri-list (lines separated by CR LF or
// LF; lines starting with "#" are comments), or empty when that first item is
// not a local file. Lines after the first item are never read.
std::optional<std::string> FirstDroppedPath(std::string_view uriList);

// Percent-encodes `path` as a "file://" URI (unreserved bytes and "/" stay as
// they are). The inverse of LocalPathFromFileUri, for drag sources and tests.
std::string FileUriFromPath(std::string_view path);

}  // namespace glintra
