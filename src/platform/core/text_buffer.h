#pragma once
// The text of the view: the file's bytes up to the first zero byte, with an index
// of line starts. Every CR LF, lone CR and lone LF counts as one line break, so
// the text it stands for is its lines joined by CR LF; the bytes themselves are
// kept as read, which spares a copy of a large file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glintra {

// Reference forms of the two text rules, used by tests and fuzzers.
std::string NormaliseLineBreaks(std::string_view bytes);
std::string_view CutAtFirstZero(std::string_view bytes);

class TextBuffer {
public:
    TextBuffer();  // the empty text: one empty line

    // Copies `bytes`, cuts at the first zero and indexes the lines.
    static TextBuffer FromBytes(std::string_view bytes);
    // Takes `data` (of `size` bytes) without copying. `zeroFree` says the caller
    // already cut the bytes at their first zero, which spares a pass over them.
    // Throws EOutOfMemo ("Text exceeds memo capacity") when the text joined by
    // CR LF is longer than `capacity`; that is known before the index is built,
    // and the index is sized exactly, so a text of bare line breaks costs its
    // bytes and four bytes a line, never more.
    static TextBuffer Adopt(std::unique_ptr<char[]> data, std::size_t size, bool zeroFree = false,
                            std::uint64_t capacity = UINT64_MAX);

    std::size_t LineCount() const { return starts_.size(); }
    // Line `i` without its line break.
    std::string_view Line(std::size_t i) const;
    // Length of the text joined by CR LF.
    std::uint64_t NormalisedLength() const { return normalisedLength_; }
    std::string NormalisedText() const;
    // Same length and the same bytes once the line breaks are made uniform.
    bool SameText(const TextBuffer& other) const;
    // Longest line in bytes (tabs not expanded).
    std::size_t LongestLine() const { return longest_; }
    std::size_t ByteSize() const { return size_; }
    // The bytes as read (line breaks not normalised), ByteSize() of them.
    const char* Data() const { return data_.get(); }
    // Byte offset of line `i`'s first byte, and the line holding byte `offset`
    // (offsets inside a line break belong to the line it ends).
    std::size_t LineStart(std::size_t i) const { return starts_[i]; }
    std::size_t LineOfOffset(std::size_t offset) const;

private:
    void Index(std::uint64_t capacity);

    std::shared_ptr<const char[]> data_;
    std::size_t size_ = 0;
    std::vector<std::uint32_t> starts_;  // the text never exceeds 2^31 characters
    std::uint64_t normalisedLength_ = 0;
    std::size_t longest_ = 0;
};

}  // namespace glintra
