// The document a view shows and its layout, without a view: a file's bytes
// read through the encoding, its SAUCE record, a switch of encoding on the
// bytes held; the decoded lines a layout keeps and hands out, laid out with
// its widths, and layouts of one document that follow its changes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "core/text/errors.h"
#include "core/text/file_loader.h"
#include "platform/text_document.h"
#include "platform/text_layout.h"
#include "test_support.h"

using namespace glintra;

namespace {

class Document : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }

    // Writes `bytes` to a file named `name` and reads it into the document.
    bool Load(const char* name, const std::string& bytes) {
        const std::string path = Path(name);
        test::WriteFile(path, bytes);
        TextFile file = TextFile::Open(path);
        return doc.Read(file, path);
    }

    QString Text() const { return layout.TextOfRange(0, doc.Text().CharCount()); }

    QTemporaryDir dir;
    TextDocument doc;
    TextLayout layout{doc};
};

// A SAUCE record as the art tools write it, with no comment block.
std::string SauceRecordBytes(const std::string& title) {
    auto padded = [](std::string text, std::size_t size, char pad = ' ') {
        text.resize(size, pad);
        return text;
    };
    std::string r = "SAUCE00" + padded(title, 35) + padded("Author", 20) + padded("Group", 20) + "20261225";
    r += std::string("\x39\x05\x00\x00", 4);  // file size
    r += std::string("\x01\x00", 2);          // character data, ASCII
    r += std::string("\x50\x00\x19\x00\x00\x00\x00\x00", 8);
    r += std::string("\x00\x01", 2);  // no comments, non-blink
    r += padded("IBM VGA", 22, '\0');
    return r;
}

TEST_F(Document, aFileGivesTextPathAndRecordAndAFailedReadLeavesAllAsItWas) {
    ASSERT_TRUE(Load("art.nfo", "\xDB\xDB art\r\nline two\x1A" + SauceRecordBytes("The title")));
    EXPECT_EQ(Text(), QStringLiteral("██ art\r\nline two"));
    EXPECT_EQ(doc.Path(), Path("art.nfo"));
    ASSERT_TRUE(doc.Sauce().has_value());
    EXPECT_EQ(doc.Sauce()->title, "The title");

    // Over the capacity: the error, and the text, file and record stay.
    doc.SetCapacity(4);
    test::WriteFile(Path("long.nfo"), "longer than four");
    TextFile file = TextFile::Open(Path("long.nfo"));
    EXPECT_THROW(doc.Read(file, Path("long.nfo")), EOutOfMemo);
    EXPECT_EQ(Text(), QStringLiteral("██ art\r\nline two"));
    EXPECT_EQ(doc.Path(), Path("art.nfo"));
    EXPECT_TRUE(doc.Sauce().has_value());
    doc.SetCapacity(kMemoCapacity);

    // The same characters from another file are no change; a text of no file has no record.
    EXPECT_FALSE(Load("copy.nfo", "\xDB\xDB art\r\nline two"));
    EXPECT_EQ(doc.Path(), Path("copy.nfo"));
    EXPECT_FALSE(doc.Sauce().has_value());
    EXPECT_TRUE(doc.Replace(TextBuffer::FromBytes("other")));
    EXPECT_TRUE(doc.Path().empty());
    EXPECT_FALSE(doc.Sauce().has_value());
}

TEST_F(Document, theFontsPageDecidesHowAutomaticReads) {
    // On the DOS page the bytes are weighed and CP437 wins a doubt; on another
    // page a single-byte text reads through that page.
    struct Case {
        const char* name;
        const CodePageTable* page;
        QString shown;
    } const cases[] = {
        {"dos page", &tables::kCp437, QStringLiteral("└┴┬")},
        {"cyrillic page", &tables::kCp1251, QStringLiteral("АБВ")},
        {"western page", &tables::kCp1252, QStringLiteral("ÀÁÂ")},
    };
    for (const Case& c : cases) {
        doc.SetFontPage(*c.page);
        Load("three.nfo", "\xC0\xC1\xC2");
        EXPECT_EQ(doc.DecodedLine(0), c.shown) << c.name;
        EXPECT_EQ(layout.LineText(0), c.shown) << c.name;
        EXPECT_EQ(doc.Encoding(), EncodingChoice::Auto) << c.name;
    }
}

TEST_F(Document, anEncodingSwitchReadsTheBytesHeldAgain) {
    Load("cyr.nfo", "\xC0\xC1\xC2\r\n\xE0");
    ASSERT_EQ(layout.LineText(0), QStringLiteral("└┴┬"));
    EXPECT_EQ(doc.Redecode(EncodingChoice::Cp1251), std::optional<bool>(true));
    EXPECT_EQ(doc.Encoding(), EncodingChoice::Cp1251);
    EXPECT_EQ(Text(), QStringLiteral("АБВ\r\nа"));
    EXPECT_EQ(doc.Redecode(EncodingChoice::Cp1251), std::optional<bool>(false));
    // The next file is read through the choice.
    Load("next.nfo", "\xE1\xE2");
    EXPECT_EQ(Text(), QStringLiteral("бв"));

    // A text that stopped at a zero byte cannot be read past it from the bytes
    // held: no switch, and the choice stays.
    Load("zero.nfo", std::string("a\0b\0", 4));
    EXPECT_EQ(Text(), QStringLiteral("a"));
    EXPECT_EQ(doc.Redecode(EncodingChoice::Utf16), std::nullopt);
    EXPECT_EQ(doc.Encoding(), EncodingChoice::Cp1251);
    EXPECT_EQ(Text(), QStringLiteral("a"));
}

