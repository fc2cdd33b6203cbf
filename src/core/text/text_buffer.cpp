#include "core/text/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "core/text/codepages.h"
#include "core/text/encoding_detector.h"
#include "core/text/errors.h"
#include "core/text/line_scan.h"
#include "core/text/parallel.h"

namespace glintra {

std::string NormaliseLineBreaks(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view CutAtFirstZero(std::string_view bytes) {
    const void* zero = std::memchr(bytes.data(), 0, bytes.size());
    if (!zero) return bytes;
    return bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - bytes.data()));
}

namespace {

// A large text is indexed by several threads, a part of at least 8 MiB each:
// below that, starting a thread costs more than it saves.
std::size_t IndexParts(std::size_t size) {
    constexpr std::size_t kLeastPart = 8u << 20;
    return PartsFor(size / kLeastPart);
}

bool IsUtf16(TextEncoding e) { return e == TextEncoding::Utf16LE || e == TextEncoding::Utf16BE; }

struct Plan {
    TextEncoding encoding = TextEncoding::SingleByte;
    std::size_t markLength = 0;
    bool utf8Candidate = false;  // single-byte unless the whole text proves UTF-8
};

// `cut`: the bytes are a text that stopped at a zero byte, so no UTF-16.
Plan MakePlan(std::string_view b, EncodingChoice choice, AutoRule rule, bool cut = false) {
    const ByteOrderMark mark = FindByteOrderMark(b);
    switch (choice) {
    case EncodingChoice::Auto: {
        if (mark.length) return {mark.encoding, mark.length, false};
        const TextEncoding byZeros = cut ? TextEncoding::SingleByte
            : rule == AutoRule::Weighed  ? Utf16ByPattern(b)
                                         : Utf16ByZeroBytes(b);
        if (byZeros != TextEncoding::SingleByte) return {byZeros, 0, false};
        return {TextEncoding::SingleByte, 0, true};
    }
    case EncodingChoice::Utf8:
        return {TextEncoding::Utf8, mark.encoding == TextEncoding::Utf8 ? mark.length : 0, false};
    case EncodingChoice::Utf16:
        if (IsUtf16(mark.encoding)) return {mark.encoding, mark.length, false};
        return {Utf16ByZeroBytes(b) == TextEncoding::Utf16BE ? TextEncoding::Utf16BE : TextEncoding::Utf16LE, 0, false};
    default:
        return {};
    }
}

// End of the UTF-16 text from `from`: its first zero unit, else all of it.
std::size_t Utf16Extent(std::string_view b, std::size_t from) { return FindZeroUnit(b.data(), from, b.size()); }

std::size_t Extent(std::string_view b, const Plan& plan) {
    if (IsUtf16(plan.encoding)) return Utf16Extent(b, plan.markLength);
    return CutAtFirstZero(b).size();
}

}  // namespace

std::size_t TextExtent(std::string_view bytes, EncodingChoice choice, AutoRule rule) {
    return Extent(bytes, MakePlan(bytes, choice, rule));
}

bool ReadsPastZero(std::string_view bytes, EncodingChoice choice, AutoRule rule) {
    return IsUtf16(MakePlan(bytes, choice, rule).encoding);
}

std::optional<std::uint64_t> MacBinaryDataEnd(std::string_view bytes) {
    constexpr std::size_t kHeader = 128;
    if (bytes.size() < kHeader) return std::nullopt;
    const auto at = [&](std::size_t i) -> std::uint64_t { return static_cast<unsigned char>(bytes[i]); };
    if (at(0) != 0 || at(1) < 1 || at(1) > 63 || at(74) != 0 || at(82) != 0) return std::nullopt;
    const std::uint64_t length = at(83) << 24 | at(84) << 16 | at(85) << 8 | at(86);
    if (length == 0) return std::nullopt;
    return kHeader + length;
}

bool ZeroBeforeBreak(std::string_view bytes, std::size_t zero, bool atEnd) {
    std::size_t from = zero, to = zero + 1;
    while (from > 0 && bytes[from - 1] == '\0') --from;
    while (to < bytes.size() && bytes[to] == '\0') ++to;
    if (to - from > 2) return false;
    if (to == bytes.size()) return !atEnd;
    return bytes[to] == '\r' || bytes[to] == '\n';
}

