#pragma once
// The renderer's command line: glintra-render [--scale N] [--size PX]
// [--encoding NAME] [--centre whole|each] INPUT OUTPUT.png, or --help, or
// --version.
#include <optional>
#include <string>
#include <vector>

#include "core/text/errors.h"
#include "core/text/text_encoding.h"

namespace glintra {

inline constexpr int kMinRenderScale = 1;
inline constexpr int kMaxRenderScale = 4;
inline constexpr int kMinThumbnailSize = 1;
inline constexpr int kMaxThumbnailSize = 4096;

struct RenderOptions {
    enum class Action { Render,
                        Help,
                        Version };
    Action action = Action::Render;
    int scale = 1;
    std::optional<int> size;  // a thumbnail whose larger side is this many pixels
    EncodingChoice encoding = EncodingChoice::Auto;
    // The text centred as a whole (true) or each line on its own (false);
    // without it, as the settings file says.
    std::optional<bool> centreAsWhole;
    std::string input;
    std::string output;
};

// A command line that asks for nothing sensible: the message names the problem.
class EUsageError : public Exception {
    using Exception::Exception;
};

// The arguments after the program's name, as bytes. Options may come anywhere
// before "--", as "--name VALUE" or "--name=VALUE"; the last of a repeated one
// counts; --help or --version ends the reading where it stands. Throws
// EUsageError.
RenderOptions ParseRenderOptions(const std::vector<std::string>& arguments);

// What --help prints.
std::string RenderUsage();

}  // namespace glintra
