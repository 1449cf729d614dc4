// A page of 100 QR Codes saved to PDF beside a page of 100 Code 128 symbols
// of the same data (target: the QR page within 2x of the Code 128 page).
#include "BenchSupport.h"

#include <orvreport/TORVREP.h>
#include "document/Report.h"
#include "pdfexport/ReportPdfExport.h"
#include "platform/ScriptedUiServices.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace orv;

namespace {

constexpr int32_t kQrCode = 30, kCode128 = 10;

// A control holding one page of 100 symbols of `type`, of invoice numbers.
void addPageOfSymbols(TORVREP& control, int32_t type)
{
    for (int i = 0; i < 100; ++i)
        control.AddBarCode("b", Variant("INV-2026-" + std::to_string(100000 + i)), type, 0.5f + (i % 10) * 0.75f,
                           0.5f + (i / 10) * 1.0f, 0.7f, 0.7f, 0, 0);
}

double secondsToSave(const TReport& report)
{
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(buildReportPdf(report, {1, 1}, false));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Both pages are saved in turn in every iteration, so the ratio compares
// them under the same load.
static void BM_PageOf100QrCodesAgainstCode128(benchmark::State& state)
{
    TScriptedUiServices ui;
    TORVREP qr(nullptr, TORVREP::Options{&ui, nullptr, false});
    TORVREP code128(nullptr, TORVREP::Options{&ui, nullptr, false});
    addPageOfSymbols(qr, kQrCode);
    addPageOfSymbols(code128, kCode128);
    double qrSeconds = 0, code128Seconds = 0;
    for (auto _ : state) {
        qrSeconds += secondsToSave(qr.report());
        code128Seconds += secondsToSave(code128.report());
    }
    state.counters["qr/code128"] = qrSeconds / code128Seconds;
}
BENCHMARK(BM_PageOf100QrCodesAgainstCode128)->Unit(benchmark::kMillisecond);
