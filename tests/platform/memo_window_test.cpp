// Long lines are decoded and laid out only in windows around the place shown:
// the windows give the characters and columns of the whole line's decoding,
// in every encoding, and the view draws, places and reads them as it does the
// line decoded whole, at its start, middle and end, wrapped and not.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "core/text/codepages.h"
#include "core/layout/memo_layout.h"
#include "core/text/text_buffer.h"
#include "core/layout/tfont.h"
#include "platform/decoded_text.h"
#include "platform/line_window.h"
#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;

namespace {

// The bytes of `units` (UTF-16 code units) in UTF-16, little- or big-endian.
std::string Utf16(const std::u16string& units, bool le) {
    std::string out;
    for (const char16_t u : units) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out += le ? lo : hi;
        out += le ? hi : lo;
    }
    return out;
}

// About `size` bytes of art between words, with a tab every `tabEvery` pieces (0: none).
std::string Cp437Art(std::size_t size, int tabEvery) {
    std::string out;
    for (int i = 0; out.size() < size; ++i) {
        out += "\xDB\xDB\xB2\xB1\xB0 ascii \xC9\xCD\xBB ";
        if (tabEvery && i % tabEvery == 0) out += '\t';
    }
    return out;
}

// UTF-8 of one, two, three and four bytes, with stray bytes and sequences cut
// short when `invalid`, tabs when `tabs`.
std::string Utf8Mix(std::size_t size, bool invalid, bool tabs) {
    std::mt19937 random(24);
    const char* const pieces[] = {"a", "word ", "\xD0\xB1", "\xE2\x96\x88", "\xF0\x9F\x98\x80", "\xC3\xA9", " "};
    const char* const bad[] = {"\x80", "\xE2\x82", "\xF0\x9F\x98", "\xC0\x80", "\xED\xA0\x80", "\xFF"};
    std::string out;
    while (out.size() < size) {
        const unsigned r = random() % 100;
        if (invalid && r < 3)
            out += bad[random() % 6];
        else if (tabs && r < 5)
            out += '\t';
        else
            out += pieces[random() % 7];
    }
    return out;
}

// Every character of the BMP but the breaks and zero, and pairs of surrogates
// (some of them split by where the parts fall), with tabs when `tabs`.
std::u16string Utf16Mix(std::size_t units, bool tabs) {
    std::mt19937 random(16);
    std::u16string out;
    while (out.size() < units) {
        const unsigned r = random() % 100;
        if (r < 10) {
            out += u"\xD83D\xDE00";
        } else if (tabs && r < 14) {
            out += u'\t';
        } else {
            char16_t c = static_cast<char16_t>(random() % 0xD000 + 0x20);
            out += c;
        }
    }
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    EncodingChoice choice;
    TextEncoding encoding;
    bool proportional;
};

std::vector<Case> Cases() {
    constexpr std::size_t kSize = 300u << 10;  // parts of 16 KiB: windows inside, at the ends
    return {
        {"cp437", Cp437Art(kSize, 0), EncodingChoice::Auto, TextEncoding::SingleByte, false},
        {"cp437 tabs", Cp437Art(kSize, 7), EncodingChoice::Auto, TextEncoding::SingleByte, false},
        {"cp437 proportional", Cp437Art(kSize, 5), EncodingChoice::Auto, TextEncoding::SingleByte, true},
        {"utf-8", Utf8Mix(kSize, false, false), EncodingChoice::Utf8, TextEncoding::Utf8, false},
        {"utf-8 tabs", Utf8Mix(kSize, false, true), EncodingChoice::Utf8, TextEncoding::Utf8, false},
        {"utf-8 broken", Utf8Mix(kSize, true, false), EncodingChoice::Utf8, TextEncoding::Utf8, false},
        {"utf-8 broken tabs proportional", Utf8Mix(kSize, true, true), EncodingChoice::Utf8, TextEncoding::Utf8, true},
        {"utf-16le", "\xFF\xFE" + Utf16(Utf16Mix(kSize / 2, false), true), EncodingChoice::Auto, TextEncoding::Utf16LE, false},
        {"utf-16be tabs odd", "\xFE\xFF" + Utf16(Utf16Mix(kSize / 2, true), false) + "A", EncodingChoice::Auto,
         TextEncoding::Utf16BE, false},
        {"utf-16le proportional", "\xFF\xFE" + Utf16(Utf16Mix(kSize / 2, true), true), EncodingChoice::Auto,
         TextEncoding::Utf16LE, true},
    };
}

