/*
 * Keeps the report's pages and two cursors into them: the draw page, which receives new objects,
 * and the view page, which the preview shows. In background mode, new pages move only the draw
 * page. Adding and removing pages end by telling the observer of navigation and then of a repaint
 * or a new layout. Layout and repaint notices also bump the revision. The methods that add, remove
 * or resize pages, or add objects, first call refuseChangeDuringPageWalk, which throws while any
 * TPageWalk is alive.
 */
#include "document/Report.h"

#include "document/PaperSizes.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace orv {

namespace {

constexpr float kLetterWidth = 8.5f;
constexpr float kLetterHeight = 11.0f;

bool swapsSides(int32_t orientation)
{
    // Only the low byte of the orientation counts: 1 or 0x101 swaps the sides, while 0 or 2 keeps
    // them.
    return (orientation & 0xFF) == 1;
}

} // namespace

TReport::TReport(IReportObserver* observer)
    : m_observer(observer)
{
    // The calendar starts at the current local month; tm_mon counts from 0 and tm_year from 1900.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    Calendar.CalendarMonth = local.tm_mon + 1;
    Calendar.CalendarYear = local.tm_year + 1900;

    // With both cursors at 0, this appends page 1 and points both of them at it.
    newPage(kLetterWidth, kLetterHeight, 0, 0, 0);
}

TPageObject& TReport::page(int32_t n)
{
    // Reuses the const overload's range check and casts the constness away; the pages themselves
    // are not const, so writing through the result is allowed.
    return const_cast<TPageObject&>(std::as_const(*this).page(n));
}

const TPageObject& TReport::page(int32_t n) const
{
    if (n < 1 || n > pageCount())
        throw std::out_of_range("Page " + std::to_string(n) + " does not exist; the report has "
                                + std::to_string(pageCount()) + " page(s)");
    return *m_pages[n - 1];
}

int32_t TReport::insertPage(int32_t pageNumber)
{
    refuseChangeDuringPageWalk();
    // Checked before anything changes, so a refused position leaves the
    // report exactly as it was.
    if (pageNumber < -1)
        throw std::out_of_range("Cannot insert a page at position " + std::to_string(pageNumber));
    // For example, 7 on a 3-page report appends, just as 0 does.
    if (pageNumber > pageCount())
        pageNumber = 0;

    // The page drawn on so far is usually done: it gives back the room its
    // object list grew into beyond its objects. Pages of a report are
    // mostly alike, so the new page's list starts with room for as many
    // objects (up to a bound, lest one huge page make every later one
    // reserve as much): it then neither grows step by step nor shrinks.
    constexpr size_t kMostReservedObjects = 1024;
    size_t expectedObjects = 0;
    // Both cursors are 0 only before a first page exists (construction, clear); then nothing is
    // shrunk or reserved.
    if (m_drawPage >= 1 && m_drawPage <= pageCount()) {
        drawPage().Objects.shrink_to_fit();
        expectedObjects = std::min(drawPage().Objects.size(), kMostReservedObjects);
    }
    // The pages after an inserted one change their numbers.
    ++m_revision;
    auto fresh = std::make_unique<TPageObject>();
    fresh->Objects.reserve(expectedObjects);
    if (pageNumber == 0) {
        m_pages.push_back(std::move(fresh));
        m_drawPage = pageCount();
    } else {
        // -1 means page 1; p inserts before the current page p, so the new page takes the number
        // p.
        const int32_t position = pageNumber == -1 ? 1 : pageNumber;
        m_pages.insert(m_pages.begin() + (position - 1), std::move(fresh));
        m_drawPage = position;
        // Restarts at or after the new page move with the pages they name: {3} becomes {4} when a
        // page is inserted at 2.
        for (int32_t& restart : m_numberRestarts)
            if (restart >= position)
                ++restart;
    }
    // In background the view stays where the user left it.
    if (!m_processInBackground)
        m_viewPage = m_drawPage;
    return m_drawPage;
}

