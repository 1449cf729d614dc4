// A page of 100 QR Codes saved to PDF beside a page of 100 Code 128 symbols
// of the same data (target: the QR page within 2x of the Code 128 page).
#include "BenchSupport.h"

#include <orvreport/TORVREP.h>
#include "document/Report.h"
#include "pdfexport/ReportPdfExport.h"
#include "platform/ScriptedUiServices.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace orv;

namespace {

void savePageOfSymbols(benchmark::State& state, int32_t type)
{
    TScriptedUiServices ui;
    TORVREP control(nullptr, TORVREP::Options{&ui, nullptr, false});
    for (int i = 0; i < 100; ++i)
        control.AddBarCode("b", Variant("INV-2026-" + std::to_string(100000 + i)), type, 0.5f + (i % 10) * 0.75f,
                           0.5f + (i / 10) * 1.0f, 0.7f, 0.7f, 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildReportPdf(control.report(), {1, 1}, false));
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

static void BM_PageOf100QrCodesToPdf(benchmark::State& state)
{
    savePageOfSymbols(state, 30);
}
BENCHMARK(BM_PageOf100QrCodesToPdf)->Unit(benchmark::kMillisecond);

static void BM_PageOf100Code128ToPdf(benchmark::State& state)
{
    savePageOfSymbols(state, 10);
}
BENCHMARK(BM_PageOf100Code128ToPdf)->Unit(benchmark::kMillisecond);
