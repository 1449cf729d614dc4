// The chart operations of the control: series and data points of the
// selected chart of the draw page, and its stored settings. The records
// change only through the document layer; a chart is drawn from them later.

#include "control/EnginePrivate.h"

#include "document/ChartOperations.h"
#include "document/GraphicObjects.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/Screen.h"
#include "charts/ChartDrawer.h"
#include "charts/ChartScale.h"
#include "metafile/EmfWriter.h"

#include <QPainter>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace orv {

namespace {

// Reads from the selected chart; without one, the value type's empty value.
template <class Value, class Read>
Value readChart(TReport& report, int32_t chartNumber, Read read)
{
    // The chart is looked up on the draw page by d->currentChart. When there is none, Value{} (0,
    // false or an empty string) is returned instead of an error. The read value is cast to Value,
    // so a record field of another type is converted to the interface type.
    return runTrapped([&]() -> Value {
        const TChartObject* chart = chartAt(report.drawPage(), chartNumber);
        return chart ? static_cast<Value>(read(*chart)) : Value{};
    });
}

// Changes the selected chart; without one, nothing happens.
template <class Change>
void changeChart(TReport& report, int32_t chartNumber, Change change)
{
    // contentChanged runs only after a change has been applied, so a call made with no chart
    // selected leaves the report as it was.
    runTrapped([&] {
        if (TChartObject* chart = chartAt(report.drawPage(), chartNumber)) {
            change(*chart);
            report.contentChanged();
        }
    });
}

} // namespace

// The chart settings of Operations.def: each reads and writes one field of
// the selected chart (colours convert between the interface's signed and the
// record's unsigned form); a ranged one ignores any value outside its range.
#define ORV_CHART_READ(Type, Name, Field)                                                                        \
    Type TReportEngine::get_##Name()                                                                             \
    {                                                                                                            \
        return readChart<Type>(*d->report, d->currentChart, [](const TChartObject& chart) { return chart.Field; }); \
    }
// Each setting expands to a get and put pair. The put casts the incoming value to decltype of the
// field, so the conversion follows whatever type the record declares.
#define ORV_CHART_SETTING(Type, Name, Id, Field, Doc)                                                         \
    ORV_CHART_READ(Type, Name, Field)                                                                         \
    void TReportEngine::put_##Name(In<Type> value)                                                            \
    {                                                                                                         \
        changeChart(*d->report, d->currentChart,                                                              \
                    [&](TChartObject& chart) { chart.Field = static_cast<decltype(chart.Field)>(value); });   \
    }
// Unlike ORV_CHART_SETTING, the put takes Type by value and leaves both the range check and the
// assignment to setWithin.
#define ORV_CHART_RANGED(Type, Name, Id, Field, Range, Doc)                                                   \
    ORV_CHART_READ(Type, Name, Field)                                                                         \
    void TReportEngine::put_##Name(Type value)                                                                \
    {                                                                                                         \
        changeChart(*d->report, d->currentChart, [&](TChartObject& chart) { setWithin(chart.Field, value, Range); }); \
    }
#include "control/Operations.def"
#undef ORV_CHART_READ

// --- series and data points ---------------------------------------------------------

int32_t TReportEngine::ChartGetCount(int32_t nPageNumber)
{
    // Counts the charts on the page given by nPageNumber rather than on the draw page, and needs
    // no chart to be selected.
    return runTrapped([&] { return chartCount(*d->report, nPageNumber); });
}

void TReportEngine::ChartAddSeries(int32_t nSeriesType, const Variant& cSeriesTitle, int32_t nSeriesColor)
{
    // An omitted title becomes an empty string instead of going through conversion of the missing
    // marker.
    changeChart(*d->report, d->currentChart, [&](TChartObject& chart) {
        addSeries(chart, nSeriesType, cSeriesTitle.isMissing() ? std::string() : cSeriesTitle.toString(),
                  static_cast<Colour>(nSeriesColor));
    });
}

