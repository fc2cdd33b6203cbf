// Screens of CP437 art drawn with the cell art module, one call per cell and in
// runs of equal bytes, against the same lines drawn as font glyphs. Screens are
// 80 x 50 cells of the 12-point view font: a worst case where every cell is a
// different art byte, and the artiest 50-line window of each corpus file.
#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cell_art.h"
#include "core/text/codepages.h"
#include "core/layout/tfont.h"
#include "platform/qt_font.h"

namespace {

// Both kinds of screen are cut to this size and the canvas is made to hold exactly it, so a change
// here moves all three together.
constexpr int kCols = 80, kRows = 50;

// Fonts and their metrics need a live application object, and Qt allows only one per process, so
// one already made elsewhere in the binary is used as it is. The arguments are static because Qt
// keeps references to them for the application's whole life.
void EnsureApplication() {
    static std::unique_ptr<QGuiApplication> app;
    if (app || QCoreApplication::instance()) return;
    // Must come before the constructor below, which picks the platform from this variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "glintra_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
}

using Screen = std::vector<std::string>;

// Every cell an art byte, picked at random: almost no runs.
Screen DenseScreen() {
    // The seed is fixed, so repeated runs of one build draw the same screen.
    std::mt19937 random(437);
    std::vector<unsigned char> art;
    for (int b = 0; b < 256; ++b) {
        if (glintra::IsCellArt(static_cast<unsigned char>(b))) art.push_back(static_cast<unsigned char>(b));
    }
    // Both bounds are inclusive, hence the - 1; the list must hold at least one byte, or the bound
    // would wrap round.
    std::uniform_int_distribution<std::size_t> pick(0, art.size() - 1);
    Screen lines(kRows, std::string(kCols, ' '));
    for (auto& line : lines) {
        for (auto& ch : line) ch = static_cast<char>(art[pick(random)]);
    }
    return lines;
}

// For each corpus file, its 50 lines (cut to 80 columns) with the most art. The corpus
// is the folder named by GLINTRA_CORPUS_DIR (with files/ inside); without it, none.
std::vector<Screen> CorpusScreens() {
    namespace fs = std::filesystem;
    const char* dir = std::getenv("GLINTRA_CORPUS_DIR");
    if (!dir || !*dir) return {};
    const fs::path corpus = fs::path(dir) / "files";
    std::vector<Screen> screens;
    // With an error code, a folder that can't be opened gives an empty walk instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(corpus, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        Screen lines;
        std::string line;
        for (char c : bytes.str()) {
            // Only LF ends a line and CR is dropped, so CR LF and LF files split alike.
            if (c == '\n' || c == '\r') {
                if (c == '\n') lines.push_back(line.substr(0, kCols)), line.clear();
            } else {
                line += c;
            }
        }
        // The text after the last LF; even an empty file therefore has one line.
        lines.push_back(line.substr(0, kCols));
        std::vector<int> art;
        for (const auto& l : lines) {
            int n = 0;
            for (char c : l) n += glintra::IsCellArt(static_cast<unsigned char>(c)) ? 1 : 0;
            art.push_back(n);
        }
        std::size_t best = 0;
        int bestArt = -1;
        for (std::size_t start = 0; start < lines.size(); ++start) {
            int sum = 0;
            for (std::size_t i = start; i < std::min(lines.size(), start + kRows); ++i) sum += art[i];
            if (sum > bestArt) bestArt = sum, best = start;
        }
        // A file with no art byte adds no screen.
        if (bestArt <= 0) continue;
        screens.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(best),
                             lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), best + kRows)));
    }
    return screens;
}

// Cell sizes are in logical units, while the image is measured in device pixels.
struct Canvas {
    QImage image;
    QFont font;
    int cellW = 8, cellH = 16;
};

