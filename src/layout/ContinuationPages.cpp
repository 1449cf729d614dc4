/*
 * Marks which objects of a page repeat on the pages a table adds after it, and builds such a page
 * from a model page. setObjectRepeat keeps object indexes in the page's RepeatedObjects list.
 * addContinuationPage reads that list to copy those objects onto the new page, then records the
 * copies' indexes there in turn, so a continuation page can itself serve as a model.
 */
#include "layout/ContinuationPages.h"

#include "document/GraphicObjects.h"
#include "document/Report.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

void setObjectRepeat(TPageObject& page, const std::string& name, bool repeat)
{
    // Indexes are collected in ascending order, which the binary_search used when unmarking needs.
    std::vector<int32_t> named;
    for (int32_t i = 0; i < page.objectCount(); ++i)
        if (page.Objects[i].Name == name)
            named.push_back(i);
    // Nothing is changed before this check, so a name with no object leaves the marks as they
    // were.
    if (named.empty())
        throw std::invalid_argument("The draw page has no object named \"" + name + "\" to repeat");

    std::vector<int32_t>& marked = page.Parts.edit().RepeatedObjects;
    if (repeat) {
        marked.insert(marked.end(), named.begin(), named.end());
        std::sort(marked.begin(), marked.end());
        // Sorting and then dropping neighbours keeps the list free of duplicates: marking {2,5} on
        // a list {5} gives {5,2,5}, then {2,5,5}, then {2,5}.
        marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
    } else {
        std::erase_if(marked, [&](int32_t i) { return std::binary_search(named.begin(), named.end(), i); });
    }
}

int32_t addContinuationPage(TReport& report, int32_t modelPage, int32_t afterPage)
{
    const TPageObject& model = report.page(modelPage);
    report.newPage(static_cast<float>(model.Width), static_cast<float>(model.Height), 0, model.PaperBin,
                   afterPage + 1);
    TPageObject& fresh = report.drawPage();
    // The sides exactly, not as the single-precision values pages are made
    // from: an A4 page must stay A4 to the paper look-up that printing uses.
    fresh.Width = model.Width;
    fresh.Height = model.Height;
    fresh.Orientation = model.Orientation;
    fresh.PaperSize = model.PaperSize;
    fresh.MediaType = model.MediaType;
    if (!model.Parts->FormName.empty())
        fresh.Parts.edit().FormName = model.Parts->FormName;
    fresh.WaterMark = model.WaterMark;

    for (int32_t index : model.Parts->RepeatedObjects) {
        TReportObject& copy = report.appendObject(fresh);
        copy = model.Objects[index];
        // A chart placeholder numbers a chart of its own page.
        if (copy.ObjType == ObjType::Chart) {
            if (const TChartObject* chart = chartAt(model, copy.ChartIndex)) {
                fresh.Charts.push_back(*chart);
                // ChartIndex is set to the chart list's size after the push, so it numbers the
                // copied chart as that list's last entry, counting from 1.
                copy.ChartIndex = static_cast<uint8_t>(fresh.Charts.size());
            }
        }
        // The copy was just appended, so its index is objectCount() - 1.
        fresh.Parts.edit().RepeatedObjects.push_back(fresh.objectCount() - 1);
    }
    return report.drawPageNumber();
}

} // namespace orv
