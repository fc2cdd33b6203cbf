// The index pass: every form this processor runs gives the index of the
// portable loop, wherever a break, a sequence or a fault falls against the
// 64-byte blocks and the 4 KiB chunks the vector forms work in; and the UTF-16
// searches find what a unit-by-unit look finds.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/text/line_scan.h"
#include "core/text/text_buffer.h"

namespace {

using namespace glintra;

void ExpectSameIndex(const ByteScan& got, const ByteScan& want) {
    EXPECT_EQ(got.starts, want.starts);
    EXPECT_EQ(got.charStarts, want.charStarts);
    EXPECT_EQ(got.utf8, want.utf8);
    EXPECT_EQ(got.valid, want.valid);
    EXPECT_EQ(got.multiByte, want.multiByte);
    EXPECT_EQ(got.chars, want.chars);
    EXPECT_EQ(got.longestBytes, want.longestBytes);
    EXPECT_EQ(got.longestUnits, want.longestUnits);
    EXPECT_EQ(got.crlf, want.crlf);
}

// The parts run in turn on this thread: tens of thousands of small texts would
// otherwise start threads for each; one case below runs them on threads.
void ExpectSameScan(const std::string& bytes, Utf8Counting mode, const char* what) {
    const BreakCount count = CountBreaks(bytes.data(), bytes.size(), ScanPath::Portable);
    const ByteScan want = ScanBytes(bytes.data(), bytes.size(), 3, count.breaks + 1, mode, ScanPath::Portable);
    for (const ScanPath path : AvailableScanPaths()) {
        SCOPED_TRACE(std::string(what) + " on " + ScanPathName(path) + ", counting " + std::to_string(int(mode)));
        const BreakCount c = CountBreaks(bytes.data(), bytes.size(), path);
        ASSERT_EQ(c.breaks, count.breaks);
        ASSERT_EQ(c.crlf, count.crlf);
        // Room for one line at first: the index grows as the reference's would.
        ExpectSameIndex(ScanBytes(bytes.data(), bytes.size(), 3, 1, mode, path), want);
        // Cut into parts at line feeds and joined: the same index.
        for (const std::size_t parts : {2, 3, 7}) {
            SCOPED_TRACE(std::to_string(parts) + " parts");
            ExpectSameIndex(ScanBytesInParts(bytes.data(), bytes.size(), 3, 1, mode, parts, path, PartThreads::Calling),
                            want);
        }
    }
}

void ExpectSameScanAllModes(const std::string& bytes, const char* what) {
    for (const Utf8Counting mode : {Utf8Counting::None, Utf8Counting::IfValid, Utf8Counting::Forced})
        ExpectSameScan(bytes, mode, what);
}

// Pieces that matter to the rules: breaks of each kind, valid sequences of
// each length, and each kind of fault (stray continuation, overlong forms,
// surrogates, past U+10FFFF, a lead without its continuations).
const char* const kPieces[] = {
    "\r\n",
    "\r",
    "\n",
    "\n\r",
    "a",
    "text ",
    "\xC3\xA9",
    "\xD0\x96",
    "\xE2\x96\x88",
    "\xF0\x9F\x98\x80",
    "\x80",
    "\xC0\xAF",
    "\xE0\x80\xAF",
    "\xED\xA0\x80",
    "\xF4\x90\x80\x80",
    "\xF5\x80\x80\x80",
    "\xC3",
    "\xE2\x96",
    "\xF0\x9F\x98",
    "\xFF",
    "\xDB\xB0\xB1",
};

// Every piece at every offset around the first block boundary, the chunk
// boundary and the end of the text, between runs of ASCII or of Cyrillic.
TEST(LineScan, everyPathGivesThePortableIndexAtEveryBoundary) {
    for (const char* filler : {"x", "\xD0\xB6"}) {
        for (const char* piece : kPieces) {
            for (std::size_t at : {0, 1, 30, 31, 32, 60, 61, 62, 63, 64, 65, 4093, 4094, 4095, 4096, 4097}) {
                std::string bytes;
                while (bytes.size() < at) bytes += filler;
                bytes.resize(at, 'y');
                bytes += piece;
                const std::string tail = bytes;
                SCOPED_TRACE(at);
                ExpectSameScanAllModes(tail, "piece at the end");
                bytes += "\r\nafter";
                while (bytes.size() < 4200) bytes += filler;
                ExpectSameScanAllModes(bytes, "piece inside");
            }
        }
    }
}

// Random mixtures of the pieces: long texts in which the pieces meet each
// other at every alignment.
TEST(LineScan, everyPathGivesThePortableIndexOnMixedTexts) {
    std::mt19937 random(24);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const std::size_t length = random() % 9000;
        const bool faults = round % 3 == 0;  // else only valid pieces and breaks
        while (bytes.size() < length) {
            const std::size_t k = random() % (faults ? std::size(kPieces) : 10);
            bytes += kPieces[k];
        }
        ExpectSameScanAllModes(bytes, faults ? "mixed with faults" : "mixed, valid");
    }
}

