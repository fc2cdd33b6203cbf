#include "platform/decoded_text.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

#include "core/text/text_encoding.h"

namespace glintra {

const CodePageTable& LineTable(const TextBuffer& text, const CodePageTable& fontTable) { return PageOf(text, fontTable); }

QString DecodedBytes(std::string_view bytes, TextEncoding encoding, const CodePageTable& table, bool atEnd) {
    QString out;
    if (encoding == TextEncoding::SingleByte) {
        out.resize(static_cast<qsizetype>(bytes.size()));
        QChar* dst = out.data();
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            *dst++ = b == '\t' ? QChar(u'\t') : QChar(table[b]);
        }
        return out;
    }
    // Each part on its own, stateless: a sequence cut short at the end of a
    // line is a replacement, and a mark inside a line is kept as a character.
    const auto decoding = encoding == TextEncoding::Utf8 ? QStringDecoder::Utf8
        : encoding == TextEncoding::Utf16LE              ? QStringDecoder::Utf16LE
                                                         : QStringDecoder::Utf16BE;
    // An odd last byte of UTF-16 is one replacement character.
    const bool odd = decoding != QStringDecoder::Utf8 && atEnd && bytes.size() % 2;
    QStringDecoder decoder(decoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    out = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size() - odd)));
    if (odd) out += QChar::ReplacementCharacter;
    return out;
}

std::size_t DecodeBoundary(std::string_view line, TextEncoding encoding, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t n = line.size();
    if (at >= n) return n;
    if (at == 0) return 0;
    switch (encoding) {
    case TextEncoding::SingleByte: return at;
    case TextEncoding::Utf8:
        for (std::size_t q = std::max<std::size_t>(at, 1); q < n; ++q) {
            if (p[q - 1] < 0x80) return q;
            if ((p[q] & 0xC0) == 0x80) continue;
            // A whole sequence just before: its lead at most three bytes back.
            std::size_t lead = q - 1;
            while (lead > 0 && q - lead < 4 && (p[lead] & 0xC0) == 0x80) --lead;
            if (Utf8SequenceLength(line.substr(lead, q - lead)) == q - lead) return q;
        }
        return n;
    default: {
        const bool le = encoding == TextEncoding::Utf16LE;
        for (std::size_t q = std::max<std::size_t>(at + at % 2, 2); q < n; q += 2) {
            // Not between the halves of a pair.
            const unsigned before = le ? p[q - 2] | p[q - 1] << 8 : p[q - 2] << 8 | p[q - 1];
            if (before < 0xD800 || before > 0xDBFF) return q;
        }
        return n;
    }
    }
}

QString DecodedLine(const TextBuffer& text, std::size_t i, const CodePageTable& fontTable) {
    const std::size_t length = text.LineLength(i);
    QString out = DecodedBytes(text.Line(i), text.Encoding(), LineTable(text, fontTable), true);
    // The index counted the same characters; should a decoder ever differ, the
    // positions of the view still hold.
    if (static_cast<std::size_t>(out.size()) != length) out.resize(static_cast<qsizetype>(length), QChar::ReplacementCharacter);
    return out;
}

EncodingChoice PickedItem(const TextBuffer& text, const CodePageTable& fontTable) {
    if (text.Picked() != EncodingChoice::Auto) return text.Picked();
    for (const EncodingChoice choice : kEncodingChoices)
        if (ChoiceTable(choice) == &fontTable) return choice;
    return EncodingChoice::Auto;
}

QByteArray Utf8OfRange(const TextBuffer& text, TextRange range, const CodePageTable& fontTable) {
    QByteArray out(static_cast<qsizetype>(Utf8Bound(text, range)), Qt::Uninitialized);
    // A large copy is written into huge pages where the system gives them:
    // faulting in 4 KiB pages would cost more than the conversion.
    constexpr std::uintptr_t kHuge = 2u << 20;
    char* const data = out.data();
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t to = from + static_cast<std::uintptr_t>(out.size());
    char* const begin = data + ((kHuge - (from & (kHuge - 1))) & (kHuge - 1));  // the first huge-page boundary
    char* const end = data + (to - from) - (to & (kHuge - 1));                  // the last one
    if (end > begin) ::madvise(begin, static_cast<std::size_t>(end - begin), MADV_HUGEPAGE);
    out.truncate(static_cast<qsizetype>(WriteUtf8(text, range, PageOf(text, fontTable), out.data()) - out.data()));
    return out;
}

namespace {

// The characters of a line part by part, LineLength() of them in all.
class LineReader {
public:
    static constexpr std::size_t kPartBytes = 64u << 10;
    LineReader(const TextBuffer& text, std::size_t line, const CodePageTable& fontTable)
        : bytes_(text.Line(line)), encoding_(text.Encoding()), table_(LineTable(text, fontTable)), left_(text.LineLength(line)) {}
    // The next characters, empty at the end.
    QString Next() {
        if (left_ == 0) return {};
        QString part;
        if (at_ < bytes_.size()) {
            const std::size_t end = DecodeBoundary(bytes_, encoding_, at_ + kPartBytes);
            part = DecodedBytes(bytes_.substr(at_, end - at_), encoding_, table_, end == bytes_.size());
            at_ = end;
        }
        const auto keep = static_cast<qsizetype>(std::min<std::size_t>(left_, static_cast<std::size_t>(part.size())));
        if (at_ >= bytes_.size() && static_cast<std::size_t>(part.size()) < left_)
            part.resize(static_cast<qsizetype>(left_), QChar::ReplacementCharacter);
        else
            part.truncate(keep);
        left_ -= static_cast<std::size_t>(part.size());
        return part;
    }

private:
    std::string_view bytes_;
    TextEncoding encoding_;
    const CodePageTable& table_;
    std::size_t at_ = 0;
    std::size_t left_;
};

// Lines of the same length compared part by part: a long line is never
// decoded whole.
bool SameLine(const TextBuffer& a, const TextBuffer& b, std::size_t line, const CodePageTable& fontTable) {
    LineReader ra(a, line, fontTable), rb(b, line, fontTable);
    QString pa, pb;
    qsizetype ia = 0, ib = 0;
    while (true) {
        if (ia == pa.size()) pa = ra.Next(), ia = 0;
        if (ib == pb.size()) pb = rb.Next(), ib = 0;
        if (pa.isEmpty() || pb.isEmpty()) return pa.isEmpty() && pb.isEmpty();
        const qsizetype n = std::min(pa.size() - ia, pb.size() - ib);
        if (QStringView(pa).mid(ia, n) != QStringView(pb).mid(ib, n)) return false;
        ia += n;
        ib += n;
    }
}

}  // namespace

bool SameDecodedText(const TextBuffer& a, const TextBuffer& b, const CodePageTable& fontTable) {
    if (a.SameText(b)) return true;
    if (a.NormalisedLength() != b.NormalisedLength() || a.LineCount() != b.LineCount()) return false;
    // The same bytes through the same page (a switch to the page Automatic
    // had picked): no line needs decoding.
    if (a.Encoding() == TextEncoding::SingleByte && b.Encoding() == TextEncoding::SingleByte && a.Data() == b.Data() &&
        a.ByteSize() == b.ByteSize() && &LineTable(a, fontTable) == &LineTable(b, fontTable))
        return true;
    for (std::size_t i = 0; i < a.LineCount(); ++i) {
        if (a.LineLength(i) != b.LineLength(i)) return false;
        if (a.Encoding() == b.Encoding() && a.Table() == b.Table() && a.Line(i) == b.Line(i)) continue;
        if (!SameLine(a, b, i, fontTable)) return false;
    }
    return true;
}

}  // namespace glintra
