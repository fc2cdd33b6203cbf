// Renders the program's SVG icon to square PNGs for the hicolor icon theme.
//
//   render_icons ICON.svg OUTDIR SIZE...
//
// writes OUTDIR/<SIZE>x<SIZE>/apps/glintra.png for each SIZE. Runs at build time on machines
// without a display, so it creates no QGuiApplication: QSvgRenderer and QImage need none for an
// SVG without text.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "render_icons: %s\n", message.c_str());
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Fail("usage: render_icons ICON.svg OUTDIR SIZE...");
    const QString svgPath = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);

    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) return Fail("cannot read " + std::string(argv[1]));

    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || size < 1 || size > 1024)
            return Fail("bad size " + std::string(argv[i]));
        const int px = static_cast<int>(size);

        QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            renderer.render(&painter, QRectF(0, 0, px, px));
        }

        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(px);
        if (!QDir().mkpath(dir)) return Fail("cannot create " + dir.toStdString());
        const QString file = dir + QStringLiteral("/glintra.png");
        // Written under a temporary name and renamed so an interrupted build never leaves a
        // truncated PNG that make would then consider up to date.
        const QString partial = file + QStringLiteral(".part");
        if (!image.save(partial, "PNG")) return Fail("cannot write " + partial.toStdString());
        QDir().remove(file);
        if (!QDir().rename(partial, file)) return Fail("cannot write " + file.toStdString());
    }
    return EXIT_SUCCESS;
}