// The parts on threads of their own, as the program runs them: the same index
// as the parts run in turn, on a text long enough for every part to have lines
// of several kinds and faults at its cuts.
TEST(LineScan, partsOnThreadsJoinAsPartsInTurn) {
    std::mt19937 random(7);
    std::string bytes;
    while (bytes.size() < 200000) bytes += kPieces[random() % std::size(kPieces)];
    for (const ScanPath path : AvailableScanPaths()) {
        for (const Utf8Counting mode : {Utf8Counting::None, Utf8Counting::IfValid, Utf8Counting::Forced}) {
            SCOPED_TRACE(std::string(ScanPathName(path)) + ", counting " + std::to_string(int(mode)));
            const ByteScan want = ScanBytes(bytes.data(), bytes.size(), 3, 1, mode, ScanPath::Portable);
            for (const std::size_t parts : {2, 8}) {
                SCOPED_TRACE(std::to_string(parts) + " parts");
                ExpectSameIndex(ScanBytesInParts(bytes.data(), bytes.size(), 3, 1, mode, parts, path, PartThreads::Own),
                                want);
            }
        }
    }
}

TEST(LineScan, utf16SearchesFindTheFirstUnit) {
    // A unit of zero and the breaks, at each place and for each byte order;
    // a zero byte beside a nonzero one is no zero unit.
    for (const ScanPath path : AvailableScanPaths()) {
        SCOPED_TRACE(ScanPathName(path));
        for (std::size_t at = 0; at < 80; at += 2) {
            std::string le(100, 'a');
            for (std::size_t i = 1; i < le.size(); i += 2) le[i] = 0;  // "aaaa..." in UTF-16LE
            EXPECT_EQ(FindZeroUnit(le.data(), 0, le.size(), path), le.size());
            EXPECT_EQ(FindBreakUnit(le.data(), 0, le.size(), false, path), le.size());
            std::string zero = le;
            zero[at] = 0;
            EXPECT_EQ(FindZeroUnit(zero.data(), 0, zero.size(), path), at);
            EXPECT_EQ(FindZeroUnit(zero.data(), at + 2, zero.size(), path), zero.size());
            std::string cr = le;
            cr[at] = '\r';
            EXPECT_EQ(FindBreakUnit(cr.data(), 0, cr.size(), false, path), at);
            std::string be = le;
            be[at] = 0, be[at + 1] = '\n';
            EXPECT_EQ(FindBreakUnit(be.data(), 0, be.size(), true, path), at);
            EXPECT_EQ(FindBreakUnit(be.data(), 0, be.size(), false, path), be.size());  // reads as U+0A00
        }
    }
}

// The text built on the pass: an automatic choice takes valid UTF-8 with a
// sequence in it as UTF-8 and anything else as single bytes, at any size.
TEST(LineScan, textTakesUtf8OnlyWhenEveryByteBearsItOut) {
    std::string cyrillic;
    while (cyrillic.size() < 100000) cyrillic += "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n";
    const TextBuffer utf8 = TextBuffer::FromBytes(cyrillic);
    EXPECT_EQ(utf8.Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(utf8.LineLength(0), 6u);
    EXPECT_EQ(utf8.LineStart(1), 8u);
    std::string broken = cyrillic;
    broken[broken.size() - 3] = '\xD0';  // a lead before the last CR LF
    EXPECT_EQ(TextBuffer::FromBytes(broken).Encoding(), TextEncoding::SingleByte);
    EXPECT_EQ(TextBuffer::FromBytes(broken).LineLength(0), 12u);
}

}  // namespace
