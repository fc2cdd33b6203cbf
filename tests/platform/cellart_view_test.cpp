// The text view draws CP437 art as cells that tile: the view is rendered
// offscreen at the font sizes of 9, 12, 14 and 24 points and at the screen
// scales 1, 1.25, 1.5 and 2 (each scale in a child run of this test, as the
// scale is fixed when the application starts), and blocks must be solid,
// shades even and seamless, and frames closed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QWidget>

#include "cellart_test_support.h"
#include "core/text/text_buffer.h"
#include "platform/tmemo.h"

namespace glintra::test {
namespace {

constexpr char kScaleVariable[] = "GLINTRA_CELLART_SCALE";

// Runs the ArtViewAtScale tests in a child with the screen at `scale`.
TEST(ArtView, ArtTilesAtEveryScreenScale) {
    for (double scale : kArtRatios) {
        SCOPED_TRACE(scale);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        env.insert(QString::fromLatin1(kScaleVariable), QString::number(scale));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ArtViewAtScale.*")});
        ASSERT_TRUE(child.waitForFinished(300000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 4 tests")) << output.toStdString();
    }
}

class ArtViewAtScale : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty(kScaleVariable)) GTEST_SKIP() << "run by ArtView.ArtTilesAtEveryScreenScale";
        scale_ = qEnvironmentVariable(kScaleVariable).toDouble();
        window_.resize(1000, 800);
        memo_ = new TMemo(&window_);
        memo_->setGeometry(window_.rect());
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        memo_->clearFocus();  // no caret over the art
    }

    // Shows `rows` (UTF-8 CP437 characters) in the view at `points` and takes
    // the view's pixels, in device pixels of the screen.
    ArtImage Show(const std::vector<std::string>& rows, int points, std::uint8_t charset = OEM_CHARSET) {
        std::string bytes;
        for (const auto& row : rows) bytes += Oem(row) + "\r\n";
        TFont font = memo_->Font();
        font.SetName("MSI Console");
        font.SetCharset(charset);
        font.SetSize(points);
        font.SetColor(clLime);
        memo_->SetFont(font);
        memo_->SetColor(clBlack);
        memo_->SetText(TextBuffer::FromBytes(bytes));
        ArtImage art;
        const QPixmap shot = memo_->viewport()->grab();
        EXPECT_DOUBLE_EQ(shot.devicePixelRatio(), scale_);
        art.image = shot.toImage().convertToFormat(QImage::Format_RGB32);
        art.foreground = qRgb(0, 255, 0);
        art.background = qRgb(0, 0, 0);
        return art;
    }

    // The bounding box of the art's pixels.
    static QRect Drawn(const ArtImage& art) {
        QRect box;
        for (int y = 0; y < art.image.height(); ++y) {
            for (int x = 0; x < art.image.width(); ++x) {
                if (art.Fg(x, y)) box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    double scale_ = 1;
    QWidget window_;
    TMemo* memo_ = nullptr;
};

std::string Repeat(const std::string& utf8, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += utf8;
    return s;
}

TEST_F(ArtViewAtScale, BlockRowsHaveNoBackgroundPixelInside) {
    for (int points : kArtPoints) {
        SCOPED_TRACE(points);
        const auto art = Show(std::vector<std::string>(6, Repeat("█", 12)), points);
        const QRect block = Drawn(art);
        EXPECT_EQ(block.width(), 12 * memo_->CellWidth());
        EXPECT_EQ(block.height(), 6 * memo_->CellHeight());
        EXPECT_EQ(art.FgCount(block), block.width() * block.height());
        EXPECT_EQ(art.StrayPixels(), 0);
    }
}

TEST_F(ArtViewAtScale, ShadesCoverTheirShareAndTileWithoutSeams) {
    const std::vector<std::pair<std::string, double>> shades = {{"░", 0.25}, {"▒", 0.5}, {"▓", 0.75}};
    for (int points : kArtPoints) {
        SCOPED_TRACE(points);
        for (const auto& [shade, share] : shades) {
            SCOPED_TRACE(shade);
            // A row of full blocks on top marks where the shaded cells are.
            std::vector<std::string> rows = {Repeat("█", 12)};
            for (int i = 0; i < 8; ++i) rows.push_back(Repeat(shade, 12));
            const auto art = Show(rows, points);
            const QRect drawn = Drawn(art);
            const QRect area(drawn.left(), drawn.top() + memo_->CellHeight(), 12 * memo_->CellWidth(),
                             8 * memo_->CellHeight());
            ASSERT_EQ(art.FgCount(QRect(drawn.topLeft(), QSize(area.width(), memo_->CellHeight()))),
                      area.width() * memo_->CellHeight());
            EXPECT_NEAR(static_cast<double>(art.FgCount(area)) / (area.width() * area.height()), share, 0.03);
            const int px = Period(art, area, true, 32), py = Period(art, area, false, 32);
            EXPECT_GT(px, 0);
            EXPECT_GT(py, 0);
            EXPECT_LT(px, area.width() / 4);
            EXPECT_LT(py, area.height() / 4);
            EXPECT_EQ(art.StrayPixels(), 0);
        }
    }
}

TEST_F(ArtViewAtScale, FramesAreClosed) {
    struct Frame {
        std::vector<std::string> rows;
        int foregroundRegions, backgroundRegions;
    };
    const std::vector<Frame> frames = {
        {{"╔════╗", "║    ║", "╚════╝"}, 2, 3},  // two rings; outside, the gap, inside
        {{"┌────┐", "│    │", "└────┘"}, 1, 2},
        {{"╔══╦══╗", "║  ║  ║", "╠══╬══╣", "║  ║  ║", "╚══╩══╝"}, 5, 6},
        {{"┌──┬──┐", "│  │  │", "├──┼──┤", "│  │  │", "└──┴──┘"}, 1, 5},
    };
    for (int points : kArtPoints) {
        SCOPED_TRACE(points);
        for (const Frame& frame : frames) {
            SCOPED_TRACE(frame.rows[0]);
            const auto art = Show(frame.rows, points);
            EXPECT_EQ(CountRegions(art, true), frame.foregroundRegions);
            EXPECT_EQ(CountRegions(art, false), frame.backgroundRegions);
            EXPECT_EQ(art.StrayPixels(), 0);
        }
    }
}

// With another character set the same bytes are letters of its code page and
// come from the font.
TEST_F(ArtViewAtScale, OtherCharacterSetsDrawTheBytesAsLetters) {
    const auto oem = Show(std::vector<std::string>(3, Repeat("█", 8)), 12);
    const QRect block = Drawn(oem);
    ASSERT_EQ(oem.FgCount(block), block.width() * block.height());
    const auto cyrillic = Show(std::vector<std::string>(3, Repeat("█", 8)), 12, RUSSIAN_CHARSET);
    const int fg = cyrillic.FgCount(cyrillic.image.rect());
    EXPECT_LT(fg, block.width() * block.height() / 2);
    EXPECT_GT(cyrillic.StrayPixels(), 0);  // antialiased glyphs
}

}  // namespace
}  // namespace glintra::test
