// Reading colour art into its grid, on synthetic files made here:
//   glintra_bench --benchmark_filter=ColourArt --benchmark_repetitions=5
// A 20 KB and a 4 MiB ANSI picture as art editors write it (colour changes every few cells,
// cursor forwards, CR LF rows) and a 1 MiB ANSImation that redraws its screen
// with saves, restores, absolute moves and clears. The target is 200 MB/s, so
// that the art costs nothing at opening.
#include <benchmark/benchmark.h>

#include <string>

#include "core/art/colour_art.h"

namespace {

std::string Picture(std::size_t size) {
    const char* const colours[] = {"\x1b[0;1;34m", "\x1b[0;36m", "\x1b[1;44;37m", "\x1b[0m", "\x1b[33;41m", "\x1b[1;30m"};
    const char* const runs[] = {"\xDB\xDB\xDB\xB2\xB2", "\xB1\xB0 ", "\xDC\xDF\xDC", "ANSi bY SoMEoNE", "\xC4\xC4\xC4\xC4\xBF", "\xFE"};
    std::string out;
    for (std::size_t k = 0; out.size() < size; ++k) {
        std::size_t column = 0;
        for (std::size_t cell = 0; column < 64; ++cell) {
            const std::size_t r = (k * 7 + cell * 13) % 6;
            out += colours[r];
            out += runs[(r + cell) % 6];
            column += std::char_traits<char>::length(runs[(r + cell) % 6]);
            if (cell % 5 == 4) {
                out += "\x1b[3C";
                column += 3;
            }
        }
        out += "\r\n";
    }
    return out;
}

std::string Animation(std::size_t size) {
    std::string out = "\x1b[2J";
    for (std::size_t k = 0; out.size() < size; ++k) {
        if (k % 400 == 0) out += "\x1b[2J\x1b[H";
        out += "\x1b[s\x1b[" + std::to_string(k % 25 + 1) + ";" + std::to_string(k * 7 % 80 + 1) + "H\x1b[1;3" + std::to_string(k % 8) + "m\xDB\xB2\xB1\xB0\x1b[u";
        out += "\x1b[0m frame \x1b[K\r\n";
    }
    return out;
}

void Parse(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        glintra::ArtGrid grid = glintra::ParseAnsi(file, glintra::ArtOptions{});
        benchmark::DoNotOptimize(grid.cells.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}

void ColourArtAnsi20K(benchmark::State& state) {
    static const std::string file = Picture(20 * 1000);
    Parse(state, file);
}
BENCHMARK(ColourArtAnsi20K);

// A picture of 4 MiB, tens of thousands of rows: the grid grows to its bound.
void ColourArtAnsi4M(benchmark::State& state) {
    static const std::string file = Picture(std::size_t{4} << 20);
    Parse(state, file);
}
BENCHMARK(ColourArtAnsi4M)->Unit(benchmark::kMillisecond);

void ColourArtAnsimation1M(benchmark::State& state) {
    static const std::string file = Animation(std::size_t{1} << 20);
    Parse(state, file);
}
BENCHMARK(ColourArtAnsimation1M);

// The recogniser's scan, which every file opened on the DOS character set pays.
void ColourArtRecognise1M(benchmark::State& state) {
    static const std::string file = Animation(std::size_t{1} << 20);
    for (auto _ : state) benchmark::DoNotOptimize(glintra::RecogniseColourArt(file, nullptr));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(ColourArtRecognise1M);

}  // namespace
