// The reader of ANSI escapes: any bytes give a grid within its bound.
#include "colour_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const glintra::ArtOptions options = OptionsFrom(bytes);
    CheckGrid(glintra::ParseAnsi(bytes, options), bytes.size(), true);
    return 0;
}
