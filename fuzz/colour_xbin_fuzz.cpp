// The XBin reader: any header, palette, font and compressed data give a grid
// within its bound and a font of the size it says.
#include "colour_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const glintra::ArtGrid g = glintra::ParseXBin(bytes);
    CheckGrid(g, size, false);
    if (!g.font.empty()) CHECK(g.font.glyphs.size() == static_cast<std::size_t>(g.font.count) * static_cast<std::size_t>(g.font.height));
    return 0;
}
