// The index pass over 100 MiB of each kind of text: CP437 notes, UTF-8 with
// about 1 % multi-byte characters, mostly Cyrillic UTF-8, and UTF-16. The text
// rows are what a load costs after the read (TextBuffer::Adopt on this
// processor's fastest path, the index allocated anew); the pass rows time the
// pass alone on each path, the portable one being the reference loop the
// program used before the vector forms; the count rows time the count that
// sizes the index of a text of short lines.
// The load rows time open, read and index together; the read rows read()
// into plain pages, into pages faulted in a slice at a time, and into
// transparent huge pages.
//   glintra_bench --benchmark_filter='Index|LoadText|ReadInto' --benchmark_repetitions=5
// The files are made by bench/gen_nfo.py into $GLINTRA_BENCH_DATA (default
// /tmp/glintra-bench) on first use, the same files bench/launch_time.sh opens.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/file_loader.h"
#include "core/text/line_scan.h"
#include "core/text/text_buffer.h"

namespace {

struct Kind {
    const char* file;
    const char* arguments;  // to gen_nfo.py, before the path
    const char* extra;      // after it
};
const Kind kKinds[] = {
    {"nfo-100M.nfo", "file", "--size 100M"},
    {"utf8-100M.nfo", "utf8", "--size 100M"},
    {"cyrillic-100M.nfo", "utf8", "--size 100M --cyrillic"},
    {"utf16-100M.nfo", "utf16", "--size 100M"},
};
const char* const kKindNames[] = {"cp437", "utf8_1pc", "cyrillic", "utf16"};

// The file of `kind`, made on first use.
std::string PathOf(int kind) {
    const char* env = std::getenv("GLINTRA_BENCH_DATA");
    const std::string dir = env && *env ? env : "/tmp/glintra-bench";
    const std::string path = dir + "/" + kKinds[kind].file;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        ::mkdir(dir.c_str(), 0755);
        const char* gen = std::getenv("GLINTRA_GEN_NFO");
        const std::string command = std::string("python3 '") + (gen ? gen : GLINTRA_GEN_NFO) + "' " +
            kKinds[kind].arguments + " '" + path + "' " + kKinds[kind].extra + " >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "cannot generate %s\n", path.c_str());
            std::exit(1);
        }
    }
    return path;
}

const std::string& Bytes(int kind) {
    static std::map<int, std::string> cache;
    std::string& bytes = cache[kind];
    if (!bytes.empty()) return bytes;
    std::ifstream in(PathOf(kind), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

// Adopt of a fresh copy: the copy is made outside the timing.
void BM_IndexText(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::string& bytes = Bytes(kind);
    state.SetLabel(std::string(kKindNames[kind]) + ", " + glintra::ScanPathName(glintra::BestScanPath()));
    // As the loader hands the bytes over: it has cut a byte text at its first
    // zero while reading; UTF-16 is cut here.
    const bool zeroFree = kind != 3;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<char[]> copy(new char[bytes.size()]);
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        state.ResumeTiming();
        auto text = std::make_unique<glintra::TextBuffer>(glintra::TextBuffer::Adopt(std::move(copy), bytes.size(), zeroFree));
        benchmark::DoNotOptimize(text->LineCount());
        state.PauseTiming();  // the buffer is freed outside the timing
        text.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The pass alone over a single-byte or UTF-8 text on one path, counting
// characters as an automatic choice does, with room made for its lines.
void BM_IndexPass(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const auto path = static_cast<glintra::ScanPath>(state.range(1));
    const std::string& bytes = Bytes(kind);
    bool runs = false;
    for (const glintra::ScanPath p : glintra::AvailableScanPaths()) runs |= p == path;
    if (!runs) {
        state.SkipWithError("this processor lacks the path");
        return;
    }
    state.SetLabel(std::string(kKindNames[kind]) + ", " + glintra::ScanPathName(path));
    const std::size_t lines = glintra::CountBreaks(bytes.data(), bytes.size()).breaks + 1;
    for (auto _ : state) {
        const glintra::ByteScan scan =
            glintra::ScanBytes(bytes.data(), bytes.size(), 0, lines, glintra::Utf8Counting::IfValid, path);
        benchmark::DoNotOptimize(scan.starts.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The count that sizes the index of a text of short lines exactly.
void BM_IndexCount(benchmark::State& state) {
    const std::string& bytes = Bytes(0);
    const auto path = static_cast<glintra::ScanPath>(state.range(0));
    state.SetLabel(glintra::ScanPathName(path));
    for (auto _ : state) benchmark::DoNotOptimize(glintra::CountBreaks(bytes.data(), bytes.size(), path).breaks);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The whole load of the core: open, read (the file cached), cut and index.
void BM_LoadText(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::string path = PathOf(kind);
    state.SetLabel(kKindNames[kind]);
    for (auto _ : state) {
        auto text = std::make_unique<glintra::TextBuffer>(glintra::LoadTextFile(path));
        benchmark::DoNotOptimize(text->LineCount());
        state.PauseTiming();
        text.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes(kind).size()));
}

// read() of the cached 100 MiB file into a fresh buffer: of plain pages, with
// each 16 MiB slice faulted in first by one call (as the loader does), or on
// transparent huge pages (asked for with madvise). Each iteration runs in a
// process that has read the file before, which flatters the huge pages: in a
// fresh launch they were the slowest (see the README).
void BM_ReadInto(benchmark::State& state) {
    const int how = static_cast<int>(state.range(0));
    const std::string path = PathOf(0);
    const std::size_t size = Bytes(0).size();
    constexpr std::size_t kSlice = 16u << 20;
    const char* const names[] = {"plain pages", "slices populated", "huge pages"};
    state.SetLabel(names[how]);
    for (auto _ : state) {
        char* data = static_cast<char*>(::operator new[](size, std::align_val_t{2u << 20}));
        if (how == 2) ::madvise(data, size, MADV_HUGEPAGE);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t got = 0;
        for (ssize_t n = 1; got < size && n > 0; got += static_cast<std::size_t>(std::max<ssize_t>(n, 0))) {
            const std::size_t slice = std::min(size - got, kSlice);
            if (how == 1) ::madvise(data + got, slice, 23 /*MADV_POPULATE_WRITE*/);
            n = ::read(fd, data + got, slice);
        }
        ::close(fd);
        benchmark::DoNotOptimize(data);
        state.PauseTiming();
        ::operator delete[](data, std::align_val_t{2u << 20});
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

}  // namespace

BENCHMARK(BM_IndexText)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexPass)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadText)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadInto)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexCount)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
