// The automatic choice against what a person reading the file should see: the
// labelled real files of the shared corpus (DOS art must never be read as
// anything else), then small files for each way the choice can go wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/text/codepages.h"
#include "core/text/encoding_detector.h"
#include "core/art/sauce.h"
#include "core/text/text_buffer.h"

using namespace glintra;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// What Auto picks for a file of `bytes`, as the view reads it: without the
// SAUCE record it may end with.
EncodingChoice Picked(const std::string& bytes) {
    const std::optional<SauceRecord> sauce = ParseSauce(bytes);
    return TextBuffer::FromBytes(sauce ? bytes.substr(0, static_cast<std::size_t>(sauce->textEnd)) : bytes).Picked();
}

std::string Name(EncodingChoice c) { return std::string(EncodingKey(c)); }

// `text` in the single-byte page `table` (every character must be in it).
std::string Encode(std::u16string_view text, const CodePageTable& table) {
    std::string out;
    for (const char16_t ch : text) {
        int found = ch < 0x80 ? ch : -1;
        for (int b = 0x80; b < 0x100 && found < 0; ++b)
            if (table[static_cast<std::size_t>(b)] == ch) found = b;
        if (found < 0) throw std::runtime_error("character not in the page");
        out += static_cast<char>(found);
    }
    return out;
}

std::string Utf8(std::u16string_view text) {
    std::string out;
    for (const char16_t u : text) {
        if (u < 0x80)
            out += static_cast<char>(u);
        else if (u < 0x800)
            out += {static_cast<char>(0xC0 | u >> 6), static_cast<char>(0x80 | (u & 0x3F))};
        else
            out += {static_cast<char>(0xE0 | u >> 12), static_cast<char>(0x80 | (u >> 6 & 0x3F)), static_cast<char>(0x80 | (u & 0x3F))};
    }
    return out;
}

std::string Utf16(std::u16string_view text, bool le) {
    std::string out;
    for (const char16_t u : text) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += le ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
}

std::string Join(const std::vector<std::u16string>& lines, const CodePageTable& table, std::string_view end = "\r\n") {
    std::string out;
    for (const auto& l : lines) out += Encode(l, table) + std::string(end);
    return out;
}

const std::vector<std::u16string> kRussian = {
    u"Этот плагин позволяет быстро переходить к нужному месту текста.",
    u"Установка: распакуйте архив в папку программы и перезапустите её.",
    u"Автор благодарит всех, кто присылал свои замечания и пожелания.",
};

const std::vector<std::u16string> kEnglishNfo = {
    u"      RELEASE INFORMATION",
    u"  Supplier ....: the team          Cracker ....: nobody",
    u"  Packer ......: the team          Date .......: 01/1997",
    u"  Install notes: unpack, run setup, enjoy the game.",
    u"  Greetings to all our friends and the people who helped us.",
};

}  // namespace

// The labelled real files of both corpora, one table each: DOS text and art
// are read as CP437 without exception, every Unicode and Russian file is
// right, and nine in ten of the Latin-1 files of high confidence read as
// Latin-1 (or 1252, which reads the same characters where no byte lies in
// 0x80-0x9F). The confusion tables go to the output.
TEST(Detector, corpusLabels) {
    int latinHigh = 0, latinHighRight = 0, corpora = 0;
    for (const std::string& root : {std::string(GLINTRA_CORPUS_DIR), std::string(GLINTRA_CORPUS2_DIR)}) {
        struct stat st {};
        if (::stat((root + "/ENCODINGS.tsv").c_str(), &st) != 0) continue;
        ++corpora;
        std::ifstream tsv(root + "/ENCODINGS.tsv");
        std::string line;
        std::getline(tsv, line);  // the header
        std::map<std::string, std::map<std::string, int>> confusion;
        int rows = 0;
        while (std::getline(tsv, line)) {
            std::istringstream fields(line);
            std::string file, label, confidence;
            std::getline(fields, file, '\t');
            std::getline(fields, label, '\t');
            std::getline(fields, confidence, '\t');
            if (file.empty()) continue;
            ++rows;
            const std::string bytes = ReadAll(root + "/files/" + file);
            const EncodingChoice picked = Picked(bytes);
            confusion[label + (label == "latin1" ? "/" + confidence : "")][Name(picked)]++;
            SCOPED_TRACE(file + " (" + label + ")");
            if (label == "ascii" || label == "cp437" || label == "binary-tail" || label == "mixed") {
                EXPECT_EQ(Name(picked), "cp437");
            } else if (label == "cp866" || label == "cp1251" || label == "koi8-r" || label == "utf-8") {
                EXPECT_EQ(Name(picked), label);
            } else if (label.rfind("utf-16", 0) == 0) {
                EXPECT_EQ(picked, EncodingChoice::Utf16);
            } else if (label == "latin1") {
                const bool right = picked == EncodingChoice::Latin1 || picked == EncodingChoice::Cp1252;
                if (confidence == "high") {
                    ++latinHigh;
                    latinHighRight += right;
                }
                if (!right) std::cout << "latin1/" << confidence << " read as " << Name(picked) << ": " << file << "\n";
            }
        }
        std::cout << root.substr(root.rfind('/') + 1) << ": " << rows << " files, label / picked:\n";
        for (const auto& [label, row] : confusion) {
            std::cout << "  " << label << ":";
            for (const auto& [picked, count] : row) std::cout << " " << picked << "=" << count;
            std::cout << "\n";
        }
        EXPECT_GT(rows, 0) << root;
    }
    if (corpora == 0) GTEST_SKIP() << "no corpus";
    EXPECT_GE(latinHighRight * 10, latinHigh * 9) << latinHighRight << " of " << latinHigh;
}