void TReportEngine::ChartSelectSeries(int32_t nSeries)
{
    // Like every change made through changeChart, a successful selection marks the report's
    // content as changed.
    changeChart(*d->report, d->currentChart, [&](TChartObject& chart) { selectSeries(chart, nSeries); });
}

void TReportEngine::ChartAddXYData(int32_t nX, int32_t nY, const Variant& cLegend, int32_t nColor)
{
    // Integer coordinates are widened to double for the point record. Unlike ChartAddSeries, the
    // legend is converted even when it is missing.
    changeChart(*d->report, d->currentChart, [&](TChartObject& chart) {
        addPoint(chart, {static_cast<double>(nX), static_cast<double>(nY), cLegend.toString(),
                         static_cast<Colour>(nColor)});
    });
}

// Accepted and ignored: points are added with ChartAddXYData.
void TReportEngine::ChartAddData(int32_t, int32_t, const Variant&, int32_t) {}

// The chart alone, as an enhanced metafile of at least 50 x 50 pixels; the
// caller's name comes back with the extension the file was given.
void TReportEngine::ChartSaveToMetafile(Variant& cFileName, int32_t nWidth, int32_t nHeight)
{
    // Without a selected chart, nothing is written and cFileName keeps its value. Otherwise the
    // adjusted name is written back into the caller's by-reference argument before drawing, so the
    // caller sees the new name even if recording or writing then throws. A side below 50 is raised
    // to 50, so 30 x 200 becomes 50 x 200.
    constexpr int32_t kSmallestSide = 50;
    runTrapped([&] {
        const TChartObject* chart = chartAt(d->report->drawPage(), d->currentChart);
        if (!chart)
            return;
        const std::string fileName = outputFileName(cFileName.toString(), ".EMF");
        cFileName = Variant(fileName);
        const QSize size(std::max(nWidth, kSmallestSide), std::max(nHeight, kSmallestSide));
        // The chart fills the whole canvas at scale 1.0, and it is recorded at the screen's
        // resolution. An empty result from recordEmf is treated as failure.
        const QByteArray emf = recordEmf(size, screenPixelsPerInch(), [&](QPainter& painter) {
            drawChart(painter, *chart, QRect(QPoint(0, 0), size), 1.0);
        });
        if (emf.isEmpty())
            throw std::runtime_error("Cannot make a metafile of " + std::to_string(size.width()) + " x " +
                                     std::to_string(size.height()) + " pixels");
        // The string_view points into emf, which stays alive for the whole call.
        writeFileAtomically(fileName, std::string_view(emf.constData(), static_cast<size_t>(emf.size())));
    });
}

std::string TReportEngine::get_ChartSeriesTitle()
{
    // With no chart selected, the title reads as an empty string.
    return readChart<std::string>(*d->report, d->currentChart,
                                  [](const TChartObject& chart) { return currentSeries(chart).Title; });
}

void TReportEngine::put_ChartSeriesTitle(const std::string& value)
{
    changeChart(*d->report, d->currentChart, [&](TChartObject& chart) { currentSeries(chart).Title = value; });
}

// -1 tells a host that no chart is selected.
int32_t TReportEngine::get_ChartSeriesColor()
{
    // Written without readChart, whose empty value 0 could not be told apart from a colour value.
    return runTrapped([&] {
        const TChartObject* chart = chartAt(d->report->drawPage(), d->currentChart);
        return chart ? static_cast<int32_t>(currentSeries(*chart).Color) : -1;
    });
}

void TReportEngine::put_ChartSeriesColor(int32_t value)
{
    changeChart(*d->report, d->currentChart,
                [&](TChartObject& chart) { currentSeries(chart).Color = static_cast<Colour>(value); });
}

// --- chart type and bar style -------------------------------------------------------

uint8_t TReportEngine::get_ChartType()
{
    // The type is read straight from the record, but a write goes through setChartType rather than
    // a plain assignment.
    return readChart<uint8_t>(*d->report, d->currentChart, [](const TChartObject& chart) { return chart.ChartType; });
}

