#pragma once
// The web and mail addresses of a document's lines (core/text/link_finder), found
// in a stretch around the characters asked for and kept for the next ask:
// the rows of a line ask one after another.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/text_document.h"
#include "platform/text_layout.h"

namespace glintra {

// An address in the text, in characters of its line, and what it opens.
struct TextLink {
    std::size_t line = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    QString url;
};

class LineLinks {
public:
    // The addresses of `line` of the document `layout` lays out that touch
    // its characters [from, to).
    std::vector<TextLink> Of(const TextLayout& layout, std::size_t line, std::size_t from, std::size_t to) const;

private:
    // The addresses last found: those touching characters [from, to) of a line.
    struct Found {
        const TextDocument* document = nullptr;
        std::uint64_t generation = 0;  // of the document's characters
        std::size_t line = SIZE_MAX;
        std::size_t from = 0;
        std::size_t to = 0;
        std::vector<TextLink> links;
    };
    mutable Found found_;
};

}  // namespace glintra