Canvas MakeCanvas(double dpr) {
    EnsureApplication();
    glintra::TFont tfont;
    tfont.SetName("MSI Console");
    tfont.SetCharset(glintra::OEM_CHARSET);
    tfont.SetSize(12);
    Canvas c;
    c.font = glintra::ToQFont(tfont);
    const QFontMetrics metrics(c.font);
    c.cellW = metrics.horizontalAdvance(QLatin1Char('M'));
    c.cellH = metrics.height();
    // With cells of 8 x 16 and a ratio of 2, the image is 1280 x 1600 pixels, and painters still
    // see 640 x 800 units.
    c.image = QImage(static_cast<int>(kCols * c.cellW * dpr), static_cast<int>(kRows * c.cellH * dpr),
                     QImage::Format_ARGB32_Premultiplied);
    c.image.setDevicePixelRatio(dpr);
    return c;
}

// With runs, equal neighbours share one call: DB DB DB B1 takes two calls, of 3 cells and 1,
// instead of four. The rectangle is that of the run's first cell; the length goes separately.
void DrawArt(QPainter& painter, const Canvas& c, const Screen& screen, bool runs) {
    const QColor lime(0, 255, 0);
    for (std::size_t r = 0; r < screen.size(); ++r) {
        const std::string& line = screen[r];
        for (std::size_t col = 0; col < line.size();) {
            const auto byte = static_cast<unsigned char>(line[col]);
            std::size_t n = 1;
            if (runs) {
                while (col + n < line.size() && line[col + n] == line[col]) ++n;
            }
            const QRectF cell(static_cast<double>(col) * c.cellW, static_cast<double>(r) * c.cellH, c.cellW, c.cellH);
            glintra::DrawCellArtRun(painter, cell, static_cast<int>(n), byte, lime);
            col += n;
        }
    }
}

// Draws each line in one call. The y given to drawText is the baseline, so the ascent is added to
// the row's top.
void DrawGlyphs(QPainter& painter, const Canvas& c, const std::vector<QString>& lines) {
    painter.setFont(c.font);
    painter.setPen(QColor(0, 255, 0));
    const QFontMetrics metrics(c.font);
    for (std::size_t r = 0; r < lines.size(); ++r) {
        painter.drawText(0, static_cast<int>(r) * c.cellH + metrics.ascent(), lines[r]);
    }
}

std::vector<QString> Decoded(const Screen& screen) {
    std::vector<QString> out;
    for (const auto& line : screen) {
        const std::u16string u = glintra::Decode(line, glintra::CodePageForCharset(glintra::OEM_CHARSET));
        out.push_back(QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size())));
    }
    return out;
}

// Arguments: device pixel ratio in percent; 0 per cell, 1 in runs, 2 glyphs.
void Run(benchmark::State& state, const std::vector<Screen>& screens) {
    // The canvas and the decoded text are made before the loop, so neither is timed; clearing the
    // image and opening the painter are timed in every mode.
    Canvas c = MakeCanvas(static_cast<double>(state.range(0)) / 100.0);
    const int mode = static_cast<int>(state.range(1));
    std::vector<std::vector<QString>> decoded;
    for (const auto& s : screens) decoded.push_back(Decoded(s));
    for (auto _ : state) {
        for (std::size_t i = 0; i < screens.size(); ++i) {
            c.image.fill(Qt::black);
            QPainter painter(&c.image);
            if (mode == 2) {
                DrawGlyphs(painter, c, decoded[i]);
            } else {
                DrawArt(painter, c, screens[i], mode == 1);
            }
        }
    }
    // Items are screens: the per-item time is the time of one screen.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(screens.size()));
    state.counters["screens"] = static_cast<double>(screens.size());
}

void BM_DenseScreen(benchmark::State& state) { Run(state, {DenseScreen()}); }
BENCHMARK(BM_DenseScreen)
    ->ArgsProduct({{100, 200}, {0, 1, 2}})
    ->ArgNames({"dpr%", "mode"})
    ->Unit(benchmark::kMillisecond);

void BM_CorpusScreens(benchmark::State& state) {
    // Static, so the corpus is read once for all argument pairs and repetitions.
    static const std::vector<Screen> screens = CorpusScreens();
    if (screens.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    Run(state, screens);
}
BENCHMARK(BM_CorpusScreens)
    ->ArgsProduct({{100, 200}, {0, 1, 2}})
    ->ArgNames({"dpr%", "mode"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