void TReport::newPage(float width, float height, int32_t orientation, int32_t binNumber, int32_t pageNumber)
{
    refuseImpossiblePageSide(width);
    refuseImpossiblePageSide(height);
    TPageObject& fresh = page(insertPage(pageNumber));

    // Sides are held in ten-thousandths of an inch, so a float side such as 8.26772 becomes 82677
    // before it reaches the page.
    double w = roundHalfEven(static_cast<double>(width) * 10000);
    double h = roundHalfEven(static_cast<double>(height) * 10000);
    if (swapsSides(orientation))
        std::swap(w, h);
    // Recorded before the defaults below, so a requested 0 is reported as 0 while the page itself
    // gets 8.5 or 11.
    m_lastNewPageWidth = static_cast<float>(w / 10000);
    m_lastNewPageHeight = static_cast<float>(h / 10000);
    if (w <= 0)
        w = 85000;
    if (h <= 0)
        h = 110000;

    fresh.Orientation = TPageObject::orientationFor(w, h);
    fresh.Width = w / 10000;
    fresh.Height = h / 10000;
    fresh.PaperBin = binNumber;
    // The code stays Letter whatever the sides are; only the two paper-size methods set another
    // code.
    fresh.PaperSize = kPaperLetter;

    notifyNavigation();
    if (m_processInBackground)
        return;
    // The layout is compared in the same ten-thousandths as the new sides: an equal size needs
    // only a repaint, a different one a new layout.
    if (static_cast<double>(m_layoutWidth) * 10000 == w && static_cast<double>(m_layoutHeight) * 10000 == h) {
        notifyRepaint();
    } else {
        m_layoutWidth = static_cast<float>(w / 10000);
        m_layoutHeight = static_cast<float>(h / 10000);
        notifyLayout();
    }
}

void TReport::newPageByPaperSize(int32_t paperSize, int32_t orientation, int32_t binNumber, int32_t pageNumber)
{
    // No rounding and no side check here, because table sides are already float inches.
    std::optional<PaperSize> size = paperSizeOf(paperSize);
    if (!size) {
        size = PaperSize{kLetterWidth, kLetterHeight};
        paperSize = kPaperLetter;
    }
    TPageObject& fresh = page(insertPage(pageNumber));

    float w = size->width;
    float h = size->height;
    if (swapsSides(orientation))
        std::swap(w, h);
    m_lastNewPageWidth = w;
    m_lastNewPageHeight = h;
    fresh.Orientation = TPageObject::orientationFor(w, h);
    fresh.PaperSize = static_cast<int16_t>(paperSize);
    fresh.Width = w;
    fresh.Height = h;
    fresh.PaperBin = binNumber;

    notifyNavigation();
    if (m_processInBackground)
        return;
    if (m_layoutWidth == w && m_layoutHeight == h) {
        notifyRepaint();
    } else {
        m_layoutWidth = w;
        m_layoutHeight = h;
        notifyLayout();
    }
}

void TReport::setPageByPaperSize(int32_t paperSize, int32_t orientation)
{
    refuseChangeDuringPageWalk();
    std::optional<PaperSize> size = paperSizeOf(paperSize);
    if (!size) {
        size = PaperSize{kLetterWidth, kLetterHeight};
        // Code 256 keeps its number with Letter sides; any other unknown code becomes Letter.
        if (paperSize != kPaperUserDefined)
            paperSize = kPaperLetter;
    }
    TPageObject& target = viewPage();
    float w = size->width;
    float h = size->height;
    if (swapsSides(orientation))
        std::swap(w, h);
    target.PaperSize = static_cast<int16_t>(paperSize);
    target.Orientation = h > w ? 1 : 2;
    target.Width = w;
    target.Height = h;
    m_lastNewPageWidth = m_layoutWidth = w;
    m_lastNewPageHeight = m_layoutHeight = h;
    // The layout is redone even when the size is unchanged, and background mode does not hold it
    // back.
    notifyLayout();
}

