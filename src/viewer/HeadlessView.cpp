/*
 * Implements THeadlessView together with the two toolbar-visibility helpers it shares with the
 * preview. Most setters only store a value, after a range check where one applies. search and
 * clearFindMarks are the only calls that act on the report. applyTo replays the stored settings
 * onto a real view once a window starts showing the engine.
 */
#include "viewer/EngineView.h"

#include "document/Report.h"
#include "viewer/InterfaceTexts.h"
#include "viewer/ReportSearch.h"

#include <algorithm>

namespace orv {

bool controlShownAtStart(const QString& name)
{
    return name != "cmdEmail" && name != "cboPrinters" && name != "cmdExit";
}

const char* const kNavigationControls[5] = {"cmdFirstPage", "cmdPriorPage", "txtPagePosition", "cmdNextPage",
                                            "cmdLastPage"};

// Without a window there is nothing to fit: only an explicit zoom changes
// the zoom.
void THeadlessView::setScale(int32_t value)
{
    if (value > 9)
        m_zoom = value;
}

// Values are clamped to the range 1 to 100, so 0 becomes 1 and 250 becomes 100.
void THeadlessView::setZoomStep(int32_t value) { m_zoomStep = std::clamp(value, 1, 100); }
void THeadlessView::zoomBy(int32_t step) { m_zoom = steppedZoom(m_zoom, step); }

bool THeadlessView::controlShown(const char* name) const
{
    auto found = m_shown.find(name);
    // A name that has been set explicitly returns the stored value; any other name falls back to
    // its default at start.
    return found != m_shown.end() ? found->second : controlShownAtStart(QString::fromLatin1(name));
}

void THeadlessView::setNavigationShown(bool shown)
{
    // Each name goes through setControlShown, so all five are stored and later replayed by
    // applyTo.
    for (const char* name : kNavigationControls)
        setControlShown(name, shown);
}

void THeadlessView::setToolbarStyle(int32_t style)
{
    // Values other than 0 and 1 are ignored and the current style is kept.
    if (style == 0 || style == 1)
        m_toolbarStyle = style;
}

void THeadlessView::setUnitOfMeasure(int32_t unit)
{
    // Only 0 to 2 are converted to a TUnitOfMeasure; anything else leaves the unit unchanged.
    if (unit >= 0 && unit <= 2)
        m_unit = TUnitOfMeasure(unit);
}

void THeadlessView::setLanguage(int32_t index) { m_texts.switchLanguage(index); }

void THeadlessView::search(const std::string& text, bool caseSensitive)
{
    // A hit on a new object moves the view page to FindPage + 1. Any hit, even one on the same
    // object, marks the report content as changed.
    const TSearchStep step = searchReport(m_report, text, caseSensitive, false, m_report.HighlightAll);
    if (step == TSearchStep::NewObject)
        m_report.gotoPage(m_report.FindPage + 1);
    if (step != TSearchStep::NotFound)
        m_report.contentChanged();
}

void THeadlessView::clearFindMarks()
{
    clearFoundMarks(m_report);
    m_report.contentChanged();
}

void THeadlessView::applyTo(TEngineView& view) const
{
    // A zoom of 100 is not replayed, so the view keeps its own scale mode unless an explicit zoom
    // was set. Control visibility is replayed only for names that were put explicitly.
    if (m_zoom != 100)
        view.setScale(m_zoom);
    view.setZoomStep(m_zoomStep);
    view.setBackgroundColor(m_background);
    for (const auto& [name, shown] : m_shown)
        view.setControlShown(name.c_str(), shown);
    view.setToolbarShown(m_toolbarShown);
    view.setToolbarStyle(m_toolbarStyle);
    view.setUnitOfMeasure(static_cast<int32_t>(m_unit));
    view.setSidePanel(m_sidePanel);
    view.setPageMode(m_pageMode);
}

} // namespace orv
