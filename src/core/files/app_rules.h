#pragma once
// Small text rules of the application object.
#include <string>
#include <vector>

namespace glintra {

// The application title from the running program's full path: at most 255
// characters of it, the part after the last "/", cut at its first ".", every
// character from the second on in lower case (ASCII here; the UI layer lowers
// the rest).
std::string ApplicationTitleFromPath(const std::string& path);

// The error box text: a full stop is appended when the message is not empty
// and its last character's value is greater than that of "." (46).
std::string ErrorBoxText(const std::string& message);

// The system's text for an errno value with the blanks, control characters and
// full stops at its end removed.
std::string SystemErrorText(int errnoValue);

// Where a window of outer size w x h goes when centred on a screen of W x H:
// ((W - w) / 2, (H - h) / 2) with any half pixel dropped, each raised to 0.
struct Origin {
    int left;
    int top;
    bool operator==(const Origin&) const = default;
};
Origin CentredOrigin(int screenWidth, int screenHeight, int width, int height);

// What the command line asks of the viewer. Only a first argument of exactly
// "--help" or "--version" is an option; "--" followed by a name makes that
// name the file, so that a file named "--help" stays openable. Anything else
// is the file to open, whatever it looks like ("--" alone and "-x" included).
struct CommandLine {
    enum class Action { Open,
                        Help,
                        Version };
    Action action = Action::Open;
    std::vector<std::string> arguments;  // for Open: the first, if any, is the file
    bool operator==(const CommandLine&) const = default;
};
CommandLine ReadCommandLine(std::vector<std::string> arguments);

// What --help prints.
std::string ViewerUsage();

}  // namespace glintra
