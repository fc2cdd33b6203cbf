// A screen of CP437 art (80 x 50 cells) drawn cell by cell with DrawCellArt,
// against the same lines drawn as font glyphs, at device pixel ratios 1 and 2.
#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/cell_art.h"
#include "platform/core/codepages.h"
#include "platform/core/tfont.h"
#include "platform/qt_font.h"

namespace {

void EnsureApplication() {
    static std::unique_ptr<QGuiApplication> app;
    if (app || QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "glintra_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
}

// Dense art: every cell an art byte, as in a big block logo.
std::vector<std::string> ArtScreen(int cols, int rows) {
    std::mt19937 random(437);
    std::vector<unsigned char> art;
    for (int b = 0xB0; b <= 0xDF; ++b) art.push_back(static_cast<unsigned char>(b));
    art.push_back(0xFE);
    std::uniform_int_distribution<std::size_t> pick(0, art.size() - 1);
    std::vector<std::string> lines(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), ' '));
    for (auto& line : lines) {
        for (auto& ch : line) ch = static_cast<char>(art[pick(random)]);
    }
    return lines;
}

struct Screen {
    QImage image;
    QFont font;
    int cellW = 8, cellH = 16;
    std::vector<std::string> lines;
};

Screen MakeScreen(double dpr) {
    EnsureApplication();
    glintra::TFont tfont;
    tfont.SetName("MSI Console");
    tfont.SetCharset(glintra::OEM_CHARSET);
    tfont.SetSize(12);
    Screen s;
    s.font = glintra::ToQFont(tfont);
    const QFontMetrics metrics(s.font);
    s.cellW = metrics.horizontalAdvance(QLatin1Char('M'));
    s.cellH = metrics.height();
    s.lines = ArtScreen(80, 50);
    s.image = QImage(static_cast<int>(80 * s.cellW * dpr), static_cast<int>(50 * s.cellH * dpr),
                     QImage::Format_ARGB32_Premultiplied);
    s.image.setDevicePixelRatio(dpr);
    return s;
}

void BM_CellArtScreen(benchmark::State& state) {
    Screen s = MakeScreen(static_cast<double>(state.range(0)) / 100.0);
    const QColor lime(0, 255, 0);
    for (auto _ : state) {
        s.image.fill(Qt::black);
        QPainter painter(&s.image);
        for (std::size_t r = 0; r < s.lines.size(); ++r) {
            for (std::size_t c = 0; c < s.lines[r].size(); ++c) {
                const QRectF cell(static_cast<double>(c) * s.cellW, static_cast<double>(r) * s.cellH, s.cellW, s.cellH);
                glintra::DrawCellArt(painter, cell, static_cast<unsigned char>(s.lines[r][c]), lime);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 80 * 50);
}
BENCHMARK(BM_CellArtScreen)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_GlyphScreen(benchmark::State& state) {
    Screen s = MakeScreen(static_cast<double>(state.range(0)) / 100.0);
    std::vector<QString> decoded;
    for (const auto& line : s.lines) {
        const std::u16string u = glintra::Decode(line, glintra::CodePageForCharset(glintra::OEM_CHARSET));
        decoded.push_back(QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size())));
    }
    for (auto _ : state) {
        s.image.fill(Qt::black);
        QPainter painter(&s.image);
        painter.setFont(s.font);
        painter.setPen(QColor(0, 255, 0));
        const QFontMetrics metrics(s.font);
        for (std::size_t r = 0; r < decoded.size(); ++r) {
            painter.drawText(0, static_cast<int>(r) * s.cellH + metrics.ascent(), decoded[r]);
        }
    }
    state.SetItemsProcessed(state.iterations() * 80 * 50);
}
BENCHMARK(BM_GlyphScreen)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
