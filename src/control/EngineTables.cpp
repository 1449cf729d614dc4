// The table operations of the control: a table is described call by call
// and laid out into ordinary report objects by TableEnd (layout/).

#include "control/EnginePrivate.h"

#include "layout/ContinuationPages.h"
#include "platform/Screen.h"

namespace orv {

namespace {

// A missing argument gives no value, so TableStyle leaves that setting alone; any other argument,
// even one whose text is empty, becomes the new text.
std::optional<std::string> givenText(const Variant& value)
{
    if (value.isMissing())
        return std::nullopt;
    return value.toString();
}

// -1 (or 0 for a size) leaves a setting as it was.
template <class T>
std::optional<T> givenNumber(T value, T unchanged)
{
    if (value == unchanged)
        return std::nullopt;
    return value;
}

} // namespace

void TReportEngine::TableBegin(const Variant& cName, float nHPos, float nVPos, float nWidth, float nBottom,
                               float nContinueVPos)
{
    // The table is begun on the report, which later rows and TableEnd also receive; the name is
    // turned into text whatever the Variant holds.
    runTrapped([&] { d->table.begin(*d->report, cName.toString(), nHPos, nVPos, nWidth, nBottom, nContinueVPos); });
}

void TReportEngine::TableColumn(const Variant& cHeader, float nWidth, int32_t nAlignment)
{
    runTrapped([&] { d->table.addColumn(cHeader.toString(), nWidth, nAlignment); });
}

void TReportEngine::TableStyle(int32_t nPart, const Variant& cFontName, int32_t nFontSize, const Variant& cFontStyle,
                               int32_t nForeColor, int32_t nBackColor, int32_t nBorderWidth, int32_t nBorderColor,
                               float nPadding)
{
    runTrapped([&] {
        TTableStyleChange change;
        change.FontName = givenText(cFontName);
        // Font size takes 0 as its unchanged marker while the other numbers take -1, so nFontSize
        // 0 keeps the size and 12 sets 12.
        change.FontSize = givenNumber(nFontSize, 0);
        change.FontStyle = givenText(cFontStyle);
        change.ForeColor = givenNumber(nForeColor, -1);
        change.BackColor = givenNumber(nBackColor, -1);
        change.BorderWidth = givenNumber(nBorderWidth, -1);
        change.BorderColor = givenNumber(nBorderColor, -1);
        change.Padding = givenNumber(nPadding, -1.0f);
        // Fields left empty here carry the unchanged marker to setStyle for part nPart.
        d->table.setStyle(nPart, change);
    });
}

void TReportEngine::TableRow(const Variant& cCells, bool lKeepWithNext)
{
    // Rows, footer rows, TableEnd and TableRowsFromFile all hand the table the report and the
    // screen's pixels per inch.
    runTrapped([&] { d->table.addRow(*d->report, cCells.toString(), lKeepWithNext, screenPixelsPerInch()); });
}

void TReportEngine::TableFooterRow(const Variant& cCells)
{
    runTrapped([&] { d->table.addFooterRow(*d->report, cCells.toString(), screenPixelsPerInch()); });
}

float TReportEngine::TableEnd()
{
    return runTrapped([&] { return d->table.end(*d->report, screenPixelsPerInch()); });
}

void TReportEngine::TableCancel()
{
    // Called directly, not through runTrapped, so whatever cancel throws reaches the caller as it
    // is.
    d->table.cancel();
}

void TReportEngine::SetObjectRepeat(const Variant& cName, bool lRepeat)
{
    // Works on the report's draw page, finding the object by its name.
    runTrapped([&] { setObjectRepeat(d->report->drawPage(), cName.toString(), lRepeat); });
}

int32_t TReportEngine::TableRowsFromFile(const Variant& cFileName)
{
    // Returns whatever addRowsFromFile returns, passed back through runTrapped.
    return runTrapped(
        [&] { return d->table.addRowsFromFile(*d->report, cFileName.toString(), screenPixelsPerInch()); });
}

} // namespace orv