namespace {

// `text` encoded back through Latin-1, or 1252 for the characters Latin-1
// lacks; empty when it is no valid UTF-8 or holds a character of neither.
std::optional<std::string> EncodedBack(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text.substr(i));
        const auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(text[i + k])); };
        unsigned cp = 0;
        if (length == 1) cp = at(0);
        else if (length == 2) cp = (at(0) & 0x1Fu) << 6 | (at(1) & 0x3Fu);
        else if (length == 3) cp = (at(0) & 0x0Fu) << 12 | (at(1) & 0x3Fu) << 6 | (at(2) & 0x3Fu);
        else return std::nullopt;
        if (cp >= 0x100) {
            unsigned found = 0;
            for (unsigned b = 0x80; b < 0xA0 && !found; ++b)
                if (tables::kCp1252[b] == cp) found = b;
            if (!found) return std::nullopt;
            cp = found;
        }
        out += static_cast<char>(cp);
        i += length;
    }
    return out;
}

// CP437 text that an editor or a web archive decoded as Latin-1 or 1252 and
// saved as UTF-8 (Ã›Ã› where ██ was): its bytes back, when they read as
// CP437 and carry art of their own.
std::optional<std::string> DoubleEncodedCp437(std::string_view text) {
    const std::size_t mark = FindByteOrderMark(text).encoding == TextEncoding::Utf8 ? 3 : 0;
    const std::string_view body = text.substr(mark);
    const std::string_view head = body.substr(0, kDetectorSampleBytes);
    if (std::none_of(head.begin(), head.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xC2; })) return std::nullopt;
    // Decided on the prefix, whose last character may be cut.
    std::size_t end = head.size();
    if (end < body.size())
        while (end > 0 && (static_cast<unsigned char>(head[end - 1]) & 0xC0) == 0x80 && head.size() - end < 3) --end;
    if (end < body.size() && end > 0 && static_cast<unsigned char>(head[end - 1]) >= 0xC0) --end;
    const std::optional<std::string> sample = EncodedBack(head.substr(0, end));
    if (!sample || sample->size() == end) return std::nullopt;  // no multi-byte character
    LatinEvidence art;
    if (DetectSingleBytePage(*sample, &art) != EncodingChoice::Cp437 || art.art < 3) return std::nullopt;
    return end == body.size() ? sample : EncodedBack(body);
}

// Each CR CR LF as CR LF, where it makes up nine in ten of the line breaks of
// the prefix: line ends converted twice (or more often: CR CR CR LF). A file
// where it is rarer keeps the rule that a lone CR breaks a line too.
bool LineEndsTwice(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, kDetectorSampleBytes);
    if (head.find("\r\r\n") == std::string_view::npos) return false;
    std::size_t breaks = 0, twice = 0;
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '\n') {
            ++breaks;
        } else if (head[i] == '\r') {
            std::size_t run = 1;
            while (i + run < head.size() && head[i + run] == '\r') ++run;
            if (i + run < head.size() && head[i + run] == '\n') {
                ++breaks;
                twice += run >= 2;
                i += run;
            } else {
                breaks += run;
                i += run - 1;
            }
        }
    }
    return twice * 10 >= breaks * 9;
}

