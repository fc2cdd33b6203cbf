#pragma once
// Replacing a file's bytes at once: the new bytes go to a file beside the old
// one, are made durable, and that file is renamed over the old one, so that a
// crash, a kill or a full disk leaves the old file or the new one, never a part.
#include <string>
#include <string_view>

struct stat;

namespace glintra {

// Puts `bytes` at `target`, a path naming a regular file or nothing. A
// symbolic link at `target` is replaced, not followed: resolve it first.
// With `old` (what stat gave for the file being replaced) the new file gets
// its mode, and its owner and group where the caller may set them. Returns
// false and leaves `target` as it was on any failure; no temporary file stays.
bool ReplaceFileAtomically(const std::string& target, std::string_view bytes, const struct stat* old);

// The folder part of a path: "." for a bare name, "/" for a name at the root.
std::string FolderOfPath(const std::string& path);

}  // namespace glintra
