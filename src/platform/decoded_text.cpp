#include "platform/decoded_text.h"

#include <QStringDecoder>
#include <cstdint>
#include <sys/mman.h>

namespace glintra {

QString DecodedLine(const TextBuffer& text, std::size_t i, const CodePageTable& fontTable) {
    const std::string_view bytes = text.Line(i);
    const std::size_t length = text.LineLength(i);
    QString out;
    if (text.Encoding() == TextEncoding::SingleByte) {
        const CodePageTable& table = PageOf(text, fontTable);
        out.resize(static_cast<qsizetype>(bytes.size()));
        QChar* dst = out.data();
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            *dst++ = b == '\t' ? QChar(u'\t') : QChar(table[b]);
        }
        return out;
    }
    // Each line on its own, stateless: a sequence cut short at the end of a
    // line is a replacement, and a mark inside a line is kept as a character.
    const auto encoding = text.Encoding() == TextEncoding::Utf8      ? QStringDecoder::Utf8
                          : text.Encoding() == TextEncoding::Utf16LE ? QStringDecoder::Utf16LE
                                                                     : QStringDecoder::Utf16BE;
    // An odd last byte of UTF-16 is one replacement character.
    const bool odd = encoding != QStringDecoder::Utf8 && bytes.size() % 2;
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    out = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size() - odd)));
    if (odd) out += QChar::ReplacementCharacter;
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
    const auto begin = (reinterpret_cast<std::uintptr_t>(out.data()) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(out.data()) + static_cast<std::uintptr_t>(out.size())) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    out.truncate(static_cast<qsizetype>(WriteUtf8(text, range, PageOf(text, fontTable), out.data()) - out.data()));
    return out;
}

bool SameDecodedText(const TextBuffer& a, const TextBuffer& b, const CodePageTable& fontTable) {
    if (a.SameText(b)) return true;
    if (a.NormalisedLength() != b.NormalisedLength() || a.LineCount() != b.LineCount()) return false;
    // The same bytes through the same page (a switch to the page Automatic
    // had picked): no line needs decoding.
    if (a.Encoding() == TextEncoding::SingleByte && b.Encoding() == TextEncoding::SingleByte && a.Data() == b.Data() &&
        a.ByteSize() == b.ByteSize() && &PageOf(a, fontTable) == &PageOf(b, fontTable))
        return true;
    for (std::size_t i = 0; i < a.LineCount(); ++i) {
        if (a.LineLength(i) != b.LineLength(i)) return false;
        if (a.Encoding() == b.Encoding() && a.Table() == b.Table() && a.Line(i) == b.Line(i)) continue;
        if (DecodedLine(a, i, fontTable) != DecodedLine(b, i, fontTable)) return false;
    }
    return true;
}

}  // namespace glintra
