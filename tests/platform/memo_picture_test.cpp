// A picture of the whole text: its size, gap-free art, the same pixels as the
// view, and refusals that leave no file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/text/errors.h"
#include "core/picture/png_writer.h"
#include "png_decode.h"
#include "platform/picture_progress.h"
#include "platform/qt_font.h"
#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;

namespace {

class Picture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        memo.resize(640, 300);
        memo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    }
    void Show(const std::string& bytes) { memo.SetText(TextBuffer::FromBytes(bytes)); }
    std::string Path(const char* name) const { return dir.path().toStdString() + "/" + name; }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
    TMemo memo;
};

TEST_F(Picture, isColumnsTimesCellsAtEachScaleWithArtWithoutGaps) {
    // Widest line: a tab to column 8 and 4 more = 12 columns; then 3 rows of blocks.
    Show("ab\tcdef\r\n\xDB\xDB\xDB\xDB\xDB\xDB\r\n\xDB\xDB\xDB\xDB\xDB\xDB\r\n\xDB\xDB\xDB\xDB\xDB\xDB\r\nx");
    const QColor lime = ToQColor(memo.Font().Color());
    for (int scale : {1, 2}) {
        const PicturePlan plan = memo.PlanPicture(scale);
        ASSERT_EQ(plan.width % 12, 0) << scale;
        ASSERT_EQ(plan.height % 5, 0) << scale;
        const int cw = static_cast<int>(plan.width / 12), ch = static_cast<int>(plan.height / 5);
        if (scale == 1) {
            EXPECT_EQ(cw, memo.CellWidth());
            EXPECT_EQ(ch, memo.CellHeight());
        } else {
            EXPECT_NEAR(cw, 2 * memo.CellWidth(), 1);
            EXPECT_NEAR(ch, 2 * memo.CellHeight(), 1);
        }
        const std::string path = Path(scale == 1 ? "one.png" : "two.png");
        memo.SavePicture(path, scale);
        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(path)));
        EXPECT_EQ(image.size(), QSize(static_cast<int>(plan.width), static_cast<int>(plan.height)));
        // The block rows are centred (6 of 12 columns) and solid from edge to edge.
        for (int y = ch; y < 4 * ch; ++y)
            for (int x = 3 * cw; x < 9 * cw; ++x)
                ASSERT_EQ(image.pixelColor(x, y), lime) << "scale " << scale << " at " << x << "," << y;
        EXPECT_EQ(image.pixelColor(3 * cw - 1, 2 * ch), ToQColor(memo.Color()));
    }
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("one.png"), QStringLiteral("two.png")}));
}

TEST_F(Picture, matchesTheViewPixelForPixel) {
    // Lines of one length, so the picture's centring is the view's, shifted.
    std::string text;
    for (int i = 0; i < 6; ++i) text += "\xC9\xCD\xCD Gl\xB0\xB1\xB2ntra " + std::to_string(i) + " \xCD\xBB\r\n";
    Show(text);
    memo.clearFocus();  // no caret
    const QImage picture = memo.Picture(1);
    // The shades' dots are laid on the device's pixel grid: the lines must
    // start at the same phase of it in both (a multiple of 8 pixels).
    int left = (memo.viewport()->width() - picture.width()) / 2;
    memo.resize(memo.width() + 2 * ((8 - left % 8) % 8), memo.height());
    QApplication::processEvents();
    left = (memo.viewport()->width() - picture.width()) / 2;
    ASSERT_EQ(left % 8, 0);
    const QImage view = memo.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(left, 0);
    ASSERT_LE(picture.height(), view.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(picture.pixel(x, y), view.pixel(left + x, y)) << x << "," << y;
}

TEST_F(Picture, theClipboardGetsPngBytesAndATooLargePictureKeepsWhatItHeld) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "\xDB\xB1 Glintra " + std::to_string(i * 7919) + " \xB0\xB2\r\n";
    Show(text);
    memo.CopyPicture();
    // Encoded once, here: the clipboard offers PNG bytes and no image that Qt
    // would have to encode later for a program that pastes.
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->formats(), QStringList{QStringLiteral("image/png")});
    const QByteArray png = copied->data(QStringLiteral("image/png"));
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1A\n"));
    const QImage pasted = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(pasted, memo.Picture(1));
    // Over the budget: refused, and the clipboard keeps the text it had.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    try {
        memo.CopyPicture(static_cast<std::size_t>(png.size()) - 1);
        FAIL() << "a picture over the budget was copied";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Out of memory");
    }
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    memo.CopyPicture(static_cast<std::size_t>(png.size()));
    EXPECT_EQ(QApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")), png);
}