// Advances of a made-up proportional face: zero to nine pixels.
const UnitWidths* Widths() {
    static std::vector<std::uint16_t> advances = [] {
        std::vector<std::uint16_t> a(0x10000);
        for (std::size_t c = 0; c < a.size(); ++c) a[c] = static_cast<std::uint16_t>((c * 7919) % 10);
        return a;
    }();
    static const UnitWidths widths{advances.data(), 40};
    return &widths;
}

// Places in a line of `n`: its ends, its middle, and a stride across it that
// meets the parts' edges at every offset.
std::vector<std::size_t> Places(std::size_t n) {
    std::vector<std::size_t> places{0, 1, n / 2, n - 1, n};
    for (std::size_t p = 0; p < n; p += 4099) places.push_back(p);
    return places;
}

TEST(LineWindows, giveTheCharactersAndColumnsOfTheWholeLine) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const TextBuffer text = TextBuffer::FromBytes(c.bytes, c.choice);
        ASSERT_EQ(text.Encoding(), c.encoding);
        ASSERT_EQ(text.LineCount(), 1u);
        const CodePageTable& table = LineTable(text, tables::kCp437);
        const UnitWidths* widths = c.proportional ? Widths() : nullptr;
        const QString whole = DecodedLine(text, 0, table);
        const std::u16string_view all(QStringView(whole).utf16(), static_cast<std::size_t>(whole.size()));
        const LineColumns columns(all, widths);
        const LongLine line(text, 0, table, widths);
        ASSERT_EQ(line.Length(), all.size());
        ASSERT_EQ(line.Columns(), columns.Columns());
        const std::size_t n = all.size();
        for (const std::size_t p : Places(n)) {
            SCOPED_TRACE(p);
            const std::size_t to = std::min(n, p + 100);
            const auto w = line.WindowOfChars(p, to);
            ASSERT_TRUE(w->Holds(p, to));
            ASSERT_TRUE(w->Chars() == all.substr(w->begin, w->end - w->begin)) << "window " << w->begin << ".." << w->end;
            EXPECT_EQ(w->lineColumns, columns.Columns());
            for (std::size_t k = w->begin; k <= w->end; k += (k + 97 > w->end && k < w->end) ? w->end - k : 97)
                ASSERT_EQ(w->columns.ColumnOf(k - w->begin), columns.ColumnOf(k)) << "character " << k;
            EXPECT_EQ(line.Chars(p, to), whole.mid(static_cast<qsizetype>(p), static_cast<qsizetype>(to - p)));

            // The window of a column holds the character whose cell covers it.
            const std::size_t column = columns.ColumnOf(p) + (p % 3);
            const std::size_t b = columns.ByteAtColumn(column);
            const auto at = line.WindowOfColumn(column);
            ASSERT_TRUE(at->Holds(std::min(b, n), std::min(b, n)));
            EXPECT_EQ(at->begin + at->columns.ByteAtColumn(column), b) << "column " << column;
        }
    }
}

TEST(LineWindows, randomUtf8ReadsAsTheWholeLine) {
    // Bytes of every kind, read as UTF-8: the parts, cut where no sequence is
    // pending, read as the whole line does.
    std::mt19937 random(8);
    for (int round = 0; round < 4; ++round) {
        std::string bytes;
        while (bytes.size() < (80u << 10)) {
            const unsigned r = random() % 4;
            const auto b = static_cast<char>(r == 0 ? random() % 0x80 : r == 1 ? 0x80 + random() % 0x40
                                                                               : 0xC0 + random() % 0x40);
            // Without tabs half the time: such a line is only counted, not decoded, to find its parts.
            if (b != '\r' && b != '\n' && b != 0 && (b != '\t' || round % 2)) bytes += b;
        }
        const TextBuffer text = TextBuffer::FromBytes(bytes, EncodingChoice::Utf8);
        const QString whole = DecodedLine(text, 0, tables::kCp437);
        const LongLine line(text, 0, tables::kCp437, nullptr);
        const auto n = static_cast<std::size_t>(whole.size());
        for (std::size_t p = 0; p < n; p += 1013)
            ASSERT_EQ(line.Chars(p, p + 2000), whole.mid(static_cast<qsizetype>(p), 2000)) << "round " << round << " at " << p;
    }
}

