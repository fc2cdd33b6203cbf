// Renders the program's SVG icon to square PNGs for the hicolor icon theme.
//
//   render_icons ICON.svg OUTDIR SIZE...
//
// writes OUTDIR/<SIZE>x<SIZE>/apps/glintra.png for each SIZE. Runs at build time on machines
// without a display, so it creates no QGuiApplication: QSvgRenderer and QImage need none for an
// SVG without text.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <string>

#include "render_tool.h"

int main(int argc, char** argv) {
    using namespace glintra::tools;
    return RunTool("render_icons", "render_icons ICON.svg OUTDIR SIZE...", argc, 3, [&] {
        const QString outDir = QString::fromLocal8Bit(argv[2]);
        QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
        if (!renderer.isValid()) throw ToolError("cannot read " + std::string(argv[1]));
        for (int i = 3; i < argc; ++i) {
            const int px = SideArgument(argv[i]);
            QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                renderer.render(&painter, QRectF(0, 0, px, px));
            }
            const QString dir = OutputFolder(QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(px));
            WriteReplacing(dir + QStringLiteral("/glintra.png"),
                           [&](const QString& partial) { return image.save(partial, "PNG"); });
        }
    });
}