void TReport::deletePage(int32_t start, int32_t last)
{
    refuseChangeDuringPageWalk();
    // Negative numbers count as 0, which selects the defaults below.
    start = std::max(start, 0);
    last = std::max(last, 0);
    if (pageCount() == 1) {
        clear();
        return;
    }
    // Examples: (0,0) removes the view page, (3,0) removes page 3, and (5,2) removes pages 2..5.
    if (start == 0 && last == 0) {
        start = last = m_viewPage;
    } else {
        if (start == 0)
            start = 1;
        if (last == 0)
            last = start;
        if (last < start)
            std::swap(start, last);
    }

    // Each erase shifts the later pages down, so the page at start is removed every time: (2,4) on
    // 5 pages leaves the old pages 1 and 5. The 64-bit counter cannot overflow when last is
    // INT32_MAX.
    for (int64_t i = start; i <= last; ++i) {
        // A range that runs past the end stops once no page is left at start.
        if (pageCount() < start)
            break;
        // A range that would remove every page clears the report instead, leaving one fresh Letter
        // page.
        if (pageCount() == 1) {
            clear();
            return;
        }
        m_pages.erase(m_pages.begin() + (start - 1));
        // The view page keeps its number, lowered to the new count when it lay beyond it.
        if (m_viewPage > pageCount())
            m_viewPage = pageCount();
    }

    adoptViewPageSize();
    // Here the draw page follows the view page, in background or not.
    m_drawPage = m_viewPage;
    notifyNavigation();
    notifyRepaint();
}

void TReport::clear()
{
    refuseChangeDuringPageWalk();
    while (!m_pages.empty())
        m_pages.pop_back();
    // Zeroed so that insertPage, called through newPage, neither shrinks nor takes its size from a
    // page that is gone.
    m_drawPage = m_viewPage = 0;
    Fonts.clear();
    TempFiles.deleteAll();
    PdfFonts.clear();
    // No hit survives the pages it pointed into.
    FindPage = FindObject = -1;

    // Appends page 1. Outside background mode, insertPage also moves the view page there, and
    // newPage lays out or repaints.
    newPage(kLetterWidth, kLetterHeight, 0, 0, 0);
    // Background building moves only the draw page, but after a clear the old
    // view page is gone: the fresh page is the one to show.
    if (m_processInBackground) {
        m_viewPage = m_drawPage;
        // adoptViewPageSize notifies when it redoes the layout; otherwise a repaint shows the
        // empty page.
        if (!adoptViewPageSize())
            notifyRepaint();
        notifyNavigation();
    }
}

TReportObject& TReport::appendObject()
{
    return appendObject(drawPage());
}

TReportObject& TReport::appendObject(TPageObject& page)
{
    refuseChangeDuringPageWalk();
    ++m_revision;
    // The returned reference stays valid only until this page's object list grows again.
    return page.Objects.emplace_back();
}

TReport::TPageWalk::TPageWalk(const TReport& report) : m_report(report)
{
    // Walks nest: the observer hears only of the first start and the last end.
    if (m_report.m_pageWalks++ == 0 && m_report.m_observer)
        m_report.m_observer->reportPageWalkChanged();
}

TReport::TPageWalk::~TPageWalk()
{
    if (--m_report.m_pageWalks == 0 && m_report.m_observer)
        m_report.m_observer->reportPageWalkChanged();
}

void TReport::refuseChangeDuringPageWalk() const
{
    if (pageWalkRunning())
        throw std::runtime_error("The report cannot be changed while it is being exported or printed");
}

int32_t TReport::totalObjectCount() const
{
    int32_t total = 0;
    for (const auto& p : m_pages)
        total += p->objectCount();
    return total;
}

bool TReport::setPageNumberToOne(int32_t n)
{
    refuseChangeDuringPageWalk();
    // Allowing pageCount()+1 lets a restart be set for the page about to be appended.
    if (n <= 0 || n > pageCount() + 1)
        return false;
    if (std::find(m_numberRestarts.begin(), m_numberRestarts.end(), n) != m_numberRestarts.end())
        return false;
    m_numberRestarts.push_back(n);
    // Kept sorted and free of duplicates for the binary searches below.
    std::sort(m_numberRestarts.begin(), m_numberRestarts.end());
    return true;
}