void TReportEngine::put_ChartType(uint8_t value)
{
    changeChart(*d->report, d->currentChart, [&](TChartObject& chart) { setChartType(chart, value); });
}

uint8_t TReportEngine::get_ChartSeriesBarStyle()
{
    return readChart<uint8_t>(*d->report, d->currentChart, [](const TChartObject& chart) { return chart.BarStyle; });
}

void TReportEngine::put_ChartSeriesBarStyle(uint8_t value)
{
    // As with the chart type, a new bar style is applied through setBarStyle rather than assigned
    // directly.
    changeChart(*d->report, d->currentChart, [&](TChartObject& chart) { setBarStyle(chart, value); });
}

// --- axis ranges and labels -----------------------------------------------------------

#define ORV_CHART_AXIS(Letter)                                                                                    \
    bool TReportEngine::get_Chart##Letter##AxisAutomatic()                                                              \
    {                                                                                                             \
        return readChart<bool>(*d->report, d->currentChart,                                                         \
                               [](const TChartObject& chart) { return chart.Letter##Axis.Automatic; });           \
    }                                                                                                             \
    void TReportEngine::put_Chart##Letter##AxisAutomatic(bool value)                                                    \
    {                                                                                                             \
        changeChart(*d->report, d->currentChart,                                                                    \
                    [&](TChartObject& chart) {                                                            \
                        setAxisAutomatic(chart, TChartAxisKind::Letter, value,                                    \
                                         computedAxisRange(chart, TChartAxisKind::Letter));                       \
                    });                                                                                           \
    }                                                                                                             \
    double TReportEngine::get_Chart##Letter##AxisMin()                                                                  \
    {                                                                                                             \
        return readChart<double>(*d->report, d->currentChart,                                                       \
                                 [](const TChartObject& chart) { return chart.Letter##Axis.Minimum; });           \
    }                                                                                                             \
    void TReportEngine::put_Chart##Letter##AxisMin(double value)                                                        \
    {                                                                                                             \
        changeChart(*d->report, d->currentChart,                                                                    \
                    [&](TChartObject& chart) { setAxisMinimum(chart.Letter##Axis, value); });                     \
    }                                                                                                             \
    double TReportEngine::get_Chart##Letter##AxisMax()                                                                  \
    {                                                                                                             \
        return readChart<double>(*d->report, d->currentChart,                                                       \
                                 [](const TChartObject& chart) { return chart.Letter##Axis.Maximum; });           \
    }                                                                                                             \
    void TReportEngine::put_Chart##Letter##AxisMax(double value)                                                        \
    {                                                                                                             \
        changeChart(*d->report, d->currentChart,                                                                    \
                    [&](TChartObject& chart) { setAxisMaximum(chart.Letter##Axis, value); });                     \
    }                                                                                                             \
    bool TReportEngine::get_Chart##Letter##AxisHideLabels()                                                             \
    {                                                                                                             \
        return readChart<bool>(*d->report, d->currentChart,                                                         \
                               [](const TChartObject& chart) { return !chart.Letter##Axis.LabelsShown; });        \
    }                                                                                                             \
    void TReportEngine::put_Chart##Letter##AxisHideLabels(bool value)                                                   \
    {                                                                                                             \
        changeChart(*d->report, d->currentChart,                                                                    \
                    [&](TChartObject& chart) { chart.Letter##Axis.LabelsShown = !value; });                       \
    }

// Each expansion defines getters and putters for one axis: Automatic, Min, Max and HideLabels.
// HideLabels is stored inverted as LabelsShown, so putting true stores false. A change to
// Automatic also hands setAxisAutomatic the range that computedAxisRange works out from the chart
// as it is before the change. Min and Max go through setAxisMinimum and setAxisMaximum on the axis
// record. Every put in the expansion does nothing without a selected chart.
ORV_CHART_AXIS(X)
ORV_CHART_AXIS(Y)

#undef ORV_CHART_AXIS

} // namespace orv
