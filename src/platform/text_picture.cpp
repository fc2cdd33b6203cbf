#include "platform/text_picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "core/text/errors.h"
#include "core/files/replace_file.h"
#include "platform/cell_art.h"
#include "platform/translations.h"

namespace glintra {

namespace {

// Numbers grouped as the language of the messages groups them ("1 176" in
// Russian, "1,176" in English), whatever the locale's own number format.
QString Grouped(std::int64_t n) {
    const QLocale locale = SystemUiLanguage() == UiLanguage::Russian ? QLocale(QLocale::Russian, QLocale::Russia)
                                                                     : QLocale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(static_cast<qlonglong>(n));
}

// Strips of a thumbnail's region: about this many bytes of 32-bit pixels, and
// never less than a line.
constexpr std::int64_t kStripBytes = std::int64_t{4} << 20;

// A line of the document as one row, whole: its windows, and its addresses.
class LineSource final : public RowSource {
public:
    LineSource(const TextLayout& layout, const LineLinks& links, std::size_t line)
        : layout_(layout), links_(links), line_(line) {}
    RowLayout At(std::size_t col, std::size_t to) const override {
        return Layout(layout_.Window(line_, col, std::max(col, to)));
    }
    RowLayout AtColumn(std::size_t column) const override { return Layout(layout_.WindowAtColumn(line_, column)); }
    void Links(std::size_t from, std::size_t to, std::vector<std::pair<std::size_t, std::size_t>>& out) const override {
        for (const TextLink& link : links_.Of(layout_, line_, from, to)) out.emplace_back(link.begin, link.end);
    }

private:
    RowLayout Layout(std::shared_ptr<const LineWindow> window) const {
        const LineColumns* columns = &window->columns;
        const std::u16string_view chars = window->Chars();
        const std::size_t first = window->begin;
        return RowLayout{std::move(window), columns, chars, first, layout_.Document().ColoursOf(line_, first)};
    }
    const TextLayout& layout_;
    const LineLinks& links_;
    std::size_t line_;
};

// The columns `line` takes. A line of one cell a character and no tab (most
// lines of a monospaced text) takes its length: the picture's width is then
// known without decoding and laying out every line, which only the lines
// drawn need.
std::size_t ColumnsOf(const TextLayout& layout, std::size_t line) {
    const TextBuffer& text = layout.Document().Text();
    const bool oneUnitEach = text.Encoding() == TextEncoding::SingleByte ||
        (text.Encoding() == TextEncoding::Utf8 && text.Utf8Valid());
    if (oneUnitEach && layout.Widths() == nullptr) {
        const std::string_view bytes = text.Line(line);
        if (std::memchr(bytes.data(), '\t', bytes.size()) == nullptr) return text.LineLength(line);
    }
    return layout.LineWidth(line);
}

bool Go(PictureSteps* steps, std::uint64_t done, std::uint64_t total) {
    return !steps || !steps->Due() || steps->Report(done, total);
}

}  // namespace

// The messages are the view's, in its translation context.
std::string PictureTooLarge(const PicturePlan& plan, const QString& nothingDone) {
    const QString text = plan.WidthFits()
        ? QCoreApplication::translate("glintra::TMemo", "Изображение вышло бы размером %1 × %2 пикселей, а оно может быть не больше %3 пикселей в высоту. %4")
              .arg(Grouped(plan.width), Grouped(plan.height), Grouped(kMaxPictureHeight), nothingDone)
        : QCoreApplication::translate("glintra::TMemo", "Изображение вышло бы размером %1 × %2 пикселей, а оно может быть не больше %3 пикселей в ширину. %4")
              .arg(Grouped(plan.width), Grouped(plan.height), Grouped(plan.maxWidth), nothingDone);
    return text.toStdString();
}

// A picture made whole in memory, beyond what the strips need.
std::string PictureTooLargeForMemory(const PicturePlan& plan, const QString& nothingDone) {
    return QCoreApplication::translate("glintra::TMemo", "Изображение вышло бы размером %1 × %2 пикселей, а оно может быть не больше %3 пикселей в ширину и в высоту. %4")
        .arg(Grouped(plan.width), Grouped(plan.height), Grouped(kMaxImageSide), nothingDone)
        .toStdString();
}

TextPicture::TextPicture(const TextLayout& layout, const CellMetrics& metrics, const PictureLook& look)
    : layout_(layout),
      document_(layout.Document()),
      metrics_(metrics),
      look_(look),
      painter_(metrics, PaintColours{look.text, look.text, look.text}) {
    // Colour art is one block, as the view centres it.
    if (document_.ShowsArt()) look_.centreAsWhole = true;
}

std::optional<PicturePlan> TextPicture::Plan(PictureSteps* steps) const {
    const TextBuffer& text = document_.Text();
    const std::uint64_t lines = text.LineCount();
    // Columns are counted only when the bytes alone leave the picture small
    // enough: a line of megabytes is refused without a pass over it.
    std::uint64_t columns = text.LongestLine();  // characters: tabs only widen
    PicturePlan plan = PlanPicture(lines, columns, metrics_.CellWidth(), metrics_.CellHeight());
    if (!plan.Fits()) return plan;
    columns = 0;
    for (std::size_t line = 0; line < text.LineCount(); ++line) {
        if (line % 256 == 0 && !Go(steps, 0, 0)) return std::nullopt;
        columns = std::max<std::uint64_t>(columns, ColumnsOf(layout_, line));
    }
    return PlanPicture(lines, columns, metrics_.UnitWidth(), metrics_.CellHeight());
}

void TextPicture::PaintStrip(QImage& strip, const PicturePlan& plan, std::size_t first, std::int64_t left) const {
    strip.fill(look_.background);
    QPainter painter(&strip);
    const int cellHeight = metrics_.CellHeight();
    MemoGeometry g;
    g.cellWidth = metrics_.UnitWidth();
    g.cellHeight = cellHeight;
    g.viewWidth = static_cast<int>(plan.width);
    g.viewHeight = strip.height();
    g.firstLine = first;
    g.scrollX = left;
    // The picture is as wide as its widest line: the block fills it.
    if (look_.centreAsWhole) g.blockWidth = static_cast<std::int64_t>(plan.width);
    const TextBuffer& text = document_.Text();
    for (int row = 0; row * cellHeight < strip.height(); ++row) {
        const std::size_t line = first + static_cast<std::size_t>(row);
        if (line >= text.LineCount()) break;
        const std::size_t size = text.LineLength(line);
        if (size == 0) continue;
        PaintedRow painted;
        painted.begin = 0;
        painted.end = size;
        painted.x = g.LineX(layout_.LineWidth(line));
        painted.y = row * cellHeight;
        painted.clipLeft = 0;
        painted.clipRight = strip.width();
        painter_.PaintRow(painter, LineSource(layout_, links_, line), painted);
    }
}

PngOptions TextPicture::Compression() {
    // Indexed through a palette when the picture holds at most 256 colours
    // (the text and background colours and their blends at the glyphs'
    // edges), a third of the bytes before compression, with no row filter
    // (each filter makes text art larger, truecolour art too). Compressed
    // whole by libdeflate where the rows fit 8 MiB: level 10 up to 128 KiB
    // of rows (a DIZ: a few milliseconds), level 9 above (within 2 % of
    // zlib's level 8, in less time). Past 8 MiB the rows stream through
    // zlib's level 6, which holds a strip, not the picture, and can report
    // and stop: a third of level 8's time for 3-4 % more bytes.
    PngOptions options;
    options.level = 6;
    options.filter = 0;
    options.whole = {{std::size_t{128} << 10, 10}, {std::size_t{8} << 20, 9}};
    return options;
}

bool TextPicture::Write(const PicturePlan& plan, const Sink& sink, const std::function<void()>& restart,
                        PictureSteps* steps) const {
    PngOptions options = Compression();
    options.texts.push_back({"Software", "Glintra " GLINTRA_VERSION});
    const std::string& path = document_.Path();
    if (!path.empty()) {
        const QString name = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName();
        const bool latin1 = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() <= 0xFF; });
        options.texts.insert(options.texts.begin(), {"Title", latin1 ? name.toLatin1().toStdString() : name.toUtf8().toStdString(), !latin1});
    }
    enum class Result { Done,
                        Stopped,
                        NewColour };
    Result result = Result::Done;
    const int cellHeight = metrics_.CellHeight();
    const std::size_t lines = document_.Text().LineCount();
    const int stripLines = static_cast<int>(std::min(plan.linesPerStrip, lines));
    QImage strip(static_cast<int>(plan.width), stripLines * cellHeight, QImage::Format_RGB32);
    if (strip.isNull()) throw std::bad_alloc();
    const auto width = static_cast<std::size_t>(plan.width);
    const auto total = static_cast<std::uint64_t>(plan.height);
    const auto row = [&](int y) { return reinterpret_cast<const std::uint32_t*>(strip.constScanLine(y)); };
    // Every row of the picture, strip by strip, handed to `take`; false
    // from it ends the pass there.
    const auto pass = [&](const std::function<bool(const std::uint32_t*)>& take) {
        std::uint64_t done = 0;
        for (std::size_t first = 0; first < lines; first += plan.linesPerStrip) {
            PaintStrip(strip, plan, first);
            const std::size_t count = std::min(plan.linesPerStrip, lines - first);
            for (int y = 0; y < static_cast<int>(count) * cellHeight; ++y, ++done) {
                if (y % 64 == 0 && !Go(steps, done, total)) {
                    result = Result::Stopped;
                    return false;
                }
                if (!take(row(y))) return false;
            }
        }
        return true;
    };
    const auto write = [&](std::vector<std::uint32_t> palette) {
        options.palette = std::move(palette);
        PngRowWriter png(sink, static_cast<std::uint32_t>(plan.width), static_cast<std::uint32_t>(plan.height), options);
        result = Result::Done;
        if (!pass([&](const std::uint32_t* pixels) {
                if (png.WriteRow(pixels)) return true;
                result = Result::NewColour;
                return false;
            }))
            return;
        png.Finish();
    };
    // A sink that cannot begin again (a pipe) gets the colours of the whole
    // picture gathered first.
    if (!restart) {
        PaletteBuilder all;
        if (!pass([&](const std::uint32_t* pixels) { return all.Add(pixels, width); }) && result == Result::Stopped)
            return false;
        write(all.Full() ? std::vector<std::uint32_t>{} : all.Colours());
        return result == Result::Done;
    }
    // The palette is foreseen from the first strip, which holds the whole
    // picture of most texts. Should a later strip bring a colour the first
    // had not, the colours of the whole picture are gathered and the picture
    // is written again from its start.
    PaletteBuilder firstStrip;
    PaintStrip(strip, plan, 0);
    for (int y = 0; y < strip.height() && firstStrip.Add(row(y), width); ++y) {
    }
    write(firstStrip.Full() ? std::vector<std::uint32_t>{} : firstStrip.Colours());
    if (result != Result::NewColour) return result == Result::Done;
    restart();
    PaletteBuilder all;
    if (!pass([&](const std::uint32_t* pixels) { return all.Add(pixels, width); }) && result == Result::Stopped)
        return false;
    write(all.Full() ? std::vector<std::uint32_t>{} : all.Colours());
    return result == Result::Done;
}

