// glintra-render: the viewer's picture pixel for pixel, thumbnails that are the
// shrunk top of the art in that picture, and every bad input or command line
// ending in one line on standard error with nothing written.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/picture/box_shrink.h"
#include "core/text/errors.h"
#include "fifo_writer.h"
#include "main/tform1.h"
#include "platform/dos_screen_face.h"
#include "platform/tmemo.h"
#include "render/render_job.h"
#include "test_support.h"

using namespace glintra;

namespace {

const std::string kSample = GLINTRA_SOURCE_DIR "/samples/glintra-sample.nfo";

std::string ReadBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(unreadable)");
}

struct Result {
    int code = -1;
    QString out;
    QString err;
};

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        home = dir.path().toStdString() + "/config";
        out = dir.path().toStdString() + "/out";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(home)));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(out)));
        savedHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home));
        TFont::SetPixelsPerInch(96);
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", savedHome); }

    Result Run(const QStringList& args, const std::function<void(QProcessEnvironment&)>& adjust = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(home));
        if (adjust) adjust(env);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(GLINTRA_RENDER_BINARY), args);
        Result r;
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "glintra-render did not end: " << args.join(' ').toStdString();
            return r;
        }
        r.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }
    QString Out(const char* name) const { return QString::fromStdString(out + "/" + name); }
    QStringList OutFiles() const { return QDir(QString::fromStdString(out)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
    std::string Input(const char* name, const std::string& bytes) const {
        const std::string path = dir.path().toStdString() + "/" + name;
        test::WriteFile(path, bytes);
        return path;
    }
    static QImage Load(const QString& path) { return QImage(path).convertToFormat(QImage::Format_RGB32); }

    QTemporaryDir dir;
    std::string home, out;
    QByteArray savedHome;
};

// The viewer's picture of `input` after its start-up has read the settings.
QImage ViewerPicture(const std::string& input, int scale, const QString& path) {
    TForm1 form;
    form.LoadSettings();
    form.Memo1->LoadFromFile(input);
    form.Memo1->SavePicture(QFile::encodeName(path).toStdString(), scale);
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

struct Appearance {
    const char* name;
    const char* settings;  // nullptr: no settings file
};
const Appearance kAppearances[] = {
    {"defaults", nullptr},
    {"face, size and colours", "[Options]\r\nMemoColor=16711680\r\nFontName=DejaVu Sans Mono\r\nFontSize=14\r\nFontColor=255\r\n"},
    {"a missing face, hex colours", "[options]\nfontname=Terminal\nfontsize=12\nmemocolor=$202020\nfontcolor=0xFFFF\n"},
    {"a size of 0 and unreadable values", "[Options]\nFontSize=0\nMemoColor=red\nFontColor=12;\n"},
    {"centred as a whole", "[Options]\nFontSize=12\nCentreEachLine=0\n"},
    // Laid out in pixels, at scale 2 with widths of its own.
    {"a proportional face", "[Options]\nFontName=DejaVu Sans\nFontSize=11\n"},
    {"an installed face of another foundry's name", "[Options]\nFontName=Nimbus Mono PS\nFontSize=12\n"},
    {"an installed proportional face", "[Options]\nFontName=DejaVu Serif\nFontSize=12\n"},
    {"colour art as plain text", "[Options]\nShowColours=0\n"},
    // Its bitmaps, at scale 2 of the face for 14 points (where the console fonts are).
    {"the DOS screen face", "[Options]\nFontName=VGA 8\u00D716\nFontSize=14\nMemoColor=8421376\n"},
};

}  // namespace

TEST_F(Render, picturesAreTheViewersPixelForPixelAndTheSettingsStayUntouched) {
    const std::string settingsPath = home + "/Glintra_v1.0.ini";
    // Colour art too: cells of their own colours (16, 256 and 24-bit), blocks,
    // shades and frames in them, a cursor move and a row wider than the rest.
    const std::string ansi = Input("art.ans",
                                   "\x1B[0;1;34;44m\xDB\xB2\xB1\xB0\x1B[0;33;41m Glintra \x1B[38;5;202m\xC9\xCD\xBB"
                                   "\x1B[48;2;10;200;30m\xDC\xDF\x1B[0m\r\n\x1B[12C\x1B[1;37;45m\xBA art \xBA\x1B[0m"
                                   "\x1B[5;40m \x1B[0m\r\n");
    for (const Appearance& a : kAppearances)
        for (const std::string& input : {kSample, ansi}) {
            QFile::remove(QString::fromStdString(settingsPath));
            if (a.settings) test::WriteFile(settingsPath, a.settings);
            for (int scale : {1, 2}) {
                SCOPED_TRACE(std::string(a.name) + ", " + input + ", scale " + std::to_string(scale));
                const QImage viewer = ViewerPicture(input, scale, QString::fromStdString(dir.path().toStdString() + "/viewer.png"));
                ASSERT_FALSE(viewer.isNull());
                const Result r = Run({QStringLiteral("--scale"), QString::number(scale), QString::fromStdString(input), Out("art.png")});
                ASSERT_EQ(r.code, 0) << r.err.toStdString();
                EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
                const QImage rendered = Load(Out("art.png"));
                ASSERT_EQ(rendered.size(), viewer.size());
                EXPECT_TRUE(rendered == viewer);
                EXPECT_EQ(OutFiles(), QStringList{QStringLiteral("art.png")});
            }
            // Read, never written: the file as it was, and nothing beside it.
            if (a.settings) {
                EXPECT_EQ(ReadBytes(settingsPath), a.settings) << a.name;
            }
            EXPECT_EQ(QDir(QString::fromStdString(home)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      a.settings ? QStringList{QStringLiteral("Glintra_v1.0.ini")} : QStringList{});
        }
}

// The viewer's start-up and the renderer read the settings file through one
// reader: whatever a file says, both end with the same appearance.
TEST_F(Render, theRendererReadsEveryKeyTheViewerReads) {
    const std::string settingsPath = home + "/Glintra_v1.0.ini";
    const char* const kFiles[] = {
        ("[Options]\r\nMemoColor=65535\r\nFontName=DejaVu Sans\r\nFontSize=11\r\nFontColor=255\r\n"
         "Encoding=cp866\r\nWordWrap=1\r\nCentreEachLine=0\r\nShowColours=0\r\n"),
        "[options]\nfontname=\nfontsize=2000\nencoding=UTF-8\nwordwrap=2\ncentreeachline=1\n",
        "[Options]\nFontSize=-9\nMemoColor=red\nEncoding=nonsense\nCentreEachLine=x\n",
        "",
    };
    for (const char* file : kFiles) {
        SCOPED_TRACE(file);
        test::WriteFile(settingsPath, file);
        TForm1 form;
        form.LoadSettings();
        const RenderAppearance read = ReadAppearance(home);
        EXPECT_EQ(read.background, form.Memo1->Color());
        EXPECT_EQ(read.font, form.Memo1->Font());
        EXPECT_EQ(read.encoding, form.Memo1->Encoding());
        EXPECT_EQ(read.wordWrap, form.Memo1->WordWrap());
        EXPECT_EQ(read.centreAsWhole, form.Memo1->CentreAsWhole());
        EXPECT_EQ(read.showColours, form.Memo1->ShowColours());
    }
    // The first file changes every key from its default: none is left unread.
    test::WriteFile(settingsPath, kFiles[0]);
    const RenderAppearance read = ReadAppearance(home);
    const RenderAppearance defaults;
    EXPECT_NE(read.background, defaults.background);
    EXPECT_NE(read.font.Name(), defaults.font.Name());
    EXPECT_NE(read.font.Size(), defaults.font.Size());
    EXPECT_NE(read.font.Color(), defaults.font.Color());
    EXPECT_NE(read.encoding, defaults.encoding);
    EXPECT_NE(read.wordWrap, defaults.wordWrap);
    EXPECT_NE(read.centreAsWhole, defaults.centreAsWhole);
    EXPECT_NE(read.showColours, defaults.showColours);
}

// The face named in the settings is drawn with the DOS character set too, when
// it is installed; the default face, missing on Linux, keeps its stand-in.
TEST_F(Render, anInstalledFaceIsDrawnWithTheDosCharacterSet) {
    const std::string settingsPath = home + "/Glintra_v1.0.ini";
    auto picture = [&](const char* face) {
        test::WriteFile(settingsPath, std::string("[Options]\nFontName=") + face + "\nFontSize=12\n");
        const Result r = Run({QString::fromStdString(kSample), Out("art.png")});
        EXPECT_EQ(r.code, 0) << face << ": " << r.err.toStdString();
        return Load(Out("art.png"));
    };
    const QImage standIn = picture("DejaVu Sans Mono");
    ASSERT_FALSE(standIn.isNull());
    EXPECT_TRUE(picture("MSI Console") == standIn) << "the default face draws as its stand-in";
    EXPECT_TRUE(picture("Terminal") == standIn) << "so does the face of the defaults";
    bool any = false;
    for (const char* face : {"Nimbus Mono PS", "DejaVu Serif"}) {
        // Qt adds the foundry to a family that several make: "Nimbus Mono PS [urw]".
        if (!QFontInfo(QFont(QString::fromLatin1(face))).family().startsWith(QString::fromLatin1(face))) continue;
        any = true;
        const QImage chosen = picture(face);
        EXPECT_FALSE(chosen.isNull()) << face;
        EXPECT_FALSE(chosen == standIn) << face << " is drawn as the stand-in";
    }
    if (!any) GTEST_SKIP() << "neither Nimbus Mono PS nor DejaVu Serif is installed";
}

namespace {

struct ThumbnailCase {
    const char* name;
    std::string text;
    std::string shown;       // what the thumbnail draws: the text, its long lines broken
    std::size_t columns;     // of the widest line shown (no tabs)
    std::size_t lines;       // shown, the empty one after the last line break too
    std::size_t artColumns;  // the width the thumbnail keeps of it, in cells
};

std::string Lines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\r\n";
    return text;
}

std::vector<ThumbnailCase> ThumbnailCases() {
    const std::string art = "\xDB\xDB\xB2\xB1\xB0 Gl\xDBntra \xC9\xCD\xCD\xBB ";  // 19 cells
    const std::string art80 = art + art + art + art + "\xDB\xDB\xDB\xDB";
    std::string run;  // a text of 1,000 characters without a line break
    while (run.size() < 1000) run += art;
    run.resize(1000);
    std::string runShown;
    for (std::size_t at = 0; at < run.size(); at += 80) runShown += (at ? "\r\n" : "") + run.substr(at, 80);
    const std::string wide = Lines(3, art) + std::string(2000, '\xDC') + "\r\n" + Lines(40, art);
    std::string wideShown = Lines(3, art);
    for (int k = 0; k < 25; ++k) wideShown += std::string(80, '\xDC') + "\r\n";
    wideShown += Lines(40, art);
    const std::string credits = Lines(10, art80) + std::string(235, '-') + "\r\n" + Lines(30, art80);
    const std::string broad = Lines(20, std::string(150, '\xB1') + std::string(150, '\xDB'));
    return {
        // Lower than wide: the whole picture.
        {"a banner", Lines(6, art + art + art), Lines(6, art + art + art), 3 * art.size(), 7, 80},
        // Taller than wide: cut to a square.
        {"a long scroll", Lines(300, art + "\xDB\xDB\xDB\xDB"), Lines(300, art + "\xDB\xDB\xDB\xDB"), art.size() + 4, 301, 80},
        // One line of 2,000 cells: broken every 80, the art as wide as that.
        {"a wide line", wide, wideShown, 80, 69, 80},
        // No line break at all: lines of 80.
        {"a text without line breaks", run, runShown, 80, 13, 80},
        // A line of 235 among art of 80: the art's 80 cells, where the art is.
        {"one long line over the art", credits, credits, 235, 42, 80},
        // Art of 300 cells: the middle 256 of them.
        {"art wider than 256 cells", broad, broad, 300, 21, 300},
    };
}

}  // namespace

TEST_F(Render, thumbnailsAreTheShrunkTopOfTheArt) {
    for (const ThumbnailCase& c : ThumbnailCases()) {
        const std::string input = Input("thumb.nfo", c.text);
        const std::string shown = Input("shown.nfo", c.shown);
        for (const char* centre : {"each", "whole"}) {
            // The picture of what the thumbnail shows, as a picture is made.
            const Result whole = Run({QStringLiteral("--centre"), QString::fromLatin1(centre), QString::fromStdString(shown), Out("whole.png")});
            ASSERT_EQ(whole.code, 0) << whole.err.toStdString();
            const QImage picture = Load(Out("whole.png"));
            ASSERT_EQ(picture.width() % static_cast<int>(c.columns), 0) << c.name;
            ASSERT_EQ(picture.height() % static_cast<int>(c.lines), 0) << c.name;
            const int cellWidth = picture.width() / static_cast<int>(c.columns);
            const int artWidth = std::min(picture.width(), static_cast<int>(c.artColumns) * cellWidth);
            const int width = std::min(artWidth, kThumbnailColumns * cellWidth);
            const int height = std::min(picture.height(), width);
            // Centred each, the art is in the middle; centred as a whole, its
            // lines start at the left edge.
            const int left = std::string_view(centre) == "each" ? (picture.width() - width) / 2 : (artWidth - width) / 2;
            const QImage top = picture.copy(left, 0, width, height);
            for (int size : {128, 256, 4096}) {
                SCOPED_TRACE(std::string(c.name) + ", centred " + centre + ", at " + std::to_string(size));
                const Result r = Run({QStringLiteral("--centre"), QString::fromLatin1(centre), QStringLiteral("--size"), QString::number(size),
                                      QString::fromStdString(input), Out("thumb.png")});
                ASSERT_EQ(r.code, 0) << r.err.toStdString();
                const QImage thumb = Load(Out("thumb.png"));
                // The larger side is `size`, or the top's own when that is smaller: never enlarged.
                EXPECT_EQ(std::max(thumb.width(), thumb.height()), std::min(size, std::max(width, height)));
                EXPECT_LE(thumb.height(), thumb.width());
                BoxShrink shrink(width, height, thumb.width(), thumb.height());
                for (int y = 0; y < height; ++y) shrink.AddRow(reinterpret_cast<const std::uint32_t*>(top.constScanLine(y)));
                QImage expected(thumb.width(), thumb.height(), QImage::Format_RGB32);
                for (int y = 0; y < expected.height(); ++y)
                    std::copy_n(shrink.Pixels().data() + static_cast<std::size_t>(y) * expected.width(), expected.width(),
                                reinterpret_cast<std::uint32_t*>(expected.scanLine(y)));
                EXPECT_TRUE(thumb == expected);
            }
        }
    }
}

// --centre takes the place of the settings file's choice, either way; without
// it the settings decide, as the viewer's picture does.
TEST_F(Render, theCentringOptionOverridesTheSettings) {
    const std::string settingsPath = home + "/Glintra_v1.0.ini";
    const std::string input = Input("art.nfo", "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\r\n\xDB\xDB\r\n\xDB\xDB\xDB\xDB\xDB\xDB\r\n");
    auto picture = [&](const char* settings, const QStringList& options) {
        QFile::remove(QString::fromStdString(settingsPath));
        if (settings) test::WriteFile(settingsPath, settings);
        const Result r = Run(options + QStringList{QString::fromStdString(input), Out("art.png")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return Load(Out("art.png"));
    };
    const char* whole = "[Options]\nCentreEachLine=0\n";
    const QImage each = picture(nullptr, {});
    const QImage asWhole = picture(whole, {});
    EXPECT_FALSE(each == asWhole);
    EXPECT_TRUE(picture(nullptr, {QStringLiteral("--centre"), QStringLiteral("whole")}) == asWhole);
    EXPECT_TRUE(picture(whole, {QStringLiteral("--centre=each")}) == each);
    EXPECT_TRUE(picture(whole, {QStringLiteral("--centre"), QStringLiteral("whole")}) == asWhole);
    EXPECT_TRUE(picture(nullptr, {QStringLiteral("--centre"), QStringLiteral("each")}) == each);
}

// Colour art's thumbnail: its cells in their own colours, of a file whose
// art lies past a zero byte and a large one whose top is art.
// Art whose SAUCE asks for 9-pixel cells and the DOS screen's tall pixels gets
// them from the DOS screen face, in the renderer and the thumbnailer as in the view.
TEST_F(Render, theDosScreenFaceTakesTheArtsCellsAsTheViewDoes) {
    if (!SystemDosFace()) GTEST_SKIP() << "no console fonts (console-setup-linux)";
    test::WriteFile(home + "/Glintra_v1.0.ini", std::string("[Options]\nFontName=") + DosScreenFaceName() + "\n");
    // 20 columns: a frame line that joins across the ninth columns, a side, letters.
    std::string sauce = "SAUCE00" + std::string(121, ' ');
    sauce[94] = 1;  // character art
    sauce[95] = 1;  // ANSI
    sauce[96] = 20;
    for (std::size_t k = 97; k < 128; ++k) sauce[k] = '\0';
    sauce[105] = 2 << 1 | 1 << 3;  // 9-pixel letter spacing, legacy aspect
    const std::string input = Input("nine.ans", "\x1B[1;33;44m" + std::string(20, '\xC4') + "\xB3 nine \xB3\x1B[0m\r\n\x1A" + sauce);
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const QImage viewer = ViewerPicture(input, scale, QString::fromStdString(dir.path().toStdString() + "/viewer.png"));
        const Result r = Run({QStringLiteral("--scale"), QString::number(scale), QString::fromStdString(input), Out("nine.png")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QImage rendered = Load(Out("nine.png"));
        // Two rows (the second wrapped at the width) of cells 16 pixels stretched to 22.
        EXPECT_EQ(rendered.width(), 20 * 9 * scale);
        EXPECT_EQ(rendered.height(), 2 * 22 * scale);
        EXPECT_TRUE(rendered == viewer);
        // The frame line is unbroken across the row, in the face's two colours only.
        int row = -1;
        for (int y = 0; y < 22 * scale && row < 0; ++y)
            if (rendered.pixel(0, y) == 0xFFFFFF55u) row = y;
        ASSERT_GE(row, 0);
        for (int x = 0; x < rendered.width(); ++x) EXPECT_EQ(rendered.pixel(x, row), 0xFFFFFF55u) << x;
    }
    const Result thumb = Run({QStringLiteral("--size"), QStringLiteral("64"), QString::fromStdString(input), Out("thumb.png")});
    ASSERT_EQ(thumb.code, 0) << thumb.err.toStdString();
    EXPECT_EQ(Load(Out("thumb.png")).width(), 64);
}

TEST_F(Render, aThumbnailOfColourArtShowsItsColours) {
    const std::string row = "\x1B[1;34;44m" + std::string(60, '\xDB') + "\x1B[0m\r\n";
    std::string rows;
    for (int i = 0; i < 12; ++i) rows += row;
    std::string large = rows;
    while (large.size() <= kThumbnailTextBytes) large += rows;
    for (const std::string& bytes : {std::string("\x1B[0m\x00", 5) + rows, large}) {
        SCOPED_TRACE(bytes.size());
        const std::string input = Input("thumb.ans", bytes);
        const Result r = Run({QStringLiteral("--size"), QStringLiteral("128"), QString::fromStdString(input), Out("thumb.png")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QImage thumb = Load(Out("thumb.png"));
        ASSERT_EQ(std::max(thumb.width(), thumb.height()), 128);
        // The bright blue blocks fill the middle of it.
        EXPECT_EQ(thumb.pixel(thumb.width() / 2, thumb.height() / 2) & 0xFFFFFF, 0x5555FFu);
    }
}

TEST_F(Render, aThumbnailOfLargeColourArtIsThatOfItsTop) {
    // Each row its own background, and later bytes that move back to the
    // top and draw there: a row the thumbnail shows left out, or the end of
    // the file not read, changes the picture.
    std::string top;
    for (int i = 0; i < 120; ++i) top += "\x1B[4" + std::to_string(i % 8) + ";3" + std::to_string(7 - i % 8) + "m" + std::string(70, '\xB1') + "\r\n";
    const std::string back = "\x1B[0m\x1B[3;5H\x1B[1;33;41m" + std::string(30, '\xDB');
    std::string large = top;
    while (large.size() <= kThumbnailTextBytes) large += "\x1B[0;32mrow\r\n";
    const std::string small = Input("small.ans", top + back), big = Input("big.ans", large + back);
    for (const char* scale : {"1", "4"}) {
        SCOPED_TRACE(scale);
        for (const auto& [input, output] : {std::pair{small, "small.png"}, std::pair{big, "big.png"}}) {
            const Result r = Run({QStringLiteral("--scale"), QString::fromLatin1(scale), QStringLiteral("--size"),
                                  QStringLiteral("256"), QString::fromStdString(input), Out(output)});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        }
        // Art taller than wide: the thumbnail is square.
        const QImage thumb = Load(Out("big.png"));
        EXPECT_EQ(thumb.width(), 256);
        EXPECT_EQ(thumb.height(), 256);
        EXPECT_TRUE(thumb == Load(Out("small.png")));
    }
}

TEST_F(Render, aThumbnailOfALargeTextReadsOnlyItsTop) {
    // Past kThumbnailTextBytes comes a line wider than the art: read whole, the
    // text would make a wider picture, and so another top.
    const std::string art = "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB Glintra \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB";
    std::string text = Lines(static_cast<int>(kThumbnailTextBytes / (art.size() + 2)) + 10, art);
    const std::string small = Input("small.nfo", Lines(200, art));
    text += std::string(200, 'x') + "\r\n";
    const std::string large = Input("large.nfo", text);
    ASSERT_EQ(Run({QStringLiteral("--size"), QStringLiteral("128"), QString::fromStdString(small), Out("small.png")}).code, 0);
    const Result r = Run({QStringLiteral("--size"), QStringLiteral("128"), QString::fromStdString(large), Out("large.png")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(Load(Out("large.png")) == Load(Out("small.png")));
}

TEST_F(Render, helpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h", "--version"}) {
        const Result r = Run({QString::fromLatin1(option), QStringLiteral("--bogus")});
        EXPECT_EQ(r.code, 0) << option;
        EXPECT_TRUE(r.err.isEmpty()) << option;
        const QString start = QString::fromLatin1(option[2] == 'v' ? "glintra-render " GLINTRA_VERSION "\n" : "Usage: glintra-render ");
        EXPECT_TRUE(r.out.startsWith(start)) << r.out.toStdString();
        // Every line fits a terminal of 80 columns, the list of encodings too.
        for (const QString& line : r.out.split(QLatin1Char('\n'))) EXPECT_LE(line.size(), 80) << line.toStdString();
    }
}

TEST_F(Render, writesNothingButItsOutputWithoutARuntimeFolderOrHome) {
    // As in a thumbnail sandbox: no runtime folder, a home that does not hold
    // the settings, and the temporary folder where the output goes.
    const QString tmp = dir.path() + QStringLiteral("/tmp"), emptyHome = dir.path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(tmp) && QDir().mkpath(emptyHome));
    for (const char* runtime : {"", "/nonexistent/run"}) {
        for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--size"), QStringLiteral("256")}}) {
            const Result r = Run(extra + QStringList{QString::fromStdString(kSample), tmp + QStringLiteral("/out.png")},
                                 [&](QProcessEnvironment& env) {
                                     env.remove(QStringLiteral("XDG_CONFIG_HOME"));
                                     if (*runtime)
                                         env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromLatin1(runtime));
                                     else
                                         env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
                                     env.insert(QStringLiteral("TMPDIR"), tmp);
                                     env.insert(QStringLiteral("HOME"), emptyHome);
                                 });
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("out.png")});
            EXPECT_EQ(QDir(emptyHome).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
            QFile::remove(tmp + QStringLiteral("/out.png"));
        }
    }
}

namespace {

struct BadRun {
    const char* name;
    QStringList args;  // $IN is the input below, $OUT a file in the output folder
    std::string input;
    const char* says;  // a part of the message
};

}  // namespace

TEST_F(Render, badInputOrCommandLinesEndInOneLineAndWriteNothing) {
    ASSERT_EQ(::mkfifo((dir.path().toStdString() + "/fifo").c_str(), 0600), 0);
    const QString fifo = dir.path() + QStringLiteral("/fifo");
    const QString in = QStringLiteral("$IN"), outPng = QStringLiteral("$OUT");
    const std::vector<BadRun> runs = {
        {"a missing input", {QStringLiteral("/nonexistent/x.nfo"), outPng}, "", "Cannot open file \"/nonexistent/x.nfo\""},
        {"a folder", {dir.path(), outPng}, "", "Cannot open file"},
        {"/dev/zero", {QStringLiteral("/dev/zero"), outPng}, "", "no text"},
        {"a FIFO without a writer", {fifo, outPng}, "", "no text"},
        {"an empty file", {in, outPng}, "", "no text"},
        {"a zero first byte", {in, outPng}, std::string("\0art", 4), "no text"},
        {"an empty thumbnail", {QStringLiteral("--size"), QStringLiteral("64"), in, outPng}, "", "no text"},
        {"an output in a missing folder", {in, dir.path() + QStringLiteral("/none/x.png")}, "art", "/none/x.png"},
        {"an output that is a folder", {in, QString::fromStdString(out)}, "art", "picture"},
        {"a thumbnail into a missing folder", {QStringLiteral("--size=32"), in, dir.path() + QStringLiteral("/none/x.png")}, "art", "/none/x.png"},
        {"the input as output", {in, in}, "art", "input"},
        {"an unknown option", {QStringLiteral("--colour"), in, outPng}, "art", "--colour"},
        {"a scale of 5", {QStringLiteral("--scale"), QStringLiteral("5"), in, outPng}, "art", "1 to 4"},
        {"a scale of words", {QStringLiteral("--scale=two"), in, outPng}, "art", "two"},
        {"a size of 0", {QStringLiteral("--size"), QStringLiteral("0"), in, outPng}, "art", "--size"},
        {"a size without a value", {in, outPng, QStringLiteral("--size")}, "art", "needs a value"},
        {"an unknown encoding", {QStringLiteral("--encoding"), QStringLiteral("klingon"), in, outPng}, "art", "klingon"},
        {"an unknown centring", {QStringLiteral("--centre"), QStringLiteral("middle"), in, outPng}, "art", "middle"},
        {"one file", {in}, "art", "output"},
        {"three files", {in, outPng, outPng}, "art", "too many"},
        {"a line break in a name", {QStringLiteral("/nonexistent/a\nb.nfo"), outPng}, "", "/nonexistent/a?b.nfo"},
    };
    for (const BadRun& run : runs) {
        SCOPED_TRACE(run.name);
        const std::string input = Input("in.nfo", run.input);
        QStringList args;
        for (const QString& a : run.args)
            args << (a == in ? QString::fromStdString(input) : a == outPng ? Out("x.png")
                                                                           : a);
        const Result r = Run(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("glintra-render: "))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith(QLatin1Char('\n')));
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(run.says))) << r.err.toStdString();
        EXPECT_EQ(OutFiles(), QStringList{});
        EXPECT_EQ(ReadBytes(input), run.input);
        EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/none")));
    }
}

