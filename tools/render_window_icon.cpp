// Renders the program's SVG icon to plain pixels at the sizes the window hands to the window
// manager, through Qt's own SVG icon drawing, so that the window shows the same pixels without
// loading the SVG icon plugin or reading a PNG at start-up.
//
//   render_window_icon ICON.svg OUTDIR SIZE...
//
// writes OUTDIR/<name>-window-<SIZE>.rgba for each SIZE (see raw_picture.h). Runs on the offscreen platform: no display.
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <string>

#include "platform/raw_picture.h"
#include "render_tool.h"

int main(int argc, char** argv) {
    using namespace glintra::tools;
    return RunTool("render_window_icon", "render_window_icon ICON.svg OUTDIR SIZE...", argc, 3, [&] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int qtArgc = 1;
        QGuiApplication app(qtArgc, argv);
        const QString svgPath = QString::fromLocal8Bit(argv[1]);
        const QString outDir = OutputFolder(QString::fromLocal8Bit(argv[2]));
        const QIcon icon(svgPath);
        if (icon.isNull()) throw ToolError("cannot read " + std::string(argv[1]));
        for (int i = 3; i < argc; ++i) {
            const int px = SideArgument(argv[i]);
            const QImage image = icon.pixmap(QSize(px, px), 1.0).toImage();
            if (image.size() != QSize(px, px)) throw ToolError("cannot render " + std::string(argv[1]));
            WriteReplacing(
                QStringLiteral("%1/%2-window-%3.rgba").arg(outDir, QFileInfo(svgPath).completeBaseName()).arg(px),
                [&](const QString& partial) { return glintra::WriteRawPicture(image, partial); });
        }
    });
}
