/*
 * Cuts one line into parts of about 16 KiB and decodes only those around a wanted character or
 * column. The constructor makes the one full scan and settles how parts are found: by arithmetic
 * (uniform_ nonzero) or from the starts stored in parts_. PartAt, PartOfChar and PartOfColumn hide
 * that choice from the rest. A request maps its position to a part, adds the neighbours, and goes
 * through Window and Decode. Requests change no state, and each window owns its text, while the
 * LongLine itself holds only a view of the line's bytes.
 */
#include "platform/line_window.h"

#include <algorithm>
#include <cstring>

#include "platform/decoded_text.h"

namespace glintra {

namespace {

bool IsUtf16(TextEncoding e) { return e == TextEncoding::Utf16LE || e == TextEncoding::Utf16BE; }

// Whether the line holds a tab character (the byte 0x09 of any encoding; in
// UTF-16 a whole unit of it).
bool HasTab(std::string_view bytes, TextEncoding encoding) {
    // A 0x09 byte in UTF-16 counts only as the low half of a unit whose high half is zero. U+0950
    // in little-endian order is 50 09: the 09 sits at an odd offset, so the search goes on from
    // the next byte.
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    if (!IsUtf16(encoding)) return std::memchr(p, '\t', bytes.size()) != nullptr;
    const bool le = encoding == TextEncoding::Utf16LE;
    for (const char* at = p; (at = static_cast<const char*>(std::memchr(at, '\t', static_cast<std::size_t>(end - at)))); ++at) {
        const auto offset = static_cast<std::size_t>(at - p);
        if (le ? offset % 2 == 0 && offset + 1 < bytes.size() && p[offset + 1] == 0 : offset % 2 == 1 && p[offset - 1] == 0)
            return true;
    }
    return false;
}

}  // namespace

// For a line decoded in full: begin stays 0 and the line's column count is simply that of the
// window.
std::shared_ptr<LineWindow> WholeLineWindow(QString text, const UnitWidths* widths) {
    auto window = std::make_shared<LineWindow>();
    window->text = std::move(text);
    window->end = static_cast<std::size_t>(window->text.size());
    // The columns read the characters of the text the window keeps.
    window->columns = LineColumns(window->Chars(), widths);
    window->lineColumns = window->columns.Columns();
    return window;
}

LongLine::LongLine(const TextBuffer& text, std::size_t line, const CodePageTable& table, const UnitWidths* widths)
    : bytes_(text.Line(line)),
      encoding_(text.Encoding()),
      table_(&table),
      widths_(widths),
      unitBytes_(IsUtf16(text.Encoding()) ? 2 : 1),
      length_(text.LineLength(line)) {
    const bool oneByteEach = !IsUtf16(encoding_) && length_ == bytes_.size();
    const bool tabs = HasTab(bytes_, encoding_);
    // Without widths or tabs, and with a fixed number of bytes per character, character, byte and
    // column are multiples of each other. A part is then 16384 characters of one byte or 8192
    // UTF-16 units, and parts_ stays empty.
    if (!widths_ && !tabs && (oneByteEach || IsUtf16(encoding_))) {
        uniform_ = kPartBytes / unitBytes_;
        columns_ = length_;
        return;
    }
    // One pass: each part decoded on its own, its columns counted, nothing kept
    // but where it starts. In a fixed-pitch face without tabs a character is a
    // column, so UTF-8 is only counted, as the line index counts it.
    const bool counted = !widths_ && !tabs && encoding_ == TextEncoding::Utf8;
    std::size_t at = 0, chars = 0, column = 0;
    // A boundary never comes before at + kPartBytes, so every part but the last has at least that
    // many bytes and this reservation suffices.
    parts_.reserve(bytes_.size() / kPartBytes + 1);
    while (at < bytes_.size() && chars < length_) {
        const std::size_t end = DecodeBoundary(bytes_, encoding_, at + kPartBytes);
        parts_.push_back(Part{chars, at, column});
        const std::string_view bytes = bytes_.substr(at, end - at);
        if (counted) {
            const std::size_t count = std::min(CountUtf8(bytes).units, length_ - chars);
            column += count;
            chars += count;
        } else {
            const QString part = DecodedBytes(bytes, encoding_, *table_, end == bytes_.size());
            const std::size_t count = std::min(static_cast<std::size_t>(part.size()), length_ - chars);
            // The column runs on from part to part, because the width of a tab depends on the
            // column where it starts.
            column = ColumnAfter(std::u16string_view(QStringView(part).utf16(), count), column, widths_);
            chars += count;
        }
        at = end;
    }
    // Characters the decoder did not give are replacements.
    if (chars < length_) column = ColumnAfter(std::u16string(length_ - chars, u'\xFFFD'), column, widths_);
    // An empty line still gets one part, since the lookups subtract one from an upper bound and
    // need an entry at 0.
    if (parts_.empty()) parts_.push_back(Part{0, 0, 0});
    columns_ = column;
}

// For UTF-16, uniform part 3 starts at character 3 * 8192 = 24576, byte 49152 and column 24576.
LongLine::Part LongLine::PartAt(std::size_t k) const {
    if (!uniform_) return parts_[k];
    const std::uint64_t chars = static_cast<std::uint64_t>(k) * uniform_;
    return Part{chars, chars * unitBytes_, chars};
}

// Finds the last part starting at or before c. The length itself is a valid c and gives the last
// part: in a uniform line of 16384 one-byte characters, 16384 / 16384 = 1 is clamped to part 0.
std::size_t LongLine::PartOfChar(std::size_t c) const {
    if (uniform_) return std::min(c / uniform_, PartCount() - 1);
    const auto it = std::upper_bound(parts_.begin(), parts_.end(), static_cast<std::uint64_t>(c),
                                     [](std::uint64_t v, const Part& p) { return v < p.chars; });
    return static_cast<std::size_t>(it - parts_.begin()) - 1;
}

std::size_t LongLine::PartOfColumn(std::size_t column) const {
    if (uniform_) return std::min(column / uniform_, PartCount() - 1);
    // Where several parts start at the same column, the last of them is taken.
    const auto it = std::upper_bound(parts_.begin(), parts_.end(), static_cast<std::uint64_t>(column),
                                     [](std::uint64_t v, const Part& p) { return v < p.column; });
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - parts_.begin())) - 1;
}

