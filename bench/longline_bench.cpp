// A line of 50 MiB in the view: its load and first paint, and every later paint
// (a caret blink, a scroll step) at its start, middle and end, wrapped and not.
// The line is the launch script's art line (bench/gen_nfo.py longline: block,
// shade and frame bytes between words), or bare block and shade bytes with no
// blank to wrap at; as CP437 bytes, or the same characters in UTF-8 or UTF-16.
//   glintra_bench --benchmark_filter=LongLine --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <tuple>

#include "core/text/codepages.h"
#include "core/text/text_buffer.h"
#include "platform/tmemo.h"
#include "bench_app.h"

namespace {

constexpr std::size_t kLineBytes = 50u << 20;

const char* DataDir() {
    const char* env = std::getenv("GLINTRA_BENCH_DATA");
    return env && *env ? env : "/tmp/glintra-bench";
}

// The bytes of a line of art: the generator's (as bench/launch_time.sh opens
// it) or bare blocks and shades.
std::string ArtBytes(bool words) {
    if (!words) {
        std::string line;
        line.reserve(kLineBytes);
        while (line.size() < kLineBytes) line += "\xDB\xB2\xB1\xB0\xDF\xDC";
        line.resize(kLineBytes);
        return line;
    }
    const std::string path = std::string(DataDir()) + "/line-50M.nfo";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        ::mkdir(DataDir(), 0755);
        const char* gen = std::getenv("GLINTRA_GEN_NFO");
        const std::string command = std::string("python3 '") + (gen ? gen : GLINTRA_GEN_NFO) + "' longline '" + path +
            "' --size 50M >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "cannot generate %s\n", path.c_str());
            std::exit(1);
        }
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same characters in UTF-8 (three bytes a block) or UTF-16 LE with a mark.
std::string Encoded(const std::string& cp437, int encoding) {
    if (encoding == 0) return cp437;
    const glintra::CodePageTable& table = glintra::tables::kCp437;
    std::string out;
    out.reserve(encoding == 1 ? cp437.size() * 3 : cp437.size() * 2 + 2);
    if (encoding == 2) out += "\xFF\xFE";
    for (const char c : cp437) {
        const auto b = static_cast<unsigned char>(c);
        const char16_t u = b < 0x80 ? b : table[b];
        if (encoding == 2) {
            out += static_cast<char>(u & 0xFF);
            out += static_cast<char>(u >> 8);
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | u >> 6);
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | u >> 12);
            out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

const std::string& LineBytes(bool words, int encoding) {
    static std::map<std::pair<bool, int>, std::string> made;
    std::string& bytes = made[{words, encoding}];
    if (bytes.empty()) {
        // UTF-8 of three bytes a block would be 150 MiB: 50 MiB of it.
        bytes = Encoded(ArtBytes(words), encoding);
        if (encoding == 1) {
            // Cut where a character ends, so that it stays UTF-8.
            bytes.resize(kLineBytes);
            while ((bytes.back() & 0xC0) == 0x80) bytes.pop_back();
            if (static_cast<unsigned char>(bytes.back()) >= 0xC0) bytes.pop_back();
        }
        if (encoding == 2) bytes.resize(kLineBytes + 2);
    }
    return bytes;
}

void Name(benchmark::State& state, bool words, int encoding) {
    static const char* const kEncodings[] = {"cp437", "utf-8", "utf-16"};
    state.SetLabel(std::string(words ? "art and words, " : "bare blocks, ") + kEncodings[encoding]);
}

// Loading the text into a shown view and painting it once, as at launch.
// Arguments: art with words (1) or bare blocks (0); encoding 0 CP437, 1 UTF-8, 2 UTF-16.
void BM_LongLineFirstPaint(benchmark::State& state) {
    glintra::bench::BenchApp();
    const bool words = state.range(0) != 0;
    const int encoding = static_cast<int>(state.range(1));
    const std::string& bytes = LineBytes(words, encoding);
    Name(state, words, encoding);
    glintra::TMemo memo;
    memo.resize(724, 373);
    QImage image(memo.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        memo.SetText(glintra::TextBuffer());
        glintra::TextBuffer text = glintra::TextBuffer::FromBytes(bytes);
        state.ResumeTiming();
        memo.SetText(std::move(text));
        memo.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Every later paint: the caret at the line's start, middle or end, the view
// scrolled to it. Arguments: words, encoding, where (0 start, 1 middle, 2 end),
// wrapped (1) or not.
void BM_LongLinePaint(benchmark::State& state) {
    glintra::bench::BenchApp();
    const bool words = state.range(0) != 0;
    const int encoding = static_cast<int>(state.range(1));
    const int where = static_cast<int>(state.range(2));
    const bool wrapped = state.range(3) != 0;
    Name(state, words, encoding);
    // One view a text, loaded once.
    static std::map<std::pair<bool, int>, std::unique_ptr<glintra::TMemo>> memos;
    auto& memo = memos[{words, encoding}];
    if (!memo) {
        memo = std::make_unique<glintra::TMemo>();
        memo->resize(724, 373);
        memo->SetText(glintra::TextBuffer::FromBytes(LineBytes(words, encoding)));
    }
    memo->SetWordWrap(wrapped);
    const std::size_t length = memo->Text().LineLength(0);
    const glintra::TextPos pos{0, where == 0 ? 0 : where == 1 ? length / 2
                                                              : length};
    memo->SetSelection(pos, pos);
    QImage image(memo->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    memo->viewport()->render(&image);
    for (auto _ : state) {
        memo->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["held_MiB"] = static_cast<double>(memo->CachedLineBytes()) / (1 << 20);
}

}  // namespace

BENCHMARK(BM_LongLineFirstPaint)->ArgsProduct({{1, 0}, {0, 1, 2}})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LongLinePaint)
    ->ArgsProduct({{1, 0}, {0, 1, 2}, {0, 1, 2}, {0, 1}})
    ->ArgNames({"words", "enc", "at", "wrap"})
    ->Unit(benchmark::kMillisecond);
