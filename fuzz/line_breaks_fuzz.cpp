// The line-break rule and the zero cut: the output is never longer than twice
// the input, every CR and LF stands in a CR LF pair, the rule is idempotent on
// its own output, and the line index agrees with the reference text. Then every
// encoding: the character index is consistent line by line and stays inside
// the bytes, and the UTF-8 count agrees with a sequence-by-sequence reference.
// The automatic choice gives one of its candidates for any bytes, and the
// bytes of its reading decoded anew through a choice read as that choice does.
// Last the SAUCE record of the bytes read as a file: found exactly when the
// signature stands 128 bytes from the end, its text end and comment block
// inside the file, and the same from the file's tail alone. A copy of any
// range stays within the bound its buffer is made for. Then every form
// of the index pass this processor runs gives the portable loop's index, for
// each way of counting characters. The repairs of damage in transit (line
// ends converted twice, MacBinary, zeros before breaks, double-encoded UTF-8)
// keep within the bytes and name what they did.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/encoding_detector.h"
#include "core/text/line_scan.h"
#include "core/art/sauce.h"
#include "core/text/text_buffer.h"
#include "core/text/text_copy.h"

using namespace glintra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::string out = NormaliseLineBreaks(in);
    if (out.size() > 2 * in.size()) std::abort();
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\r' && (i + 1 >= out.size() || out[i + 1] != '\n')) std::abort();
        if (out[i] == '\n' && (i == 0 || out[i - 1] != '\r')) std::abort();
    }
    if (NormaliseLineBreaks(out) != out) std::abort();

    const std::string_view cut = CutAtFirstZero(in);
    if (cut.find('\0') != std::string_view::npos) std::abort();
    // The byte rules: read as a single-byte page (UTF-16, told from zero bytes
    // under Auto, has rules of its own).
    const TextBuffer text = TextBuffer::FromBytes(in, EncodingChoice::Cp437);
    const std::string expected = NormaliseLineBreaks(cut);
    if (text.NormalisedText() != expected || text.NormalisedLength() != expected.size()) std::abort();
    if (!text.SameText(TextBuffer::FromBytes(expected, EncodingChoice::Cp437))) std::abort();

    for (const EncodingChoice choice : kEncodingChoices) {
        const TextBuffer t = TextBuffer::FromBytes(in, choice);
        if (t.LineCount() == 0 || t.ByteSize() > in.size()) std::abort();
        std::size_t chars = 0, normalised = 0;
        for (std::size_t i = 0; i < t.LineCount(); ++i) {
            const std::string_view line = t.Line(i);
            if (line.data() < t.Data() || line.data() + line.size() > t.Data() + t.ByteSize()) std::abort();
            if (t.LineStart(i) != chars || t.LineOfOffset(chars) != i) std::abort();
            chars += t.LineLength(i) + t.BreakOf(i).size();
            normalised += t.LineLength(i) + (i + 1 < t.LineCount() ? 2 : 0);
        }
        if (chars != t.CharCount() || normalised != t.NormalisedLength()) std::abort();
        // A copy of any range stays within its bound (columns past a line's end included).
        const std::size_t last = t.LineCount() - 1;
        const TextRange whole{0, 0, last, t.LineLength(last)};
        const TextRange some{size % (last + 1), size % 7, last, size % 5};
        for (const TextRange& range : {whole, some})
            if (Utf8Of(t, range, PageOf(t, tables::kCp437)).size() + 4 > Utf8Bound(t, range)) std::abort();
    }
    // The automatic choice: a candidate, whatever the bytes.
    const Detection detected = DetectEncoding(in);
    switch (detected.choice) {
    case EncodingChoice::Cp437:
    case EncodingChoice::Cp866:
    case EncodingChoice::Cp1251:
    case EncodingChoice::Koi8r:
    case EncodingChoice::Latin1:
    case EncodingChoice::Cp1252:
    case EncodingChoice::Utf8:
    case EncodingChoice::Utf16:
        break;
    default:
        std::abort();
    }
    for (const AutoRule rule : {AutoRule::Weighed, AutoRule::FontPage}) {
        const TextBuffer automatic = TextBuffer::FromBytes(in, EncodingChoice::Auto, rule);
        if (automatic.Picked() == EncodingChoice::Cp850) std::abort();
        for (const EncodingChoice choice : kEncodingChoices) {
            const std::optional<TextBuffer> again = automatic.Redecode(choice, rule);
            if (again && !again->SameText(TextBuffer::FromBytes(in, choice, rule))) std::abort();
        }
        // The repairs: never longer than the bytes, no zero left, each named;
        // zeros dropped only where every one stood before a break; the text
        // Auto shows is the repaired bytes under the line-break rule.
        const std::optional<RepairedText> repaired = RepairDamage(in, rule);
        if (automatic.Repairs() != (repaired ? repaired->repairs : 0u)) std::abort();
        if (repaired) {
            if (repaired->repairs == 0 || repaired->bytes.size() > in.size() || repaired->bytes.find('\0') != std::string::npos)
                std::abort();
            if ((repaired->repairs & kRepairedFromUtf8) && (rule != AutoRule::Weighed || automatic.Picked() != EncodingChoice::Cp437))
                std::abort();
            if ((repaired->repairs & kRepairedZeros) && !(repaired->repairs & kRepairedMacBinary))
                for (std::size_t z = in.find('\0'); z != std::string_view::npos; z = in.find('\0', z + 1))
                    if (!ZeroBeforeBreak(in, z, true)) std::abort();
            if (automatic.Encoding() == TextEncoding::SingleByte && automatic.NormalisedText() != NormaliseLineBreaks(repaired->bytes))
                std::abort();
        }
    }

    Utf8Count reference;
    for (std::size_t i = 0; i < in.size();) {
        const std::size_t length = Utf8SequenceLength(in.substr(i));
        reference.valid &= length != 0;
        reference.multiByte |= length > 1;
        reference.units += length == 4 ? 2 : 1;
        i += length ? length : 1;
    }
    const Utf8Count counted = CountUtf8(in);
    if (counted.units != reference.units || counted.valid != reference.valid || counted.multiByte != reference.multiByte)
        std::abort();

    const std::optional<SauceRecord> sauce = ParseSauce(in);
    const bool signed00 = in.size() >= kSauceRecordSize && in.substr(in.size() - kSauceRecordSize, 7) == "SAUCE00";
    if (sauce.has_value() != signed00) std::abort();
    if (sauce) {
        const std::uint64_t after = in.size() - sauce->textEnd;  // bytes that are not text
        const std::uint64_t block = sauce->comments.empty() ? 0 : kSauceCommentIdSize + kSauceCommentLineSize * sauce->comments.size();
        if (sauce->textEnd > in.size() || (after != kSauceRecordSize + block && after != kSauceRecordSize + block + 1)) std::abort();
        if (!sauce->comments.empty() && sauce->comments.size() != sauce->commentCount) std::abort();
        if (block && in.substr(static_cast<std::size_t>(in.size() - kSauceRecordSize - block), 5) != "COMNT") std::abort();
        if (sauce->title.size() > 35 || sauce->author.size() > 20 || sauce->group.size() > 20 || sauce->date.size() > 8 ||
            sauce->font.size() > 22)
            std::abort();
        if (const std::optional<SauceDate> d = sauce->Date(); d && (d->month < 1 || d->month > 12 || d->day < 1 || d->day > 31))
            std::abort();
        const std::size_t tailSize = std::min(in.size(), kSauceMaxTail);
        const std::optional<SauceRecord> fromTail = ParseSauce(in.substr(in.size() - tailSize), in.size() + 7);
        if (!fromTail || fromTail->textEnd != sauce->textEnd + 7 || fromTail->comments != sauce->comments) std::abort();
    }
    const BreakCount count = CountBreaks(in.data(), in.size(), ScanPath::Portable);
    for (const Utf8Counting mode : {Utf8Counting::None, Utf8Counting::IfValid, Utf8Counting::Forced}) {
        const ByteScan want = ScanBytes(in.data(), in.size(), 0, count.breaks + 1, mode, ScanPath::Portable);
        for (const ScanPath path : AvailableScanPaths()) {
            const BreakCount c = CountBreaks(in.data(), in.size(), path);
            if (c.breaks != count.breaks || c.crlf != count.crlf) std::abort();
            const ByteScan got = ScanBytes(in.data(), in.size(), 0, 1, mode, path);
            if (got.starts != want.starts || got.charStarts != want.charStarts || got.utf8 != want.utf8 || got.valid != want.valid ||
                got.multiByte != want.multiByte || got.chars != want.chars || got.longestBytes != want.longestBytes ||
                got.longestUnits != want.longestUnits || got.crlf != want.crlf)
                std::abort();
            const ByteScan joined = ScanBytesInParts(in.data(), in.size(), 0, 1, mode, 1 + in.size() % 5, path);
            if (joined.starts != want.starts || joined.charStarts != want.charStarts || joined.utf8 != want.utf8 ||
                joined.valid != want.valid || joined.multiByte != want.multiByte || joined.chars != want.chars ||
                joined.longestBytes != want.longestBytes || joined.longestUnits != want.longestUnits || joined.crlf != want.crlf)
                std::abort();
        }
    }
    for (const bool bigEndian : {false, true}) {
        for (const ScanPath path : AvailableScanPaths()) {
            if (FindZeroUnit(in.data(), 0, in.size(), path) != FindZeroUnit(in.data(), 0, in.size(), ScanPath::Portable) ||
                FindBreakUnit(in.data(), 0, in.size(), bigEndian, path) !=
                    FindBreakUnit(in.data(), 0, in.size(), bigEndian, ScanPath::Portable))
                std::abort();
        }
    }
    return 0;
}
