// A picture of the whole text, drawn by the line painter at the picture's
// scale (platform/text_picture), saved, made whole in memory or copied.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <memory>
#include <optional>
#include <string>

#include "core/text/errors.h"
#include "platform/picture_progress.h"
#include "platform/qt_font.h"
#include "platform/text_picture.h"
#include "platform/tmemo.h"

namespace glintra {

template <class F>
auto TMemo::WithPicture(int scale, F&& use) {
    const PictureLook look{ToQColor(color_), ToQColor(font_.Color()), centreAsWhole_};
    // The view's own metrics serve a picture of the screen's scale; another
    // scale gets its own, and the view's stay as they are.
    std::shared_ptr<const CellMetrics> metrics = metrics_;
    if (metrics->Scale() != std::max<qreal>(1.0 / 64, scale))
        metrics = std::make_shared<const CellMetrics>(font_, scale, document_.LetterSpacing(), document_.LegacyAspect());
    if (metrics->Widths() == layout_.Widths()) return use(TextPicture(layout_, *metrics, look));
    // A proportional face at another scale: the same document laid out again
    // with its widths.
    TextLayout laidOut(document_, metrics->Widths());
    laidOut.SetLongLineChars(layout_.LongLineChars());
    return use(TextPicture(laidOut, *metrics, look));
}

PicturePlan TMemo::PlanPicture(int scale) {
    return WithPicture(scale, [](const TextPicture& picture) { return *picture.Plan(); });
}

bool TMemo::SavePicture(const std::string& path, int scale, PictureSteps* steps) {
    return WithPicture(scale, [&](const TextPicture& picture) { return picture.Save(path, steps); });
}

QImage TMemo::Picture(int scale) {
    return WithPicture(scale, [](const TextPicture& picture) { return picture.Image(); });
}

TMemo::PictureGrid TMemo::PictureGridAt(int scale) {
    return WithPicture(scale, [](const TextPicture& picture) {
        const TextPicture::Grid grid = picture.GridOf();
        return PictureGrid{grid.width, grid.lines, grid.cellWidth, grid.cellHeight};
    });
}

void TMemo::PaintPictureRegion(int scale, std::int64_t pictureWidth, std::int64_t left, int width, int height,
                               const std::function<void(const std::uint32_t* row)>& row) {
    WithPicture(scale, [&](const TextPicture& picture) { picture.PaintRegion(pictureWidth, left, width, height, row); });
}

void TMemo::CopyPicture(std::size_t budget) {
    PictureProgress progress(window(), PictureProgress::Kind::Copy);
    WithPicture(1, [&](const TextPicture& picture) {
        const std::optional<PicturePlan> planned = picture.Plan(&progress);
        if (!planned) return;
        const PicturePlan& plan = *planned;
        if (!plan.Fits()) throw Exception(PictureTooLarge(plan, tr("Ничего не скопировано.")));
        // Encoded here, once, and handed over as PNG bytes: given an image, Qt
        // would encode it again for every program that pastes, inside its own
        // clipboard handler, where nothing of ours can catch a failure. The bytes
        // stay held while the program owns the clipboard, hence the budget; the
        // clipboard is only replaced once the picture is complete.
        QByteArray png;
        const bool complete = picture.Write(
            plan,
            [&](const unsigned char* data, std::size_t size) {
                if (static_cast<std::size_t>(png.size()) + size > budget) throw Exception("Out of memory");
                png.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
            },
            [&] { png.clear(); }, &progress);
        if (!complete) return;
        auto mime = std::make_unique<QMimeData>();
        mime->setData(QStringLiteral("image/png"), png);
        QApplication::clipboard()->setMimeData(mime.release());
    });
}

}  // namespace glintra
