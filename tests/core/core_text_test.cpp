// The view's text rules: uniform line breaks, the cut at the first zero byte,
// and the line index that stands for the normalised text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/text_buffer.h"

using glintra::CutAtFirstZero;
using glintra::NormaliseLineBreaks;
using glintra::TextBuffer;

namespace {

struct BreakCase {
    const char* name;
    std::string in;
    std::string out;
};

class LineBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaks, normalisedTextAndIndexAgree) {
    const auto& c = GetParam();
    EXPECT_EQ(NormaliseLineBreaks(c.in), c.out);
    const TextBuffer text = TextBuffer::FromBytes(c.in);
    EXPECT_EQ(text.NormalisedText(), c.out);
    EXPECT_EQ(text.NormalisedLength(), c.out.size());
}

INSTANTIATE_TEST_SUITE_P(
    Rule, LineBreaks,
    ::testing::Values(BreakCase{"crlf_kept", "a\r\nb", "a\r\nb"},
                      BreakCase{"lf_alone", "a\nb\n", "a\r\nb\r\n"},
                      BreakCase{"cr_alone", "a\rb", "a\r\nb"},
                      BreakCase{"lf_cr_gives_empty_line", "a\n\rb", "a\r\n\r\nb"},
                      // CR CR LF in half the breaks: the rule holds (in nine in ten, line
                      // ends converted twice are repaired).
                      BreakCase{"cr_cr_lf", "a\r\r\nb\nc", "a\r\n\r\nb\r\nc"},
                      BreakCase{"empty", "", ""},
                      BreakCase{"only_breaks", "\n\r\n\r", "\r\n\r\n\r\n"},
                      BreakCase{"other_bytes_untouched", "\x01\x1a\xff\t", "\x01\x1a\xff\t"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextBuffer, linesWithoutTheirBreaks) {
    const TextBuffer text = TextBuffer::FromBytes("one\r\ntwo\nthree\r\rfive\n");
    ASSERT_EQ(text.LineCount(), 6u);
    EXPECT_EQ(text.Line(0), "one");
    EXPECT_EQ(text.Line(1), "two");
    EXPECT_EQ(text.Line(2), "three");
    EXPECT_EQ(text.Line(3), "");
    EXPECT_EQ(text.Line(4), "five");
    EXPECT_EQ(text.Line(5), "");
    EXPECT_EQ(text.LongestLine(), 5u);
}

TEST(TextBuffer, textEndsAtFirstZeroByte) {
    const std::string bytes("shown\r\nalso\0hidden\r\nmore", 24);
    EXPECT_EQ(CutAtFirstZero(bytes), "shown\r\nalso");
    const TextBuffer text = TextBuffer::FromBytes(bytes);
    EXPECT_EQ(text.NormalisedText(), "shown\r\nalso");
    EXPECT_EQ(TextBuffer::FromBytes(std::string("\0abc", 4)).NormalisedText(), "");
}

TEST(TextBuffer, sameTextComparesNormalisedBytes) {
    EXPECT_TRUE(TextBuffer::FromBytes("a\nb").SameText(TextBuffer::FromBytes("a\r\nb")));
    EXPECT_TRUE(TextBuffer::FromBytes("a\rb").SameText(TextBuffer::FromBytes("a\nb")));
    EXPECT_FALSE(TextBuffer::FromBytes("a\nb").SameText(TextBuffer::FromBytes("a\nc")));
    EXPECT_FALSE(TextBuffer::FromBytes("a\n").SameText(TextBuffer::FromBytes("a")));
    EXPECT_TRUE(TextBuffer().SameText(TextBuffer::FromBytes("")));
}

}  // namespace

// The breaks are counted in blocks of bytes before the index is built: a CR LF
// pair split across a block's edge, at any alignment, counts once.
TEST(TextBuffer, breaksCountTheSameAtEveryAlignment) {
    std::uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(static_cast<std::size_t>(round % 300), 'a');
        for (char& c : bytes) {
            seed = seed * 1103515245u + 12345u;
            c = "\r\n\r\nab"[(seed >> 16) % 6];
        }
        // A chosen page: the automatic choice may repair CR CR LF.
        const TextBuffer text = TextBuffer::FromBytes(bytes, glintra::EncodingChoice::Cp437);
        const std::string expected = NormaliseLineBreaks(bytes);
        ASSERT_EQ(text.NormalisedLength(), expected.size()) << round;
        ASSERT_EQ(text.NormalisedText(), expected) << round;
    }
}

namespace {

// A UTF-16 text of many lines, large enough to be indexed in parts by several
// threads, in either byte order: every line start, the longest line and the
// length are those a unit-by-unit look finds.
TEST(TextBuffer, aLargeUtf16TextIndexedInPartsHasEveryLine) {
    std::string units;  // little-endian units after the mark
    std::vector<std::size_t> starts;
    std::size_t longest = 0, line = 0, breakUnits = 0, breaks = 0;
    std::uint32_t seed = 7;
    // Mostly CR LF, so that a part cut between CR and LF shows.
    const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\r\n", "\r\n", "\r", "\n"};
    while (units.size() < (std::size_t{20} << 20)) {
        seed = seed * 1664525u + 1013904223u;
        const std::size_t length = 1 + (seed >> 24);  // 1 to 256 units: a lone CR is never followed by LF
        for (std::size_t i = 0; i < length; ++i) units += i % 7 ? std::string("\x16\x04", 2) : std::string("a\0", 2);
        longest = std::max(longest, length + line);
        line = 0;
        const std::string end = ends[(seed >> 8) % 8];
        for (const char c : end) units += std::string{c, '\0'};
        breakUnits += end.size();
        ++breaks;
        starts.push_back(units.size() / 2);  // in characters, the mark not counted
    }
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        bytes += units;
        if (bigEndian)
            for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
        const TextBuffer text = TextBuffer::FromBytes(bytes);
        ASSERT_EQ(text.LineCount(), breaks + 1);
        EXPECT_EQ(text.LineStart(0), 0u);
        bool same = true;
        for (std::size_t i = 0; i < starts.size() && same; ++i) same = text.LineStart(i + 1) == starts[i];
        EXPECT_TRUE(same);
        EXPECT_EQ(text.LongestLine(), longest);
        EXPECT_EQ(text.CharCount(), units.size() / 2);
        EXPECT_EQ(text.NormalisedLength(), units.size() / 2 - breakUnits + 2 * breaks);
    }
}

}  // namespace