TEST_F(Render, aFifoThatNeverDeliversEndsInAnError) {
    const std::string path = dir.path().toStdString() + "/silent";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    test::FifoWriter writer(path, {.pieces = {}, .pause = {}, .endless = false, .holdOpen = true});
    for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--size"), QStringLiteral("128")}}) {
        const Result r = Run(extra + QStringList{QString::fromStdString(path), Out("x.png")});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("no text"))) << r.err.toStdString();
    }
    writer.Stop();
    EXPECT_EQ(writer.Failure(), "");
    EXPECT_EQ(OutFiles(), QStringList{});
}

namespace {

// Texts made to break a reader or a drawer: random bytes, every byte value,
// broken UTF-8 and UTF-16, control characters, tabs, lone CRs, one long line.
std::vector<std::string> HostileTexts() {
    std::mt19937 random(2027);
    std::vector<std::string> texts;
    auto bytes = [&](std::size_t n, int low, int high) {
        std::uniform_int_distribution<int> pick(low, high);
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(pick(random));
        return s;
    };
    for (std::size_t n : {1u, 2u, 3u, 17u, 512u, 4096u, 70000u}) {
        texts.push_back(bytes(n, 1, 255));
        texts.push_back(bytes(n, 0, 31));
    }
    std::string all;
    for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
    texts.push_back(all);
    texts.push_back("\xEF\xBB\xBF" + bytes(999, 128, 255));                        // a UTF-8 mark over broken sequences
    texts.push_back("\xFF\xFE" + bytes(1001, 0, 255));                             // UTF-16 LE of an odd length
    texts.push_back(std::string("\xFE\xFF\xD8\x00\xDC\x00\x00\x41\xDB\xFF", 10));  // UTF-16 BE, lone surrogates
    texts.push_back(std::string("a\0b\0c\0\r\0\n\0", 10) + bytes(300, 0, 255));
    texts.push_back(std::string(5000, '\t') + "x\r\n\t\t\t");
    texts.push_back(std::string(3000, '\r'));
    texts.push_back(std::string(3000, '\n') + "\xDB");
    texts.push_back(std::string(40000, '\xDB'));  // wider than many image readers take
    texts.push_back("\xC0\xAF\xE0\x80\xAF\xF8\x88\x80\x80\x80\xED\xA0\x80 overlong and surrogate UTF-8");
    return texts;
}

}  // namespace

