/*
 * Small rules that turn a program path, a message, an errno value, sizes or arguments into what
 * the application shows or does. None calls another or keeps state between calls, so they can be
 * used in any order. SystemErrorText strips the end of a system text; ErrorBoxText may add one
 * full stop back, and leaves an empty text empty.
 */
#include "core/files/app_rules.h"

#include <cstring>
#include <utility>

#include "core/text/ascii.h"
#include "core/layout/tfont.h"

namespace glintra {

std::string ApplicationTitleFromPath(const std::string& path) {
    // The cut comes first, so in a longer path the last "/" is sought only within the first 255
    // characters.
    std::string name = CutToCharacters(path, 255);
    const auto slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const auto dot = name.find('.');
    // "/opt/GLINTRA.x86.bin" is "GLINTRA" by now and ends as "Glintra"; a name starting with "."
    // gives an empty title.
    if (dot != std::string::npos) name.erase(dot);
    for (std::size_t i = 1; i < name.size(); ++i) name[i] = AsciiLower(name[i]);
    return name;
}

std::string ErrorBoxText(const std::string& message) {
    if (message.empty()) return message;
    // Compare the last character, not the last byte: a UTF-8 letter's final byte
    // is above 46 as well, so both agree, but say what is meant.
    std::size_t i = message.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(message[i]) & 0xC0u) == 0x80u) --i;
    // Unsigned, or a lead byte such as 0xC3 would be negative where char is signed and get no full
    // stop.
    const auto lead = static_cast<unsigned char>(message[i]);
    if (lead > '.') return message + ".";
    return message;
}

std::string SystemErrorText(int errnoValue) {
    std::string text = std::strerror(errnoValue);
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        if (c <= ' ' || c == '.' || c == 0x7F) text.pop_back();
        else break;
    }
    return text;
}

Origin CentredOrigin(int screenWidth, int screenHeight, int width, int height) {
    const int left = (screenWidth - width) / 2;
    const int top = (screenHeight - height) / 2;
    // A window 1000 wide on a screen of 800 gives -100, raised to 0 so that its left edge stays on
    // the screen.
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

CommandLine ReadCommandLine(std::vector<std::string> arguments) {
    CommandLine line;
    if (!arguments.empty()) {
        const std::string& first = arguments.front();
        if (first == "--help") line.action = CommandLine::Action::Help;
        else if (first == "--version") line.action = CommandLine::Action::Version;
        else if (first == "--" && arguments.size() > 1) arguments.erase(arguments.begin());
    }
    // Help and Version leave the list empty, even when more arguments followed; "--" "--help"
    // arrives here as Open with "--help" alone.
    if (line.action == CommandLine::Action::Open) line.arguments = std::move(arguments);
    return line;
}

std::string ViewerUsage() {
    return "Usage: glintra [FILE]\n"
           "       glintra -- FILE\n"
           "       glintra --help | --version\n"
           "Shows an NFO or DIZ file, DOS text art, in a window.\n"
           "\n"
           "  FILE       the file to show; the first argument is always taken as a file\n"
           "             name, apart from --help and --version alone; after \"--\" any\n"
           "             name, also \"--help\"\n"
           "  --help     show this text\n"
           "  --version  show the version\n";
}

}  // namespace glintra
