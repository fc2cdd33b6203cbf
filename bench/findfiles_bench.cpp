// FindFiles over a large folder against a bare readdir loop with the same
// case-insensitive filter. Folder: GLINTRA_BENCH_FOLDER, or made under /tmp by
// bench/gen_nfo.py (100,000 entries) when missing. And the folder list of a
// folder of a million entries, with the memory it takes: GLINTRA_BENCH_MILLION_FOLDER,
// or made under /tmp the same way (about half a minute, once).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "navigation/folder_files.h"
#include "process_memory.h"

namespace {

// The folder named by `variable`, or one of `entries` entries made under /tmp.
std::string MadeFolder(const char* variable, int entries) {
    const char* env = std::getenv(variable);
    std::string dir = env && *env ? env : "/tmp/glintra-bench-folder-" + std::to_string(entries);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        const std::string cmd = "python3 '" GLINTRA_GEN_NFO "' folder '" + dir + "' --entries " +
            std::to_string(entries) + " >/dev/null";
        if (std::system(cmd.c_str()) != 0) std::abort();
    }
    return dir;
}

const std::string& BenchFolder() {
    static const std::string folder = MadeFolder("GLINTRA_BENCH_FOLDER", 100'000);
    return folder;
}

using glintra::bench::StatusKiB;
// Starts the peak anew at what the process holds now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A window that is shown, so that the scan's event handling has real work to
// look at, as in the program.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "glintra_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        auto* w = new QWidget;
        w->resize(320, 200);
        w->show();
        return a;
    }();
    (void)app;
}

bool EndsWithNoCase(const char* name, std::size_t len, const char* ext) {
    return len >= 4 && ::strcasecmp(name + len - 4, ext) == 0;
}

// The baseline: one readdir pass per extension, folders skipped by d_type,
// matching paths collected.
void BareReaddir(const std::string& folder, const char* ext, std::vector<std::string>& out) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_type == DT_DIR) continue;
        if (EndsWithNoCase(e->d_name, std::strlen(e->d_name), ext)) out.push_back(folder + e->d_name);
    }
    ::closedir(dir);
}

void BM_BareReaddirTwoPasses(benchmark::State& state) {
    const std::string folder = BenchFolder() + "/";
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<std::string> out;
        BareReaddir(folder, ".nfo", out);
        BareReaddir(folder, ".diz", out);
        found = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["entries"] = static_cast<double>(found);
}

void BM_FindFilesTwoPasses(benchmark::State& state) {
    EnsureApplication();
    const std::string folder = BenchFolder() + "/";
    glintra::TFolderFiles list;
    for (auto _ : state) {
        list.Clear();
        glintra::FindFiles(folder, "*.nfo", list);
        glintra::FindFiles(folder, "*.diz", list);
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["entries"] = list.Count();
}

// What opening a file does: one enumeration serving both masks.
void BM_FindFilesOnePassBothMasks(benchmark::State& state) {
    EnsureApplication();
    const std::string folder = BenchFolder() + "/";
    const std::vector<std::string> masks{"*.nfo", "*.diz"};
    glintra::TFolderFiles list;
    for (auto _ : state) {
        list.Clear();
        glintra::FindFiles(folder, masks, list, {});
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["entries"] = list.Count();
}

// A folder of a million entries, as opening a file in it lists it: the time,
// and the resident memory the scan and the finished list add at their peak.
void BM_FindFilesMillionEntries(benchmark::State& state) {
    EnsureApplication();
    static const std::string folder = MadeFolder("GLINTRA_BENCH_MILLION_FOLDER", 1'000'000) + "/";
    const std::vector<std::string> masks{"*.nfo", "*.diz"};
    long peakKiB = 0;
    int entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<glintra::TFolderFiles>();
        ResetPeak();
        const long before = StatusKiB("VmRSS:");
        state.ResumeTiming();
        glintra::FindFiles(folder, masks, *list, {});
        state.PauseTiming();
        peakKiB = std::max(peakKiB, StatusKiB("VmHWM:") - before);
        entries = list->Count();
        list.reset();
        ::malloc_trim(0);  // so that the next round's peak starts from the same ground
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["peak_bytes_per_entry"] = entries ? 1024.0 * static_cast<double>(peakKiB) / entries : 0.0;
}

}  // namespace

BENCHMARK(BM_FindFilesMillionEntries)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindFilesOnePassBothMasks)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareReaddirTwoPasses)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindFilesTwoPasses)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
