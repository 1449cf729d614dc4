// The watermark of the view page and the report's month calendar: stored
// settings that the page drawers read.

#include "control/EnginePrivate.h"

#include "platform/AsciiText.h"

#include <utility>

namespace orv {

namespace {

// Stores a setting that changes what the viewer shows, and has it repaint.
template <class Field, class Value>
void setAndRepaint(TReport& report, Field& field, Value&& value)
{
    // The value is stored first and only then does the report announce the change, so the repaint
    // sees the new value.
    field = std::forward<Value>(value);
    report.contentChanged();
}

} // namespace

// --- watermark of the view page -----------------------------------------------------

Variant TReportEngine::get_WatermarkText()
{
    // Reads go through WaterMark-> on the page being viewed; writes go through WaterMark.edit(),
    // and each runs inside runTrapped.
    return runTrapped([&] { return Variant(d->report->viewPage().WaterMark->Text); });
}

void TReportEngine::put_WatermarkText(const Variant& value)
{
    // Any Variant is turned into text with toString before it is stored.
    runTrapped([&] { setAndRepaint(*d->report, d->report->viewPage().WaterMark.edit().Text, value.toString()); });
}

Variant TReportEngine::get_WatermarkFontName()
{
    // The font name is stored as text and returned wrapped in a Variant, like the watermark text.
    return runTrapped([&] { return Variant(d->report->viewPage().WaterMark->FontName); });
}

void TReportEngine::put_WatermarkFontName(const Variant& value)
{
    runTrapped([&] { setAndRepaint(*d->report, d->report->viewPage().WaterMark.edit().FontName, value.toString()); });
}

int32_t TReportEngine::get_WatermarkFontSize()
{
    // Font size, rotation angle and colours read the watermark of whichever page is in view at the
    // time, so switching pages changes what they return.
    return runTrapped([&] { return d->report->viewPage().WaterMark->FontSize; });
}

// Sizes below 3 points are ignored.
void TReportEngine::put_WatermarkFontSize(int32_t value)
{
    runTrapped([&] {
        // For example, 2 is dropped and the old size kept, while 3 is stored and repainted.
        if (value < 3)
            return;
        setAndRepaint(*d->report, d->report->viewPage().WaterMark.edit().FontSize, value);
    });
}

int32_t TReportEngine::get_WaterMarkForeColor()
{
    return runTrapped([&] { return static_cast<int32_t>(d->report->viewPage().WaterMark->ForeColor); });
}

void TReportEngine::put_WaterMarkForeColor(int32_t value)
{
    runTrapped([&] {
        // The integer is cast to Colour without a range check, for foreground and background
        // alike.
        setAndRepaint(*d->report, d->report->viewPage().WaterMark.edit().ForeColor, static_cast<Colour>(value));
    });
}

int32_t TReportEngine::get_WaterMarkBackColor()
{
    return runTrapped([&] { return static_cast<int32_t>(d->report->viewPage().WaterMark->BackColor); });
}

void TReportEngine::put_WaterMarkBackColor(int32_t value)
{
    runTrapped([&] {
        setAndRepaint(*d->report, d->report->viewPage().WaterMark.edit().BackColor, static_cast<Colour>(value));
    });
}

int32_t TReportEngine::get_WatermarkRotationAngle()
{
    return runTrapped([&] { return d->report->viewPage().WaterMark->RotationAngle; });
}

void TReportEngine::put_WatermarkRotationAngle(int32_t value)
{
    // Any angle is stored as given, negative or large.
    runTrapped([&] { setAndRepaint(*d->report, d->report->viewPage().WaterMark.edit().RotationAngle, value); });
}

Variant TReportEngine::get_WatermarkFontStyle()
{
    return runTrapped([&] { return Variant(d->report->viewPage().WaterMark->FontStyle); });
}

// The style letters are kept upper-case; the viewer picks them up at its
// next repaint.
void TReportEngine::put_WatermarkFontStyle(const Variant& value)
{
    // Unlike the other watermark setters this one stores directly instead of through
    // setAndRepaint, so no change is announced.
    runTrapped([&] { d->report->viewPage().WaterMark.edit().FontStyle = asciiUpper(value.toString()); });
}

// --- calendar ----------------------------------------------------------------------
// Report-wide: every page shows the calendar when it is switched on. Sizes,
// positions, colours and names are stored as given.

float TReportEngine::get_CalendarWidth() { return d->report->Calendar.CalendarWidth; }

// The calendar properties act on the report directly, without runTrapped, and each setter repaints
// through setAndRepaint.
void TReportEngine::put_CalendarWidth(float value) { setAndRepaint(*d->report, d->report->Calendar.CalendarWidth, value); }

float TReportEngine::get_CalendarHeight() { return d->report->Calendar.CalendarHeight; }

void TReportEngine::put_CalendarHeight(float value) { setAndRepaint(*d->report, d->report->Calendar.CalendarHeight, value); }

float TReportEngine::get_CalendarLeft() { return d->report->Calendar.CalendarLeft; }

// Position and size are stored as floats with no range check; negative values are kept too.
void TReportEngine::put_CalendarLeft(float value) { setAndRepaint(*d->report, d->report->Calendar.CalendarLeft, value); }

float TReportEngine::get_CalendarTop() { return d->report->Calendar.CalendarTop; }

void TReportEngine::put_CalendarTop(float value) { setAndRepaint(*d->report, d->report->Calendar.CalendarTop, value); }

bool TReportEngine::get_CalendarShow() { return d->report->Calendar.CalendarShow; }

// Switching the calendar on or off repaints at once.
void TReportEngine::put_CalendarShow(bool value) { setAndRepaint(*d->report, d->report->Calendar.CalendarShow, value); }

bool TReportEngine::get_CalendarShowGridLines() { return d->report->Calendar.CalendarShowGridLines; }

void TReportEngine::put_CalendarShowGridLines(bool value)
{
    // Grid lines are stored apart from CalendarShow, so the setting is kept while the calendar is
    // hidden.
    setAndRepaint(*d->report, d->report->Calendar.CalendarShowGridLines, value);
}

int32_t TReportEngine::get_CalendarMonth() { return d->report->Calendar.CalendarMonth; }

// Months outside 1..12 are ignored.
void TReportEngine::put_CalendarMonth(int32_t value)
{
    // So 0 and 13 keep the previous month, while 12 is stored.
    if (value < 1 || value > 12)
        return;
    setAndRepaint(*d->report, d->report->Calendar.CalendarMonth, value);
}

int32_t TReportEngine::get_CalendarYear() { return d->report->Calendar.CalendarYear; }

// Years outside 1..9999 are ignored.
void TReportEngine::put_CalendarYear(int32_t value)
{
    // So 0 and 10000 keep the previous year, while 9999 is stored.
    if (value < 1 || value > 9999)
        return;
    setAndRepaint(*d->report, d->report->Calendar.CalendarYear, value);
}

int32_t TReportEngine::get_CalendarDateFontSize() { return d->report->Calendar.CalendarDateFontSize; }

void TReportEngine::put_CalendarDateFontSize(int32_t value)
{
    // No lower bound here, unlike the watermark's font size, which rejects anything below 3.
    setAndRepaint(*d->report, d->report->Calendar.CalendarDateFontSize, value);
}

int32_t TReportEngine::get_CalendarMonthFontSize() { return d->report->Calendar.CalendarMonthFontSize; }

void TReportEngine::put_CalendarMonthFontSize(int32_t value)
{
    setAndRepaint(*d->report, d->report->Calendar.CalendarMonthFontSize, value);
}

int32_t TReportEngine::get_CalendarMonthFontColor()
{
    // Colours come back as the int32_t form of the stored Colour, the reverse of the cast the
    // setter applies.
    return static_cast<int32_t>(d->report->Calendar.CalendarMonthFontColor);
}

void TReportEngine::put_CalendarMonthFontColor(int32_t value)
{
    setAndRepaint(*d->report, d->report->Calendar.CalendarMonthFontColor, static_cast<Colour>(value));
}

int32_t TReportEngine::get_CalendarDateFontColor()
{
    return static_cast<int32_t>(d->report->Calendar.CalendarDateFontColor);
}

void TReportEngine::put_CalendarDateFontColor(int32_t value)
{
    // Date and month colours are separate fields, each cast from the integer as given.
    setAndRepaint(*d->report, d->report->Calendar.CalendarDateFontColor, static_cast<Colour>(value));
}

std::string TReportEngine::get_CalendarMonthFontName() { return d->report->Calendar.CalendarMonthFontName; }

void TReportEngine::put_CalendarMonthFontName(const std::string& value)
{
    // Font names are stored and repainted unchanged, with no check that such a font exists.
    setAndRepaint(*d->report, d->report->Calendar.CalendarMonthFontName, value);
}

std::string TReportEngine::get_CalendarDateFontName() { return d->report->Calendar.CalendarDateFontName; }

void TReportEngine::put_CalendarDateFontName(const std::string& value)
{
    setAndRepaint(*d->report, d->report->Calendar.CalendarDateFontName, value);
}

std::string TReportEngine::get_CalendarMonthFontStyle() { return d->report->Calendar.CalendarMonthFontStyle; }

void TReportEngine::put_CalendarMonthFontStyle(const std::string& value)
{
    // Calendar styles are upper-cased like the watermark's, but here the viewer is told to
    // repaint.
    setAndRepaint(*d->report, d->report->Calendar.CalendarMonthFontStyle, asciiUpper(value));
}

std::string TReportEngine::get_CalendarDateFontStyle() { return d->report->Calendar.CalendarDateFontStyle; }

void TReportEngine::put_CalendarDateFontStyle(const std::string& value)
{
    // Date style follows the same rule as the month style: stored upper-cased and repainted.
    setAndRepaint(*d->report, d->report->Calendar.CalendarDateFontStyle, asciiUpper(value));
}

// Reserved: no effect, no value.
Variant TReportEngine::get_CalendarGridLineColor() { return Variant(); }
void TReportEngine::put_CalendarGridLineColor(const Variant&) {}
Variant TReportEngine::get_CalendarGridLineWidth() { return Variant(); }
void TReportEngine::put_CalendarGridLineWidth(const Variant&) {}

} // namespace orv
