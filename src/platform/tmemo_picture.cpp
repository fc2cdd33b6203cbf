// A picture of the whole text: drawn by the view's own line painting in strips
// of bounded size, written row by row as PNG, or made whole in memory.
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/picture_progress.h"
#include "core/errors.h"
#include "core/png_writer.h"
#include "platform/qt_font.h"
#include "platform/tmemo.h"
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

std::string TooLarge(const PicturePlan& plan, const QString& nothingDone) {
    const QString text = plan.WidthFits()
        ? QCoreApplication::translate("glintra::TMemo", "Изображение вышло бы размером %1 × %2 пикселей, а оно может быть не больше %3 пикселей в высоту. %4")
              .arg(Grouped(plan.width), Grouped(plan.height), Grouped(kMaxPictureHeight), nothingDone)
        : QCoreApplication::translate("glintra::TMemo", "Изображение вышло бы размером %1 × %2 пикселей, а оно может быть не больше %3 пикселей в ширину. %4")
              .arg(Grouped(plan.width), Grouped(plan.height), Grouped(plan.maxWidth), nothingDone);
    return text.toStdString();
}

// A picture made whole in memory, beyond what the strips need.
std::string TooLargeForMemory(const PicturePlan& plan, const QString& nothingDone) {
    return QCoreApplication::translate("glintra::TMemo", "Изображение вышло бы размером %1 × %2 пикселей, а оно может быть не больше %3 пикселей в ширину и в высоту. %4")
        .arg(Grouped(plan.width), Grouped(plan.height), Grouped(kMaxImageSide), nothingDone)
        .toStdString();
}

}  // namespace

template <class F>
void TMemo::WithPictureMetrics(int scale, F&& step) {
    // The view's drawing resources made for the picture's scale, and made
    // again for the screen afterwards, whatever happens.
    struct Restore {
        TMemo* memo;
        ~Restore() { memo->UpdateMetrics(); }
    } restore{this};
    MakeMetrics(scale);
    step();
}

bool TMemo::PictureBreak(int scale, PictureSteps* steps, std::uint64_t done, std::uint64_t total) {
    if (!steps || !steps->Due()) return true;
    // The view may be drawn while the program's events are handled: with its
    // own resources, not the picture's.
    UpdateMetrics();
    const bool go = steps->Report(done, total);
    MakeMetrics(scale);
    return go;
}

PicturePlan TMemo::PlanPicture(int scale) { return *PlanPicture(scale, nullptr); }

std::optional<PicturePlan> TMemo::PlanPicture(int scale, PictureSteps* steps) {
    PicturePlan plan;
    bool stopped = false;
    WithPictureMetrics(scale, [&] {
        const std::uint64_t lines = Text().LineCount();
        // Columns are counted only when the bytes alone leave the picture small
        // enough: a line of megabytes is refused without a pass over it.
        std::uint64_t columns = Text().LongestLine();  // characters: tabs only widen
        plan = glintra::PlanPicture(lines, columns, cellWidth_, cellHeight_);
        if (!plan.Fits()) return;
        columns = 0;
        for (std::size_t line = 0; line < Text().LineCount(); ++line) {
            if (line % 256 == 0 && !PictureBreak(scale, steps, 0, 0)) {
                stopped = true;
                return;
            }
            columns = std::max<std::uint64_t>(columns, LineWidth(line));
        }
        plan = glintra::PlanPicture(lines, columns, unitWidth_, cellHeight_);
    });
    if (stopped) return std::nullopt;
    return plan;
}

void TMemo::PaintPictureStrip(QImage& strip, const PicturePlan& plan, std::size_t first, std::int64_t left) {
    strip.fill(ToQColor(color_));
    QPainter painter(&strip);
    MemoGeometry g;
    g.cellWidth = unitWidth_;
    g.cellHeight = cellHeight_;
    g.viewWidth = static_cast<int>(plan.width);
    g.viewHeight = strip.height();
    g.firstLine = first;
    g.scrollX = left;
    // The picture is as wide as its widest line: the block fills it.
    if (centreAsWhole_) g.blockWidth = static_cast<std::int64_t>(plan.width);
    const QRect dirty = strip.rect();
    for (int row = 0; row * cellHeight_ < strip.height(); ++row) {
        const std::size_t line = first + static_cast<std::size_t>(row);
        if (line >= Text().LineCount()) break;
        const std::size_t size = Text().LineLength(line);
        PaintLine(painter, g, RowSpan{line, 0, size, size}, row * cellHeight_, dirty, TextPos{}, TextPos{});
    }
}

