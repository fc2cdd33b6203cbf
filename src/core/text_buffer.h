#pragma once
// The text of the view: the file's bytes up to the first zero character, with
// an index of line starts. The bytes are read through an encoding (a
// single-byte page, UTF-8 or UTF-16, told from the bytes or chosen), and the
// line rules hold for the characters: every CR LF, lone CR and lone LF counts as
// one line break, so the text it stands for is its lines joined by CR LF. The
// bytes themselves are kept as read, which spares a copy of a large file;
// characters are UTF-16 code units, decoded only where they are shown.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_encoding.h"

namespace glintra {

// Reference forms of the two text rules, used by tests and fuzzers.
std::string NormaliseLineBreaks(std::string_view bytes);
std::string_view CutAtFirstZero(std::string_view bytes);

// How many bytes of `bytes` the text under `choice` keeps: up to the first
// zero byte, or for UTF-16 (chosen, marked, or told by its zero bytes) up to
// the first zero code unit.
std::size_t TextExtent(std::string_view bytes, EncodingChoice choice);
// Whether the text under `choice` goes on past its first zero byte, judged on
// `bytes` (what was read so far): it is UTF-16.
bool ReadsPastZero(std::string_view bytes, EncodingChoice choice);

class TextBuffer {
public:
    TextBuffer();  // the empty text: one empty line

    // Copies `bytes`, cuts at the first zero and indexes the lines.
    static TextBuffer FromBytes(std::string_view bytes, EncodingChoice choice = EncodingChoice::Auto);
    // Takes `data` (of `size` bytes) without copying. `zeroFree` says the caller
    // already cut the bytes where the text ends, which spares a pass over them.
    // Throws EOutOfMemo ("Text exceeds memo capacity") when the text joined by
    // CR LF is longer than `capacity` characters; for a single-byte text that is
    // known before the index is built, and the index is sized exactly, so a
    // text of bare line breaks costs its bytes and four bytes a line.
    static TextBuffer Adopt(std::unique_ptr<char[]> data, std::size_t size, bool zeroFree = false,
                            std::uint64_t capacity = UINT64_MAX, EncodingChoice choice = EncodingChoice::Auto);

    // How the bytes are read; the table of a chosen single-byte page, nullptr
    // when the view font's character set decides.
    TextEncoding Encoding() const { return encoding_; }
    const CodePageTable* Table() const { return table_; }
    // Told from the bytes: a single-byte text with no page chosen that reads as
    // Cyrillic in CP866 (see LooksLikeCp866); it takes CP866 where the font's
    // character set would give CP437.
    bool DosCyrillic() const { return dosCyrillic_; }

    std::size_t LineCount() const { return starts_.size(); }
    // The bytes of line `i` without its line break (and without the mark).
    std::string_view Line(std::size_t i) const;
    // Characters of line `i` without its break.
    std::size_t LineLength(std::size_t i) const;
    // The characters that ended line `i`: u"\r\n", u"\r", u"\n", or none.
    std::u16string_view BreakOf(std::size_t i) const;
    // Length in characters of the text joined by CR LF.
    std::uint64_t NormalisedLength() const { return normalisedLength_; }
    // The bytes of the lines joined by CR LF (a single-byte or UTF-8 text).
    std::string NormalisedText() const;
    // Same encoding and the same bytes once the line breaks are made uniform.
    bool SameText(const TextBuffer& other) const;
    // Longest line in characters (tabs not expanded).
    std::size_t LongestLine() const { return longest_; }
    std::size_t ByteSize() const { return size_; }
    // The bytes as read (mark and line breaks included), ByteSize() of them.
    const char* Data() const { return data_.get(); }
    // Characters of the text as read (breaks as they are, no mark).
    std::size_t CharCount() const { return chars_; }
    // Character offset of line `i`'s first character in the text as read, and
    // the line holding character `offset` (offsets inside a line break belong
    // to the line it ends).
    std::size_t LineStart(std::size_t i) const;
    std::size_t LineOfOffset(std::size_t offset) const;

private:
    void Index(std::uint64_t capacity, EncodingChoice choice);
    void IndexBytes(std::uint64_t capacity, bool utf8Candidate, bool utf8Forced);
    void IndexUtf16(std::uint64_t capacity);
    // How characters map to bytes: one each, through charStarts_, or two each.
    enum class Counting { Bytes, Offsets, Pairs };
    Counting Units() const {
        if (encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE) return Counting::Pairs;
        return charStarts_.empty() ? Counting::Bytes : Counting::Offsets;
    }
    std::size_t UnitSize() const { return encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE ? 2 : 1; }

    std::shared_ptr<const char[]> data_;
    std::size_t size_ = 0;
    std::size_t markLength_ = 0;
    TextEncoding encoding_ = TextEncoding::SingleByte;
    const CodePageTable* table_ = nullptr;
    bool dosCyrillic_ = false;
    std::vector<std::uint32_t> starts_;      // byte offsets; the text never exceeds 4 GiB
    std::vector<std::uint32_t> charStarts_;  // UTF-8 with multi-byte sequences: character offsets of the line starts
    std::size_t chars_ = 0;
    std::uint64_t normalisedLength_ = 0;
    std::size_t longest_ = 0;
};

}  // namespace glintra
