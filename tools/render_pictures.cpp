// Renders the toolbar's SVG pictures to plain pixels at the size the bars show them, by the
// same code that draws them in the program, so that the program can show them without parsing
// the SVG or reading a PNG.
//
//   render_pictures SIZE OUTDIR PICTURE.svg...
//
// writes OUTDIR/<name>-<SIZE>.rgba for each PICTURE. Needs no display (see render_icons.cpp).
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/raw_picture.h"
#include "platform/timagelist.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "render_pictures: %s\n", message.c_str());
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Fail("usage: render_pictures SIZE OUTDIR PICTURE.svg...");
    char* end = nullptr;
    const long side = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || side < 1 || side > 1024) return Fail("bad size " + std::string(argv[1]));
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(outDir)) return Fail("cannot create " + outDir.toStdString());
    QStringList files;
    for (int i = 3; i < argc; ++i) files << QString::fromLocal8Bit(argv[i]);
    try {
        const QSize size(static_cast<int>(side), static_cast<int>(side));
        const glintra::TImageList list(files, size);
        for (int i = 0; i < list.Count(); ++i) {
            const QString file = QStringLiteral("%1/%2").arg(outDir, glintra::TImageList::RenderedName(files[i], size));
            // Under a temporary name and renamed, so that an interrupted build leaves no
            // truncated file that make would take for up to date.
            const QString partial = file + QStringLiteral(".part");
            if (!glintra::WriteRawPicture(list.Render(i, size), partial)) return Fail("cannot write " + partial.toStdString());
            QDir().remove(file);
            if (!QDir().rename(partial, file)) return Fail("cannot write " + file.toStdString());
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return EXIT_SUCCESS;
}
