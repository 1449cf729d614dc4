// The page operations of the control: creating, sizing, deleting and
// numbering pages, the page-level properties and navigation.

#include "control/EnginePrivate.h"

#include "document/PaperSizes.h"

namespace orv {

// --- pages ---------------------------------------------------------------------

Variant TReportEngine::NewPage(float nPageWidth, float nPageHeight, int32_t nOrientation, int32_t nBinNumber,
                         int32_t nPageNumber)
{
    return runTrapped([&] {
        d->report->newPage(nPageWidth, nPageHeight, nOrientation, nBinNumber, nPageNumber);
        // The result is always empty, whatever newPage did.
        return Variant();
    });
}

void TReportEngine::NewPageByPaperSize(int32_t nPaperSize, int32_t nOrientation, int32_t nBinNumber, int32_t nPageNumber)
{
    runTrapped([&] { d->report->newPageByPaperSize(nPaperSize, nOrientation, nBinNumber, nPageNumber); });
}

// The third argument is ignored; only the paper size and orientation reach the report.
void TReportEngine::SetPageByPaperSize(int32_t nPaperSize, int32_t nOrientation, int32_t)
{
    runTrapped([&] { d->report->setPageByPaperSize(nPaperSize, nOrientation); });
}

int32_t TReportEngine::DeletePage(int32_t nStartPage, int32_t nLastPage)
{
    return runTrapped([&] {
        d->report->deletePage(nStartPage, nLastPage);
        // Always returns 0, so a caller cannot tell from the result which pages were removed.
        return 0;
    });
}

void TReportEngine::Clear()
{
    runTrapped([&] { d->report->clear(); });
}

void TReportEngine::ClearAll()
{
    // Has no separate behaviour; it performs exactly what Clear does.
    Clear();
}

bool TReportEngine::SetPageNumberToOne(int32_t nPageNumber)
{
    return runTrapped([&] { return d->report->setPageNumberToOne(nPageNumber); });
}

int32_t TReportEngine::get_nTotalPages()
{
    return d->report->pageCount();
}

// Writes are ignored because the count is derived from the report's pages.
void TReportEngine::put_nTotalPages(int32_t) {}

int32_t TReportEngine::get_nPageNumber()
{
    return d->report->viewPageNumber();
}

// Writes are ignored; the shown page is changed through the navigation calls.
void TReportEngine::put_nPageNumber(int32_t) {}

float TReportEngine::get_PageWidth()
{
    return d->report->layoutWidth();
}

void TReportEngine::put_PageWidth(float value)
{
    runTrapped([&] { d->report->setLayoutWidth(value); });
}

float TReportEngine::get_PageHeight()
{
    return d->report->layoutHeight();
}

void TReportEngine::put_PageHeight(float value)
{
    runTrapped([&] { d->report->setLayoutHeight(value); });
}

int32_t TReportEngine::get_PaperBin()
{
    return runTrapped([&] {
        // The draw page is aligned with the shown page first, so PaperBin is read from the page
        // the user sees. MediaType instead reads viewPage directly.
        d->report->syncDrawPageToViewPage();
        return d->report->drawPage().PaperBin;
    });
}

void TReportEngine::put_PaperBin(int32_t value)
{
    runTrapped([&] {
        d->report->syncDrawPageToViewPage();
        // The sync happens even when the value is rejected; values of 0 or below leave PaperBin
        // unchanged.
        if (value > 0)
            d->report->drawPage().PaperBin = value;
    });
}

int32_t TReportEngine::get_MediaType()
{
    return runTrapped([&] { return d->report->viewPage().MediaType; });
}

void TReportEngine::put_MediaType(int32_t value)
{
    runTrapped([&] {
        // Values of 0 or below are ignored.
        if (value > 0)
            d->report->viewPage().MediaType = value;
    });
}

Variant TReportEngine::get_PageForm()
{
    return runTrapped([&] { return Variant(d->report->viewPage().Parts->FormName); });
}

void TReportEngine::put_PageForm(const Variant& value)
{
    runTrapped([&] {
        // Input that is not a string is ignored. Writes go through Parts.edit(), while reads use
        // Parts directly.
        if (value.isString())
            d->report->viewPage().Parts.edit().FormName = value.toString();
    });
}

int32_t TReportEngine::get_PageSize()
{
    return runTrapped([&] {
        const TPageObject& shown = d->report->viewPage();
        // The size is looked up from the page's width and height rather than read from the
        // PaperSize field that put_PageSize writes. A value that is put may therefore not read
        // back the same.
        return lookUpPaperSize(shown.Width, shown.Height);
    });
}

void TReportEngine::put_PageSize(int32_t value)
{
    runTrapped([&] { d->report->viewPage().PaperSize = static_cast<int16_t>(value); });
}

// --- page navigation -------------------------------------------------------------

void TReportEngine::FirstPage()
{
    runTrapped([&] { d->report->firstPage(); });
}

void TReportEngine::PriorPage()
{
    runTrapped([&] { d->report->priorPage(); });
}

void TReportEngine::NextPage()
{
    runTrapped([&] { d->report->nextPage(); });
}

void TReportEngine::LastPage()
{
    runTrapped([&] { d->report->lastPage(); });
}

Variant TReportEngine::GotoPage(int32_t nPageNumber)
{
    return runTrapped([&] {
        // Always returns an empty Variant, whatever gotoPage did with the number.
        d->report->gotoPage(nPageNumber);
        return Variant();
    });
}

} // namespace orv
