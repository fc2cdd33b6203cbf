#pragma once
// Replacing a file's bytes at once: the new bytes go to a file beside the old
// one, are made durable, and that file is renamed over the old one, so that a
// crash, a kill or a full disk leaves the old file or the new one, never a part.
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "core/text/errors.h"

namespace glintra {

// Puts `bytes` at `target`, a path naming a regular file or nothing. A
// symbolic link at `target` is replaced, not followed: resolve it first.
// With `old` (what stat gave for the file being replaced) the new file gets
// its mode, and its owner and group where the caller may set them. Returns
// false and leaves `target` as it was on any failure; no temporary file stays.
bool ReplaceFileAtomically(const std::string& target, std::string_view bytes, const struct stat* old);

// An output written in steps (a picture), by the kind of thing its name leads to:
// - nothing, or a regular file that holds bytes: a new file beside it, renamed
//   over it by Commit, as ReplaceFileAtomically does; a failure keeps the old one;
// - an empty regular file: written in place, for whoever made it may hold it
//   open to read the output back, and there is nothing to keep;
// - a FIFO or a character device (a pipe, /dev/stdout, /dev/null): written
//   straight into, never replaced;
// anything else (a folder, a socket, a block device) is refused. A symbolic
// link is followed: the file it leads to gets the bytes and the link stays.
// Every failure throws OutputError with the cause alone ("No space left on
// device"); the bytes are checked as far as the disk before Commit returns.
class OutputError : public Exception {
public:
    using Exception::Exception;
};

class OutputFile {
public:
    explicit OutputFile(const std::string& target);
    // Without Commit: the new file goes and an empty file made by the caller
    // is emptied again; what went into a stream stays sent.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(const void* data, std::size_t size);
    // Whether the output can be begun again: not a stream.
    bool CanRestart() const { return kind_ != Kind::Stream; }
    void Restart();  // drops everything written; only where CanRestart
    void Commit();

private:
    enum class Kind { Replace,
                      InPlace,
                      Stream };
    void Flush();
    void Discard() noexcept;
    [[noreturn]] void Fail(int error);

    Kind kind_ = Kind::Replace;
    int fd_ = -1;
    std::string target_, folder_, tempName_;  // tempName_: a named temporary file, else unnamed
    struct stat old_ {};
    bool hasOld_ = false;
    bool done_ = false;
    std::vector<char> buffer_;
};

// Whether both paths lead to one existing file, links followed (one device
// and inode: the same path, a symbolic link or a hard link).
bool SameFile(const std::string& a, const std::string& b);

// The system's text for an errno value, in English whatever the locale, with
// no full stop: the causes of write failures are told as the platform's are.
std::string EnglishErrorText(int error);

// The folder part of a path: "." for a bare name, "/" for a name at the root.
std::string FolderOfPath(const std::string& path);

}  // namespace glintra