// `text` with every run of two or more CRs before an LF made one CR.
std::string OneCrBeforeLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            std::size_t run = 1;
            while (i + run < text.size() && text[i + run] == '\r') ++run;
            if (i + run < text.size() && text[i + run] == '\n') {
                out += '\r';
                i += run - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::optional<RepairedText> RepairDamage(std::string_view bytes, AutoRule rule, bool cut, bool zeroFree) {
    RepairedText out;
    std::string_view text = bytes;
    bool whole = !cut;  // every zero of the text is among the bytes
    if (const std::optional<std::uint64_t> end = MacBinaryDataEnd(bytes)) {
        text = bytes.substr(128, static_cast<std::size_t>(std::min<std::uint64_t>(*end, bytes.size()) - 128));
        whole = whole || *end <= bytes.size();
        out.repairs |= kRepairedMacBinary;
    }
    if (FindByteOrderMark(text).length && FindByteOrderMark(text).encoding != TextEncoding::Utf8) return std::nullopt;
    if ((rule == AutoRule::Weighed ? Utf16ByPattern(text) : Utf16ByZeroBytes(text)) != TextEncoding::SingleByte) return std::nullopt;
    std::string held;
    const std::size_t zero = zeroFree ? text.size() : CutAtFirstZero(text).size();
    if (zero < text.size()) {
        bool beforeBreaks = whole;
        for (std::size_t i = zero; i < text.size() && beforeBreaks; ++i)
            if (text[i] == '\0') beforeBreaks = ZeroBeforeBreak(text, i, true);
        if (beforeBreaks) {
            held.reserve(text.size());
            for (const char c : text)
                if (c != '\0') held += c;
            text = held;
            out.repairs |= kRepairedZeros;
        } else {
            text = text.substr(0, zero);
        }
    }
    if (!text.empty() && text.back() == '\x1A') {
        text.remove_suffix(1);
        out.repairs |= kRepairedEndOfFile;
    }
    std::optional<std::string> back;
    if (rule == AutoRule::Weighed && (back = DoubleEncodedCp437(text))) {
        out.repairs |= kRepairedFromUtf8;
        text = *back;
    }
    if (LineEndsTwice(text)) {
        out.bytes = OneCrBeforeLf(text);
        out.repairs |= kRepairedLineEnds;
    } else if (out.repairs) {
        out.bytes.assign(text);
    } else {
        return std::nullopt;
    }
    return out;
}

TextBuffer::TextBuffer() { Index(UINT64_MAX, EncodingChoice::Auto, AutoRule::Weighed); }

TextBuffer TextBuffer::FromBytes(std::string_view bytes, EncodingChoice choice, AutoRule rule) {
    // Auto may read past zero bytes to repair the text; so may UTF-16.
    const std::size_t extent = choice == EncodingChoice::Auto ? bytes.size() : TextExtent(bytes, choice, rule);
    std::unique_ptr<char[]> copy(new char[extent + 1]);
    std::memcpy(copy.get(), bytes.data(), extent);
    return Adopt(std::move(copy), extent, choice != EncodingChoice::Auto, UINT64_MAX, choice, rule,
                 CutAtZeroByte(bytes, extent, choice, rule));
}

bool TextBuffer::CutAtZeroByte(std::string_view bytes, std::size_t extent, EncodingChoice choice, AutoRule rule) {
    return extent < bytes.size() && !ReadsPastZero(bytes, choice, rule);
}

TextBuffer TextBuffer::Adopt(std::unique_ptr<char[]> data, std::size_t size, bool zeroFree, std::uint64_t capacity,
                             EncodingChoice choice, AutoRule rule, bool cut) {
    return Adopt(HeldBytes(data.release(), [](char* p) { delete[] p; }), size, zeroFree, capacity, choice, rule, cut);
}

TextBuffer TextBuffer::Adopt(HeldBytes data, std::size_t size, bool zeroFree, std::uint64_t capacity,
                             EncodingChoice choice, AutoRule rule, bool cut) {
    if (!data) size = 0;
    const auto free = data.get_deleter();
    std::shared_ptr<const char[]> held(data.release(), [free](const char* p) { free(const_cast<char*>(p)); });
    return Build(std::move(held), size, zeroFree, capacity, choice, rule, cut);
}

TextBuffer TextBuffer::Build(std::shared_ptr<const char[]> data, std::size_t size, bool zeroFree, std::uint64_t capacity,
                             EncodingChoice choice, AutoRule rule, bool cut) {
    TextBuffer buffer;
    if (choice == EncodingChoice::Auto && size) {
        std::optional<RepairedText> repaired = RepairDamage(std::string_view(data.get(), size), rule, cut, zeroFree);
        if (repaired) {
            if (repaired->bytes.size() > std::numeric_limits<std::uint32_t>::max()) throw EOutOfMemo("Text exceeds memo capacity");
            std::shared_ptr<char[]> copy(new char[repaired->bytes.size() + 1]);
            std::memcpy(copy.get(), repaired->bytes.data(), repaired->bytes.size());
            buffer.source_ = std::move(data);
            buffer.sourceSize_ = size;
            buffer.sourceCut_ = cut;
            buffer.repairs_ = repaired->repairs;
            buffer.data_ = std::move(copy);
            buffer.size_ = repaired->bytes.size();
            buffer.Index(capacity, choice, rule);
            return buffer;
        }
    }
    if (size && !zeroFree) {
        const std::string_view bytes(data.get(), size);
        const std::size_t extent = TextExtent(bytes, choice, rule);
        cut = cut || CutAtZeroByte(bytes, extent, choice, rule);
        size = extent;
    }
    if (size > std::numeric_limits<std::uint32_t>::max()) throw EOutOfMemo("Text exceeds memo capacity");
    buffer.data_ = std::move(data);
    buffer.size_ = size;
    buffer.cut_ = cut;
    buffer.Index(capacity, choice, rule);
    return buffer;
}

std::optional<TextBuffer> TextBuffer::Redecode(EncodingChoice choice, AutoRule rule, std::uint64_t capacity) const {
    // Bytes past a zero byte were never read; a reading that may go on past
    // zeros needs them, unless the text held already did (UTF-16 ends at the
    // same zero unit whatever its byte order).
    const bool mayReadPastZero = choice == EncodingChoice::Auto || choice == EncodingChoice::Utf16;
    // A repaired text is read anew from the bytes as they came.
    if (source_) {
        if (sourceCut_ && mayReadPastZero) return std::nullopt;
        return Build(source_, sourceSize_, false, capacity, choice, rule, sourceCut_);
    }
    if (cut_ && mayReadPastZero) return std::nullopt;
    // Auto may repair what a chosen encoding showed as it came.
    if (choice == EncodingChoice::Auto) return Build(data_, size_, false, capacity, choice, rule, cut_);
    if (encoding_ == TextEncoding::SingleByte && ChoiceTable(choice)) {
        // One single-byte page for another: the same bytes, lines and counts;
        // only the table differs.
        if (normalisedLength_ > capacity) throw EOutOfMemo("Text exceeds memo capacity");
        TextBuffer buffer = *this;
        buffer.table_ = ChoiceTable(choice);
        buffer.choice_ = buffer.picked_ = choice;
        buffer.detected_ = nullptr;
        return buffer;
    }
    const std::string_view held(data_.get(), size_);
    TextBuffer buffer;
    buffer.data_ = data_;
    buffer.size_ = cut_ ? size_ : TextExtent(held, choice, rule);
    buffer.cut_ = cut_ || CutAtZeroByte(held, buffer.size_, choice, rule);
    buffer.Index(capacity, choice, rule);
    return buffer;
}

void TextBuffer::Index(std::uint64_t capacity, EncodingChoice choice, AutoRule rule) {
    const Plan plan = MakePlan(std::string_view(data_.get(), size_), choice, rule, cut_);
    encoding_ = plan.encoding;
    markLength_ = plan.markLength;
    table_ = ChoiceTable(choice);
    choice_ = choice;
    detected_ = nullptr;
    if (IsUtf16(encoding_)) IndexUtf16(capacity);
    else if (repairs_ & kRepairedFromUtf8) IndexBytes(capacity, false, false, rule);  // CP437 bytes again
    else IndexBytes(capacity, plan.utf8Candidate, encoding_ == TextEncoding::Utf8, rule);
    if (choice != EncodingChoice::Auto) picked_ = choice;
    else if (encoding_ == TextEncoding::Utf8) picked_ = EncodingChoice::Utf8;
    else if (IsUtf16(encoding_)) picked_ = EncodingChoice::Utf16;
    else if (rule == AutoRule::FontPage) picked_ = EncodingChoice::Auto;
}

void TextBuffer::IndexBytes(std::uint64_t capacity, bool utf8Candidate, bool utf8Forced, AutoRule rule) {
    const char* base = data_.get() + markLength_;
    const std::size_t size = size_ - markLength_;
    const bool counting = utf8Candidate || utf8Forced;
    // The index takes four bytes a line: a text of many short lines is counted
    // first, so that its index is allocated once at its exact size, and so is
    // a text that may be too long, so that it is refused before its index costs
    // anything (it has at least a character for every three bytes, each break
    // two). Any other text is sized from its first bytes and read once.
    constexpr std::size_t kSample = 64 * 1024;
    const std::size_t sample = std::min(size, kSample);
    const BreakCount head = CountBreaks(base, sample);
    std::size_t expected = head.breaks + 1;
    if (sample < size) {
        const bool dense = head.breaks * 16 > sample;
        const bool mayOverflow = 2 * static_cast<std::uint64_t>(size) > capacity;
        if (dense || mayOverflow) {
            const BreakCount count = CountBreaks(base, size);
            const std::size_t breakBytes = count.breaks + count.crlf;
            const std::uint64_t leastLength = (counting ? (size - breakBytes + 2) / 3 : size - breakBytes) + 2 * count.breaks;
            if (leastLength > capacity) throw EOutOfMemo("Text exceeds memo capacity");
            expected = count.breaks + 1;
        } else {
            // Room for a quarter more than the sample promises: what is not
            // used is never touched, so it costs no memory.
            expected = static_cast<std::size_t>(static_cast<double>(head.breaks) * static_cast<double>(size) / static_cast<double>(sample) * 1.25) + 64;
        }
    }
    const Utf8Counting mode = utf8Forced ? Utf8Counting::Forced : utf8Candidate ? Utf8Counting::IfValid
                                                                                : Utf8Counting::None;
    ByteScan scan = ScanBytesInParts(base, size, static_cast<std::uint32_t>(markLength_), expected, mode, IndexParts(size));
    const std::size_t breaks = scan.starts.size() - 1;
    const std::size_t breakBytes = breaks + scan.crlf;
    bool utf8 = scan.utf8;
    const bool multiByte = scan.multiByte;
    std::size_t lineUnits = 0;
    starts_ = std::move(scan.starts);
    // Valid UTF-8 is UTF-8 by today's rule; weighed, it must also read as text.
    if (utf8 && multiByte && !utf8Forced && rule == AutoRule::Weighed && !Utf8ReadsAsText(std::string_view(base, size)))
        utf8 = false;
    if (utf8Forced || (utf8 && multiByte)) {
        encoding_ = TextEncoding::Utf8;
        utf8Valid_ = scan.valid;
        charStarts_ = std::move(scan.charStarts);
        longest_ = scan.longestUnits;
        lineUnits = scan.chars - breakBytes;
    } else {
        encoding_ = TextEncoding::SingleByte;
        charStarts_.clear();
        lineUnits = size - breakBytes;
        longest_ = scan.longestBytes;
        if (utf8Candidate && rule == AutoRule::Weighed) {
            picked_ = DetectSingleBytePage(std::string_view(base, size));
            if (picked_ != EncodingChoice::Cp437) detected_ = ChoiceTable(picked_);
        }
    }
    chars_ = lineUnits + breakBytes;
    // Each break becomes two characters.
    normalisedLength_ = lineUnits + 2 * breaks;
    if (normalisedLength_ > capacity) throw EOutOfMemo("Text exceeds memo capacity");
}

namespace {

// The line starts of [from, to) of a UTF-16 text, which starts a line.
struct Utf16Scan {
    std::vector<std::uint32_t> starts;  // after `from`
    std::size_t breakUnits = 0;
    std::size_t longest = 0;  // units
};

Utf16Scan ScanUtf16(const char* bytes, std::size_t from, std::size_t to, bool le) {
    Utf16Scan r;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    auto unit = [&](std::size_t i) -> unsigned { return le ? b[i] | b[i + 1] << 8 : b[i] << 8 | b[i + 1]; };
    std::size_t lineStart = from;
    for (std::size_t i = from;; i += 2) {
        i = FindBreakUnit(bytes, i, to, !le);
        if (i + 1 >= to) break;
        const unsigned u = unit(i);
        std::size_t length = 1;
        if (u == '\r' && i + 3 < to && unit(i + 2) == '\n') length = 2;
        r.longest = std::max(r.longest, (i - lineStart) / 2);
        r.breakUnits += length;
        i += 2 * (length - 1);
        lineStart = i + 2;
        r.starts.push_back(static_cast<std::uint32_t>(lineStart));
    }
    // An odd last byte reads as one replacement character.
    r.longest = std::max(r.longest, (to - lineStart + 1) / 2);
    return r;
}

}  // namespace

void TextBuffer::IndexUtf16(std::uint64_t capacity) {
    // Every unit is a character at least.
    if ((size_ - markLength_) / 2 > capacity) throw EOutOfMemo("Text exceeds memo capacity");
    const char* bytes = data_.get();
    const bool le = encoding_ == TextEncoding::Utf16LE;
    // A large text in parts, each ending just after a line feed unit, on
    // threads of their own (see ScanBytesInParts).
    const std::size_t parts = IndexParts(size_ - markLength_);
    std::vector<std::size_t> cuts{markLength_};
    for (std::size_t i = 1; i < parts; ++i) {
        std::size_t from = std::max(markLength_ + (size_ - markLength_) / parts * i, cuts.back());
        from += (from - markLength_) & 1;
        const std::size_t lf = FindLineFeedUnit(bytes, from, size_, !le);
        if (lf + 2 >= size_) break;
        cuts.push_back(lf + 2);
    }
    cuts.push_back(size_);
    std::vector<Utf16Scan> scans(cuts.size() - 1);
    const auto scan = [&](std::size_t i) { scans[i] = ScanUtf16(bytes, cuts[i], cuts[i + 1], le); };
    ForEachPart(scans.size(), scan);
    std::size_t lines = 1;
    for (const Utf16Scan& part : scans) lines += part.starts.size();
    starts_.clear();
    charStarts_.clear();
    starts_.Reserve(lines);
    starts_.push_back(static_cast<std::uint32_t>(markLength_));
    std::size_t breakUnits = 0;
    longest_ = 0;
    for (const Utf16Scan& part : scans) {
        for (const std::uint32_t start : part.starts) starts_.push_back(start);
        breakUnits += part.breakUnits;
        longest_ = std::max(longest_, part.longest);
    }
    const std::size_t breaks = starts_.size() - 1;
    chars_ = (size_ - markLength_ + 1) / 2;
    normalisedLength_ = chars_ - breakUnits + 2 * breaks;
    if (normalisedLength_ > capacity) throw EOutOfMemo("Text exceeds memo capacity");
}

std::u16string_view TextBuffer::BreakOf(std::size_t i) const {
    if (i + 1 >= starts_.size()) return {};
    const std::size_t u = UnitSize();
    const std::size_t end = starts_[i + 1];
    const auto* b = reinterpret_cast<const unsigned char*>(data_.get());
    const bool be = encoding_ == TextEncoding::Utf16BE;
    auto unitAt = [&](std::size_t at) -> unsigned {
        if (u == 1) return b[at];
        return be ? b[at] << 8 | b[at + 1] : b[at] | b[at + 1] << 8;
    };
    if (unitAt(end - u) == '\r') return u"\r";
    if (end >= starts_[i] + 2 * u && unitAt(end - 2 * u) == '\r') return u"\r\n";
    return u"\n";
}

std::string_view TextBuffer::Line(std::size_t i) const {
    const std::size_t start = starts_[i];
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] - BreakOf(i).size() * UnitSize() : size_;
    return std::string_view(data_.get() + start, end - start);
}

