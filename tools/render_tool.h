#pragma once
// The skeleton of the build-time renderers (render_icons, render_pictures,
// render_window_icon): each checks its arguments, renders, and writes each file
// under a temporary name and renames it, so that an interrupted build leaves no
// truncated file that make would take for up to date. Header-only: the tools
// link different parts of Qt.
#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace glintra::tools {

// A failure of the tool, with the message it reports.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A side in pixels from an argument: a whole number from 1 to 1024.
inline int SideArgument(const char* text) {
    char* end = nullptr;
    const long side = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || side < 1 || side > 1024) throw ToolError("bad size " + std::string(text));
    return static_cast<int>(side);
}

// The folder `path`, made when missing.
inline QString OutputFolder(const QString& path) {
    if (!QDir().mkpath(path)) throw ToolError("cannot create " + path.toStdString());
    return path;
}

// Writes `file` through write(partial), which writes the whole file under the
// name it is given, and renames it.
inline void WriteReplacing(const QString& file, const std::function<bool(const QString&)>& write) {
    const QString partial = file + QStringLiteral(".part");
    if (!write(partial)) throw ToolError("cannot write " + partial.toStdString());
    QDir().remove(file);
    if (!QDir().rename(partial, file)) throw ToolError("cannot write " + file.toStdString());
}

// The main of a tool: `usage` when fewer than `leastArgs` arguments follow the
// name, else run(); a ToolError, or any other exception, ends it with its
// message on stderr and a failing exit code.
inline int RunTool(const char* name, const char* usage, int argc, int leastArgs, const std::function<void()>& run) {
    try {
        if (argc - 1 < leastArgs) throw ToolError(std::string("usage: ") + usage);
        run();
        return EXIT_SUCCESS;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return EXIT_FAILURE;
    }
}

}  // namespace glintra::tools
