// What knowing its structure costs a document: a 1,000-page report written
// to PDF untagged, tagged, and untagged with its font embedded (tagged
// files embed every font), alternating in each iteration: the time and size
// ratios. Two reports: "lines", 60 single-line texts a page, each a
// paragraph of its own (the costliest case: an element, a marked-content
// sequence and a parent-tree entry for every 16 bytes of compressed text),
// and "paragraphs", a heading and five paragraphs of about ten wrapped
// lines a page; both with a page number and ten rules a page.
#include "platform/ScriptedUiServices.h"
#include <orvreport/ReportEngine.h>

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

using namespace orv;

namespace {

constexpr int kPages = 1000;

void addParagraphs(TReportEngine& engine, int page)
{
    engine.AddText("heading", "Quarterly report, part " + std::to_string(page + 1), 0.75f, 0.5f, 7, 0.4f, "Arial",
                   18, 0, 0xFFFFFF, "B");
    engine.SetObjectTag("heading", "H1");
    std::string text;
    for (int sentence = 0; sentence < 8; ++sentence)
        text += "Sales in region " + std::to_string(sentence + 1) + " of part " + std::to_string(page + 1) +
                " rose by 12,345.67 against the quarter before, led by the cafe. ";
    for (int paragraph = 0; paragraph < 5; ++paragraph)
        engine.AddText("p" + std::to_string(paragraph), text, 0.75f, 1.1f + paragraph * 1.8f, 7, 1.7f, "Arial", 10);
}

void buildReport(TReportEngine& engine, bool paragraphs)
{
    engine.put_PDFTitle("Bench");
    engine.put_PDFLanguage("en-US");
    for (int page = 0; page < kPages; ++page) {
        if (page > 0)
            engine.NewPage();
        if (paragraphs)
            addParagraphs(engine, page);
        for (int line = 0; line < (paragraphs ? 0 : 60); ++line)
            engine.AddText("t", "Page " + std::to_string(page) + ", line " + std::to_string(line) +
                                    ": quarterly figures 12,345.67 for the cafe",
                           0.75f, 0.5f + line * 0.16f, 0, 0, "Arial", 10);
        engine.AddReportField("f", "'Page ' + TRANSFORM(_PAGENO)", 0.75f, 10.6f, 0, 0, Variant::missing(),
                              Variant::missing(), "Arial", 8);
        for (int rule = 0; rule < 10; ++rule)
            engine.AddLine("l", 0.75f, 10.2f + rule * 0.02f, 6, 0);
    }
}

struct Written {
    double seconds = 0;
    size_t bytes = 0;
};

void write(TReportEngine& engine, int32_t accessibility, bool embed, Written& written)
{
    engine.put_PDFAccessibility(accessibility);
    engine.put_PDFEmbedFonts(embed);
    const std::clock_t start = std::clock();
    written.bytes = engine.PDFStream().bytes().size();
    written.seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

} // namespace

static void BM_TaggedPdfCost(benchmark::State& state)
{
    TScriptedUiServices ui;
    TReportEngine engine(TReportEngine::Options{&ui, nullptr, false});
    buildReport(engine, state.range(0) == 1);
    state.SetLabel(state.range(0) == 1 ? "paragraphs" : "lines");
    for (int32_t font = 1; font <= engine.get_PDFFontCount(); ++font)
        engine.PDFFontMetric(font, 1, 1);
    Written untagged, embedded, tagged;
    for (auto _ : state) {
        write(engine, 0, false, untagged);
        write(engine, 0, true, embedded);
        write(engine, 1, false, tagged);
    }
    state.counters["tagged/untagged time"] = tagged.seconds / untagged.seconds;
    state.counters["tagged/untagged size"] = static_cast<double>(tagged.bytes) / static_cast<double>(untagged.bytes);
    state.counters["tagged/embedded size"] = static_cast<double>(tagged.bytes) / static_cast<double>(embedded.bytes);
    state.counters["untagged KB"] = static_cast<double>(untagged.bytes) / 1024;
    state.counters["tagged KB"] = static_cast<double>(tagged.bytes) / 1024;
}
BENCHMARK(BM_TaggedPdfCost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