TEST_F(Picture, tooWideOrUnwritableIsRefusedAndLeavesNoFile) {
    // One line of 50 MiB: wider than a line's strip may be.
    Show(std::string(50u << 20, 'x'));
    const PicturePlan plan = memo.PlanPicture(1);
    ASSERT_FALSE(plan.WidthFits());
    try {
        memo.SavePicture(Path("huge.png"), 1);
        FAIL() << "a picture wider than the limit was made";
    } catch (const Exception& e) {
        QString digits = QString::fromUtf8(e.what());
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        EXPECT_TRUE(digits.contains(QString::number(plan.maxWidth))) << e.what();
        // Grouped as the language of the message groups numbers: a blank
        // that never breaks in Russian, a comma in English.
        const QString separator = test::EnglishRun() ? QStringLiteral(",") : QStringLiteral("\u00A0");
        const auto grouped = [&](std::int64_t n) {
            QString text = QString::number(n);
            for (qsizetype at = text.size() - 3; at > 0; at -= 3) text.insert(at, separator);
            return text;
        };
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(grouped(plan.width) + QStringLiteral(" × ") + grouped(plan.height))) << e.what();
        EXPECT_TRUE(message.contains(grouped(plan.maxWidth))) << e.what();
    }
    EXPECT_THROW(memo.Picture(1), Exception);
    EXPECT_THROW(memo.CopyPicture(), Exception);
    // A folder that cannot hold the file (its parent is a file: so also for root).
    Show("text");
    test::WriteFile(Path("plain"), "x");
    EXPECT_THROW(memo.SavePicture(Path("plain") + "/x.png", 1), Exception);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("plain")});
}

// Run by picture_full_disk_test.sh, which gives a folder on a file system with
// no free space left, holding old.png: the error names the cause, the picture
// that was there is kept, and no file stays behind.
TEST_F(Picture, aFullDiskIsNamedAsTheCause) {
    const QString full = qEnvironmentVariable("GLINTRA_FULL_FOLDER");
    if (full.isEmpty()) GTEST_SKIP() << "needs a folder on a full file system";
    const QStringList before = QDir(full).entryList(QDir::Files | QDir::Hidden);
    const std::string old = QFile::encodeName(full).toStdString() + "/old.png";
    auto contents = [](const std::string& path) {
        QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray oldBytes = contents(old);
    ASSERT_FALSE(oldBytes.isEmpty());
    // A picture within a write buffer, and one of many, more than its size.
    std::string varied;
    for (unsigned i = 0; i < 16000; ++i) varied += i % 80 == 79 ? '\n' : static_cast<char>(33 + (i * 7919u) % 90);
    for (const std::string& text : {std::string("small"), varied}) {
        Show(text);
        for (const std::string& path : {old, QFile::encodeName(full).toStdString() + "/new.png"}) {
            try {
                memo.SavePicture(path, 1);
                ADD_FAILURE() << "written to a full disk: " << path;
            } catch (const Exception& e) {
                EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
            }
            EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden), before);
            EXPECT_EQ(contents(old), oldBytes);
        }
    }
}

