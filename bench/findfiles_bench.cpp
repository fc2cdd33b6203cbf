// FindFiles over a large folder against a bare readdir loop with the same
// case-insensitive filter. Folder: GLINTRA_BENCH_FOLDER, or made under /tmp by
// bench/gen_nfo.py (100,000 entries) when missing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "navigation/folder_files.h"

namespace {

const std::string& BenchFolder() {
    static const std::string folder = [] {
        const char* env = std::getenv("GLINTRA_BENCH_FOLDER");
        std::string dir = env && *env ? env : "/tmp/glintra-bench-folder-100000";
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0) {
            const std::string cmd = "python3 '" GLINTRA_GEN_NFO "' folder '" + dir +
                                    "' --entries 100000 >/dev/null";
            if (std::system(cmd.c_str()) != 0) std::abort();
        }
        return dir;
    }();
    return folder;
}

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

}  // namespace

BENCHMARK(BM_FindFilesOnePassBothMasks)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareReaddirTwoPasses)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindFilesTwoPasses)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
