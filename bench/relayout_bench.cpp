// Relayout of a wrapped text: the view resized by a column, and a step of the
// font's size, on generated 1 MiB and 100 MiB NFO files (lines of up to 79
// characters), at a width where no line wraps and at one where most do. Each
// step is timed to its first frame painted; the layout is whole then.
//   glintra_bench --benchmark_filter='Relayout|WrapIndex' --benchmark_repetitions=5
// The files are made by bench/gen_nfo.py into $GLINTRA_BENCH_DATA (default
// /tmp/glintra-bench) on first use, as for the load benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "core/text/text_buffer.h"
#include "core/layout/tfont.h"
#include "core/layout/wrap_layout.h"
#include "platform/tmemo.h"
#include "bench_app.h"

namespace {

const char* const kSizes[] = {"1M", "100M"};

std::string Generator() {
    if (const char* env = std::getenv("GLINTRA_GEN_NFO")) return env;
    return GLINTRA_GEN_NFO;
}

// The bytes of the generated file of `size`, made once.
const std::string& NfoBytes(int index) {
    static std::string held[std::size(kSizes)];
    std::string& bytes = held[index];
    if (!bytes.empty()) return bytes;
    const char* env = std::getenv("GLINTRA_BENCH_DATA");
    const std::string dir = env && *env ? env : "/tmp/glintra-bench";
    const std::string path = dir + "/" + kSizes[index] + ".nfo";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        ::mkdir(dir.c_str(), 0755);
        const std::string command = "python3 '" + Generator() + "' file '" + path + "' --size " + kSizes[index] + " >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "cannot generate %s\n", path.c_str());
            std::exit(1);
        }
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

// A shown, wrapped view of the file, `columns` wide.
std::unique_ptr<glintra::TMemo> WrappedMemo(int index, int columns) {
    glintra::bench::BenchApp();
    auto memo = std::make_unique<glintra::TMemo>();
    memo->resize(732, 480);
    memo->show();
    memo->SetText(glintra::TextBuffer::FromBytes(NfoBytes(index)));
    memo->SetWordWrap(true);
    const int frame = memo->width() - memo->viewport()->width();
    memo->resize(columns * memo->CellWidth() + frame, 480);
    QCoreApplication::processEvents();
    return memo;
}

void PaintFrame(glintra::TMemo& memo, QImage& target) {
    QPainter painter(&target);
    memo.viewport()->render(&painter);
}

// The view a column narrower and back, each step to its first frame painted:
// a live resize. Arguments: the file (0: 1 MiB, 1: 100 MiB), the columns.
void BM_Relayout(benchmark::State& state) {
    const auto memo = WrappedMemo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QImage target(memo->viewport()->size(), QImage::Format_RGB32);
    const int wide = memo->width();
    const int narrow = wide - memo->CellWidth();
    // The first step at a width makes the room its rows take; the steps of a
    // live resize after it are timed.
    memo->resize(narrow, memo->height());
    memo->resize(wide, memo->height());
    bool toNarrow = true;
    for (auto _ : state) {
        memo->resize(toNarrow ? narrow : wide, memo->height());
        toNarrow = !toNarrow;
        PaintFrame(*memo, target);
    }
}
BENCHMARK(BM_Relayout)->ArgNames({"file", "cols"})->ArgsProduct({{0, 1}, {100, 60}})->Unit(benchmark::kMillisecond);

// Larger Text and Smaller Text: the font a point larger and back, each step
// to its first frame painted.
void BM_RelayoutFontSize(benchmark::State& state) {
    const auto memo = WrappedMemo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QImage target(memo->viewport()->size(), QImage::Format_RGB32);
    const glintra::TFont normal = memo->Font();
    glintra::TFont larger = normal;
    larger.SetSize(normal.Size() + 1);
    memo->SetFont(larger);
    memo->SetFont(normal);
    bool toLarger = true;
    for (auto _ : state) {
        memo->SetFont(toLarger ? larger : normal);
        toLarger = !toLarger;
        PaintFrame(*memo, target);
    }
}
BENCHMARK(BM_RelayoutFontSize)->ArgNames({"file", "cols"})->ArgsProduct({{0, 1}, {100, 60}})->Unit(benchmark::kMillisecond);

// The wrap index alone, for the same texts and widths: the first build of a
// text (its lines' shapes gathered) and a build at another width after it.
void BM_WrapIndexBuild(benchmark::State& state) {
    const glintra::TextBuffer text = glintra::TextBuffer::FromBytes(NfoBytes(static_cast<int>(state.range(0))));
    const auto width = static_cast<std::size_t>(state.range(1));
    const bool first = state.range(2) != 0;
    glintra::WrapIndex index;
    index.Build(text, width + 1);
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            index = glintra::WrapIndex();
            state.ResumeTiming();
        }
        index.Build(text, width);
        benchmark::DoNotOptimize(index.RowCount());
    }
}
BENCHMARK(BM_WrapIndexBuild)->ArgNames({"file", "cols", "first"})->ArgsProduct({{0, 1}, {100, 60}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
