// The application title rule: never longer than the name it came from, no "/"
// or "." in it, nothing but its first character in upper case (ASCII), and
// applying it again to "/" + title gives the same title.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/files/app_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    const std::string title = glintra::ApplicationTitleFromPath(path);
    if (title.size() > path.size()) std::abort();
    if (title.find('/') != std::string::npos || title.find('.') != std::string::npos) std::abort();
    for (std::size_t i = 1; i < title.size(); ++i)
        if (title[i] >= 'A' && title[i] <= 'Z') std::abort();
    // Short titles are fixed points (long ones meet the 255-character cut again).
    if (title.size() < 200 && glintra::ApplicationTitleFromPath("/" + title) != title) std::abort();
    const std::string text = glintra::ErrorBoxText(path);
    if (text != path && text != path + ".") std::abort();
    return 0;
}
