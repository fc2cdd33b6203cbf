// The view reads every encoding as a user meets it: a file of bytes, read
// automatically or through a chosen encoding, gives the characters the screen,
// copy and a screen reader see; bad input shows replacements and nothing from
// outside the file; a chosen encoding reads the shown file again.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

#include "core/text/codepages.h"
#include "core/text/errors.h"
#include "core/art/sauce.h"
#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;

namespace {

std::string B(const char* s, std::size_t n) { return std::string(s, n); }

class Encodings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::ShowActive(memo, 420, 220));
    }
    std::string File(const std::string& bytes) {
        const std::string path = dir.path().toStdString() + "/f" + std::to_string(++files) + ".nfo";
        test::WriteFile(path, bytes);
        return path;
    }
    void Load(const std::string& bytes, EncodingChoice choice) {
        memo.SetEncoding(choice);
        memo.LoadFromFile(File(bytes));
    }
    // The whole text as a screen reader reads it.
    QString Spoken() {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&memo);
        return iface->textInterface()->text(0, iface->textInterface()->characterCount());
    }
    QImage Shot() { return memo.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QTemporaryDir dir;
    int files = 0;
    TMemo memo;
};

// Bytes x encoding -> the text as read (line breaks as they are).
TEST_F(Encodings, everyEncodingReadsItsBytes) {
    using E = EncodingChoice;
    struct Row {
        const char* name;
        std::string bytes;
        E choice;
        std::u16string text;
    };
    const Row rows[] = {
        {"CP437 art", "\xC9\xCD\xBB\r\n\xDB\xB1", E::Auto, u"╔═╗\r\n█▒"},
        {"UTF-8 art", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n", E::Auto, u"╔═╗\n"},
        {"UTF-8 letters", "Sk\xC3\xB6vde \xF0\x9F\x98\x80", E::Auto, u"Skövde 😀"},
        {"UTF-8 mark", "\xEF\xBB\xBFhi\rthere", E::Auto, u"hi\rthere"},
        {"UTF-8 mark only", "\xEF\xBB\xBF", E::Auto, u""},
        {"UTF-8 mark, then bad bytes", "\xEF\xBB\xBF\xDB!", E::Auto, u"\uFFFD!"},
        {"one bad byte keeps CP437", "\xC3\xA9\xDB", E::Auto, u"├⌐█"},
        {"UTF-16 LE mark", B("\xFF\xFE"
                             "H\0i\0\r\0\n\0\x10\x04",
                             12),
         E::Auto, u"Hi\r\nА"},
        {"UTF-16 BE mark", B("\xFE\xFF\0H\0i\0\n\x04\x11", 10), E::Auto, u"Hi\nБ"},
        {"UTF-16 LE told by zeros", B("H\0i\0!\0", 6), E::Auto, u"Hi!"},
        {"UTF-16 BE told by zeros", B("\0H\0i\0!", 6), E::Auto, u"Hi!"},
        {"UTF-16 chosen, no mark", B("\x1F\x04\x40\x04", 4), E::Utf16, u"Пр"},
        {"UTF-16 chosen, BE zeros", B("\0O\0K", 4), E::Utf16, u"OK"},
        {"UTF-16 zero unit cuts", B("\xFF\xFE"
                                    "A\0\0\0B\0",
                                    8),
         E::Auto, u"A"},
        {"UTF-16 odd last byte", B("\xFF\xFE"
                                   "A\0B",
                                   5),
         E::Auto, u"A\uFFFD"},
        {"UTF-16 lone surrogate", B("\xFF\xFE\x00\xD8"
                                    "A\0",
                                    6),
         E::Auto, std::u16string(1, char16_t(0xD800)) + u"A"},
        {"UTF-16 mark only", "\xFF\xFE", E::Auto, u""},
        {"UTF-16 mark, one byte", "\xFE\xFF\x41", E::Auto, u"\uFFFD"},
        {"CP437 chosen", "\x8F\xE0\xA8", E::Cp437, u"Åα¿"},
        {"CP866 told by its letters", "\x8F\xE0\xA8\xA2\xA5\xE2 \xA2\xE1\xA5\xAC \xDB", E::Auto, u"Привет всем █"},
        {"CP437 accents stay", "r\x82sum\x82, na\x8Bve", E::Auto, u"résumé, naïve"},
        {"CP866 Cyrillic", "\x8F\xE0\xA8\xA2\xA5\xE2 \xDB\xB1", E::Cp866, u"Привет █▒"},
        {"CP850", "caf\x82 \x9B", E::Cp850, u"café ø"},
        {"Latin-1", "caf\xE9 \xA9", E::Latin1, u"café ©"},
        {"CP1251", "\xCF\xF0\xE8 \xDB", E::Cp1251, u"При Ы"},
        {"CP1252", "\x80 \xE9", E::Cp1252, u"€ é"},
        {"UTF-8 chosen on a mark", "\xEF\xBB\xBF\xC3\xA9", E::Utf8, u"é"},
        {"UTF-8 forced, bad bytes",
         "a\xC0\x80"
         "b\xE2\x94\nc\xFF",
         E::Utf8, u"a\uFFFD\uFFFDb\uFFFD\uFFFD\nc\uFFFD"},
        {"UTF-8 forced, overlong and past the range", "\xE0\x80\x80|\xF4\x90\x80\x80|\xED\xA0\x80", E::Utf8,
         u"\uFFFD\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD"},
        {"UTF-8 forced on CP437 art", "\xDB\xDB", E::Utf8, u"\uFFFD\uFFFD"},
        {"zero byte cuts", B("ab\0cd", 5), E::Auto, u"ab"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Load(r.bytes, r.choice);
        const QString text = QString::fromStdU16String(r.text);
        EXPECT_EQ(Spoken(), text);
        const QString first = text.section(QRegularExpression(QStringLiteral("\r\n|\r|\n")), 0, 0);
        EXPECT_EQ(memo.LineText(0), first);
        memo.SelectAll();
        EXPECT_EQ(memo.SelectedText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
        // The capacity counts characters, a break two.
        const std::uint64_t normalised = static_cast<std::uint64_t>(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).size()) +
            static_cast<std::uint64_t>(text.count(u'\n') + text.count(u'\r') - text.count(QStringLiteral("\r\n")));
        EXPECT_EQ(memo.Text().NormalisedLength(), normalised);
    }
}

// What the index counts is what Qt's decoders give, line by line, for any
// bytes; an odd last byte of UTF-16 is one replacement.
TEST_F(Encodings, indexCountsWhatTheDecodersGive) {
    QRandomGenerator random(15);
    const char alphabet[] = "\x80\xBF\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF5\xFF\xA0\x9F\x90\xBB\xFE\xD8\xDC\r\n a";
    const std::pair<EncodingChoice, QStringDecoder::Encoding> pages[] = {
        {EncodingChoice::Utf8, QStringDecoder::Utf8}, {EncodingChoice::Utf16, QStringDecoder::Utf16LE}};
    for (int round = 0; round < 4000; ++round) {
        std::string bytes(random.bounded(1, 24), ' ');
        for (char& c : bytes) c = alphabet[random.bounded(static_cast<int>(sizeof alphabet - 1))];
        for (const auto& [choice, qt] : pages) {
            const TextBuffer text = TextBuffer::FromBytes(bytes, choice);
            const auto decoding = text.Encoding() == TextEncoding::Utf16BE ? QStringDecoder::Utf16BE : qt;
            for (std::size_t i = 0; i < text.LineCount(); ++i) {
                std::string_view line = text.Line(i);
                const bool odd = choice == EncodingChoice::Utf16 && line.size() % 2;
                if (odd) line.remove_suffix(1);
                QStringDecoder decoder(decoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
                QString decoded = decoder.decode(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
                if (odd) decoded += QChar::ReplacementCharacter;
                ASSERT_EQ(static_cast<std::size_t>(decoded.size()), text.LineLength(i)) << testing::PrintToString(bytes);
            }
        }
    }
}

TEST_F(Encodings, capacityCountsCharactersNotBytes) {
    memo.SetCapacity(5);
    Load("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n", EncodingChoice::Auto);  // 11 bytes, 5 characters
    EXPECT_EQ(memo.LineText(0), QStringLiteral("╔═╗"));
    EXPECT_THROW(Load("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97!\r\n", EncodingChoice::Auto), EOutOfMemo);
    EXPECT_THROW(Load(B("\xFF\xFE"
                        "a\0b\0c\0d\0e\0f\0",
                        14),
                      EncodingChoice::Auto),
                 EOutOfMemo);
    EXPECT_EQ(memo.LineText(0), QStringLiteral("╔═╗"));  // a failed load keeps the shown text
}

// The 49 block and frame pieces fill their cells whatever encoding gave them;
// the same byte read as a letter stays a letter.
TEST_F(Encodings, artCellsFollowTheCharactersNotTheBytes) {
    Load("\xDB\xDB\xB1\xCD\xCD", EncodingChoice::Auto);
    const QImage cp437 = Shot();
    Load("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x92\xE2\x95\x90\xE2\x95\x90", EncodingChoice::Auto);
    EXPECT_EQ(Shot(), cp437);
    Load("\xDB\xDB\xB1\xCD\xCD", EncodingChoice::Cp866);
    EXPECT_EQ(Shot(), cp437);
    Load("\xDB\xDB\xB1\xCD\xCD", EncodingChoice::Cp1251);
    EXPECT_EQ(memo.LineText(0), QStringLiteral("ЫЫ±НН"));
    EXPECT_NE(Shot(), cp437);
}

// A chosen page holds also where it reads as the automatic choice did: a later
// change of the font's character set does not take the text over.
TEST_F(Encodings, aChosenPageOutlivesAFontChange) {
    Load("\xDB\xDB ok", EncodingChoice::Auto);
    memo.setFocus();
    memo.SetSelection(TextPos{0, 1}, TextPos{0, 3});
    memo.ChooseEncoding(EncodingChoice::Cp437);
    EXPECT_EQ(memo.CaretPos(), (TextPos{0, 3}));  // the same characters: nothing moved
    TFont font = memo.Font();
    font.SetCharset(RUSSIAN_CHARSET);
    memo.SetFont(font);
    EXPECT_EQ(memo.LineText(0), QStringLiteral("██ ok"));
    memo.ChooseEncoding(EncodingChoice::Auto);
    EXPECT_EQ(memo.LineText(0), QStringLiteral("ЫЫ ok"));
}

// Every corpus file reads as its own text: UTF-8 and UTF-16 exactly as Qt
// decodes the whole file, every other one byte for byte through the page the
// automatic choice picked (CP437, CP866 for the one Russian text, Latin-1).
TEST_F(Encodings, corpusFilesReadAsTheirText) {
    const std::string corpus = test::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    int unicode = 0, dos = 0, cyrillic = 0, western = 0, art = 0;
    for (QDirIterator it(QString::fromStdString(corpus), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".tsv")) || path.endsWith(QLatin1String("README.md"))) continue;
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        Load(bytes.toStdString(), EncodingChoice::Auto);
        // Colour art shows its cells' text, not the file's (memo_colour_art_test).
        if (memo.Document().ShowsArt()) {
            ++art;
            continue;
        }
        // A SAUCE record at the end is no part of the text.
        if (const auto sauce = ParseSauce(std::string_view(bytes.constData(), bytes.size())))
            bytes.truncate(static_cast<qsizetype>(sauce->textEnd));
        // Nor is the DOS end-of-file byte that ends it, nor a CR CR LF more than one break.
        if (bytes.endsWith('\x1A') && !bytes.contains('\0')) bytes.chop(1);
        if (memo.Text().Repairs() & kRepairedLineEnds) bytes.replace("\r\r\n", "\r\n");
        QString expected;
        if (memo.Text().Encoding() == TextEncoding::SingleByte) {
            const EncodingChoice picked = memo.Text().Picked();
            ++(picked == EncodingChoice::Cp866 ? cyrillic : picked == EncodingChoice::Cp437 ? dos
                                                                                            : western);
            const CodePageTable& page = memo.Text().DetectedTable() ? *memo.Text().DetectedTable() : tables::kCp437;
            for (const char c : bytes) {
                const auto b = static_cast<unsigned char>(c);
                if (b == 0) break;
                expected += (b == '\t' || b == '\r' || b == '\n') ? QChar(b) : QChar(page[b]);
            }
        } else {
            ++unicode;
            auto decoder = QStringDecoder::encodingForData(bytes);
            QStringDecoder whole(decoder.value_or(QStringDecoder::Utf8));
            expected = whole.decode(bytes);
            expected.truncate(expected.indexOf(QChar(0)) < 0 ? expected.size() : expected.indexOf(QChar(0)));
        }
        EXPECT_EQ(Spoken(), expected);
    }
    EXPECT_EQ(unicode, 9);   // the UTF-8 and UTF-16 files of the corpus, no more
    EXPECT_GE(dos, 43);      // the ASCII and DOS files (the .ans files are art)
    EXPECT_EQ(cyrillic, 1);  // a FAR plugin's description, Russian in CP866
    EXPECT_GE(western, 8);   // Amiga and Windows-typed files in Latin-1
    EXPECT_EQ(art, 5);       // the .ans files
}

}  // namespace

// A switch decodes the bytes held: the file may be gone meanwhile.
TEST_F(Encodings, aSwitchNeedsNoFileWhenTheBytesAreHeld) {
    const std::string path = File("\x8F\xE0\xA8\xA2\xA5\xE2 \xA2\xE1\xA5\xAC");
    memo.LoadFromFile(path);
    ASSERT_EQ(memo.LineText(0), QStringLiteral("Привет всем"));
    ASSERT_EQ(std::remove(path.c_str()), 0);
    memo.ChooseEncoding(EncodingChoice::Latin1);
    EXPECT_EQ(memo.Encoding(), EncodingChoice::Latin1);
    EXPECT_EQ(memo.LineText(0), QString::fromLatin1("\x8F\xE0\xA8\xA2\xA5\xE2 \xA2\xE1\xA5\xAC"));
}

// A switch that fails keeps the choice and the text as they were.
TEST_F(Encodings, aFailedSwitchKeepsTheChoice) {
    // Read as CP437 up to its first zero byte; UTF-16 needs the bytes after
    // it, and the file is gone.
    const std::string path = File(B("x\0y\0z\0", 6));
    memo.SetEncoding(EncodingChoice::Cp437);
    memo.LoadFromFile(path);
    ASSERT_EQ(memo.LineText(0), QStringLiteral("x"));
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_THROW(memo.ChooseEncoding(EncodingChoice::Utf16), EFOpenError);
    EXPECT_EQ(memo.Encoding(), EncodingChoice::Cp437);
    EXPECT_EQ(memo.LineText(0), QStringLiteral("x"));
    // Three characters in UTF-8, six through a single-byte page: too many.
    memo.SetEncoding(EncodingChoice::Auto);
    memo.SetCapacity(3);
    Load("\xC3\xA9\xC3\xA9\xC3\xA9", EncodingChoice::Auto);
    ASSERT_EQ(memo.LineText(0), QStringLiteral("ééé"));
    EXPECT_THROW(memo.ChooseEncoding(EncodingChoice::Cp437), EOutOfMemo);
    EXPECT_EQ(memo.Encoding(), EncodingChoice::Auto);
    EXPECT_EQ(memo.LineText(0), QStringLiteral("ééé"));
}
