// A whole file as the view opens it: its SAUCE record, the recogniser, then the
// reader it picks. A file the recogniser refuses stays plain text.
#include "colour_check.h"
#include "core/art/sauce.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<glintra::SauceRecord> sauce = glintra::ParseSauce(bytes);
    const glintra::SauceRecord* s = sauce ? &*sauce : nullptr;
    const glintra::ArtFormat format = glintra::RecogniseColourArt(bytes, s);
    const glintra::ArtGrid g = glintra::ParseColourArt(bytes, s, format);
    CheckGrid(g, size, format != glintra::ArtFormat::kBin && format != glintra::ArtFormat::kXBin);
    CHECK(format != glintra::ArtFormat::kNone || g.cells.empty());
    CHECK(g.letterSpacing == 8 || g.letterSpacing == 9);
    return 0;
}
