// Reading, switching and painting the text view in each encoding, on synthetic
// CP437 art and the same text as UTF-8 and UTF-16:
//   glintra_bench --benchmark_filter='Encoding|Encoded|Repairs' --benchmark_repetitions=5
// The files are made here, into /tmp/glintra-bench (never kept in the repository).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "core/text/codepages.h"
#include "core/text/encoding_detector.h"
#include "core/text/text_buffer.h"
#include "platform/tmemo.h"
#include "bench_app.h"

namespace {

using glintra::EncodingChoice;

// CP437 art and text lines, CR LF, about `size` bytes, always the same.
std::string Cp437Text(std::size_t size) {
    const std::string lines[] = {
        "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
        "\xBA \xDB\xDB\xDB\xB2\xB2\xB1\xB1\xB0\xB0  RELEASE NOTES  \xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB \xBA",
        "  Supplied by ...... : the group        Protection ... : none, r\x82sum\x82",
        "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
        "      \xDC\xDC\xDC   \xDF\xDF\xDF   \xDB\xDB\xDB  plain words of the install notes, \xF0 \xFE",
    };
    std::string out;
    out.reserve(size + 128);
    for (std::size_t k = 0; out.size() < size; ++k) out += lines[k % 5] + "\r\n";
    return out;
}

std::string AsUtf8(const std::string& cp437) {
    std::string out;
    out.reserve(cp437.size() * 2);
    for (const char c : cp437) {
        const auto b = static_cast<unsigned char>(c);
        const char16_t u = b < 0x80 ? b : glintra::tables::kCp437[b];
        if (u < 0x80) out += static_cast<char>(u);
        else if (u < 0x800) out += {static_cast<char>(0xC0 | u >> 6), static_cast<char>(0x80 | (u & 0x3F))};
        else out += {static_cast<char>(0xE0 | u >> 12), static_cast<char>(0x80 | (u >> 6 & 0x3F)), static_cast<char>(0x80 | (u & 0x3F))};
    }
    return out;
}

std::string AsUtf16(const std::string& cp437) {
    std::string out = "\xFF\xFE";
    out.reserve(cp437.size() * 2 + 2);
    for (const char c : cp437) {
        const auto b = static_cast<unsigned char>(c);
        const char16_t u = b < 0x80 ? b : glintra::tables::kCp437[b];
        out += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    }
    return out;
}

// kind: 0 CP437, 1 UTF-8, 2 UTF-16; megabytes of the CP437 text.
std::string EncodedFile(int kind, int megabytes) {
    const char* names[] = {"cp437", "utf8", "utf16"};
    const std::string dir = "/tmp/glintra-bench";
    const std::string path = dir + "/enc-" + names[kind] + "-" + std::to_string(megabytes) + "M.nfo";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        ::mkdir(dir.c_str(), 0755);
        const std::string text = Cp437Text(static_cast<std::size_t>(megabytes) << 20);
        std::ofstream(path, std::ios::binary) << (kind == 0 ? text : kind == 1 ? AsUtf8(text)
                                                                               : AsUtf16(text));
    }
    return path;
}

// Open, read, detect, index, take the text: what comes before the first paint.
void BM_LoadEncoding(benchmark::State& state) {
    glintra::bench::BenchApp();
    const std::string path = EncodedFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    glintra::TMemo memo;
    memo.resize(724, 373);
    for (auto _ : state) {
        state.PauseTiming();
        memo.SetText(glintra::TextBuffer());
        state.ResumeTiming();
        memo.LoadFromFile(path);
        benchmark::DoNotOptimize(memo.Text().LineCount());
    }
    struct stat st {};
    ::stat(path.c_str(), &st);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * st.st_size);
}

// The user's switch on the shown file (1 or 100 MiB): its bytes decoded anew
// through the other page and shown at the same line; between CP866 and CP437
// (other characters), or between Automatic and CP437 (the same characters:
// caret and scroll stay).
void BM_SwitchEncoding(benchmark::State& state) {
    glintra::bench::BenchApp();
    glintra::TMemo memo;
    memo.resize(724, 373);
    memo.LoadFromFile(EncodedFile(0, static_cast<int>(state.range(0))));
    memo.verticalScrollBar()->setValue(static_cast<int>(memo.Text().LineCount() / 2));
    const EncodingChoice other = state.range(1) ? EncodingChoice::Auto : EncodingChoice::Cp866;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        memo.ChooseEncoding(flip ? other : EncodingChoice::Cp437);
        benchmark::DoNotOptimize(memo.Text().LineCount());
    }
    state.SetLabel(state.range(1) ? "auto/cp437" : "cp866/cp437");
}

