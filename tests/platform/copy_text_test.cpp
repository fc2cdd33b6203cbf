// What a copy puts on the clipboard, made straight from the bytes: the same
// UTF-8 as the characters the view decodes, for every encoding and for spans
// that start and end anywhere, and a few cases spelt out.
#include <gtest/gtest.h>

#include <QString>
#include <random>
#include <string>

#include "core/text/text_copy.h"
#include "platform/decoded_text.h"

namespace {

using namespace glintra;

// The characters as the view shows them, through Qt, lines joined by LF.
std::string Reference(const TextBuffer& text, TextRange range, const CodePageTable& fontTable) {
    // Collected as UTF-16 and turned into UTF-8 only at the end, so that a surrogate pair is
    // converted whole, while a half left alone by the span's edge becomes "?".
    QString out;
    for (std::size_t i = range.fromLine; i <= range.toLine; ++i) {
        const QString line = DecodedLine(text, i, fontTable);
        // Only the first and last lines of the span are cut by its columns; lines between run from
        // 0 to their full length. On a one-line span both cuts apply to the same line.
        const std::size_t a = i == range.fromLine ? range.fromCol : 0;
        const std::size_t b = i == range.toLine ? range.toCol : static_cast<std::size_t>(line.size());
        if (i != range.fromLine) out += QLatin1Char('\n');
        // The columns are unsigned, so b - a would wrap if a lay past b, as when the span starts
        // beyond the end of its first line. A toCol beyond the line needs no check, since mid()
        // stops at the end.
        if (b > a) out += line.mid(static_cast<qsizetype>(a), static_cast<qsizetype>(b - a));
    }
    return out.toStdString();
}

// Low byte first: U+2554 gives 54 25. No byte order mark is added, so a caller that wants one puts
// it in front.
std::string Utf16Le(const std::u16string& s) {
    std::string out;
    for (const char16_t c : s) out += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return out;
}

// High byte first: U+2554 gives 25 54.
std::string Utf16Be(const std::u16string& s) {
    std::string out;
    for (const char16_t c : s) out += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    return out;
}

struct Sample {
    const char* name;
    std::string bytes;
    EncodingChoice choice;
};

// Every range between a set of positions of each line (its ends, its middle
// and random columns) agrees with the decoded characters.
TEST(CopyText, sameAsTheDecodedCharactersForEveryEncoding) {
    // Mixes CR LF, a lone CR and a lone LF with characters of one and two UTF-16 units. The last
    // line is two pairs, four units, so an odd random column there cuts a pair.
    const std::u16string wide = u"\u2554\u2550\u2557 \U0001F600 \u0416\u0436\r\nsecond \u00E9\t\r third\n\U0001F600\U0001F600";
    // Bytes with a zero inside are built with an explicit length, because a plain literal would
    // end at the zero.
    const Sample samples[] = {
        {"cp437_art", "\xC9\xCD\xBB\r\n\xBA \x01\t\xDB\xB2\r\n\xC8\xCD\xBC\n\rend", EncodingChoice::Cp437},
        {"font_page", "\xC9\xCD\xBB\r\n\x80\x81\x82", EncodingChoice::Auto},
        {"cp1251", "\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0", EncodingChoice::Cp1251},
        {"utf8_auto", "\xE2\x95\x94\xE2\x95\x90 \xF0\x9F\x98\x80 \xD0\x96\r\nascii line\r\n\xC3\xA9\xF0\x9F\x98\x80x", EncodingChoice::Auto},
        {"utf8_ascii_only", "plain\r\ntext only", EncodingChoice::Utf8},
        {"utf8_forced_strays", "ok \xFF stray\r\n\xC3\xA9 \x80\x80 \xF0\x9F\x98\x80 \xC3", EncodingChoice::Utf8},
        {"utf16le_mark", "\xFF\xFE" + Utf16Le(wide), EncodingChoice::Auto},
        {"utf16be_mark", "\xFE\xFF" + Utf16Be(wide), EncodingChoice::Auto},
        {"utf16_odd_byte", Utf16Le(u"ab\r\ncd") + "x", EncodingChoice::Utf16},
        {"utf16_lone_halves", Utf16Le(u"a") + std::string("\x00\xD8", 2) + Utf16Le(u"b\r\n") + std::string("\x00\xDC", 2), EncodingChoice::Utf16},
    };
    // The fixed seed gives the same columns on every run, so a failing span can be repeated.
    std::mt19937 random(4);
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        const TextBuffer text = TextBuffer::FromBytes(s.bytes, s.choice);
        std::vector<std::pair<std::size_t, std::size_t>> positions;
        for (std::size_t line = 0; line < text.LineCount(); ++line) {
            const std::size_t length = text.LineLength(line);
            // An empty line takes column 0, as a remainder by zero is undefined. Short lines yield
            // the same position more than once, which only repeats a check.
            for (const std::size_t col : {std::size_t{0}, length / 2, length, length ? random() % length : 0})
                positions.emplace_back(line, col);
        }
        for (const auto& from : positions) {
            for (const auto& to : positions) {
                // Pairs compare by line, then by column. Equal positions pass, so empty spans are
                // tested too.
                if (to < from) continue;
                const TextRange range{from.first, from.second, to.first, to.second};
                SCOPED_TRACE(std::to_string(from.first) + ":" + std::to_string(from.second) + "-" +
                             std::to_string(to.first) + ":" + std::to_string(to.second));
                const std::string got = Utf8Of(text, range, PageOf(text, tables::kCp437));
                // The bound has to hold for every span, also where replacements take more bytes
                // than the input did.
                EXPECT_LE(got.size() + 4, Utf8Bound(text, range) + 4);
                EXPECT_EQ(got, Reference(text, range, tables::kCp437));
            }
        }
    }
}

