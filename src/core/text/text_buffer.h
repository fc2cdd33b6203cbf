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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/line_scan.h"
#include "core/text/text_encoding.h"

namespace glintra {

// Reference forms of the two text rules, used by tests and fuzzers.
std::string NormaliseLineBreaks(std::string_view bytes);
std::string_view CutAtFirstZero(std::string_view bytes);

// How many bytes of `bytes` the text under `choice` keeps: up to the first
// zero byte, or for UTF-16 (chosen, marked, or told by its zero bytes) up to
// the first zero code unit.
std::size_t TextExtent(std::string_view bytes, EncodingChoice choice, AutoRule rule = AutoRule::Weighed);
// Whether the text under `choice` goes on past its first zero byte, judged on
// `bytes` (what was read so far): it is UTF-16.
bool ReadsPastZero(std::string_view bytes, EncodingChoice choice, AutoRule rule = AutoRule::Weighed);

// Damage a file took on its way that the automatic choice repairs, the bits
// of TextBuffer::Repairs(). A chosen encoding shows the bytes as they are.
enum Repair : unsigned {
    kRepairedFromUtf8 = 1,   // CP437 read as Latin-1 or 1252 and saved as UTF-8: encoded back
    kRepairedLineEnds = 2,   // line ends converted twice: each CR CR LF is one break
    kRepairedMacBinary = 4,  // a MacBinary file: its data fork
    kRepairedZeros = 8,      // zero bytes that stood only before line breaks, dropped
    kRepairedEndOfFile = 16  // the DOS end-of-file byte 0x1A at the end, not drawn
};
struct RepairedText {
    std::string bytes;
    unsigned repairs = 0;
};
// What Auto shows of `bytes` where it repairs them (nothing when it returns
// empty): the data fork of a MacBinary header; with zero bytes that all stand
// one or two right before a line break, the text without them (any other
// zero still ends the text; `cut` says the bytes stopped at a zero where the
// source went on, so not all its zeros are known); no 0x1A as the last byte;
// with the weighed rule, valid UTF-8 whose characters all lie in Latin-1 or
// 1252 and whose bytes encoded back are CP437 art, those bytes; and where
// CR CR LF (or CR CR CR LF) makes up nine in ten of the line breaks (in the
// detector's prefix), each as CR LF. A UTF-16 text is never repaired.
// `zeroFree` says the caller knows `bytes` hold no zero, which spares a pass.
std::optional<RepairedText> RepairDamage(std::string_view bytes, AutoRule rule, bool cut = false, bool zeroFree = false);
// Where the data fork of a MacBinary file ends (header included), when
// `bytes` start with a MacBinary header: byte 0 zero, a name of 1 to 63
// bytes, zeros at 74 and 82, and a data fork of at least one byte whose
// length stands big-endian at 83-86.
std::optional<std::uint64_t> MacBinaryDataEnd(std::string_view bytes);
// Whether the zero at `zero` of `bytes` stands in a run of one or two right
// before a CR or LF; `atEnd` says `bytes` is all there is, else a run that
// reaches its end counts as such.
bool ZeroBeforeBreak(std::string_view bytes, std::size_t zero, bool atEnd);

class TextBuffer {
public:
    TextBuffer();  // the empty text: one empty line

    // Copies `bytes`, cuts at the first zero and indexes the lines.
    static TextBuffer FromBytes(std::string_view bytes, EncodingChoice choice = EncodingChoice::Auto,
                                AutoRule rule = AutoRule::Weighed);
    // Takes `data` (of `size` bytes) without copying. `zeroFree` says the caller
    // already cut the bytes where the text ends, which spares a pass over them.
    // Throws EOutOfMemo ("Text exceeds memo capacity") when the text joined by
    // CR LF is longer than `capacity` characters; for a single-byte text that is
    // known before the index is built, and the index is sized exactly, so a
    // text of bare line breaks costs its bytes and four bytes a line. `cut`
    // says the caller stopped at a zero byte where the source went on (the
    // text is then no UTF-16, whatever the bytes before it look like), which
    // decides what Redecode can do without the source.
    static TextBuffer Adopt(std::unique_ptr<char[]> data, std::size_t size, bool zeroFree = false,
                            std::uint64_t capacity = UINT64_MAX, EncodingChoice choice = EncodingChoice::Auto,
                            AutoRule rule = AutoRule::Weighed, bool cut = false);
    // The same for bytes allocated otherwise, freed by their own deleter.
    using HeldBytes = std::unique_ptr<char[], void (*)(char*)>;
    static TextBuffer Adopt(HeldBytes data, std::size_t size, bool zeroFree = false,
                            std::uint64_t capacity = UINT64_MAX, EncodingChoice choice = EncodingChoice::Auto,
                            AutoRule rule = AutoRule::Weighed, bool cut = false);

