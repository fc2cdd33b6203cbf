#include "platform/dos_screen_face.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/text/codepages.h"

namespace glintra {

namespace {

// The CP437 byte of each UTF-16 unit, 0 for none (byte 0 itself is the blank
// and is never drawn).
const std::array<std::uint8_t, 0x10000>& Cp437Bytes() {
    static const std::array<std::uint8_t, 0x10000> bytes = [] {
        std::array<std::uint8_t, 0x10000> b{};
        const CodePageTable& cp437 = tables::kCp437;
        // From the top down, so that a character two bytes give keeps the lower one.
        for (int byte = 255; byte > 0; --byte) b[cp437[static_cast<std::size_t>(byte)]] = static_cast<std::uint8_t>(byte);
        return b;
    }();
    return bytes;
}

}  // namespace

const char* DosScreenFaceName() { return "VGA 8\u00D716"; }

const DosFace* SystemDosFace() {
    static const std::optional<DosFace> face = []() -> std::optional<DosFace> {
        DosFace loaded = LoadDosFace(DosFaceFiles());
        if (loaded.covered.none()) return std::nullopt;
        return loaded;
    }();
    return face ? &*face : nullptr;
}

bool IsDosScreenFace(const std::string& name) {
    // Most names are told apart by their length alone, before any font is read.
    static const QString kName = QString::fromUtf8(DosScreenFaceName());
    if (name.size() != std::char_traits<char>::length(DosScreenFaceName())) return false;
    return QString::fromUtf8(name).compare(kName, Qt::CaseInsensitive) == 0 && SystemDosFace() != nullptr;
}

int DosFaceByteOf(const DosFace& face, char16_t ch) {
    const std::uint8_t byte = Cp437Bytes()[ch];
    return byte != 0 && face.covered[byte] ? byte : -1;
}

}  // namespace glintra