TEST_F(Render, hostileTextsEndInAPictureOrOneLine) {
    const std::string output = out + "/hostile.png";
    int pictures = 0;
    for (const std::string& text : HostileTexts()) {
        const std::string input = Input("hostile.nfo", text);
        for (EncodingChoice encoding : {EncodingChoice::Auto, EncodingChoice::Utf8, EncodingChoice::Utf16}) {
            for (std::optional<int> size : {std::optional<int>{}, std::optional<int>{96}}) {
                SCOPED_TRACE(std::to_string(text.size()) + " bytes, " + std::string(EncodingKey(encoding)) +
                             (size ? ", thumbnail" : ", picture"));
                RenderOptions options;
                options.input = input;
                options.output = output;
                options.encoding = encoding;
                options.size = size;
                try {
                    RunRender(options, RenderAppearance{});
                    // A whole PNG: its header read, and a thumbnail read whole.
                    QImageReader reader(QString::fromStdString(output), "png");
                    const QSize shape = reader.size();
                    ASSERT_TRUE(reader.canRead() && shape.isValid());
                    if (size) {
                        EXPECT_LE(std::max(shape.width(), shape.height()), *size);
                        EXPECT_FALSE(reader.read().isNull());
                    }
                    ++pictures;
                } catch (const Exception& e) {
                    const std::string message = e.what();
                    EXPECT_FALSE(message.empty());
                    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
                    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(output))) << message;
                }
                QFile::remove(QString::fromStdString(output));
                ASSERT_EQ(OutFiles(), QStringList{});
            }
        }
    }
    EXPECT_GT(pictures, 0);
}

