// Renders the toolbar's SVG pictures to plain pixels at the size the bars show them, by the
// same code that draws them in the program, so that the program can show them without parsing
// the SVG or reading a PNG.
//
//   render_pictures SIZE OUTDIR PICTURE.svg...
//
// writes OUTDIR/<name>-<SIZE>.rgba for each PICTURE. Needs no display (see render_icons.cpp).
#include <QImage>
#include <QString>
#include <QStringList>

#include "platform/raw_picture.h"
#include "platform/timagelist.h"
#include "render_tool.h"

int main(int argc, char** argv) {
    using namespace glintra::tools;
    return RunTool("render_pictures", "render_pictures SIZE OUTDIR PICTURE.svg...", argc, 3, [&] {
        const int side = SideArgument(argv[1]);
        const QString outDir = OutputFolder(QString::fromLocal8Bit(argv[2]));
        QStringList files;
        for (int i = 3; i < argc; ++i) files << QString::fromLocal8Bit(argv[i]);
        const QSize size(side, side);
        const glintra::TImageList list(files, size);
        for (int i = 0; i < list.Count(); ++i) {
            const QImage image = list.Render(i, size);
            WriteReplacing(QStringLiteral("%1/%2").arg(outDir, glintra::TImageList::RenderedName(files[i], size)),
                           [&](const QString& partial) { return glintra::WriteRawPicture(image, partial); });
        }
    });
}