std::size_t TextBuffer::LineLength(std::size_t i) const {
    switch (Units()) {
    case Counting::Bytes: return Line(i).size();
    case Counting::Offsets: {
        const std::size_t next = i + 1 < charStarts_.size() ? charStarts_[i + 1] - BreakOf(i).size() : chars_;
        return next - charStarts_[i];
    }
    default: return (Line(i).size() + 1) / 2;
    }
}

std::size_t TextBuffer::LineStart(std::size_t i) const {
    switch (Units()) {
    case Counting::Bytes: return starts_[i] - markLength_;
    case Counting::Offsets: return charStarts_[i];
    default: return (starts_[i] - markLength_) / 2;
    }
}

std::size_t TextBuffer::LineOfOffset(std::size_t offset) const {
    if (Units() == Counting::Offsets) {
        const auto it = std::upper_bound(charStarts_.begin(), charStarts_.end(), offset);
        return static_cast<std::size_t>(it - charStarts_.begin()) - 1;
    }
    const std::size_t byte = markLength_ + std::min(offset, size_) * UnitSize();
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), byte);
    return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

std::string TextBuffer::NormalisedText() const {
    std::string out;
    out.reserve(static_cast<std::size_t>(normalisedLength_));
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        if (i) out += "\r\n";
        out += Line(i);
    }
    return out;
}

bool TextBuffer::SameText(const TextBuffer& other) const {
    if (encoding_ != other.encoding_ || table_ != other.table_ || detected_ != other.detected_ ||
        normalisedLength_ != other.normalisedLength_ ||
        starts_.size() != other.starts_.size())
        return false;
    if (data_ == other.data_ && size_ == other.size_) return true;
    for (std::size_t i = 0; i < starts_.size(); ++i)
        if (Line(i) != other.Line(i)) return false;
    return true;
}

}  // namespace glintra