bool TextPicture::Save(const std::string& path, PictureSteps* steps) const {
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    // The shown file under any of its names (a link too): the text would be lost.
    if (!document_.Path().empty() && SameFile(path, document_.Path()))
        throw Exception(QCoreApplication::translate("glintra::TMemo", "Изображение не записано в %1: это показанный файл, его текст был бы потерян.").arg(name).toStdString());
    const std::optional<PicturePlan> planned = Plan(steps);
    if (!planned) return false;
    const PicturePlan& plan = *planned;
    if (!plan.Fits()) throw Exception(PictureTooLarge(plan, QCoreApplication::translate("glintra::TMemo", "Ничего не записано.")));
    auto fail = [&](const QString& reason) {
        throw Exception(QCoreApplication::translate("glintra::TMemo", "Не удалось записать изображение в %1: %2").arg(name, reason).toStdString());
    };
    // A file is written beside its place and renamed over it at the end, so a
    // failure (a full disk, a read-only folder) leaves no part of a picture
    // behind; a pipe or a device is written into (OutputFile).
    try {
        OutputFile file(path);
        const bool complete = Write(
            plan, [&](const unsigned char* data, std::size_t size) { file.Write(data, size); },
            file.CanRestart() ? std::function<void()>([&] { file.Restart(); }) : std::function<void()>(), steps);
        // Stopped: the file that was there stays as it was.
        if (!complete) return false;
        file.Commit();
    } catch (const OutputError& e) {
        fail(QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc&) {
        fail(QCoreApplication::translate("glintra::TMemo", "не хватает памяти"));
    }
    return true;
}

QImage TextPicture::Image() const {
    const PicturePlan plan = *Plan();
    if (plan.width > kMaxImageSide || plan.height > kMaxImageSide)
        throw Exception(PictureTooLargeForMemory(plan, QCoreApplication::translate("glintra::TMemo", "Ничего не скопировано.")));
    QImage image(static_cast<int>(plan.width), static_cast<int>(plan.height), QImage::Format_RGB32);
    if (image.isNull())
        throw Exception(QCoreApplication::translate("glintra::TMemo", "Не хватает памяти для изображения %1 × %2 пикселей.").arg(Grouped(plan.width), Grouped(plan.height)).toStdString());
    PaintStrip(image, plan, 0);
    return image;
}

TextPicture::Grid TextPicture::GridOf() const {
    std::uint64_t columns = 0;
    for (std::size_t line = 0; line < document_.Text().LineCount(); ++line)
        columns = std::max<std::uint64_t>(columns, ColumnsOf(layout_, line));
    Grid grid;
    grid.width = static_cast<std::int64_t>(std::max<std::uint64_t>(columns, 1)) * metrics_.UnitWidth();
    grid.lines = document_.Text().LineCount();
    grid.cellWidth = metrics_.CellWidth();
    grid.cellHeight = metrics_.CellHeight();
    return grid;
}

void TextPicture::PaintRegion(std::int64_t pictureWidth, std::int64_t left, int width, int height,
                              const std::function<void(const std::uint32_t* row)>& row) const {
    if (width < 1 || height < 1) return;
    const int cellHeight = metrics_.CellHeight();
    // Drawn from a little further left, where the shades' patterns start as
    // in the whole picture, and handed on from `left`.
    const int slack = static_cast<int>(std::max<std::int64_t>(left, 0) % ShadePeriod(cellHeight));
    const std::int64_t stripBytes = (std::int64_t{width} + slack) * 4 * cellHeight;
    const int stripLines = static_cast<int>(std::clamp<std::int64_t>(kStripBytes / stripBytes, 1, height / cellHeight + 1));
    QImage strip(width + slack, stripLines * cellHeight, QImage::Format_RGB32);
    if (strip.isNull()) throw Exception(QCoreApplication::translate("glintra::TMemo", "не хватает памяти").toStdString());
    // The picture's own strips, narrower and moved sideways by `left`: lines are
    // placed in the whole picture's width, as the picture has them.
    PicturePlan plan;
    plan.width = pictureWidth;
    plan.height = height;
    plan.linesPerStrip = static_cast<std::size_t>(stripLines);
    int done = 0;
    for (std::size_t first = 0; done < height && first < document_.Text().LineCount(); first += plan.linesPerStrip) {
        PaintStrip(strip, plan, first, left - slack);
        for (int y = 0; y < strip.height() && done < height; ++y, ++done)
            row(reinterpret_cast<const std::uint32_t*>(strip.constScanLine(y)) + slack);
    }
    // Below the last line the picture is background.
    if (done < height) {
        strip.fill(look_.background);
        for (; done < height; ++done) row(reinterpret_cast<const std::uint32_t*>(strip.constScanLine(0)));
    }
}

}  // namespace glintra
