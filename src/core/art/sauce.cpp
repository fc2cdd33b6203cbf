/*
 * Finds the SAUCE record at the end of a file, decodes it and interprets its fields. ReadSauce
 * fetches the tail from a descriptor and passes it to ParseSauce, which works on bytes alone and
 * fills a SauceRecord, including the offset where the text ends. The fields are stored much as
 * written; Date, CodePage, TextSizeOf and FlagsOf give them meaning on request, so an impossible
 * date or unknown font name does not cost the rest of the record.
 */
#include "core/art/sauce.h"

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace glintra {

namespace {

// A field's bytes without the blanks and zero bytes after its text: writers
// pad with either, and some end the text with a zero and leave garbage after.
std::string Field(std::string_view record, std::size_t at, std::size_t size) {
    std::string_view field = record.substr(at, size);
    // Without a zero byte find gives npos, and substr then keeps the whole field.
    field = field.substr(0, field.find('\0'));
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    return std::string(field);
}

// The casts to unsigned char matter where char is signed: a byte such as 0xE9 would otherwise
// spread its sign over the high byte.
std::uint16_t U16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t U32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(U16(bytes, at)) | static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16;
}

// Empty text is not a number, so callers need no separate test for it.
bool Digits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

// Has no check for overflow or other characters; callers test with Digits first and pass at most
// four digits.
int Number(std::string_view digits) {
    int n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

std::optional<SauceDate> SauceRecord::Date() const {
    if (date.size() != 8 || !Digits(date)) return std::nullopt;
    SauceDate d{Number(std::string_view(date).substr(0, 4)), Number(std::string_view(date).substr(4, 2)),
                Number(std::string_view(date).substr(6, 2))};
    if (d.year == 0 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
    // February has its leap length here, so only the 29th needs the leap test: 20000229 passes,
    // 19000229 does not.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    if (d.day > kDays[d.month - 1] || (d.month == 2 && d.day == 29 && !leap)) return std::nullopt;
    return d;
}

int SauceRecord::CodePage() const { return SauceFontCodePage(font); }

int SauceFontCodePage(std::string_view font) {
    std::string_view rest;
    // For "IBM VGA50 866" the rest is "50 866"; the loops below drop "50" and the blank, leaving
    // 866.
    if (font.substr(0, 7) == "IBM VGA" || font.substr(0, 7) == "IBM EGA")
        rest = font.substr(7);
    else
        return 0;
    // "IBM VGA50", "IBM EGA43", "IBM VGA25G": the screen's lines, the same page.
    while (!rest.empty() && rest.front() != ' ') rest.remove_prefix(1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.empty()) return 437;
    if (rest.size() > 4 || !Digits(rest)) return 0;
    return Number(rest);
}

std::optional<SauceRecord> ParseSauce(std::string_view tail, std::uint64_t fileSize) {
    // A tail longer than the file is cut to its last fileSize bytes, so the subtraction for
    // textEnd cannot wrap.
    if (tail.size() > fileSize) tail = tail.substr(tail.size() - static_cast<std::size_t>(fileSize));
    if (tail.size() < kSauceRecordSize) return std::nullopt;
    const std::string_view record = tail.substr(tail.size() - kSauceRecordSize);
    if (record.substr(0, 7) != "SAUCE00") return std::nullopt;

    SauceRecord r;
    r.title = Field(record, 7, 35);
    r.author = Field(record, 42, 20);
    r.group = Field(record, 62, 20);
    r.date = Field(record, 82, 8);
    r.fileSize = U32(record, 90);
    r.dataType = static_cast<std::uint8_t>(record[94]);
    r.fileType = static_cast<std::uint8_t>(record[95]);
    for (std::size_t k = 0; k < 4; ++k) r.typeInfo[k] = U16(record, 96 + 2 * k);
    r.commentCount = static_cast<std::uint8_t>(record[104]);
    r.flags = static_cast<std::uint8_t>(record[105]);
    r.font = Field(record, 106, 22);

    // Offsets within `tail`; the text ends where the record or its block starts.
    std::size_t end = tail.size() - kSauceRecordSize;
    if (r.commentCount > 0) {
        // The block only counts where the count puts it and its signature is there.
        const std::size_t block = kSauceCommentIdSize + std::size_t{r.commentCount} * kSauceCommentLineSize;
        // The size is compared first because end - block is unsigned and would wrap for a count
        // larger than the tail can hold. Two comment lines make a block of 5 + 128 = 133 bytes. If
        // the signature is missing, end stays at the record and the bytes before it count as text.
        if (block <= end && tail.substr(end - block, kSauceCommentIdSize) == "COMNT") {
            const std::size_t lines = end - block + kSauceCommentIdSize;
            for (std::size_t k = 0; k < r.commentCount; ++k)
                r.comments.push_back(Field(tail, lines + k * kSauceCommentLineSize, kSauceCommentLineSize));
            end -= block;
        }
    }
    // Just one end-of-file byte is taken off; a second one would stay part of the text.
    if (end > 0 && tail[end - 1] == '\x1A') --end;
    // Turns the offset in the tail into one in the file. With a 200-byte tail of a 1000-byte file,
    // no comments and a 0x1A, end is 71 and textEnd is 1000 - 129 = 871.
    r.textEnd = fileSize - (tail.size() - end);
    return r;
}

std::optional<SauceRecord> ReadSauce(int fd, std::uint64_t fileSize) {
    if (fileSize < kSauceRecordSize) return std::nullopt;
    const std::size_t size = fileSize < kSauceMaxTail ? static_cast<std::size_t>(fileSize) : kSauceMaxTail;
    const auto offset = static_cast<off_t>(fileSize - size);
    // Only the record itself first: most files have none, and then the rest is never read.
    char record[kSauceRecordSize];
    if (::pread(fd, record, sizeof record, offset + static_cast<off_t>(size - kSauceRecordSize)) != static_cast<ssize_t>(sizeof record))
        return std::nullopt;
    if (std::string_view(record, 7) != "SAUCE00") return std::nullopt;
    std::unique_ptr<char[]> tail(new char[size]);
    std::size_t got = 0;
    // pread may return fewer bytes than asked, so it repeats from where it stopped. A zero means
    // the file ended before fileSize, and then no record is reported.
    while (got < size) {
        const ssize_t n = ::pread(fd, tail.get() + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return ParseSauce(std::string_view(tail.get(), size), fileSize);
}

namespace {

// The character file types that hold a width and a height in TInfo1 and TInfo2.
bool HoldsTextSize(std::uint8_t fileType) {
    // ASCII, ANSi, ANSiMation; PCBoard, Avatar; TundraDraw
    return fileType <= 2 || fileType == 4 || fileType == 5 || fileType == 8;
}

}  // namespace

SauceTextSize TextSizeOf(const SauceRecord& record) {
    switch (static_cast<SauceDataType>(record.dataType)) {
    case SauceDataType::Character:
        if (HoldsTextSize(record.fileType)) return {record.typeInfo[0], record.typeInfo[1]};
        return {};
    case SauceDataType::XBin: return {record.typeInfo[0], record.typeInfo[1]};
    case SauceDataType::BinaryText: {
        // Two bytes a cell: a character and its colours.
        const std::uint32_t columns = 2u * record.fileType;
        // A file type of 80 means 160 columns, or 320 bytes a row, so 8000 bytes make 25 rows; a
        // partial last row is not counted. The size is the one the record states, and a zero width
        // skips the division.
        return {columns, columns ? record.fileSize / (2u * columns) : 0u};
    }
    default: return {};
    }
}

std::optional<SauceFlags> FlagsOf(const SauceRecord& record) {
    const auto type = static_cast<SauceDataType>(record.dataType);
    // Returning nothing keeps a type whose flags have no meaning apart from one whose flags are
    // all zero.
    if (!(type == SauceDataType::BinaryText || (type == SauceDataType::Character && record.fileType <= 2))) return std::nullopt;
    SauceFlags flags;
    flags.iceColours = (record.flags & 1u) != 0;
    // The enumerators stand in the order of the two-bit values, so reordering them would change
    // what a file says. Flags of 0x0D give iCE colours, spacing 2 (NinePixels) and aspect 1
    // (Stretched).
    flags.letterSpacing = static_cast<SauceFlags::Spacing>((record.flags >> 1) & 3u);
    flags.aspectRatio = static_cast<SauceFlags::Aspect>((record.flags >> 3) & 3u);
    return flags;
}

}  // namespace glintra
