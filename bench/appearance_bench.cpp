// The appearance commands on a large wrapped text: each change of the view's
// font makes its metrics (65,536 advances for a proportional face) and its
// wrapping again, so a command should change it once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "core/text/text_buffer.h"
#include "core/layout/tfont.h"
#include "main/tform1.h"
#include "platform/tmemo.h"
#include "bench_app.h"

namespace {

// Defaults from a proportional face, on 8 MiB of words in lines of 300
// characters, wrapped.
void BM_RestoreDefaultsWrapped(benchmark::State& state) {
    glintra::bench::BenchApp();
    glintra::TForm1 form;
    form.resize(732, 480);
    form.show();
    std::string text;
    std::string line;
    while (line.size() < 300) line += "lorem ipsum dolor ";
    while (text.size() < (8u << 20)) text += line + "\r\n";
    form.Memo1->SetText(glintra::TextBuffer::FromBytes(text));
    form.Memo1->SetWordWrap(true);
    glintra::TFont proportional = form.Memo1->Font();
    proportional.SetName("DejaVu Sans");
    proportional.SetCharset(glintra::DEFAULT_CHARSET);
    for (auto _ : state) {
        state.PauseTiming();
        form.Memo1->SetFont(proportional);
        state.ResumeTiming();
        form.RestoreDefaults();
    }
}
BENCHMARK(BM_RestoreDefaultsWrapped)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