    // The same bytes read through another choice, sharing them: what an
    // encoding change costs when the bytes held are enough. They are not, and
    // the result is empty, when the text stopped at a zero byte before the
    // source's end and the new choice may read past zeros (Auto, UTF-16).
    // Throws EOutOfMemo as Adopt.
    std::optional<TextBuffer> Redecode(EncodingChoice choice, AutoRule rule = AutoRule::Weighed,
                                       std::uint64_t capacity = UINT64_MAX) const;

    // How the bytes are read; the table of a chosen single-byte page, nullptr
    // when the view font's character set decides.
    TextEncoding Encoding() const { return encoding_; }
    const CodePageTable* Table() const { return table_; }
    // What the text was read through: the choice, or for Auto what it
    // picked (Cp437, Cp866, Cp1251, Koi8r, Latin1, Cp1252, Utf8 or Utf16), or
    // Auto itself where the font's character set decides (AutoRule::FontPage).
    EncodingChoice Choice() const { return choice_; }
    EncodingChoice Picked() const { return picked_; }
    // The page the detector picked for a single-byte text under Auto, where it
    // is not CP437: it takes the place of the font's page while the font is on
    // the DOS character set.
    const CodePageTable* DetectedTable() const { return detected_; }
    // A UTF-8 text every byte of which is UTF-8 (always so when told from the bytes).
    bool Utf8Valid() const { return utf8Valid_; }
    // What Auto repaired (Repair bits); the text is then the repaired bytes.
    unsigned Repairs() const { return repairs_; }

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
    // The owner of those bytes, shared by every copy of the text and every
    // reading of it that keeps them: what lets a cache of the lines' shapes
    // tell that its text is still the one it was made from.
    std::weak_ptr<const char[]> DataOwner() const { return data_; }
    // Characters of the text as read (breaks as they are, no mark).
    std::size_t CharCount() const { return chars_; }
    // Character offset of line `i`'s first character in the text as read, and
    // the line holding character `offset` (offsets inside a line break belong
    // to the line it ends).
    std::size_t LineStart(std::size_t i) const;
    std::size_t LineOfOffset(std::size_t offset) const;

private:
    static TextBuffer Build(std::shared_ptr<const char[]> data, std::size_t size, bool zeroFree, std::uint64_t capacity,
                            EncodingChoice choice, AutoRule rule, bool cut);
    void Index(std::uint64_t capacity, EncodingChoice choice, AutoRule rule);
    static bool CutAtZeroByte(std::string_view bytes, std::size_t extent, EncodingChoice choice, AutoRule rule);
    void IndexBytes(std::uint64_t capacity, bool utf8Candidate, bool utf8Forced, AutoRule rule);
    void IndexUtf16(std::uint64_t capacity);
    // How characters map to bytes: one each, through charStarts_, or two each.
    enum class Counting { Bytes,
                          Offsets,
                          Pairs };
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
    EncodingChoice choice_ = EncodingChoice::Auto;
    EncodingChoice picked_ = EncodingChoice::Cp437;
    const CodePageTable* detected_ = nullptr;
    bool cut_ = false;  // the text stopped at a zero byte, and the source went on
    // The bytes as read, where Auto repaired them: another choice reads these.
    std::shared_ptr<const char[]> source_;
    std::size_t sourceSize_ = 0;
    bool sourceCut_ = false;
    unsigned repairs_ = 0;
    bool utf8Valid_ = false;
    LineIndex starts_;      // byte offsets; the text never exceeds 4 GiB
    LineIndex charStarts_;  // UTF-8 with multi-byte sequences: character offsets of the line starts
    std::size_t chars_ = 0;
    std::uint64_t normalisedLength_ = 0;
    std::size_t longest_ = 0;
};

}  // namespace glintra