// Needs `first` to be an existing part; a `last` at or past the count means up to the line's end.
QString LongLine::Decode(std::size_t first, std::size_t last) const {
    const Part from = PartAt(first);
    const bool toEnd = last >= PartCount();
    const std::size_t byteEnd = toEnd ? bytes_.size() : static_cast<std::size_t>(PartAt(last).bytes);
    const std::size_t charEnd = toEnd ? length_ : static_cast<std::size_t>(PartAt(last).chars);
    const auto byteBegin = static_cast<std::size_t>(std::min<std::uint64_t>(from.bytes, bytes_.size()));
    // The parts start at decode boundaries: decoded together they read as
    // they do decoded one by one, and as in the whole line.
    QString text = DecodedBytes(bytes_.substr(byteBegin, byteEnd - byteBegin), encoding_, *table_, byteEnd == bytes_.size());
    const auto count = static_cast<qsizetype>(charEnd - from.chars);
    // Forces the length the part starts promise, so that character positions computed from them
    // stay valid in the text.
    if (text.size() != count) text.resize(count, QChar::ReplacementCharacter);
    return text;
}

std::shared_ptr<LineWindow> LongLine::Window(std::size_t first, std::size_t last) const {
    last = std::min(last, PartCount());
    auto window = std::make_shared<LineWindow>();
    const Part from = PartAt(first);
    window->begin = static_cast<std::size_t>(from.chars);
    window->text = Decode(first, last);
    window->end = window->begin + static_cast<std::size_t>(window->text.size());
    // Starting from the part's own column makes the window's columns those of the line, not of the
    // window.
    window->columns = LineColumns(window->Chars(), widths_, static_cast<std::size_t>(from.column));
    window->lineColumns = columns_;
    return window;
}

std::shared_ptr<LineWindow> LongLine::WindowOfChars(std::size_t from, std::size_t to) const {
    from = std::min(from, length_);
    to = std::clamp(to, from, length_);
    const std::size_t first = PartOfChar(from);
    // The part that holds the last character, or the end of the line.
    const std::size_t last = to > from ? PartOfChar(to - 1) : PartOfChar(from);
    // `last` is inclusive here and Window's end is exclusive, so + 2 adds one part after it. In a
    // uniform line of 100000 one-byte characters, [40000, 40010) lies in part 2, and Window(1, 4)
    // holds characters 16384 to 65535.
    return Window(first > 0 ? first - 1 : 0, last + 2);
}

std::shared_ptr<LineWindow> LongLine::WindowOfColumn(std::size_t column) const {
    if (column >= columns_) return WindowOfChars(length_, length_);
    const std::size_t k = PartOfColumn(column);
    return Window(k > 0 ? k - 1 : 0, k + 2);
}

QString LongLine::Chars(std::size_t from, std::size_t to) const {
    from = std::min(from, length_);
    to = std::clamp(to, from, length_);
    if (from == to) return {};
    const std::size_t first = PartOfChar(from);
    const QString text = Decode(first, PartOfChar(to - 1) + 1);
    // Decoding starts at the part's first character, so the surplus before `from` is dropped: for
    // 40000 in part 2 that is 40000 - 32768 = 7232 characters.
    const auto skip = static_cast<qsizetype>(from - PartAt(first).chars);
    return text.mid(skip, static_cast<qsizetype>(to - from));
}

}  // namespace glintra