// The DOS files of the corpus stay CP437 also with their line ends made LF
// and cut into pieces of a few lines, as they come out of other archives.
TEST(Detector, corpusDosFilesInPiecesAndWithLf) {
    const std::string root = GLINTRA_CORPUS_DIR;
    struct stat st {};
    if (::stat((root + "/ENCODINGS.tsv").c_str(), &st) != 0) GTEST_SKIP() << "no corpus";
    std::ifstream tsv(root + "/ENCODINGS.tsv");
    std::string line;
    std::getline(tsv, line);
    int pieces = 0;
    while (std::getline(tsv, line)) {
        std::istringstream fields(line);
        std::string file, label;
        std::getline(fields, file, '\t');
        std::getline(fields, label, '\t');
        if (label != "cp437") continue;
        std::string bytes = ReadAll(root + "/files/" + file);
        bytes = bytes.substr(0, bytes.find('\0'));
        std::string lf;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) lf += bytes[i];
        EXPECT_EQ(Name(Picked(lf)), "cp437") << file << " with LF";
        for (const std::string* whole : {&bytes, &lf}) {
            std::size_t from = 0;
            while (from < whole->size()) {
                std::size_t to = from;
                for (int k = 0; k < 12 && to != std::string::npos; ++k) to = whole->find('\n', to + 1);
                const std::string piece = whole->substr(from, to == std::string::npos ? std::string::npos : to - from);
                ++pieces;
                EXPECT_EQ(Name(Picked(piece)), "cp437") << file << " at " << from << ": " << piece;
                if (to == std::string::npos) break;
                from = to + 1;
            }
        }
    }
    EXPECT_GT(pieces, 0);
}