TEST_F(Render, encodingNamesAreTakenInAnyLetterCase) {
    const std::string input = Input("in.nfo", "caf\xC3\xA9 \xDB\xDB");
    ASSERT_EQ(Run({QStringLiteral("--encoding"), QStringLiteral("utf-8"), QString::fromStdString(input), Out("lower.png")}).code, 0);
    for (const QStringList& option : {QStringList{QStringLiteral("--encoding"), QStringLiteral("UTF-8")},
                                      QStringList{QStringLiteral("--encoding=Utf-8")}}) {
        const Result r = Run(option + QStringList{QString::fromStdString(input), Out("x.png")});
        ASSERT_EQ(r.code, 0) << option.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(Load(Out("x.png")) == Load(Out("lower.png"))) << option.join(' ').toStdString();
    }
    EXPECT_EQ(Run({QStringLiteral("--encoding=CP437"), QString::fromStdString(input), Out("x.png")}).code, 0);
}

namespace {

// Reads a FIFO to its end in a thread of its own, as a program at the other
// end of a pipe would; gives up after a while when no writer comes.
class FifoReader {
public:
    explicit FifoReader(const std::string& path)
        : thread_([this, path] {
              // Opened without waiting for a writer; its end is seen once one
              // has come and gone (POLLHUP), or by the time limit.
              const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
              if (fd < 0) return;
              const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
              while (!stop_ && std::chrono::steady_clock::now() < until) {
                  pollfd p{fd, POLLIN, 0};
                  if (::poll(&p, 1, 50) <= 0) continue;
                  char buffer[65536];
                  const ssize_t n = ::read(fd, buffer, sizeof buffer);
                  if (n > 0) bytes_.append(buffer, static_cast<std::size_t>(n));
                  else if (n == 0 || errno != EAGAIN) break;
              }
              ::close(fd);
          }) {}
    ~FifoReader() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Waits for the end of the writer's bytes.
    const std::string& Bytes() {
        thread_.join();
        return bytes_;
    }

private:
    std::atomic<bool> stop_{false};
    std::string bytes_;
    std::thread thread_;
};

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

}  // namespace

