/*
 * Turns the renderer's command line into a RenderOptions, and builds the help text. The arguments
 * are read once from left to right: options are checked and stored as they come, other words are
 * gathered as file names and counted at the end. The first mistake ends the reading with an
 * EUsageError, whose message names what was wrong. The encoding names in the help and in the error
 * come from the same table the parser matches against.
 */
#include "render/render_options.h"

#include <charconv>
#include <string_view>

#include "core/text/ascii.h"

namespace glintra {

namespace {

int Number(std::string_view option, std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    // Reading stops at the first character that is no digit, so "2x" and "2.5" leave at short of
    // end and are refused. A number too large for int comes back as an error.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < low || value > high)
        throw EUsageError(std::string(option) + " takes a whole number from " + std::to_string(low) + " to " +
                          std::to_string(high) + ", not \"" + std::string(text) + "\"");
    return value;
}

// Joins the keys in table order with a comma and a blank; the blank is where Indented may break
// the list.
std::string EncodingNames() {
    std::string names;
    for (EncodingChoice choice : kEncodingChoices) {
        if (!names.empty()) names += ", ";
        names += EncodingKey(choice);
    }
    return names;
}

// `text` broken at its blanks into lines of at most `width` columns, each
// indented by `indent` blanks: the help keeps to a terminal of 80 columns.
std::string Indented(const std::string& text, std::size_t indent, std::size_t width) {
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // The 1 is the blank before the word. With indent 19 and width 80 a line holds up to 61
        // characters. A longer word is not split but gets a line of its own.
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            out += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    if (!line.empty()) out += std::string(indent, ' ') + line + "\n";
    return out;
}

}  // namespace

// Help and version return at once, so no files are needed with them, but a mistake standing before
// them is still thrown.
RenderOptions ParseRenderOptions(const std::vector<std::string>& arguments) {
    RenderOptions options;
    std::vector<std::string> files;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // A lone "-" and an empty argument count as file names; the empty one is refused after the
        // loop.
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.action = RenderOptions::Action::Help;
            return options;
        }
        if (arg == "--version") {
            options.action = RenderOptions::Action::Version;
            return options;
        }
        // --name=value or --name value
        const std::size_t eq = arg.find('=');
        // Without "=", eq is npos and the name is the whole argument. The name is checked before a
        // value is sought, so an unknown option never takes the next argument.
        const std::string name = arg.substr(0, eq);
        if (name != "--scale" && name != "--size" && name != "--encoding" && name != "--centre")
            throw EUsageError("unknown option " + name + " (see --help)");
        std::string value;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken even when it begins with "-": in "--scale --size" the
            // value is "--size", which Number refuses. The increment keeps the loop from reading
            // it again.
            value = arguments[++i];
        } else {
            throw EUsageError(name + " needs a value");
        }
        if (name == "--scale") {
            options.scale = Number(name, value, kMinRenderScale, kMaxRenderScale);
        } else if (name == "--size") {
            options.size = Number(name, value, kMinThumbnailSize, kMaxThumbnailSize);
        } else if (name == "--centre") {
            if (value != "whole" && value != "each")
                throw EUsageError("--centre takes \"whole\" or \"each\", not \"" + value + "\"");
            // Set only when the option is given; otherwise it stays empty and main keeps the
            // centring of the settings.
            options.centreAsWhole = value == "whole";
        } else {
            bool known = false;
            // In any letter case, as the settings file takes them: "UTF-8" is "utf-8".
            for (EncodingChoice choice : kEncodingChoices)
                if (EqualsIgnoringAsciiCase(EncodingKey(choice), value)) {
                    options.encoding = choice;
                    known = true;
                }
            if (!known) throw EUsageError("unknown encoding \"" + value + "\" (one of " + EncodingNames() + ")");
        }
    }
    if (files.size() != 2)
        throw EUsageError(files.size() < 2 ? "an input file and an output file are needed (see --help)"
                                           : "too many arguments: only INPUT and OUTPUT are taken (see --help)");
    if (files[0].empty() || files[1].empty()) throw EUsageError("a file name is empty");
    options.input = files[0];
    options.output = files[1];
    return options;
}

// The ranges here are plain text, while the parser checks against constants: a change to one needs
// the other. The 19 given to Indented is the column where the descriptions begin.
std::string RenderUsage() {
    return "Usage: glintra-render [--scale N] [--size PX] [--encoding NAME]\n"
           "                      [--centre whole|each] INPUT OUTPUT.png\n"
           "Draws an NFO or DIZ file as a PNG picture, as Glintra's \"save as picture\" does,\n"
           "in the font and colours of Glintra's settings file (or its defaults).\n"
           "\n"
           "  --scale N        draw at N times the size, 1 to 4 (default 1)\n"
           "  --size PX        a thumbnail: the top of the art, at most as tall as wide,\n"
           "                   shrunk so that its larger side is PX pixels (never enlarged)\n"
           "  --centre whole   keep the author's layout: the text centred as one block\n"
           "  --centre each    centre every line on its own\n"
           "                   (default: as Glintra's settings file says)\n"
           "  --encoding NAME  read the file as NAME, one of\n" +
        Indented(EncodingNames(), 19, 80) +
        "                   (default auto: told from the bytes)\n"
        "  --help           show this text\n"
        "  --version        show the version\n"
        "\n"
        "OUTPUT is written whole or not at all. Exit status 0 on success, 1 on any error.\n";
}

}  // namespace glintra