// Taller than any image Qt takes whole, and than the old limit of 32,767
// pixels: written strip by strip, every row in its place.
TEST_F(Picture, aHundredThousandLinesAtScaleTwoAreWritten) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += (i % 1000 == 0 ? "\xDB\xDB\xDB" : "\xB0 x") + std::string("\r\n");
    Show(text);
    const PicturePlan plan = memo.PlanPicture(2);
    ASSERT_TRUE(plan.Fits());
    ASSERT_GT(plan.height, 32767);
    const std::string path = Path("tall.png");
    ASSERT_TRUE(memo.SavePicture(path, 2));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string png = file.readAll().toStdString();
    const int cellHeight = static_cast<int>(plan.height / 100000);
    const std::uint32_t lime = ToQColor(memo.Font().Color()).rgb();
    std::uint64_t solidRows = 0;
    const test::DecodedPng decoded = test::DecodePng(png, [&](std::uint32_t y, const std::uint32_t* pixels) {
        // Every thousandth line is a solid bar across the picture.
        bool solid = true;
        for (std::uint32_t x = 0; x < plan.width; ++x) solid = solid && pixels[x] == lime;
        if (solid) {
            ++solidRows;
            EXPECT_EQ(y / cellHeight % 1000, 0u) << y;
        }
    });
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.width, plan.width);
    EXPECT_EQ(decoded.height, plan.height);
    EXPECT_EQ(solidRows, 100u * static_cast<std::uint64_t>(cellHeight));
}

// The pixels of a saved picture, read back with a reader of our own.
struct ReadBack {
    test::DecodedPng png;
    QImage image;  // RGB32, when it fits in one
};
ReadBack Read(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string bytes = file.readAll().toStdString();
    ReadBack out;
    out.png = test::DecodePng(bytes);
    if (out.png.error.empty() && out.png.width <= 32767 && out.png.height <= 32767) {
        out.image = QImage(static_cast<int>(out.png.width), static_cast<int>(out.png.height), QImage::Format_RGB32);
        test::DecodePng(bytes, [&](std::uint32_t y, const std::uint32_t* row) {
            std::copy(row, row + out.png.width, reinterpret_cast<std::uint32_t*>(out.image.scanLine(static_cast<int>(y))));
        });
    }
    return out;
}

// Indexed when the picture holds at most 256 colours, with the same pixels as
// the view paints; named after the shown file and the program. Also when a
// colour first comes after the first strip: the picture is begun again.
TEST_F(Picture, isIndexedWithTheViewsPixelsAndNamesTheFileAndTheProgram) {
    std::string art;
    for (int i = 0; i < 12; ++i) art += "\xC9\xCD\xCD Gl\xB0\xB1\xB2ntra " + std::to_string(i) + " \xCD\xBB\r\n";
    std::string late(900, '\n');  // blank strips, then the only letters
    late += "\xDB\xB1 \x80\x81\x82 abcdefgh \xB0\xB2\r\n";
    struct Case {
        const char* file;
        const std::string& text;
        int scale;
    };
    const Case cases[] = {{"release.nfo", art, 1}, {"caf\xC3\xA9 \xD1\x80\xD0\xB5\xD0\xBB\xD0\xB8\xD0\xB7.nfo", art, 2}, {"late.nfo", late, 2}};
    for (const Case& c : cases) {
        const std::string nfo = Path(c.file);
        test::WriteFile(nfo, c.text);
        memo.LoadFromFile(nfo);
        ASSERT_GT(memo.PlanPicture(c.scale).linesPerStrip, 0u);
        const std::string png = nfo + ".png";
        test::WriteFile(png, "a picture before");  // replaced, also when begun again
        ASSERT_TRUE(memo.SavePicture(png, c.scale));
        const ReadBack read = Read(png);
        ASSERT_EQ(read.png.error, "") << c.file;
        EXPECT_EQ(read.png.colourType, 3) << c.file;
        EXPECT_EQ(read.image, memo.Picture(c.scale)) << c.file;
        EXPECT_EQ(read.png.texts.at("Title"), QFileInfo(QString::fromUtf8(c.file)).fileName().toStdString()) << c.file;
        EXPECT_TRUE(QString::fromStdString(read.png.texts.at("Software")).startsWith(QStringLiteral("Glintra 1."))) << c.file;
        QImage qt;
        EXPECT_TRUE(qt.load(QString::fromStdString(png))) << c.file;
    }
    // The late letters really came after the first strip.
    EXPECT_LT(memo.PlanPicture(2).linesPerStrip, 900u);
}