TEST_F(Render, aFifoOrADeviceIsWrittenIntoAndNeverReplaced) {
    const std::string input = kSample;
    for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--size"), QStringLiteral("128")}}) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        ASSERT_EQ(Run(extra + QStringList{QString::fromStdString(input), Out("plain.png")}).code, 0);
        const std::string expected = ReadBytes(out + "/plain.png");
        QFile::remove(Out("plain.png"));

        // A FIFO read by another program: it gets the picture, and stays a FIFO.
        const std::string fifo = out + "/pipe";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        {
            FifoReader reader(fifo);
            const Result r = Run(extra + QStringList{QString::fromStdString(input), QString::fromStdString(fifo)});
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            EXPECT_TRUE(reader.Bytes() == expected);
        }
        EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
        // Nobody reads it: the error at once, not a wait for a reader.
        const Result unread = Run(extra + QStringList{QString::fromStdString(input), QString::fromStdString(fifo)});
        EXPECT_EQ(unread.code, 1);
        EXPECT_EQ(unread.err.count(QLatin1Char('\n')), 1) << unread.err.toStdString();
        EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
        ::unlink(fifo.c_str());

        // A character device (the null device, made here where that is allowed).
        const std::string null = out + "/null";
        if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
            const Result r = Run(extra + QStringList{QString::fromStdString(input), QString::fromStdString(null)});
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_TRUE(S_ISCHR(StatOf(null).st_mode));
            ::unlink(null.c_str());
        }
        EXPECT_EQ(OutFiles(), QStringList{});
    }
}