// Small files for each way the automatic choice goes right or wrong.
TEST(Detector, fixtures) {
    using E = EncodingChoice;
    const CodePageTable& dos = tables::kCp437;
    std::string junk;  // a stripped resource fork: binary, no zero byte
    for (unsigned x = 12345, i = 0; i < 700; ++i) {
        x = x * 1103515245u + 12345u;
        junk += static_cast<char>((x >> 16) % 255 + 1);
    }
    std::string russianLines;
    for (int i = 0; i < 100; ++i) russianLines += Encode(kRussian[static_cast<std::size_t>(i) % 3], tables::kCp866) + "\r\n";
    std::u16string jcLines;  // ─ alone between blanks is a dash in CP437; Ä alone is nothing
    for (int i = 0; i < 6; ++i) jcLines += u"  Gran Turismo 2\n · ─ -·-──────────────────────--·─ ─ ·\n";
    std::u16string amigaDivider;
    for (int i = 0; i < 7; ++i) amigaDivider += u"  ¯¬~°^¤×%xx%×¤^°~¯  ¯~°^¤×[]%×¤^°~¯\r\n  Amiga release  \r\n";
    // A varied block logo over prose whose Latin-1 é (some 450) would outweigh
    // any capped amount of art.
    std::string logoAndProse;
    const std::u16string logo[] = {u"  ▄▄▄▄▄▄   ▄▄▄▄▄  ▄▄   ▄▄ ▄▄▄▄▄▄  ", u" ██▀▀▀▀██ ██▀▀▀██ ██▌ ▐██ ██▀▀▀▀▀ ",
                                   u" ██░░  ▀▀ ██▄▄▄██ ██▓▄▓██ ██▄▄▄   ", u" ██▒▒  ▄▄ ██▀▀▀██ ██ ▀ ██ ██▀▀▀   ",
                                   u" ▀██▄▄██▀ ██   ██ ██   ██ ██▄▄▄▄▄ ", u"   ▀▀▀▀   ▀▀   ▀▀ ▀▀   ▀▀ ▀▀▀▀▀▀▀ "};
    for (const auto& l : logo) logoAndProse += Encode(l, dos) + "\r\n";
    for (int i = 0; i < 50; ++i)
        logoAndProse += Encode(u"Le jeu a été créé par une équipe passionnée, très appréciée.\r\n", tables::kLatin1);
    struct Row {
        const char* name;
        std::string bytes;
        E picked;
    };
    const Row rows[] = {
        // DOS art and its decorations.
        {"guillemets", Encode(u"«»« Release Info »«»", dos), E::Cp437},
        {"guillemets in an NFO", Join(kEnglishNfo, dos) + Encode(u"«»« Release Info »«»", dos), E::Cp437},
        {"frame of ≡±", Encode(u"≡±≡±≡±≡±≡±≡±≡±≡±\r\n  Game: Foo\r\n≡±≡±≡±≡±≡±≡±≡±≡±", dos), E::Cp437},
        {"Greek as decoration", Encode(u"Supplied by: ßαΓπΣ crew", dos), E::Cp437},
        {"Greek in an NFO", Join(kEnglishNfo, dos) + Encode(u"  Supplied by: ßαΓπΣ crew\r\n", dos), E::Cp437},
        {"binary tail", Join(kEnglishNfo, dos) + Join(kEnglishNfo, dos) + junk, E::Cp437},
        {"pairs valid as UTF-8", Encode(u"█▓█▒═╗\r\n█▓█▓█▒█▒\r\n═╗═╗█▓", dos), E::Cp437},
        {"pairs valid as UTF-8, LF", Encode(u"█▓█▒═╗ █▓\n█▒═╗\n", dos), E::Cp437},
        {"block art", Encode(u"  ▄▄▄ ▀▀█▀▀ ░▒▓█▓▒░\r\n  ███  ▐▌ ▐▌  ───┤ x ├───", dos), E::Cp437},
        {"CP437 accents",
         "r\x82sum\x82, na\x8Bve, Gr\x94\xE1"
         "e, se\xA4or",
         E::Cp437},
        {"CP437 German", Encode(u"Für die Größe übernehmen wir keine Gewähr.\r\n", dos), E::Cp437},
        {"CP437 French, à ending words", Encode(u"Voilà, c'est déjà là. Où?\r\n", dos), E::Cp437},
        {"CP437 Swedish, ö ending a word", Encode(u"En sjö i skogen, \"ö\".\r\n", dos), E::Cp437},
        {"CP437 art repeats a byte", "\xAF\xAF\xAF\xAF\xAF \xAE\xAE\xAE\xAE \xF0\xF0\xF0", E::Cp437},
        {"CP437 blocks only", "\xDB\xDB\xB2\xB1\xB0\xDC\xDF", E::Cp437},
        {"letters a minority", "\x8F\xE0\xA8 \x8F\xE0\xA8 \xFB\xFB\xFC\xFD\xF7\xF8\xFA\xF9\xF6\xF5\xF4", E::Cp437},
        {"bullets, LF", Encode(u"» Game ....: Foo\n» Size ....: 5 disks\n» Date ....: 1996\n", dos), E::Cp437},
        {"shade between words", Encode(u"░░Proudly░Presents░░\r\n", dos), E::Cp437},
        {"ASCII", "plain text\r\n", E::Cp437},
        {"empty", "", E::Cp437},
        // Russian in each of its pages.
        {"one-word CP866 DIZ", Encode(u"Тетрис v2.0", tables::kCp866), E::Cp866},
        {"one-line CP866", Encode(kRussian[0], tables::kCp866), E::Cp866},
        {"100-line CP866", russianLines, E::Cp866},
        {"CP866 in a frame", Encode(u"╔════╗\r\n║ Группа представляет ║", tables::kCp866), E::Cp866},
        {"Windows-1251", Join(kRussian, tables::kCp1251), E::Cp1251},
        {"Windows-1251, two words", Encode(u"Привет всем", tables::kCp1251), E::Cp1251},
        {"KOI8-R", Join(kRussian, tables::kKoi8r, "\n"), E::Koi8r},
        {"KOI8-R, two words", Encode(u"Привет всем", tables::kKoi8r), E::Koi8r},
        {"KOI8-R, short common words", Encode(u"Шрифт или меню", tables::kKoi8r), E::Koi8r},
        {"CP866, short common words", Encode(u"Как шрифт групп", tables::kCp866), E::Cp866},
        // Western text.
        {"Danish Latin-1", Encode(u"Vi præsenterer et nyt spil før jul.\nHilsner til alle på nettet.\n", tables::kLatin1), E::Latin1},
        {"German Latin-1", Encode(u"Fußball für Anfänger, größer als je zuvor.\n", tables::kLatin1), E::Latin1},
        {"French Latin-1", Encode(u"Le début de l'été, très élégant, à côté de la mer.\n", tables::kLatin1), E::Latin1},
        {"Windows-1252 quotes", Encode(u"He said “it’s done” – and left…\r\n", tables::kCp1252), E::Cp1252},
        // Art judged by how its pieces join, Western text by its words.
        {"lone dashes between blanks", Encode(jcLines, dos), E::Cp437},
        {"$-style art with ² ÷ ° £", Encode(u"  $$ ²$$b  ,¼$$.   £Sas$b\r\n ÷'²'°°÷' $$¼ l$ ²ds$\r\n   ²ds$$ `¼$$$\r\n", dos), E::Cp437},
        {"Amiga · beside words", Encode(u"  -----------[· sih party release· ]-+\n   |   4 channel music   |\n", tables::kLatin1), E::Latin1},
        {"Amiga · between blanks", Encode(u"     :  · p  r  e  s  e  n  t  s ·      :\n", tables::kLatin1), E::Latin1},
        {"Amiga ¬ in a logo", Encode(u" /  _/ \\ ¬ _/_ __/ /\\\n/\\   \\|   \\ ¬ _/_ _ _/__\n", tables::kLatin1), E::Latin1},
        {"Amiga divider of signs", Encode(amigaDivider, tables::kLatin1), E::Latin1},
        {"Amiga ° and · side by side", Encode(u"      /   ´/  _   _/  _/o°·\n.°oO /   //  _/   ´/ /     \\\n", tables::kLatin1), E::Latin1},
        {"block logo above long French prose", logoAndProse, E::Cp437},
        {"FidoNet CP866, Latin p inside words", Encode(u"Конфигуpационный файл и настpойки пpогpаммы\r\n", tables::kCp866), E::Cp866},
        // Unicode.
        {"UTF-8 Russian", Utf8(u"Привет всем, это релиз.\n"), E::Utf8},
        {"UTF-8 Latin", Utf8(u"Skövde 1920×1080\n"), E::Utf8},
        {"UTF-8 box art", Utf8(u"╔═══╗\n║ x ║\n╚═══╝\n"), E::Utf8},
        {"UTF-8 Russian, a letter repeated", Utf8(u"Тетрис ЁЁЁ ЎЎЎ\n"), E::Utf8},
        {"UTF-16 LE Cyrillic, no mark", Utf16(u"Привет всем, это релиз.\r\n", true), E::Utf16},
        {"UTF-16 BE Cyrillic, no mark", Utf16(u"Привет всем, это релиз.\r\n", false), E::Utf16},
        {"UTF-16 LE Latin, no mark", Utf16(u"Hello there\r\n", true), E::Utf16},
        {"UTF-16 BE Latin, no mark", Utf16(u"Hello there\r\n", false), E::Utf16},
        {"UTF-16 LE one Cyrillic word", Utf16(u"Тетрис", true), E::Utf16},
    };
    for (const Row& r : rows) EXPECT_EQ(Name(Picked(r.bytes)), Name(r.picked)) << r.name;
    // The Russian of each page reads as its own Russian.
    const TextBuffer koi8 = TextBuffer::FromBytes(Encode(u"Привет", tables::kKoi8r) + " " + Encode(u"всем", tables::kKoi8r));
    EXPECT_EQ(koi8.DetectedTable(), &tables::kKoi8r);
}

