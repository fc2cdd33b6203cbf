// The top of the picture for a thumbnail: the whole text laid out for the
// picture's width, and only the lines of the part shown drawn.
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "core/errors.h"
#include "platform/qt_font.h"
#include "platform/tmemo.h"

namespace glintra {

namespace {

// Strips of about this many bytes of 32-bit pixels, and never less than a line.
constexpr std::int64_t kStripBytes = std::int64_t{4} << 20;

}  // namespace

TMemo::PictureGrid TMemo::PictureGridAt(int scale) {
    // The drawing resources made for the picture's scale, and made again for
    // the screen afterwards, whatever happens.
    struct Restore {
        TMemo* memo;
        ~Restore() { memo->UpdateMetrics(); }
    } restore{this};
    MakeMetrics(scale);
    std::uint64_t columns = 0;
    for (std::size_t line = 0; line < Text().LineCount(); ++line)
        columns = std::max<std::uint64_t>(columns, LineWidth(line));
    PictureGrid grid;
    grid.width = static_cast<std::int64_t>(std::max<std::uint64_t>(columns, 1)) * unitWidth_;
    grid.lines = Text().LineCount();
    grid.cellWidth = cellWidth_;
    grid.cellHeight = cellHeight_;
    return grid;
}

void TMemo::PaintPictureRegion(int scale, std::int64_t pictureWidth, std::int64_t left, int width, int height,
                               const std::function<void(const std::uint32_t* row)>& row) {
    // The drawing resources made for the picture's scale, and made again for
    // the screen afterwards, whatever happens.
    struct Restore {
        TMemo* memo;
        ~Restore() { memo->UpdateMetrics(); }
    } restore{this};
    MakeMetrics(scale);
    if (width < 1 || height < 1) return;
    const std::int64_t stripBytes = std::int64_t{width} * 4 * cellHeight_;
    const int stripLines = static_cast<int>(std::clamp<std::int64_t>(kStripBytes / stripBytes, 1, height / cellHeight_ + 1));
    QImage strip(width, stripLines * cellHeight_, QImage::Format_RGB32);
    if (strip.isNull()) throw Exception(tr("не хватает памяти").toStdString());
    // The picture's own strips, narrower and moved sideways by `left`: lines are
    // placed in the whole picture's width, as the picture has them.
    PicturePlan plan;
    plan.width = pictureWidth;
    plan.height = height;
    plan.linesPerStrip = static_cast<std::size_t>(stripLines);
    int done = 0;
    for (std::size_t first = 0; done < height && first < Text().LineCount(); first += plan.linesPerStrip) {
        PaintPictureStrip(strip, plan, first, left);
        for (int y = 0; y < strip.height() && done < height; ++y, ++done)
            row(reinterpret_cast<const std::uint32_t*>(strip.constScanLine(y)));
    }
    // Below the last line the picture is background.
    if (done < height) {
        strip.fill(ToQColor(color_));
        for (; done < height; ++done) row(reinterpret_cast<const std::uint32_t*>(strip.constScanLine(0)));
    }
}

}  // namespace glintra