TEST_F(Document, linesAreDecodedOnceAndWindowsOutliveTheText) {
    doc.Replace(TextBuffer::FromBytes("first\r\nsecond"));
    const std::uint64_t generation = doc.Generation();
    const auto window = layout.Window(1, 0, 6);
    EXPECT_EQ(window->text, QStringLiteral("second"));
    EXPECT_EQ(layout.Window(1, 2, 3), window);  // kept, not decoded again
    EXPECT_GT(layout.CachedLineBytes(), 0u);
    EXPECT_EQ(doc.Generation(), generation);

    // A change of page drops the decoded lines; a window held keeps its characters.
    doc.SetFontPage(tables::kCp1251);
    EXPECT_NE(doc.Generation(), generation);
    EXPECT_EQ(layout.CachedLineBytes(), 0u);
    doc.Replace(TextBuffer::FromBytes("new"));
    EXPECT_EQ(window->text, QStringLiteral("second"));
    EXPECT_NE(layout.Window(0, 0, 3), window);
}

TEST_F(Document, aLongLineIsDecodedInWindowsThatAgreeWithTheWholeLine) {
    // Several of a long line's parts, with cell-art bytes among the letters.
    constexpr std::size_t kLength = 100000;
    std::string line;
    for (std::size_t i = 0; i < kLength; ++i) line += static_cast<char>(i % 7 == 0 ? '\xDB' : 'a' + i % 26);
    layout.SetLongLineChars(1000);
    doc.Replace(TextBuffer::FromBytes(line + "\r\nshort"));
    ASSERT_TRUE(layout.IsLong(0));
    ASSERT_FALSE(layout.IsLong(1));
    const QString whole = layout.LineText(0);
    ASSERT_EQ(whole.size(), static_cast<qsizetype>(kLength));

    const auto window = layout.Window(0, 50000, 50010);
    EXPECT_TRUE(window->Holds(50000, 50010));
    EXPECT_LT(window->end - window->begin, kLength);  // a part, not the line
    EXPECT_EQ(window->text, whole.mid(static_cast<qsizetype>(window->begin), static_cast<qsizetype>(window->end - window->begin)));
    EXPECT_EQ(layout.LineChars(0, 95, kLength - 95), whole.mid(95, kLength - 190));
    EXPECT_EQ(layout.LineWidth(0), kLength);
    EXPECT_EQ(layout.WindowAtColumn(0, 5 * kLength)->end, kLength);  // past the end: the line's end
    EXPECT_EQ(Text(), whole + QStringLiteral("\r\nshort"));
}

TEST_F(Document, layoutsOfOneDocumentKeepTheirOwnWidthsAndFollowItsChanges) {
    // A proportional face: 'a' three pixels, the rest seven, tabs every 28.
    std::vector<std::uint16_t> advance(65536, 7);
    advance[u'a'] = 3;
    const UnitWidths widths{advance.data(), 28};
    doc.Replace(TextBuffer::FromBytes("ab\tc\r\nline"));
    TextLayout proportional(doc, &widths);
    proportional.SetLongLineChars(3);  // the first line in windows of its parts
    ASSERT_TRUE(proportional.IsLong(0));
    ASSERT_FALSE(layout.IsLong(0));

    // The same characters, each layout in its own columns; laying out leaves
    // the document and the other layout as they were.
    const std::uint64_t generation = doc.Generation();
    EXPECT_EQ(layout.LineWidth(0), 9u);
    const std::size_t held = layout.CachedLineBytes();
    EXPECT_EQ(proportional.LineWidth(0), 35u);
    EXPECT_EQ(proportional.Window(0, 0, 4)->text, layout.Window(0, 0, 4)->text);
    EXPECT_EQ(proportional.Window(0, 0, 4)->columns.ColumnOf(3), 28u);
    EXPECT_EQ(layout.CachedLineBytes(), held);
    EXPECT_EQ(doc.Generation(), generation);

    // A new text reaches both unasked: nothing laid out of the old bytes
    // (gone with the old text) is read again.
    doc.Replace(TextBuffer::FromBytes("xyz\tw"));
    EXPECT_EQ(proportional.Window(0, 0, 5)->text, QStringLiteral("xyz\tw"));
    EXPECT_EQ(proportional.LineWidth(0), 35u);
    EXPECT_EQ(proportional.LineChars(0, 1, 3), QStringLiteral("yz"));
    EXPECT_EQ(layout.LineText(0), QStringLiteral("xyz\tw"));
    EXPECT_EQ(layout.LineWidth(0), 9u);
}

TEST_F(Document, offsetsAndPositionsCountLineBreaksAsRead) {
    doc.Replace(TextBuffer::FromBytes("ab\r\ncd\ref\ng"));
    EXPECT_EQ(doc.Text().LineCount(), 4u);
    EXPECT_EQ(Text(), QStringLiteral("ab\r\ncd\ref\ng"));
    EXPECT_EQ(layout.TextBetween(TextPos{0, 1}, TextPos{2, 1}), QStringLiteral("b\ncd\ne"));
    for (std::size_t offset = 0; offset <= doc.Text().CharCount(); ++offset) {
        const TextPos pos = doc.PosOfOffset(offset);
        // Inside a CR LF the offset names the line's end.
        EXPECT_EQ(doc.OffsetOf(pos), offset == 3 ? 2u : offset) << offset;
    }
    EXPECT_EQ(doc.Clamp(TextPos{9, 9}).line, 3u);
    EXPECT_EQ(doc.Clamp(TextPos{9, 9}).col, 1u);
}

}  // namespace
