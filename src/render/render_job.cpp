#include "render/render_job.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <new>

#include "core/art/colour_art.h"
#include "core/files/app_rules.h"
#include "core/picture/box_shrink.h"
#include "core/text/errors.h"
#include "core/text/file_loader.h"
#include "core/files/replace_file.h"
#include "core/text/text_buffer.h"
#include "core/picture/thumbnail_plan.h"
#include "core/files/tinifile.h"
#include "core/files/view_settings.h"
#include "platform/cell_metrics.h"
#include "platform/qt_font.h"
#include "platform/text_document.h"
#include "platform/text_layout.h"
#include "platform/text_picture.h"

namespace glintra {

namespace {

QString FileName(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The first kThumbnailTextBytes of a larger regular file, cut after the last
// line break in them, or nothing when the file is not such a file (it is then
// loaded as the viewer loads it, which tells every failure to open it).
std::optional<TextBuffer> ReadTop(const std::string& path, EncodingChoice encoding) {
    std::optional<FileBytes> top = ReadRegularFile(path, kThumbnailTextBytes, std::uint64_t{kThumbnailTextBytes} + 1);
    if (!top) return std::nullopt;
    const std::size_t size = TopOfText(std::string_view(top->data.get(), top->size));
    return TextBuffer::Adopt(std::move(top->data), size, false, kMemoCapacity, encoding);
}

void WriteImage(const QImage& image, const std::string& path) {
    // Encoded in memory first (a thumbnail is small): the encoder then never
    // meets a failing disk, whose cause it would not tell and about which
    // libpng would print a line of its own.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image)) throw std::bad_alloc();
    try {
        OutputFile file(path);
        file.Write(png.constData(), static_cast<std::size_t>(png.size()));
        file.Commit();
    } catch (const OutputError& e) {
        throw Exception(QStringLiteral("cannot write the picture to %1: %2").arg(FileName(path), QString::fromUtf8(e.what())).toStdString());
    }
}

// The top of the picture, at most as tall as wide and at most as wide as the
// art, shrunk so that its larger side is `size`.
QImage Thumbnail(const TextPicture& picture, int size, std::size_t artColumns, bool centreAsWhole) {
    const TextPicture::Grid grid = picture.GridOf();
    const std::int64_t pictureHeight = static_cast<std::int64_t>(grid.lines) * grid.cellHeight;
    const auto artWidth = static_cast<std::int64_t>(artColumns) * grid.cellWidth;
    const ThumbnailPlan plan = PlanThumbnail(grid.width, pictureHeight, grid.cellWidth, size, artWidth, centreAsWhole);
    BoxShrink shrink(static_cast<int>(plan.width), static_cast<int>(plan.height), plan.thumbnailWidth,
                     plan.thumbnailHeight);
    picture.PaintRegion(grid.width, plan.left, static_cast<int>(plan.width), static_cast<int>(plan.height),
                        [&](const std::uint32_t* row) { shrink.AddRow(row); });
    QImage image(shrink.Width(), shrink.Height(), QImage::Format_RGB32);
    if (image.isNull()) throw Exception("out of memory for the thumbnail");
    const std::vector<std::uint32_t>& pixels = shrink.Pixels();
    for (int y = 0; y < shrink.Height(); ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(shrink.Width()),
                    shrink.Width(), reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    return image;
}

}  // namespace

RenderAppearance ReadAppearance(const std::string& settingsFolder) {
    if (settingsFolder.empty()) return RenderAppearance{};
    return ReadViewAppearance(TIniFile(kSettingsFileName, settingsFolder));
}

void RunRender(const RenderOptions& options, const RenderAppearance& appearance) {
    // The text as the view holds it: read through the chosen encoding, the
    // font's page for a text without one of its own; laid out below, once the
    // text is final, for each scale drawn.
    TextDocument document;
    document.SetFontPage(CodePageForCharset(appearance.font.Charset()));
    document.SetEncoding(options.encoding);
    document.SetShowColours(appearance.showColours);
    if (options.size) {
        // A thumbnail shows no more of colour art than a square of at most
        // kThumbnailColumns cells: only its rows are made text and colours,
        // with room to spare for a smaller scale's rounding.
        document.SetArtRows([&](const ArtGrid& grid) {
            const CellMetrics cells(appearance.font, options.scale, grid.letterSpacing, grid.legacyAspect);
            // In a proportional face the widest row could come anywhere.
            if (cells.Widths() != nullptr) return INT_MAX;
            const std::int64_t side =
                std::int64_t{std::min(grid.width, kThumbnailColumns)} * std::max(cells.CellWidth(), cells.UnitWidth());
            const std::int64_t rows = side / std::max(cells.CellHeight(), 1) + 1;
            return static_cast<int>(std::min<std::int64_t>(2 * rows + kArtScreenRows, INT_MAX));
        });
    }
    if (SameFile(options.input, options.output))
        throw Exception("the output " + options.output + " is the input file; nothing written");
    // A missing or unreadable input, a folder or a device is told as the
    // viewer tells it.
    // Colour art is drawn from the whole file: its cells may be placed anywhere in it.
    const auto plainTop = [&](const TextBuffer& top) {
        return options.encoding != EncodingChoice::Auto ||
            RecogniseColourArt(std::string_view(top.Data(), top.ByteSize()), nullptr) == ArtFormat::kNone;
    };
    if (std::optional<TextBuffer> top; options.size && (top = ReadTop(options.input, options.encoding)) && plainTop(*top)) {
        document.Replace(std::move(*top));
    } else {
        TextFile file = TextFile::Open(options.input);
        document.Read(file, options.input);
    }
    if (document.Text().NormalisedLength() == 0)
        throw Exception("nothing to draw: " + options.input + " holds no text");
    // Colour art keeps its rows whole, as one block: its grid is the art.
    const bool art = document.ShowsArt();
    if (options.size && !art)
        if (std::optional<TextBuffer> shown = ThumbnailText(document.Text())) document.Replace(std::move(*shown));
    const CellMetrics metrics(appearance.font, options.scale, document.LetterSpacing(), document.LegacyAspect());
    const TextLayout layout(document, metrics.Widths());
    const PictureLook look{ToQColor(appearance.background), ToQColor(appearance.font.Color()), appearance.centreAsWhole};
    const TextPicture picture(layout, metrics, look);
    if (!options.size) {
        picture.Save(options.output);
        return;
    }
    // A huge font is drawn smaller: the thumbnail could not show its detail.
    const std::size_t artColumns = art ? static_cast<std::size_t>(document.Art()->grid.width) : ThumbnailArtColumns(document.Text());
    const bool centre = appearance.centreAsWhole || art;
    const TextPicture::Grid grid = picture.GridOf();
    const ThumbnailPlan part =
        PlanThumbnail(grid.width, static_cast<std::int64_t>(grid.lines) * grid.cellHeight, grid.cellWidth, *options.size,
                      static_cast<std::int64_t>(artColumns) * grid.cellWidth, centre);
    const double drawScale = ThumbnailDrawScale(options.scale, part, grid.cellHeight, *options.size);
    if (drawScale >= options.scale) {
        WriteImage(Thumbnail(picture, *options.size, artColumns, centre), options.output);
        return;
    }
    const CellMetrics smaller(appearance.font, drawScale, document.LetterSpacing(), document.LegacyAspect());
    const TextLayout smallerLayout(document, smaller.Widths());
    WriteImage(Thumbnail(TextPicture(smallerLayout, smaller, look), *options.size, artColumns, centre),
               options.output);
}

}  // namespace glintra
