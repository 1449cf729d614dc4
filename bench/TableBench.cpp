// A table of 10,000 rows laid out by TableBegin .. TableEnd and saved as PDF,
// against the same cell texts placed with AddText by hand in the same run:
// the ratio of the two times, and the memory each report holds when saved.
#include "BenchSupport.h"
#include "document/Report.h"
#include "platform/ScriptedUiServices.h"
#include <orvreport/ReportEngine.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>

using namespace orv;

namespace {

constexpr int kRows = 10000;

std::string cell(int row, int column)
{
    if (column == 0)
        return "Item " + std::to_string(row);
    if (column == 2)
        return std::to_string(row * 3) + ".25";
    return row % 7 == 0 ? "a description long enough to wrap onto a second line of its column, and a third one too"
                        : "a short description";
}

// Processor seconds: the machine is shared, and the wall clock would
// count the other processes' turns.
double secondsOf(const std::function<void()>& work)
{
    const std::clock_t start = std::clock();
    work();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

void saveAndForget(TReportEngine& engine, const QTemporaryDir& dir, const char* name)
{
    Variant file(dir.filePath(name).toStdString());
    engine.SaveToPDF(file);
}

} // namespace

static void BM_TableOfTenThousandRowsAgainstAddText(benchmark::State& state)
{
    QTemporaryDir dir;
    TScriptedUiServices ui;
    const float widths[] = {1.2f, 5.0f, 1.3f};
    double table = 0, hand = 0;
    int64_t tableHeld = 0, handHeld = 0; // the working set grown by the time each report is saved
    for (auto _ : state) {
        // By hand: each cell a text of its own, the rows' height and the page
        // ends worked out by the host from the lines each text took.
        int64_t before = readProcessCounters()->workingSet;
        hand = secondsOf([&] {
            TReportEngine engine(TReportEngine::Options{&ui, nullptr, false});
            float top = 1;
            for (int r = 0; r < kRows; ++r) {
                float x = 0.5f;
                int lines = 1;
                for (int c = 0; c < 3; ++c) {
                    engine.AddText("t", cell(r, c), x + 0.04f, top + 0.2f, widths[c] - 0.08f, 10000, "Arial", 10);
                    lines = std::max<int>(lines, engine.report().drawPage().Objects.back().LineCount);
                    x += widths[c];
                }
                top += 0.08f + lines * 0.16f;
                if (top > 10) {
                    engine.NewPage();
                    top = 1;
                }
            }
            saveAndForget(engine, dir, "hand");
            handHeld = readProcessCounters()->workingSet - before;
        });

        before = readProcessCounters()->workingSet;
        table = secondsOf([&] {
            TReportEngine engine(TReportEngine::Options{&ui, nullptr, false});
            engine.TableBegin("t", 0.5f, 1, 7.5f, 10.3f);
            engine.TableColumn("Item", widths[0]);
            engine.TableColumn("Description");
            engine.TableColumn("Amount", widths[2], 4);
            for (int r = 0; r < kRows; ++r)
                engine.TableRow(cell(r, 0) + "\t" + cell(r, 1) + "\t" + cell(r, 2));
            engine.TableEnd();
            saveAndForget(engine, dir, "table");
            tableHeld = readProcessCounters()->workingSet - before;
        });
    }
    state.counters["table s"] = table;
    state.counters["AddText s"] = hand;
    state.counters["ratio"] = table / hand;
    state.counters["peak MB"] = bench::peakMegabytes();
    state.counters["table held MB"] = static_cast<double>(tableHeld) / (1 << 20);
    state.counters["AddText held MB"] = static_cast<double>(handHeld) / (1 << 20);
}
BENCHMARK(BM_TableOfTenThousandRowsAgainstAddText)->Unit(benchmark::kMillisecond)->Iterations(1);
