// The reader of BIN character/attribute pairs: any bytes give a grid within its bound.
#include "colour_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const glintra::ArtOptions options = OptionsFrom(bytes);
    CheckGrid(glintra::ParseBin(bytes, options), bytes.size(), false);
    return 0;
}
