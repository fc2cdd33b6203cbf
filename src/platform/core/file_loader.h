#pragma once
// Reading a file into the view's text.
#include <cstdint>
#include <string>

#include "platform/core/text_buffer.h"

namespace glintra {

// The most characters the view holds, as the platform's multi-line field.
inline constexpr std::uint64_t kMemoCapacity = 2147483646;

// Opens `path` for reading only and reads it whole; the text ends at the first
// zero byte. Throws EFOpenError ("Cannot open file "%s". %s") when it cannot be
// opened or read, EOutOfMemo ("Text exceeds memo capacity") when the text is
// longer than `capacity` characters.
TextBuffer LoadTextFile(const std::string& path, std::uint64_t capacity = kMemoCapacity);

// `path` made absolute against the current folder, "." and ".." removed.
std::string AbsolutePath(const std::string& path);

}  // namespace glintra
