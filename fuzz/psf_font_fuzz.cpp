// The console font reader: any bytes are refused or give a font whose glyphs are
// all there and whose table points at them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/art/dos_face.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<glintra::PsfFont> font = glintra::ParsePsfFont(bytes);
    if (!font) return 0;
    CHECK(font->count > 0 && font->height > 0 && font->bytesPerRow > 0);
    CHECK(font->glyphs.size() == static_cast<std::size_t>(font->count) * static_cast<std::size_t>(font->height * font->bytesPerRow));
    for (const auto& [ch, glyph] : font->unicode) CHECK(glyph >= 0 && glyph < font->count);
    return 0;
}
