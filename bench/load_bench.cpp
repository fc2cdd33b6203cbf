// Loading and painting the text view on generated NFO files, against a plain
// read() into a fresh buffer plus a memchr line index.
//   glintra_bench --benchmark_filter='Load|Read|Paint' --benchmark_repetitions=5
// The files are made by bench/gen_nfo.py into $GLINTRA_BENCH_DATA (default
// /tmp/glintra-bench) on first use, never kept in the repository.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/text/file_loader.h"
#include "process_memory.h"
#include "platform/tmemo.h"

namespace {

// GLINTRA_BENCH_DATA, as for bench/launch_time.sh, or /tmp/glintra-bench.
const char* const kDir = [] {
    const char* env = std::getenv("GLINTRA_BENCH_DATA");
    return env && *env ? env : "/tmp/glintra-bench";
}();

struct Fixture {
    const char* name;
    const char* mode;
    const char* size;
};
const Fixture kFixtures[] = {
    {"16K", "file", "16K"},
    {"1M", "file", "1M"},
    {"10M", "file", "10M"},
    {"100M", "file", "100M"},
    {"line50M", "longline", "50M"},
};

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string Generator() {
    if (const char* env = std::getenv("GLINTRA_GEN_NFO")) return env;
    return GLINTRA_GEN_NFO;
}

std::string PathOf(int index) {
    const Fixture& f = kFixtures[index];
    const std::string path = std::string(kDir) + "/" + f.name + ".nfo";
    if (!Exists(path)) {
        ::mkdir(kDir, 0755);
        const std::string command =
            "python3 '" + Generator() + "' " + f.mode + " '" + path + "' --size " + f.size + " >/dev/null";
        if (std::system(command.c_str()) != 0 || !Exists(path)) {
            std::fprintf(stderr, "cannot generate %s\n", path.c_str());
            std::exit(1);
        }
    }
    return path;
}

std::int64_t FileSize(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return static_cast<std::int64_t>(st.st_size);
}

QApplication& App() {
    static int argc = 1;
    static char name[] = "glintra_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The floor: read() the whole file into a fresh buffer and index its LFs.
void BM_ReadBaseline(benchmark::State& state) {
    const std::string path = PathOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        const auto size = static_cast<std::size_t>(st.st_size);
        std::unique_ptr<char[]> data(new char[size + 1]);
        std::size_t got = 0;
        for (ssize_t n; got < size && (n = ::read(fd, data.get() + got, size - got)) > 0;) got += static_cast<std::size_t>(n);
        ::close(fd);
        std::vector<std::uint32_t> starts{0};
        for (const char* p = data.get(); (p = static_cast<const char*>(std::memchr(p, '\n', got - static_cast<std::size_t>(p - data.get()))));)
            starts.push_back(static_cast<std::uint32_t>(++p - data.get()));
        benchmark::DoNotOptimize(starts.data());
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FileSize(path));
}

// Everything the view does before its first paint: open, read, index, take
// the text, set the scroll range.
void BM_LoadForFirstPaint(benchmark::State& state) {
    App();
    const std::string path = PathOf(static_cast<int>(state.range(0)));
    glintra::TMemo memo;
    memo.resize(724, 373);
    for (auto _ : state) {
        state.PauseTiming();
        memo.SetText(glintra::TextBuffer());  // so that the load is a new text
        state.ResumeTiming();
        memo.LoadFromFile(path);
        benchmark::DoNotOptimize(memo.Text().LineCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FileSize(path));
    state.counters["held_per_byte"] =
        static_cast<double>(memo.Text().ByteSize() + 4 * memo.Text().LineCount()) / static_cast<double>(FileSize(path));
}

using glintra::bench::StatusKiB;

// The dearest text to index, a line for every byte: 200 MB of bare LFs (made
// here, not by the generator). peak_per_byte is the resident peak of one load
// over the file's size.
void BM_LoadBareLineFeeds(benchmark::State& state) {
    const std::string path = std::string(kDir) + "/lf200M.nfo";
    constexpr std::size_t kSize = 200u << 20;
    if (!Exists(path)) {
        ::mkdir(kDir, 0755);
        std::ofstream(path, std::ios::binary).write(std::string(kSize, '\n').data(), kSize);
    }
    double peak = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKiB("VmRSS:");
        {
            const glintra::TextBuffer text = glintra::LoadTextFile(path);
            benchmark::DoNotOptimize(text.LineCount());
        }
        peak = std::max(peak, static_cast<double>(StatusKiB("VmHWM:") - before) * 1024 / kSize);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kSize));
    state.counters["peak_per_byte"] = peak;
}

// One line of 50 MiB of tabs, loaded into the view and painted at its start
// and its end: peak_per_byte is the resident peak over the file's size.
void BM_LoadAndPaintLineOfTabs(benchmark::State& state) {
    App();
    const std::string path = std::string(kDir) + "/tabs50M.nfo";
    constexpr std::size_t kSize = 50u << 20;
    if (!Exists(path)) {
        ::mkdir(kDir, 0755);
        std::ofstream(path, std::ios::binary).write(std::string(kSize, '\t').data(), kSize);
    }
    QImage image(QSize(724, 373), QImage::Format_ARGB32_Premultiplied);
    double peak = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKiB("VmRSS:");
        {
            glintra::TMemo memo;
            memo.resize(724, 373);
            memo.LoadFromFile(path);
            memo.viewport()->render(&image);
            memo.SetSelection(glintra::TextPos{0, kSize}, glintra::TextPos{0, kSize});
            memo.viewport()->render(&image);
        }
        peak = std::max(peak, static_cast<double>(StatusKiB("VmHWM:") - before) * 1024 / kSize);
    }
    state.counters["peak_per_byte"] = peak;
}

// One screen painted with the caret's line at the top, middle or end of the
// text (for the single long line: its start, middle and end).
void BM_PaintScreen(benchmark::State& state) {
    App();
    const int fixture = static_cast<int>(state.range(0));
    const std::string path = PathOf(fixture);
    static std::map<int, std::unique_ptr<glintra::TMemo>> memos;  // load once per file
    auto& memo = memos[fixture];
    if (!memo) {
        memo = std::make_unique<glintra::TMemo>();
        memo->resize(724, 373);
        memo->LoadFromFile(path);
    }
    const glintra::TextBuffer& text = memo->Text();
    const auto where = state.range(1);  // 0 top, 1 middle, 2 end
    glintra::TextPos pos;
    if (text.LineCount() > 2) {
        const std::size_t last = text.LineCount() - 1;
        pos.line = where == 0 ? 0 : where == 1 ? last / 2
                                               : last;
        memo->SetSelection(glintra::TextPos{}, glintra::TextPos{});
    } else {
        const std::size_t length = text.Line(0).size();
        pos.col = where == 0 ? 0 : where == 1 ? length / 2
                                              : length;
    }
    memo->SetSelection(pos, pos);
    QImage image(memo->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        memo->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A view made, loaded with the 16 KiB file and painted once: the view's share
// of the program's start-up.
void BM_CreateLoadPaint(benchmark::State& state) {
    App();
    const std::string path = PathOf(0);
    QImage image(QSize(724, 373), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        glintra::TMemo memo;
        memo.resize(724, 373);
        memo.LoadFromFile(path);
        memo.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

}  // namespace

BENCHMARK(BM_CreateLoadPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBaseline)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadForFirstPaint)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBareLineFeeds)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadAndPaintLineOfTabs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaintScreen)->ArgsProduct({{3, 4}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
