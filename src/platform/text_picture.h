#pragma once
// A picture of a whole text: every line as the view would centre it, in the
// view's colours, drawn by the line painter at the picture's own scale in
// strips of bounded size (core/picture/picture_plan), written row by row as PNG
// (core/picture/png_writer), made whole in memory, or only its top for a thumbnail.
// It needs the document laid out with the widths of the metrics made for the
// picture's scale, those metrics and the colours: no widget.
#include <QColor>
#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/picture/picture_plan.h"
#include "core/picture/png_writer.h"
#include "platform/cell_metrics.h"
#include "platform/line_links.h"
#include "platform/line_painter.h"
#include "platform/text_document.h"
#include "platform/text_layout.h"

namespace glintra {

// The picture's look: the background, the text's colour, and whether the
// text is centred as a whole (every line at the left edge of the block).
struct PictureLook {
    QColor background;
    QColor text;
    bool centreAsWhole = false;
};

class TextPicture {
public:
    // The layout and the metrics must outlive the picture; `layout` lays its
    // document out with metrics.Widths().
    TextPicture(const TextLayout& layout, const CellMetrics& metrics, const PictureLook& look);

    // The plan: the picture's size and strips. Columns are counted only when
    // the bytes alone leave the picture small enough. Nothing when `steps`
    // stopped it.
    std::optional<PicturePlan> Plan(PictureSteps* steps = nullptr) const;
    // Lines [first, ...) of the picture onto `strip`, from the picture's
    // column `left` (a strip narrower than the picture).
    void PaintStrip(QImage& strip, const PicturePlan& plan, std::size_t first, std::int64_t left = 0) const;
    // The whole picture as PNG, its bytes handed to `sink` as they come
    // (`restart` drops those given so far, for a picture begun again); false
    // when `steps` stopped it.
    using Sink = std::function<void(const unsigned char*, std::size_t)>;
    // How `Write` compresses: no palette yet, no texts.
    static PngOptions Compression();
    bool Write(const PicturePlan& plan, const Sink& sink, const std::function<void()>& restart,
               PictureSteps* steps) const;
    // Written to `path` beside its place and renamed over it at the end: too
    // large a picture or a failed write throws Exception, and no part of it is
    // left; stopped by `steps`, false, and a file that was at `path` stays.
    bool Save(const std::string& path, PictureSteps* steps = nullptr) const;
    // Whole, in memory: at most kMaxImageSide a side, else Exception.
    QImage Image() const;

    // For thumbnails: the picture's size (every line laid out, none drawn) and
    // the part of it from column `left` that is `width` x `height` pixels,
    // drawn in strips of bounded size, each pixel row handed to `row` as
    // 0xAARRGGBB words, top down.
    struct Grid {
        std::int64_t width = 0;  // pixels
        std::size_t lines = 0;
        int cellWidth = 1;  // of the widest character, for a proportional face too
        int cellHeight = 1;
    };
    Grid GridOf() const;
    void PaintRegion(std::int64_t pictureWidth, std::int64_t left, int width, int height,
                     const std::function<void(const std::uint32_t* row)>& row) const;

private:
    const TextLayout& layout_;
    const TextDocument& document_;
    const CellMetrics& metrics_;
    PictureLook look_;
    LinePainter painter_;
    LineLinks links_;
};

// The messages of a picture too large, ending with `nothingDone`.
std::string PictureTooLarge(const PicturePlan& plan, const QString& nothingDone);
std::string PictureTooLargeForMemory(const PicturePlan& plan, const QString& nothingDone);

}  // namespace glintra
