#pragma once
// SAUCE records: the block DOS-era art tools append to a file, describing it
// (title, author, group, date, font). It sits at the very end: an optional
// end-of-file byte 0x1A, an optional comment block ("COMNT" and 64-byte lines)
// and a 128-byte record that starts with "SAUCE00". None of it is the file's
// text, so a file with a valid record is shown without it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glintra {

inline constexpr std::size_t kSauceRecordSize = 128;
inline constexpr std::size_t kSauceCommentLineSize = 64;
inline constexpr std::size_t kSauceCommentIdSize = 5;  // "COMNT"
// The most bytes of a file's end that a record, its comment block and the
// 0x1A before them can take.
inline constexpr std::size_t kSauceMaxTail = 1 + kSauceCommentIdSize + 255 * kSauceCommentLineSize + kSauceRecordSize;

struct SauceDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// What the record says. Texts are the record's bytes (CP437) without the
// blanks and zero bytes that pad them.
struct SauceRecord {
    std::string title;   // 35 bytes in the record
    std::string author;  // 20
    std::string group;   // 20
    std::string date;    // CCYYMMDD as written
    std::uint32_t fileSize = 0;
    std::uint8_t dataType = 0;
    std::uint8_t fileType = 0;
    std::uint16_t typeInfo[4] = {};
    std::uint8_t commentCount = 0;  // as the record says, whether or not the block is there
    std::uint8_t flags = 0;
    std::string font;  // 22 bytes: the font name for character data
    // The comment block's lines, when the block is where the count says.
    std::vector<std::string> comments;
    // Where the file's text ends: before the 0x1A, or the comment block or
    // record where no 0x1A precedes them.
    std::uint64_t textEnd = 0;

    // The date when it is eight digits naming a real month and day.
    std::optional<SauceDate> Date() const;

    // The flags of character and binary art: iCE colours (bit 0: the blink bit
    // gives bright backgrounds), the letter spacing (bits 1-2: 9 pixels when 2,
    // else 8) and the legacy DOS aspect ratio (bits 3-4 equal to 1: pixels 1.35
    // times as tall as wide).
    bool IceColours() const { return (flags & 1) != 0; }
    int LetterSpacing() const { return ((flags >> 1) & 3) == 2 ? 9 : 8; }
    bool LegacyAspect() const { return ((flags >> 3) & 3) == 1; }
    // The code page the font name picks (SauceFontCodePage).
    int CodePage() const;
};

// The code page of a SAUCE font name: "IBM VGA", "IBM EGA" and their 50- and
// 25-line forms are 437; "IBM VGA 866", "IBM EGA 850" and so on name theirs.
// 0 for a blank name and the Amiga and other faces, which name none.
int SauceFontCodePage(std::string_view font);

// The data types of the record's DataType field.
enum class SauceDataType : std::uint8_t { None,
                                          Character,
                                          Bitmap,
                                          Vector,
                                          Audio,
                                          BinaryText,
                                          XBin,
                                          Archive,
                                          Executable };

// The size of a text in character cells as the record gives it: TInfo1 and
// TInfo2 of the character types that hold it (ASCII, ANSi, ANSiMation,
// PCBoard, Avatar, TundraDraw) and of XBin; for BinaryText, whose file type
// is half its width, that width and the rows its file size makes. 0 for what
// the record does not say.
struct SauceTextSize {
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    bool operator==(const SauceTextSize&) const = default;
};
SauceTextSize TextSizeOf(const SauceRecord& record);

// The flags byte, where the type gives it a meaning (ASCII, ANSi, ANSiMation
// and BinaryText): bit 0 iCE colours (the blink bit gives bright
// backgrounds), bits 1-2 the letter spacing and bits 3-4 the aspect ratio.
struct SauceFlags {
    enum class Spacing { NotGiven,
                         EightPixels,
                         NinePixels,
                         Invalid };
    enum class Aspect { NotGiven,
                        Stretched,  // drawn for a legacy display's tall pixels
                        Square,
                        Invalid };
    bool iceColours = false;
    Spacing letterSpacing = Spacing::NotGiven;
    Aspect aspectRatio = Aspect::NotGiven;
    bool operator==(const SauceFlags&) const = default;
};
std::optional<SauceFlags> FlagsOf(const SauceRecord& record);

// The record of a file of `fileSize` bytes whose last bytes are `tail` (all of
// them, or at least the last kSauceMaxTail). Nothing when the file does not
// end with a record: "SAUCE00" 128 bytes from its end.
std::optional<SauceRecord> ParseSauce(std::string_view tail, std::uint64_t fileSize);
// The same for a file held whole.
inline std::optional<SauceRecord> ParseSauce(std::string_view file) { return ParseSauce(file, file.size()); }

// Reads the end of the open file `fd` of `fileSize` bytes (without moving its
// offset) and parses it; a read that fails finds no record.
std::optional<SauceRecord> ReadSauce(int fd, std::uint64_t fileSize);

}  // namespace glintra
