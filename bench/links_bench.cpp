// Addresses, wrapping and pictures in the view: finding the addresses of one
// screen, painting a screen with both on anywhere in a 100 MiB text, turning
// wrapping on for that text and for a 50 MiB line, and a 16 KiB art file saved
// as a picture at scale 2. Texts are made here, not read from disk.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "core/text/link_finder.h"
#include "core/text/text_buffer.h"
#include "platform/tmemo.h"

namespace {

// A widgets application before any benchmark runs (the other benchmarks take
// the one that exists).
QApplication* App() {
    static std::unique_ptr<QApplication> app;
    if (!app && !QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "glintra_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    return app.get();
}
[[maybe_unused]] const bool kAppMade = App() != nullptr;

// An NFO-like line of `width` bytes: art, words and now and then an address.
std::string Line(std::size_t i, std::size_t width = 78) {
    std::string line = "\xDB\xB2\xB1 ";
    switch (i % 5) {
    case 0: line += "Site: www.group" + std::to_string(i % 97) + ".org  mail crew@group.net "; break;
    case 1: line += "Board http://board.example.net/nfo?id=" + std::to_string(i) + " "; break;
    default: line += "Release notes and greetings to all the groups of the scene "; break;
    }
    while (line.size() < width) line += "\xB0";
    line.resize(width);
    return line;
}

std::string Text(std::size_t bytes, std::size_t width = 78) {
    std::string text;
    text.reserve(bytes + 200);
    for (std::size_t i = 0; text.size() < bytes; ++i) text += Line(i, width) + "\r\n";
    return text;
}

void FindLinksOfOneScreen(benchmark::State& state) {
    std::vector<std::u16string> screen;
    for (std::size_t i = 0; i < 50; ++i) {
        const std::string line = Line(i, 160);
        screen.emplace_back(line.begin(), line.end());
    }
    for (auto _ : state)
        for (const auto& line : screen) benchmark::DoNotOptimize(glintra::FindLinks(line));
}
BENCHMARK(FindLinksOfOneScreen)->Unit(benchmark::kMicrosecond);

std::unique_ptr<glintra::TMemo> Memo(const std::string& text) {
    auto memo = std::make_unique<glintra::TMemo>();
    memo->resize(732, 420);
    memo->show();
    memo->SetText(glintra::TextBuffer::FromBytes(text));
    return memo;
}

// One screen painted with addresses and wrapping on, at the start, middle
// and end of a 100 MiB text of wide lines (each wraps into two rows).
void PaintScreenWrappedWithLinks(benchmark::State& state) {
    static const auto memo = [] {
        auto m = Memo(Text(100u << 20, 150));
        m->SetWordWrap(true);
        return m;
    }();
    QScrollBar* bar = memo->verticalScrollBar();
    bar->setValue(static_cast<int>(static_cast<double>(bar->maximum()) * static_cast<double>(state.range(0)) / 100));
    QImage target(memo->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        memo->viewport()->render(&painter);
    }
}
BENCHMARK(PaintScreenWrappedWithLinks)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void WrapOn(benchmark::State& state, const std::string& text) {
    const auto memo = Memo(text);
    for (auto _ : state) {
        memo->SetWordWrap(true);
        QCoreApplication::processEvents();
        state.PauseTiming();
        memo->SetWordWrap(false);
        state.ResumeTiming();
    }
}
void WrapOn100MiBFile(benchmark::State& state) {
    static const std::string text = Text(100u << 20, 150);  // every line wraps
    WrapOn(state, text);
}
void WrapOn50MiBLine(benchmark::State& state) {
    static const std::string text = [] {
        std::string line;
        line.reserve(50u << 20);
        while (line.size() < (50u << 20)) line += "\xDB\xDB\xB1 lorem ipsum www.example.org ";
        return line;
    }();
    WrapOn(state, text);
}
BENCHMARK(WrapOn100MiBFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WrapOn50MiBLine)->Unit(benchmark::kMillisecond)->Iterations(5);

void SavePicture16KiBScale2(benchmark::State& state) {
    const auto memo = Memo(Text(16u << 10));
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/picture.png";
    for (auto _ : state) memo->SavePicture(path, 2);
}
BENCHMARK(SavePicture16KiBScale2)->Unit(benchmark::kMillisecond);

}  // namespace