TEST_F(Render, aSocketIsRefusedAndAnEmptyFileIsWrittenInPlace) {
    const std::string input = kSample;
    // A socket is neither a file nor a stream to write into.
    const std::string socketPath = out + "/socket";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const Result refused = Run({QString::fromStdString(input), QString::fromStdString(socketPath)});
    ::close(sock);
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err.count(QLatin1Char('\n')), 1) << refused.err.toStdString();
    EXPECT_TRUE(S_ISSOCK(StatOf(socketPath).st_mode));
    ::unlink(socketPath.c_str());

    for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--size"), QStringLiteral("128")}}) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        // An empty file made by the caller, who may hold it open to read the
        // picture back: the same file gets the bytes.
        const std::string made = out + "/made.png";
        test::WriteFile(made, "");
        const int held = ::open(made.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        const ino_t inode = StatOf(made).st_ino;
        const Result r = Run(extra + QStringList{QString::fromStdString(input), QString::fromStdString(made)});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(StatOf(made).st_ino, inode);
        char head[8] = {};
        EXPECT_EQ(::pread(held, head, sizeof head, 0), 8);
        EXPECT_EQ(std::string(head, 8), std::string("\x89PNG\r\n\x1A\n", 8));
        ::close(held);
        // A picture that was there is replaced whole, by a new file.
        const Result again = Run(extra + QStringList{QString::fromStdString(input), QString::fromStdString(made)});
        EXPECT_EQ(again.code, 0) << again.err.toStdString();
        EXPECT_NE(StatOf(made).st_ino, inode);
        EXPECT_EQ(OutFiles(), QStringList{QStringLiteral("made.png")});
        QFile::remove(QString::fromStdString(made));
    }
}