// Whatever the bytes, a verdict among the candidates, and only the prefix is
// looked at.
TEST(Detector, anyBytesGiveACandidate) {
    std::string bytes;
    for (unsigned x = 7, i = 0; i < 200000; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes += static_cast<char>(x >> 24);
    }
    for (std::size_t size : {0u, 1u, 2u, 3u, 17u, 4096u, 70000u, 200000u}) {
        const Detection d = DetectEncoding(std::string_view(bytes).substr(0, size));
        const std::string name = Name(d.choice);
        EXPECT_TRUE(name == "cp437" || name == "cp866" || name == "cp1251" || name == "koi8-r" || name == "latin1" ||
                    name == "cp1252" || name == "utf-8" || name == "utf-16")
            << size;
    }
    // Past the prefix nothing counts: Russian after 64 KiB of ASCII is not seen.
    std::string late(kDetectorSampleBytes, 'x');
    late += Join(kRussian, tables::kCp1251);
    EXPECT_EQ(DetectSingleBytePage(late), EncodingChoice::Cp437);
}

// The bytes held decoded anew read as a fresh read through that choice does,
// and where they are not enough (a text that stopped at a zero byte, to be
// read on past it) Redecode says so.
TEST(Detector, redecodeReadsAsAFreshRead) {
    const std::string rows[] = {
        Encode(u"Тетрис v2.0", tables::kCp866),
        Utf8(u"Skövde\r\n"),
        Utf16(u"Привет\r\nвсем", true),
        std::string("\xFF\xFE"
                    "A\0B\0\0\0C\0",
                    10),
        std::string("x\0y\0z\0", 6),
        // Before its zero byte it looks like UTF-16 without a mark; after it,
        // not: the text is the four bytes, as single bytes.
        std::string("\x01\x0A\x01\xE0\x00\x32\x00\xD5\x4F\x17", 10),
        "\xDB\xB2\xDB\xB1\xCD\xBB",
    };
    for (const std::string& bytes : rows) {
        for (const AutoRule rule : {AutoRule::Weighed, AutoRule::FontPage}) {
            for (const EncodingChoice from : kEncodingChoices) {
                const TextBuffer shown = TextBuffer::FromBytes(bytes, from, rule);
                for (const EncodingChoice to : kEncodingChoices) {
                    const std::optional<TextBuffer> again = shown.Redecode(to, rule);
                    const TextBuffer fresh = TextBuffer::FromBytes(bytes, to, rule);
                    const bool pastZero = bytes.find('\0') != std::string::npos && shown.Encoding() != TextEncoding::Utf16LE &&
                        shown.Encoding() != TextEncoding::Utf16BE &&
                        (to == EncodingChoice::Auto || to == EncodingChoice::Utf16);
                    SCOPED_TRACE(testing::PrintToString(bytes) + " " + Name(from) + " -> " + Name(to));
                    ASSERT_EQ(again.has_value(), !pastZero);
                    if (again) {
                        EXPECT_TRUE(again->SameText(fresh));
                        EXPECT_EQ(again->Picked(), fresh.Picked());
                    }
                }
            }
        }
    }
}