bool TMemo::WritePicture(const PicturePlan& plan, int scale, const PictureSink& sink, const std::function<void()>& restart,
                         PictureSteps* steps) {
    // Indexed through a palette when the picture holds at most 256 colours
    // (the text and background colours and their blends at the glyphs'
    // edges), a third of the bytes before compression. As the bench of the
    // corpus's pictures measured: no row filter (each filter makes text art
    // larger), and zlib's level 8, within 1 % of level 9's size at a quarter
    // of its time on repetitive art. A picture of up to half a mebibyte of
    // rows (a DIZ, a short NFO) is compressed whole by libdeflate, 3-6 %
    // smaller, at the strongest level that takes about 50 ms for its size;
    // more would stall a save that can neither report nor stop meanwhile.
    PngOptions options;
    options.level = 8;
    options.filter = 0;
    options.whole = {{std::size_t{128} << 10, 12}, {std::size_t{256} << 10, 11}, {std::size_t{512} << 10, 10}};
    options.texts.push_back({"Software", "Glintra " GLINTRA_VERSION});
    const std::string& path = Document().Path();
    if (!path.empty()) {
        const QString name = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName();
        const bool latin1 = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() <= 0xFF; });
        options.texts.insert(options.texts.begin(), {"Title", latin1 ? name.toLatin1().toStdString() : name.toUtf8().toStdString(), !latin1});
    }
    enum class Result { Done,
                        Stopped,
                        NewColour };
    Result result = Result::Done;
    WithPictureMetrics(scale, [&] {
        const std::size_t lines = Text().LineCount();
        const int stripLines = static_cast<int>(std::min(plan.linesPerStrip, lines));
        QImage strip(static_cast<int>(plan.width), stripLines * cellHeight_, QImage::Format_RGB32);
        if (strip.isNull()) throw std::bad_alloc();
        const auto width = static_cast<std::size_t>(plan.width);
        const auto total = static_cast<std::uint64_t>(plan.height);
        const auto row = [&](int y) { return reinterpret_cast<const std::uint32_t*>(strip.constScanLine(y)); };
        // Every row of the picture, strip by strip, handed to `take`; false
        // from it ends the pass there.
        const auto pass = [&](const std::function<bool(const std::uint32_t*)>& take) {
            std::uint64_t done = 0;
            for (std::size_t first = 0; first < lines; first += plan.linesPerStrip) {
                PaintPictureStrip(strip, plan, first);
                const std::size_t count = std::min(plan.linesPerStrip, lines - first);
                for (int y = 0; y < static_cast<int>(count) * cellHeight_; ++y, ++done) {
                    if (y % 64 == 0 && !PictureBreak(scale, steps, done, total)) {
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
        // The palette is foreseen from the first strip, which holds the
        // whole picture of most texts. Should a later strip bring a colour
        // the first had not, the colours of the whole picture are gathered
        // and the picture is written again from its start.
        PaletteBuilder first;
        PaintPictureStrip(strip, plan, 0);
        for (int y = 0; y < strip.height() && first.Add(row(y), width); ++y) {
        }
        write(first.Full() ? std::vector<std::uint32_t>{} : first.Colours());
        if (result != Result::NewColour) return;
        restart();
        PaletteBuilder all;
        if (!pass([&](const std::uint32_t* pixels) { return all.Add(pixels, width); }) && result == Result::Stopped) return;
        write(all.Full() ? std::vector<std::uint32_t>{} : all.Colours());
    });
    return result == Result::Done;
}

bool TMemo::SavePicture(const std::string& path, int scale, PictureSteps* steps) {
    const std::optional<PicturePlan> planned = PlanPicture(scale, steps);
    if (!planned) return false;
    const PicturePlan& plan = *planned;
    if (!plan.Fits()) throw Exception(TooLarge(plan, tr("Ничего не записано.")));
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    // Written beside its place and renamed over it at the end, so a failure
    // (a full disk, a read-only folder) leaves no part of a picture behind.
    QSaveFile file(name);
    auto fail = [&](const QString& reason) {
        file.cancelWriting();
        throw Exception(tr("Не удалось записать изображение в %1: %2").arg(name, reason).toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    bool complete = false;
    try {
        complete = WritePicture(
            plan, scale,
            [&](const unsigned char* data, std::size_t size) {
                if (file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
                    fail(file.errorString());
            },
            [&] {
                if (!file.seek(0) || !file.resize(0)) fail(file.errorString());
            },
            steps);
    } catch (const std::bad_alloc&) {
        fail(tr("не хватает памяти"));
    }
    if (!complete) {
        // Stopped: the file that was there stays as it was.
        file.cancelWriting();
        return false;
    }
    // The last bytes are still buffered: a commit would not look at their
    // write failing (a full disk) and would put an empty file in place.
    if (!file.flush() || !file.commit()) fail(file.errorString());
    return true;
}

QImage TMemo::Picture(int scale) {
    const PicturePlan plan = PlanPicture(scale);
    if (plan.width > kMaxImageSide || plan.height > kMaxImageSide) throw Exception(TooLargeForMemory(plan, tr("Ничего не скопировано.")));
    QImage image(static_cast<int>(plan.width), static_cast<int>(plan.height), QImage::Format_RGB32);
    if (image.isNull())
        throw Exception(tr("Не хватает памяти для изображения %1 × %2 пикселей.").arg(Grouped(plan.width), Grouped(plan.height)).toStdString());
    WithPictureMetrics(scale, [&] { PaintPictureStrip(image, plan, 0); });
    return image;
}

void TMemo::CopyPicture(std::size_t budget) {
    PictureProgress progress(window(), PictureProgress::Kind::Copy);
    const std::optional<PicturePlan> planned = PlanPicture(1, &progress);
    if (!planned) return;
    const PicturePlan& plan = *planned;
    if (!plan.Fits()) throw Exception(TooLarge(plan, tr("Ничего не скопировано.")));
    // Encoded here, once, and handed over as PNG bytes: given an image, Qt
    // would encode it again for every program that pastes, inside its own
    // clipboard handler, where nothing of ours can catch a failure. The bytes
    // stay held while the program owns the clipboard, hence the budget; the
    // clipboard is only replaced once the picture is complete.
    QByteArray png;
    const bool complete = WritePicture(
        plan, 1,
        [&](const unsigned char* data, std::size_t size) {
            if (static_cast<std::size_t>(png.size()) + size > budget) throw Exception("Out of memory");
            png.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        },
        [&] { png.clear(); }, &progress);
    if (!complete) return;
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QStringLiteral("image/png"), png);
    QApplication::clipboard()->setMimeData(mime.release());
}

}  // namespace glintra