TEST_F(Render, aHugeFontGivesAThumbnailOfTheSameArt) {
    // The largest size the settings file can hold: drawn no larger than the
    // thumbnail needs, it still shows the art, lit where the art is lit.
    const std::string settingsPath = home + "/Glintra_v1.0.ini";
    const auto litShare = [](const QImage& image) {
        std::int64_t lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) lit += qGreen(image.pixel(x, y));
        return static_cast<double>(lit) / (255.0 * image.width() * image.height());
    };
    for (int size : {128, 256}) {
        SCOPED_TRACE(size);
        test::WriteFile(settingsPath, "[Options]\nFontSize=9\n");
        ASSERT_EQ(Run({QStringLiteral("--size"), QString::number(size), QString::fromStdString(kSample), Out("nine.png")}).code, 0);
        test::WriteFile(settingsPath, "[Options]\nFontSize=2147483647\n");
        const Result r = Run({QStringLiteral("--size"), QString::number(size), QString::fromStdString(kSample), Out("huge.png")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QImage nine = Load(Out("nine.png")), huge = Load(Out("huge.png"));
        EXPECT_EQ(std::max(huge.width(), huge.height()), size);
        EXPECT_NEAR(litShare(huge), litShare(nine), 0.5 * litShare(nine));
    }
}
