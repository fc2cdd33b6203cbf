// A copy of the whole of a 100 MiB text: the clipboard's UTF-8 made from the
// bytes held, against the former way through a UTF-16 text of the selection
// (SelectedText().toUtf8()), and the copy command itself (the text handed to
// the offscreen clipboard, which makes no text until a paste asks for it), and
// the command followed by a paste (the UTF-8 asked of the clipboard as another
// program's paste asks for it, then let go), with the resident memory after it.
//   glintra_bench --benchmark_filter='Copy' --benchmark_repetitions=5
// The files are those of index_bench.cpp, made by bench/gen_nfo.py.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "platform/tmemo.h"
#include "bench_app.h"
#include "process_memory.h"

namespace {

const char* const kFiles[] = {"nfo-100M.nfo", "utf8-100M.nfo", "cyrillic-100M.nfo", "utf16-100M.nfo"};
const char* const kArguments[] = {"file", "utf8", "utf8", "utf16"};
const char* const kExtra[] = {"", "", " --cyrillic", ""};

// A view holding the whole file of `kind`, all of it selected.
glintra::TMemo& Selected(int kind) {
    glintra::bench::BenchApp();
    static std::map<int, std::unique_ptr<glintra::TMemo>> memos;
    auto& memo = memos[kind];
    if (memo) return *memo;
    const char* env = std::getenv("GLINTRA_BENCH_DATA");
    const std::string dir = env && *env ? env : "/tmp/glintra-bench";
    const std::string path = dir + "/" + kFiles[kind];
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        ::mkdir(dir.c_str(), 0755);
        const std::string command = std::string("python3 '") + GLINTRA_GEN_NFO + "' " + kArguments[kind] + " '" +
            path + "' --size 100M" + kExtra[kind] + " >/dev/null";
        if (std::system(command.c_str()) != 0) std::exit(1);
    }
    memo = std::make_unique<glintra::TMemo>();
    memo->resize(724, 373);
    memo->LoadFromFile(path);
    memo->SelectAll();
    return *memo;
}

void BM_CopyUtf8FromBytes(benchmark::State& state) {
    glintra::TMemo& memo = Selected(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(memo.SelectedUtf8().size());
}

void BM_CopyUtf8ThroughUtf16(benchmark::State& state) {
    glintra::TMemo& memo = Selected(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(memo.SelectedText().toUtf8().size());
}

void BM_CopyCommand(benchmark::State& state) {
    glintra::TMemo& memo = Selected(static_cast<int>(state.range(0)));
    for (auto _ : state) memo.CopyToClipboard();
}

// Counter residentAfterPasteMiB: resident memory once the paste has let go of
// its bytes, against before the first copy.
void BM_CopyThenPaste(benchmark::State& state) {
    glintra::TMemo& memo = Selected(static_cast<int>(state.range(0)));
    QApplication::clipboard()->clear();
    const long before = glintra::bench::StatusKiB("VmRSS:");
    for (auto _ : state) {
        memo.CopyToClipboard();
        benchmark::DoNotOptimize(QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")).size());
    }
    state.counters["residentAfterPasteMiB"] = static_cast<double>(glintra::bench::StatusKiB("VmRSS:") - before) / 1024;
}

}  // namespace

BENCHMARK(BM_CopyUtf8FromBytes)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyUtf8ThroughUtf16)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyCommand)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyThenPaste)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
