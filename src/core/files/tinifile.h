#pragma once
// The settings file: a profile (INI) text file read and written key by key.
//
// Reading never fails: a missing or unreadable file, section or key gives the
// default. Writing changes only the one line it must (or inserts one), keeps
// every other byte of the file as it was, and replaces the file atomically, so
// that a crash, a kill or a full disk leaves either the old or the new file.
#include <optional>
#include <string>
#include <string_view>

namespace glintra {

// The longest value text a read delivers, in characters.
inline constexpr std::size_t kMaxProfileValueChars = 2047;

class TIniFile {
public:
    // `fileName` is what error messages name. A bare name lives in `folder`;
    // a name with a slash is a path of its own. No input or output happens here.
    explicit TIniFile(std::string fileName, std::string folder = {});

    const std::string& FileName() const { return fileName_; }
    const std::string& Path() const { return path_; }

    // The key's value text, or `fallback` when the file, section or key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // The key's value as an integer (see int_conversion.h), or `fallback`.
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;

    // Sets the key, creating the folder, file and section as needed. Throws
    // EIniFileException("Unable to write to <file name>") and leaves the file
    // as it was when the file cannot be written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Writes the value as plain decimal text.
    void WriteInteger(std::string_view section, std::string_view key, int value);

private:
    [[noreturn]] void FailWrite() const;

    std::string fileName_;
    std::string path_;
};

// The text-level rules, on the bytes of a whole file. A line ends at CR, at LF
// or at a CR LF pair; a value ends at its line's end or at a NUL, whichever
// comes first. So a value read never holds CR, LF or NUL and can always be
// written back.

// The value text of the key as a read delivers it (blanks around it dropped, a
// pair of enclosing quotes removed, at most 2047 characters), or nothing.
std::optional<std::string> ProfileValue(std::string_view text, std::string_view section, std::string_view key);

// Whether a section, key and value can be written without changing the
// meaning of other lines: no line breaks or NULs anywhere; a key that is not
// empty, has no "=", no blanks at its ends and does not start with "[" or ";";
// a section without "]" and without blanks at its ends.
bool IsWritableProfileEntry(std::string_view section, std::string_view key, std::string_view value);

// `text` with the key set to `value`: an existing key keeps its place, and its
// line becomes the key as the file spells it, "=", the value (the line is left
// alone when it already reads as the new one would); a new key goes after the
// last key of its section; a new section goes to the end. New lines end in LF
// when the file's first line does, else in CR LF. Expects
// IsWritableProfileEntry(section, key, value).
std::string ProfileWithValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value);

}  // namespace glintra