// The automatic choice on the first 64 KiB of a file: CP437 art, its UTF-8
// form, Russian in CP866, German in Latin-1 (the weighing runs in full on
// each, as nothing decides early).
void BM_DetectEncoding(benchmark::State& state) {
    std::string text;
    switch (state.range(0)) {
    case 0: text = Cp437Text(glintra::kDetectorSampleBytes); break;
    case 1: text = AsUtf8(Cp437Text(glintra::kDetectorSampleBytes)); break;
    case 2:
        while (text.size() < glintra::kDetectorSampleBytes)  // "Установка: распакуйте архив в папку программы."
            text +=
                "\x93\xE1\xE2\xA0\xAD\xAE\xA2\xAA\xA0: \xE0\xA0\xE1\xAF\xA0\xAA\xE3\xA9\xE2\xA5 "
                "\xA0\xE0\xE5\xA8\xA2 \xA2 \xAF\xA0\xAF\xAA\xE3 \xAF\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xEB.\r\n";
        break;
    default:
        while (text.size() < glintra::kDetectorSampleBytes) text +=
            "Fu\xDF"
            "ball f\xFCr Anf\xE4nger, gr\xF6\xDF"
            "er als je.\n";
    }
    text.resize(glintra::kDetectorSampleBytes);
    const char* names[] = {"cp437 art", "utf-8", "cp866", "latin1"};
    for (auto _ : state) benchmark::DoNotOptimize(glintra::DetectEncoding(text));
    state.SetLabel(names[state.range(0)]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// The automatic choice with its repairs on the first 64 KiB: CP437 art (the
// checks that find nothing to repair), the same art decoded as Latin-1 and
// saved as UTF-8, with its line ends converted twice, and with a zero byte
// before every line break.
void BM_DetectWithRepairs(benchmark::State& state) {
    std::string text = Cp437Text(glintra::kDetectorSampleBytes);
    switch (state.range(0)) {
    case 1: {
        std::string latin1;
        for (const char c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80) latin1 += c;
            else latin1 += {static_cast<char>(0xC0 | b >> 6), static_cast<char>(0x80 | (b & 0x3F))};
        }
        text = latin1;
        break;
    }
    case 2: {
        std::string twice;
        for (const char c : text) twice += c == '\r' ? std::string("\r\r") : std::string(1, c);
        text = twice;
        break;
    }
    case 3: {
        std::string zeros;
        for (const char c : text) zeros += c == '\r' ? std::string("\0\r", 2) : std::string(1, c);
        text = zeros;
        break;
    }
    default: break;
    }
    text.resize(glintra::kDetectorSampleBytes);
    const char* names[] = {"cp437 art", "cp437 via latin-1 as utf-8", "cr cr lf", "zeros before breaks"};
    for (auto _ : state) {
        // Text encoded back is CP437 without a further weighing.
        const std::optional<glintra::RepairedText> repaired = glintra::RepairDamage(text, glintra::AutoRule::Weighed);
        if (!repaired || !(repaired->repairs & glintra::kRepairedFromUtf8))
            benchmark::DoNotOptimize(glintra::DetectEncoding(repaired ? repaired->bytes : text));
        benchmark::DoNotOptimize(repaired);
    }
    state.SetLabel(names[state.range(0)]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// One screen of the 1 MiB file painted, in the middle, in each of the ten
// choices (UTF-8 and UTF-16 on the file in that encoding).
void BM_PaintEncoded(benchmark::State& state) {
    glintra::bench::BenchApp();
    const auto choice = glintra::kEncodingChoices[state.range(0)];
    const int kind = choice == EncodingChoice::Utf8 ? 1 : choice == EncodingChoice::Utf16 ? 2
                                                                                          : 0;
    glintra::TMemo memo;
    memo.resize(724, 373);
    memo.SetEncoding(choice);
    memo.LoadFromFile(EncodedFile(kind, 1));
    const std::size_t middle = memo.Text().LineCount() / 2;
    memo.SetSelection(glintra::TextPos{middle, 0}, glintra::TextPos{middle, 0});
    QImage image(memo.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    memo.viewport()->render(&image);  // glyphs looked up once
    for (auto _ : state) {
        memo.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::string(glintra::EncodingKey(choice)));
}

}  // namespace

BENCHMARK(BM_LoadEncoding)->ArgsProduct({{0, 1, 2}, {1, 100}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchEncoding)->ArgsProduct({{1, 100}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectEncoding)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetectWithRepairs)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintEncoded)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);