// What the automatic choice repairs of a file damaged on its way, and what it
// leaves as the line-break and zero-byte rules have it.
TEST(Detector, repairsOfDamageInTransit) {
    using E = EncodingChoice;
    const std::string frame = Encode(u"╔════════╗\r\n║ █▓▒░ x ║\r\n╚════════╝\r\n", tables::kCp437);
    // Decoded as Latin-1 or 1252 and saved as UTF-8, as an editor does.
    auto saved = [](const std::string& bytes, const CodePageTable& page) {
        std::u16string text;
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            text += b < 0x80 ? char16_t{b} : page[b];
        }
        return Utf8(text);
    };
    const std::string withCedilla = frame + Encode(u"  Fran\u00E7ais \u00C7a\r\n", tables::kCp437);  // ç and Ç: 0x87, 0x80
    std::string macBinary(128, '\0');
    const std::string fork = "Data fork\r\nof the NFO\r\n";
    macBinary[1] = 8;
    macBinary.replace(2, 8, "TEST.NFO");
    macBinary[86] = static_cast<char>(fork.size());
    macBinary += fork + std::string(40, '\0') + "\x01\x02resource fork\xFF\xFE";
    std::string tenBreaks;  // three of ten breaks are CR CR LF
    for (int i = 0; i < 10; ++i) tenBreaks += std::string("line") + (i < 3 ? "\r\r\n" : "\r\n");
    struct Row {
        const char* name;
        std::string bytes;
        std::string shown;  // the text joined by CR LF
        unsigned repairs;
        E picked;
    };
    const Row rows[] = {
        {"frame via Latin-1", saved(frame, tables::kLatin1), frame, kRepairedFromUtf8, E::Cp437},
        {"frame via 1252", saved(withCedilla, tables::kCp1252), withCedilla, kRepairedFromUtf8, E::Cp437},
        {"frame via Latin-1 with a mark", "\xEF\xBB\xBF" + saved(frame, tables::kLatin1), frame, kRepairedFromUtf8, E::Cp437},
        {"Latin text in UTF-8 stays", Utf8(u"Skövde, Fußball für alle\n"), Utf8(u"Skövde, Fußball für alle\r\n"), 0, E::Utf8},
        {"line ends converted twice", "one\r\r\ntwo\r\r\n\r\r\nthree", "one\r\ntwo\r\n\r\nthree", kRepairedLineEnds, E::Cp437},
        {"line ends converted three times", "one\r\r\r\ntwo\r\r\r\n", "one\r\ntwo\r\n", kRepairedLineEnds, E::Cp437},
        {"CR CR LF in 30 % of the breaks", tenBreaks, NormaliseLineBreaks(tenBreaks), 0, E::Cp437},
        {"end-of-file byte", "text\r\n\x1A", "text\r\n", kRepairedEndOfFile, E::Cp437},
        {"0x1A inside stays",
         "a\x1A"
         "b",
         "a\x1A"
         "b",
         0, E::Cp437},
        {"MacBinary", macBinary, fork, kRepairedMacBinary, E::Cp437},
        {"zeros before breaks", std::string("one\0\r\ntwo\0\0\r\nthree\0\n", 20), "one\r\ntwo\r\nthree\r\n", kRepairedZeros, E::Cp437},
        {"a zero elsewhere cuts", std::string("one\0\r\ntw\0o\r\n", 12), "one", 0, E::Cp437},
        {"three zeros before a break cut", std::string("one\0\0\0\r\ntwo", 11), "one", 0, E::Cp437},
        {"MacBinary header too short", macBinary.substr(0, 100), "", 0, E::Cp437},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const TextBuffer text = TextBuffer::FromBytes(r.bytes);
        EXPECT_EQ(text.NormalisedText(), r.shown);
        EXPECT_EQ(text.Repairs(), r.repairs);
        EXPECT_EQ(Name(text.Picked()), Name(r.picked));
        // A chosen encoding reads the bytes as they came, and so does a switch
        // from the repaired text, without the file.
        for (const E to : {E::Cp437, E::Utf8, E::Latin1}) {
            const std::optional<TextBuffer> again = text.Redecode(to);
            ASSERT_TRUE(again.has_value());
            EXPECT_TRUE(again->SameText(TextBuffer::FromBytes(r.bytes, to)));
            EXPECT_EQ(again->Repairs(), 0u);
            const std::optional<TextBuffer> back = again->Redecode(E::Auto);
            if (back) {
                EXPECT_EQ(back->NormalisedText(), r.shown);
            }
        }
    }
    // The repairs are Auto's: with CP437 chosen the text is read as the rules say.
    EXPECT_EQ(TextBuffer::FromBytes("one\r\r\ntwo", E::Cp437).LineCount(), 3u);
    EXPECT_EQ(TextBuffer::FromBytes(macBinary, E::Cp437).ByteSize(), 0u);
    // A header of the precise form only: a name length past 63 is none.
    std::string notMac = macBinary;
    notMac[1] = 64;
    EXPECT_EQ(TextBuffer::FromBytes(notMac).ByteSize(), 0u);
}