TEST(LineWindows, comparingTextsReadsLongLinesInParts) {
    // The same characters from other bytes, a difference at the end of a long line.
    const std::string art = Cp437Art(200u << 10, 0);
    std::u16string units;
    for (const char c : art) units += tables::kCp437[static_cast<unsigned char>(c)];
    const TextBuffer cp437 = TextBuffer::FromBytes(art);
    const TextBuffer utf16 = TextBuffer::FromBytes("\xFF\xFE" + Utf16(units, true));
    EXPECT_TRUE(SameDecodedText(cp437, utf16, tables::kCp437));
    units.back() = u'x';
    EXPECT_FALSE(SameDecodedText(cp437, TextBuffer::FromBytes("\xFF\xFE" + Utf16(units, true)), tables::kCp437));
}

// The view with a long line, drawn from windows and drawn from the whole line.
class Windows : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::ShowActive(memo, 420, 240)); }
    QImage Grab() { return memo.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    TMemo memo;
};

// What the view shows and answers around a place: its pixels, where the caret
// is, what a click finds, the selection's text, the words either side.
struct Seen {
    QImage pixels;
    QPoint caret;
    std::vector<TextPos> clicked;
    QString selected;
    QString range;
    TextPos wordRight;
    std::size_t links = 0;
    bool operator==(const Seen&) const = default;
};

Seen Look(TMemo& memo, TextPos at, std::size_t length) {
    Seen seen;
    const TextPos from{0, at.col > 40 ? at.col - 40 : 0};
    memo.SetSelection(TextPos{}, TextPos{});  // from the same sideways scroll
    memo.SetSelection(from, at);
    seen.pixels = memo.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    seen.caret = memo.PointOf(at);
    for (int x = 0; x < memo.viewport()->width(); x += 37)
        for (int y = 0; y < memo.viewport()->height(); y += 29) seen.clicked.push_back(memo.PosAt(QPoint(x, y)));
    seen.selected = memo.SelectedText();
    seen.range = memo.TextOfRange(from.col, std::min(length, at.col + 300));
    QTest::keyClick(&memo, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&memo, Qt::Key_Right, Qt::ControlModifier);
    seen.wordRight = memo.CaretPos();
    seen.links = memo.LinksOf(0, from.col, std::min(length, at.col + 100)).size();
    return seen;
}

TEST_F(Windows, showTheLineAsItsWholeDecodingDoesAtItsStartMiddleAndEnd) {
    TFont proportional = memo.Font();
    proportional.SetName("DejaVu Sans");
    proportional.SetCharset(DEFAULT_CHARSET);
    const TFont fixed = memo.Font();
    for (const Case& c : Cases()) {
        // An address in the middle, to be underlined and found.
        std::string bytes = c.bytes;
        if (c.encoding == TextEncoding::SingleByte || c.encoding == TextEncoding::Utf8)
            bytes.insert(bytes.size() / 2, " http://middle.example.org/ ");
        memo.SetFont(c.proportional ? proportional : fixed);
        memo.SetText(TextBuffer::FromBytes(bytes, c.choice));
        const std::size_t length = memo.Text().LineLength(0);
        ASSERT_GT(length, TextLayout::kLongLineChars) << c.name;
        for (const bool wrapped : {false, true}) {
            memo.SetWordWrap(wrapped);
            for (const std::size_t col : {std::size_t{0}, length / 2, length}) {
                SCOPED_TRACE(std::string(c.name) + (wrapped ? ", wrapped, at " : ", at ") + std::to_string(col));
                memo.SetLongLineChars(TextLayout::kLongLineChars);
                const Seen windowed = Look(memo, TextPos{0, col}, length);
                EXPECT_LT(memo.CachedLineBytes(), std::size_t{4} << 20) << "the line was decoded whole";
                memo.SetLongLineChars(SIZE_MAX);
                const Seen whole = Look(memo, TextPos{0, col}, length);
                EXPECT_EQ(windowed.pixels, whole.pixels);
                EXPECT_EQ(windowed.caret, whole.caret);
                EXPECT_EQ(windowed.clicked, whole.clicked);
                EXPECT_EQ(windowed.selected, whole.selected);
                EXPECT_EQ(windowed.range, whole.range);
                EXPECT_EQ(windowed.wordRight, whole.wordRight);
                EXPECT_EQ(windowed.links, whole.links);
            }
        }
        memo.SetWordWrap(false);
        memo.SetLongLineChars(TextLayout::kLongLineChars);
    }
}

}  // namespace
