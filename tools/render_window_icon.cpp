// Renders the program's SVG icon to plain pixels at the sizes the window hands to the window
// manager, through Qt's own SVG icon drawing, so that the window shows the same pixels without
// loading the SVG icon plugin or reading a PNG at start-up.
//
//   render_window_icon ICON.svg OUTDIR SIZE...
//
// writes OUTDIR/<name>-window-<SIZE>.rgba for each SIZE (see raw_picture.h). Runs on the offscreen platform: no display.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/raw_picture.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "render_window_icon: %s\n", message.c_str());
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Fail("usage: render_window_icon ICON.svg OUTDIR SIZE...");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const QString svgPath = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(outDir)) return Fail("cannot create " + outDir.toStdString());
    const QIcon icon(svgPath);
    if (icon.isNull()) return Fail("cannot read " + std::string(argv[1]));
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || size < 1 || size > 1024) return Fail("bad size " + std::string(argv[i]));
        const int px = static_cast<int>(size);
        const QImage image = icon.pixmap(QSize(px, px), 1.0).toImage();
        if (image.size() != QSize(px, px)) return Fail("cannot render " + std::string(argv[1]));
        const QString file = QStringLiteral("%1/%2-window-%3.rgba").arg(outDir, QFileInfo(svgPath).completeBaseName()).arg(px);
        // Under a temporary name and renamed, so that an interrupted build leaves no truncated
        // file that make would take for up to date.
        const QString partial = file + QStringLiteral(".part");
        if (!glintra::WriteRawPicture(image, partial)) return Fail("cannot write " + partial.toStdString());
        QDir().remove(file);
        if (!QDir().rename(partial, file)) return Fail("cannot write " + file.toStdString());
    }
    return EXIT_SUCCESS;
}
