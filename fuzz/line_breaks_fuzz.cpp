// The line-break rule and the zero cut: the output is never longer than twice
// the input, every CR and LF stands in a CR LF pair, the rule is idempotent on
// its own output, and the line index agrees with the reference text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/text_buffer.h"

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
    return 0;
}
