#pragma once
// The file-name mask match used by the folder scan and the open dialog's
// filter: the whole name against the whole mask, "*" for any run of bytes (also
// none), every other mask byte for exactly one name byte, A-Z folded to a-z
// (ASCII only, so names in any encoding compare byte for byte otherwise).
#include <string_view>

namespace glintra {

bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace glintra
