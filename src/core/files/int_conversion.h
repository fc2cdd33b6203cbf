#pragma once
// Reading an integer from settings text: decimal, or hexadecimal after "$",
// "x", "X", "0x" or "0X", with an optional sign, the whole text or nothing.
#include <optional>
#include <string_view>

namespace glintra {

// The value of `text`, or nothing when the text is not an integer of 32 bits:
// leading blanks are skipped, then an optional "+" or "-", then the number,
// which must end the text. A hexadecimal number is taken as a 32-bit pattern
// (eight F digits read as -1); a decimal one must lie within the int range.
std::optional<int> StrToIntOrNothing(std::string_view text);

// StrToIntOrNothing(text), or `fallback` when it gives nothing.
int StrToIntDef(std::string_view text, int fallback);

}  // namespace glintra