// The expected bytes are written out here, so a mistake shared by the copy and Reference would
// still show.
TEST(CopyText, spelledOutCases) {
    struct Case {
        const char* name;
        std::string bytes;
        EncodingChoice choice;
        TextRange range;
        std::string utf8;
    };
    // Ranges are first line, first column, last line, last column, with columns in UTF-16 units.
    // In "pair_cut_in_its_middle" the two characters fill columns 0 to 4, so 1 to 3 takes the
    // second half of one and the first half of the other: two "?".
    const Case cases[] = {
        {"art_through_the_font_page", "\xBB\xCD\r\n\x01", EncodingChoice::Auto, {0, 0, 1, 1}, "╗═\n☺"},
        {"tab_stays_a_tab", "a\tb", EncodingChoice::Cp437, {0, 0, 0, 3}, "a\tb"},
        {"cr_lf_and_lone_cr_are_lf", "a\r\nb\rc", EncodingChoice::Cp437, {0, 0, 2, 1}, "a\nb\nc"},
        {"empty_span", "abc", EncodingChoice::Cp437, {0, 2, 0, 2}, ""},
        {"columns_past_the_line_are_its_end", "ab\r\ncd", EncodingChoice::Cp437, {0, 1, 0, 99}, "b"},
        {"utf8_as_it_stands", "\xD0\x96\xD0\xB6", EncodingChoice::Utf8, {0, 1, 0, 2}, "\xD0\xB6"},
        {"pair_cut_in_its_middle", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", EncodingChoice::Utf8, {0, 1, 0, 3}, "??"},
        {"utf16_pair_kept", "\xFF\xFE" + Utf16Le(u"\U0001F600"), EncodingChoice::Auto, {0, 0, 0, 2}, "\xF0\x9F\x98\x80"},
        {"utf16_pair_cut", "\xFF\xFE" + Utf16Le(u"\U0001F600"), EncodingChoice::Auto, {0, 0, 0, 1}, "?"},
        {"stray_byte_of_chosen_utf8", "a\xFF", EncodingChoice::Utf8, {0, 0, 0, 2}, "a\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextBuffer text = TextBuffer::FromBytes(c.bytes, c.choice);
        EXPECT_EQ(Utf8Of(text, c.range, PageOf(text, tables::kCp437)), c.utf8);
    }
}

// A text whose page the detector picked is copied through that page while
// the font is on the DOS character set, and through the font's page otherwise.
TEST(CopyText, detectedPageOnlyInPlaceOfTheDosPage) {
    std::string bytes;
    for (int k = 0; k < 40; ++k) bytes += "\x8f\xe0\xa8\xa2\xa5\xe2 \xac\xa8\xe0, \xa2\xe1\xa5\xac \xaf\xe0\xa8\xa2\xa5\xe2!\r\n";
    const TextBuffer text = TextBuffer::FromBytes(bytes);
    // Compares addresses, so it must be that very table and not one with equal contents.
    ASSERT_EQ(text.DetectedTable(), &tables::kCp866);
    const TextRange first{0, 0, 0, text.LineLength(0)};
    EXPECT_EQ(Utf8Of(text, first, PageOf(text, tables::kCp437)), "Привет мир, всем привет!");
    // Ending at column 0 takes in the break before the last line but nothing of that line itself.
    const TextRange all{0, 0, text.LineCount() - 1, 0};
    // With kCp437 the detected page takes its place; with kCp1252 the font's page stays. Reference
    // gets the font's table itself, so the view's decoding must make the same choice as PageOf.
    for (const CodePageTable* font : {&tables::kCp437, &tables::kCp1252})
        EXPECT_EQ(Utf8Of(text, all, PageOf(text, *font)), Reference(text, all, *font));
}

}  // namespace