// Every file of the corpus of real NFO, DIZ and ANSI files: the picture read
// back has the pixels the view paints, indexed when they allow it.
TEST_F(Picture, theCorpusPicturesReadBackPixelForPixel) {
    const std::string corpus = test::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    QDirIterator it(QString::fromStdString(corpus), QDir::Files, QDirIterator::Subdirectories);
    int compared = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix != QLatin1String("nfo") && suffix != QLatin1String("diz") && suffix != QLatin1String("ans")) continue;
        memo.LoadFromFile(QFile::encodeName(file).toStdString());
        if (memo.Text().CharCount() == 0) continue;
        const PicturePlan plan = memo.PlanPicture(1);
        if (plan.width > kMaxImageSide || plan.height > kMaxImageSide) continue;
        const std::string png = Path("corpus.png");
        ASSERT_TRUE(memo.SavePicture(png, 1)) << file.toStdString();
        const ReadBack read = Read(png);
        ASSERT_EQ(read.png.error, "") << file.toStdString();
        const QImage painted = memo.Picture(1);
        PaletteBuilder colours;
        for (int y = 0; y < painted.height(); ++y)
            colours.Add(reinterpret_cast<const std::uint32_t*>(painted.constScanLine(y)), static_cast<std::size_t>(painted.width()));
        EXPECT_EQ(read.png.colourType, colours.Full() ? 2 : 3) << file.toStdString();
        EXPECT_EQ(read.image, painted) << file.toStdString();
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

// A text whose picture at scale 2 takes seconds to write.
std::string SlowText() {
    std::string line;
    while (line.size() < 2000) line += "\xDB\xB1 Glintra \xB0\xB2 ";
    line.resize(2000);
    std::string text;
    for (int i = 0; i < 1000; ++i) text += line + "\r\n";
    return text;
}

// How a long save is stopped: Cancel in the box, the box closed from outside
// (as a termination signal closes every box), the window closed before the
// box has come up. Each leaves the file that was there as it was, and nothing
// beside it.
TEST_F(Picture, aLongSaveShowsABoxAndStopsWithoutTouchingTheFile) {
    Show(SlowText());
    const std::string path = Path("art.png");
    struct Case {
        const char* how;
        std::function<void(PictureProgress&)> stop;
        bool boxShown;
    };
    const Case cases[] = {
        {"Cancel",
         [](PictureProgress&) {
             test::WhenModalAppears([](QWidget* modal) {
                 auto* box = qobject_cast<QProgressDialog*>(modal);
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->objectName(), QStringLiteral("PictureProgress"));
                 auto* cancel = box->findChild<QPushButton*>();
                 ASSERT_NE(cancel, nullptr);
                 QTest::mouseClick(cancel, Qt::LeftButton);
             });
         },
         true},
        {"box closed",
         [](PictureProgress&) {
             test::WhenModalAppears([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
         },
         true},
        {"window closed", [this](PictureProgress&) { QTimer::singleShot(100, &memo, [this] { memo.close(); }); }, false},
    };
    for (const Case& c : cases) {
        test::WriteFile(path, "the picture before");
        memo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
        PictureProgress progress(&memo, PictureProgress::Kind::Save);
        c.stop(progress);
        EXPECT_FALSE(memo.SavePicture(path, 2, &progress)) << c.how;
        EXPECT_EQ(progress.Box() != nullptr, c.boxShown) << c.how;
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("the picture before")) << c.how;
        EXPECT_EQ(Files(), QStringList{QStringLiteral("art.png")}) << c.how;
    }
    // A short one shows no box and writes the file.
    Show("\xDB\xDB short \xDB\xDB");
    memo.show();
    PictureProgress progress(&memo, PictureProgress::Kind::Save);
    EXPECT_TRUE(memo.SavePicture(path, 2, &progress));
    EXPECT_EQ(progress.Box(), nullptr);
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(path)));
    EXPECT_EQ(image.width(), memo.PlanPicture(2).width);
}

}  // namespace
