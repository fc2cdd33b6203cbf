// SAUCE records at the end of art files: what a file with one shows, what the
// record says, and files that only look as if they had one.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "core/text/file_loader.h"
#include "core/art/sauce.h"
#include "temp_dir.h"

using namespace glintra;

namespace {

std::string Padded(std::string text, std::size_t size, char pad = ' ') {
    text.resize(size, pad);
    return text;
}

// A record as the art tools write it: fields padded with blanks, the file
// size little-endian (its zero bytes are what cut today's text short).
std::string Record(int comments = 0, const std::string& title = "Test title") {
    std::string r = "SAUCE00";
    r += Padded(title, 35);
    r += Padded("Author", 20);
    r += Padded("Group", 20);
    r += "20261225";
    r += std::string("\x39\x05\x00\x00", 4);                  // 1337
    r += '\x01';                                              // character data
    r += '\x00';                                              // ASCII
    r += std::string("\x50\x00\x19\x00\x00\x00\x00\x00", 8);  // 80 columns, 25 lines
    r += static_cast<char>(comments);
    r += '\x01';  // non-blink mode
    r += Padded("IBM VGA", 22, '\0');
    return r;
}

std::string Comments(std::initializer_list<const char*> lines) {
    std::string block = "COMNT";
    for (const char* line : lines) block += Padded(line, kSauceCommentLineSize);
    return block;
}

class Sauce : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes) {
        const std::string path = dir_.File("art" + std::to_string(++count_) + ".nfo");
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    test::TempDir dir_{"glintra-sauce"};
    int count_ = 0;
};

TEST_F(Sauce, aValidRecordIsCutOffAndAnythingElseShowsAsToday) {
    const std::string art = "\xDB\xDB Logo\r\nSupplier : x\r\n";
    // A damaged record shows as today: cut at the first zero byte, in its size field.
    auto today = [](const std::string& damaged) { return damaged.substr(0, damaged.find('\0')); };
    const std::string badSignature = "SAUCE01" + Record().substr(7);
    const std::uint64_t n = art.size();
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;                     // the text joined by CR LF
        std::optional<std::uint64_t> textEnd;  // where a record says the text ends
        std::size_t comments;
    } cases[] = {
        {"no record", art, art, std::nullopt, 0},
        {"0x1A and a record", art + "\x1A" + Record(), art, n, 0},
        {"a record without 0x1A", art + Record(), art, n, 0},
        {"a comment block", art + "\x1A" + Comments({"first", "second"}) + Record(2), art, n, 2},
        {"a comment block without 0x1A", art + Comments({"only"}) + Record(1), art, n, 1},
        // The count points before the file's start: the record stands, without comments.
        {"a count outside the file", art + "\x1A" + Record(200), art, n, 0},
        // The count points into the text, where no COMNT is: the text stays whole.
        {"a count without its COMNT", art + "\x1A" + Record(1), art, n, 0},
        // The record takes the one before it; the one left ends the text, and
        // the automatic choice draws no end-of-file byte there either.
        {"only the 0x1A just before goes", art + "\x1A\x1A" + Record(), art, n + 1, 0},
        {"a lone 0x1A elsewhere stays",
         "a\x1A"
         "b",
         "a\x1A"
         "b",
         std::nullopt, 0},
        {"a damaged signature", art + "\x1A" + badSignature, today(art + "\x1A" + badSignature), std::nullopt, 0},
        {"the signature a byte early", art + Record() + "x", today(art + Record()), std::nullopt, 0},
        {"a record in a file shorter than 128 bytes", "\x1A" + Record().substr(0, 100), today("\x1A" + Record()),
         std::nullopt, 0},
        {"a record and nothing else", Record(), "", 0, 0},
        {"0x1A and a record only", "\x1A" + Record(), "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFile file = TextFile::Open(Write(c.bytes));
        const TextBuffer text = file.Read();
        EXPECT_EQ(text.NormalisedText(), c.shown);
        ASSERT_EQ(file.Sauce().has_value(), c.textEnd.has_value());
        if (!c.textEnd) continue;
        EXPECT_EQ(file.Sauce()->textEnd, *c.textEnd);
        EXPECT_EQ(file.Sauce()->comments.size(), c.comments);
        EXPECT_EQ(file.Sauce()->title, "Test title");
    }
}

TEST_F(Sauce, theRecordsFieldsWithoutTheirPadding) {
    const std::string bytes = "text\x1A" + Comments({"Drawn for the 2026 party", "", "greets to all"}) + Record(3);
    const std::optional<SauceRecord> r = ParseSauce(bytes);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title, "Test title");
    EXPECT_EQ(r->author, "Author");
    EXPECT_EQ(r->group, "Group");
    EXPECT_EQ(r->date, "20261225");
    ASSERT_TRUE(r->Date());
    EXPECT_EQ(r->Date()->year, 2026);
    EXPECT_EQ(r->Date()->month, 12);
    EXPECT_EQ(r->Date()->day, 25);
    EXPECT_EQ(r->fileSize, 1337u);
    EXPECT_EQ(r->dataType, 1);
    EXPECT_EQ(r->fileType, 0);
    EXPECT_EQ(r->typeInfo[0], 80);
    EXPECT_EQ(r->typeInfo[1], 25);
    EXPECT_EQ(r->commentCount, 3);
    EXPECT_EQ(r->flags, 1);
    EXPECT_EQ(r->font, "IBM VGA");
    EXPECT_EQ(r->comments, (std::vector<std::string>{"Drawn for the 2026 party", "", "greets to all"}));
    EXPECT_EQ(r->textEnd, 4u);
    // Only the file's end counts: the tail of a larger file gives offsets in the file.
    const std::optional<SauceRecord> tail = ParseSauce(std::string_view(bytes).substr(3), bytes.size() + 1000);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->textEnd, 1004u);
}

TEST(SauceDate, eightDigitsOfARealDayOnly) {
    const struct {
        const char* date;
        bool valid;
    } cases[] = {
        {"20261225", true},
        {"19960229", true},
        {"20000229", true},
        {"19000229", false},
        {"20261301", false},
        {"20260431", false},
        {"20260100", false},
        {"00001225", false},
        {"2026122", false},
        {"2026-1-1", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        SauceRecord r;
        r.date = c.date;
        EXPECT_EQ(r.Date().has_value(), c.valid);
    }
}

}  // namespace
