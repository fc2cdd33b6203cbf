#include "platform/core/text_buffer.h"

#include <algorithm>
#include <cstring>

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

TextBuffer::TextBuffer() { Index(); }

TextBuffer TextBuffer::FromBytes(std::string_view bytes) {
    const std::string_view cut = CutAtFirstZero(bytes);
    std::unique_ptr<char[]> copy(new char[cut.size() + 1]);
    std::memcpy(copy.get(), cut.data(), cut.size());
    return Adopt(std::move(copy), cut.size());
}

TextBuffer TextBuffer::Adopt(std::unique_ptr<char[]> data, std::size_t size, bool zeroFree) {
    TextBuffer buffer;
    if (data && size && !zeroFree) {
        const void* zero = std::memchr(data.get(), 0, size);
        if (zero) size = static_cast<std::size_t>(static_cast<const char*>(zero) - data.get());
    }
    buffer.data_ = std::shared_ptr<const char[]>(data.release());
    buffer.size_ = size;
    buffer.Index();
    return buffer;
}

void TextBuffer::Index() {
    starts_.clear();
    starts_.reserve(size_ / 48 + 1);
    starts_.push_back(0);
    const char* base = data_.get();
    std::size_t pos = 0;
    std::size_t breaks = 0;
    std::size_t crlf = 0;
    longest_ = 0;
    std::size_t lineStart = 0;
    while (pos < size_) {
        const char* lf = static_cast<const char*>(std::memchr(base + pos, '\n', size_ - pos));
        const std::size_t lfPos = lf ? static_cast<std::size_t>(lf - base) : size_;
        // Lone CRs before this LF each end a line too.
        const char* cr = static_cast<const char*>(std::memchr(base + pos, '\r', lfPos - pos));
        if (cr) {
            const std::size_t crPos = static_cast<std::size_t>(cr - base);
            longest_ = std::max(longest_, crPos - lineStart);
            if (lf && crPos + 1 == lfPos) {  // CR LF
                ++crlf;
                pos = lfPos + 1;
            } else {
                pos = crPos + 1;
            }
        } else if (lf) {
            longest_ = std::max(longest_, lfPos - lineStart);
            pos = lfPos + 1;
        } else {
            longest_ = std::max(longest_, size_ - lineStart);
            break;
        }
        ++breaks;
        lineStart = pos;
        starts_.push_back(static_cast<std::uint32_t>(pos));
    }
    if (starts_.size() == 1) longest_ = size_;
    // Each break becomes two bytes; a CR LF pair already was two.
    normalisedLength_ = size_ + breaks - crlf;
}

std::string_view TextBuffer::Line(std::size_t i) const {
    const std::size_t start = starts_[i];
    std::size_t end = size_;
    if (i + 1 < starts_.size()) {
        end = starts_[i + 1];
        const char* base = data_.get();
        // Drop the break that ended this line: CR LF, CR or LF.
        if (end >= 2 && base[end - 1] == '\n' && base[end - 2] == '\r' && end - 2 >= start)
            end -= 2;
        else
            end -= 1;
    }
    return std::string_view(data_.get() + start, end - start);
}

std::size_t TextBuffer::LineOfOffset(std::size_t offset) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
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
    if (normalisedLength_ != other.normalisedLength_ || starts_.size() != other.starts_.size())
        return false;
    if (data_ == other.data_ && size_ == other.size_) return true;
    for (std::size_t i = 0; i < starts_.size(); ++i)
        if (Line(i) != other.Line(i)) return false;
    return true;
}

}  // namespace glintra