int32_t TReport::pageNumberInSection(int32_t n) const
{
    // upper_bound finds the first restart after n; the one before it is where n's section began.
    // With restarts {3, 7}, page 5 shows 5 - 3 + 1 = 3, page 2 shows 2, and page 7 shows 1.
    auto after = std::upper_bound(m_numberRestarts.begin(), m_numberRestarts.end(), n);
    if (after == m_numberRestarts.begin())
        return n;
    return n - *(after - 1) + 1;
}

int32_t TReport::pageTotalInSection(int32_t n) const
{
    if (m_numberRestarts.empty())
        return pageCount();
    auto after = std::upper_bound(m_numberRestarts.begin(), m_numberRestarts.end(), n);
    // With restarts {3, 7} on 10 pages: pages 1..2 total 2, pages 3..6 total 7 - 3 = 4, and pages
    // 7..10 total 10 - 7 + 1 = 4.
    if (after == m_numberRestarts.begin())
        return m_numberRestarts.front() - 1;
    if (after == m_numberRestarts.end())
        return pageCount() - m_numberRestarts.back() + 1;
    return *after - *(after - 1);
}

void TReport::showPage(int32_t n)
{
    // Throws for a missing page before either cursor moves.
    page(n); // the page must exist
    if (!m_processInBackground)
        m_drawPage = n;
    moveViewPage(n);
}

void TReport::firstPage()
{
    showPage(1);
}

void TReport::priorPage()
{
    // Does nothing on the first page.
    if (m_viewPage >= 2)
        showPage(m_viewPage - 1);
}

void TReport::nextPage()
{
    // Does nothing on the last page.
    if (m_viewPage < pageCount())
        showPage(m_viewPage + 1);
}

void TReport::lastPage()
{
    showPage(pageCount());
}

void TReport::gotoPage(int32_t n)
{
    // Unlike showPage, this ignores an out-of-range number instead of throwing.
    if (n >= 1 && n <= pageCount())
        showPage(n);
}

void TReport::moveViewPage(int32_t n)
{
    page(n); // the page must exist
    m_viewPage = n;
    adoptViewPageSize();
    notifyNavigation();
}

void TReport::setProcessInBackground(bool on)
{
    m_processInBackground = on;
    if (!on) {
        // Leaving background mode brings the draw page to the page in view and the layout to its
        // size.
        m_drawPage = m_viewPage;
        notifyNavigation();
        adoptViewPageSize();
    }
    if (m_observer)
        m_observer->reportBackgroundChanged(on);
}

void TReport::syncDrawPageToViewPage()
{
    if (!m_processInBackground)
        m_drawPage = m_viewPage;
}

void TReport::contentChanged()
{
    notifyRepaint();
}

void TReport::setLayoutWidth(float inches)
{
    refuseImpossiblePageSide(inches);
    refuseChangeDuringPageWalk();
    // Non-positive widths are ignored, but only after both checks.
    if (inches <= 0)
        return;
    viewPage().Width = inches;
    m_layoutWidth = inches;
    notifyLayout();
}

void TReport::setLayoutHeight(float inches)
{
    refuseImpossiblePageSide(inches);
    refuseChangeDuringPageWalk();
    if (inches <= 0)
        return;
    viewPage().Height = inches;
    m_layoutHeight = inches;
    notifyLayout();
}

bool TReport::adoptViewPageSize()
{
    const TPageObject& shown = viewPage();
    const float w = static_cast<float>(shown.Width);
    const float h = static_cast<float>(shown.Height);
    // The page's double sides are narrowed to float before an exact comparison with the float
    // layout size.
    if (w == m_layoutWidth && h == m_layoutHeight)
        return false;
    m_layoutWidth = w;
    m_layoutHeight = h;
    notifyLayout();
    return true;
}

void TReport::notifyLayout()
{
    // Layout and repaint notices both bump the revision, so a page picture taken earlier becomes
    // stale.
    ++m_revision;
    if (m_observer)
        m_observer->reportLayoutChanged();
}

void TReport::notifyRepaint()
{
    ++m_revision;
    if (m_observer)
        m_observer->reportContentChanged();
}

void TReport::notifyNavigation()
{
    // Moving between pages changes what is in view, not what a page shows:
    // pictures of the pages stay good.
    if (m_observer)
        m_observer->reportNavigationChanged();
}

} // namespace orv
