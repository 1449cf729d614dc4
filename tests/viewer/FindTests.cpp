// Searches over real reports, started by the host through Find.

#include "PreviewTesting.h"

#include <orvreport/EngineError.h>
#include "document/Report.h"
#include "viewer/FindToolbar.h"
#include "viewer/PreviewFind.h"

#include <QScrollBar>

using namespace orv;

namespace {

// Fixture that drives the control through its host calls and reads the find state back from the
// report it owns.
class FindTest : public PreviewTest {
protected:
    // A text object on the draw page, one line 6 inches wide.
    void text(const std::string& content, float left = 1, float top = 1, float width = 6)
    {
        // Each call adds one text object to the draw page, in order, so the second call on a page
        // is object 1. Later calls pass top 2 or 3 so the lines do not overlap.
        call("AddText", {"t", content, left, top, width, 0});
    }
    // With no matchCase the call carries only the text and the control applies its default.
    // Otherwise the flag is appended as the second argument.
    void find(const std::string& what, std::optional<bool> matchCase = std::nullopt)
    {
        std::vector<Variant> args{Variant(what)};
        if (matchCase)
            args.emplace_back(*matchCase);
        call("Find", args);
    }
    // Page number (1-based), object index and hit number of the current hit.
    std::tuple<int32_t, int32_t, int32_t> hit() const
    {
        const TReport& r = control.report();
        // FindPage is held 0-based. So Hit(0, -1, 0) is the state before any hit, with FindPage
        // and FindObject both -1.
        return {r.FindPage + 1, r.FindObject, r.FindHit};
    }
    // Pages are addressed 1-based here, as everywhere in these tests.
    int found(int32_t pageNumber, int32_t object) { return control.report().page(pageNumber).Objects[object].Found; }
    TReport& report() { return control.report(); }
};

using Hit = std::tuple<int32_t, int32_t, int32_t>;

} // namespace

// After one forward search, only the object holding the hit carries a Found mark. Searches do not
// wrap inside the object. Worked example for "total, total and total again": the matches start at
// 0, 7 and 17. So three searches step through hits 0 to 2, and the fourth search leaves the
// object.
TEST_F(FindTest, ForwardSearchStepsThroughHitsInsideAnObjectThenMovesOn)
{
    text("no match here");
    text("total, total and total again", 1, 2);
    text("the total", 1, 3);
    find("total");
    EXPECT_EQ(hit(), Hit(1, 1, 0));
    EXPECT_EQ(found(1, 1), 1);
    EXPECT_EQ(found(1, 0), 0);
    find("total");
    EXPECT_EQ(hit(), Hit(1, 1, 1));
    find("total");
    EXPECT_EQ(hit(), Hit(1, 1, 2));
    // Each range records where a match starts in the object's text and how many characters it
    // covers: 17 and the 5 letters of "total".
    ASSERT_EQ(report().FindRanges.size(), 3u);
    EXPECT_EQ(report().FindRanges[2].start, 17);
    EXPECT_EQ(report().FindRanges[2].length, 5);
    find("total");
    // Object 2 receives its own mark; the marks of earlier objects are not cleared by moving on.
    EXPECT_EQ(hit(), Hit(1, 2, 0));
    EXPECT_EQ(found(1, 2), 1);
    // Every forward search leaves its trace for the diagnostic panel.
    EXPECT_NE(report().FindTrace.find("lnStartPage: 0\rlnStartObject: 1\rSTRPOS: 3\rlnCount: 3\r"), std::string::npos);
}

// With match case on, "Total" misses "GRAND TOTAL". Without it, A to Z fold, so it matches. The
// accented pair É/é does not fold, so only a query with the exact accented capitals matches "Café
// Élysée".
TEST_F(FindTest, CaseFoldsAsciiLettersOnly)
{
    text("GRAND TOTAL");
    text("Café Élysée", 1, 2);
    find("Total", true);
    // A search that finds nothing leaves the state at its initial value, which is why later
    // assertions can still expect object 0 as the first hit.
    EXPECT_EQ(hit(), Hit(0, -1, 0)) << "match case finds no TOTAL";
    find("Total");
    EXPECT_EQ(hit(), Hit(1, 0, 0));
    // Clearing both indexes puts the next search before the first object again. Otherwise it would
    // continue after the current hit.
    report().FindPage = report().FindObject = -1;
    find("total", false);
    EXPECT_EQ(hit(), Hit(1, 0, 0));

    report().FindPage = report().FindObject = -1;
    find("élysée");
    EXPECT_EQ(hit(), Hit(0, -1, 0)) << "é does not fold to É";
    find("café élysée");
    EXPECT_EQ(hit(), Hit(0, -1, 0));
    find("CAFé Élysée");
    // "CAFé" matches "Café" because only C, A and F needed folding.
    EXPECT_EQ(hit(), Hit(1, 1, 0));
}

// Forward searches keep the blanks, so " total " needs a space on both sides and only "the total
// sum" qualifies. Searches started from the toolbar backwards trim the box text, so plain "total"
// also matches "totals" and "subtotal".
TEST_F(FindTest, BlanksCountForwardsButNotBackwards)
{
    text("subtotal");
    text("the total sum", 1, 2);
    text("totals", 1, 3);
    find(" total ");
    EXPECT_EQ(hit(), Hit(1, 1, 0)) << "only the text with blanks around the word";
    find(" total ");
    // With no further match the hit stays where it was, rather than resetting to -1.
    EXPECT_EQ(hit(), Hit(1, 1, 0)) << "nothing further holds the blanks";

    preview().find().toolbar()->searchBox()->setText(" total ");
    // From the last object backwards, the trimmed text matches "subtotal".
    report().FindObject = 3;
    preview().find().searchFromToolbar(true);
    EXPECT_EQ(hit(), Hit(1, 2, 0));
    preview().find().searchFromToolbar(true);
    EXPECT_EQ(hit(), Hit(1, 1, 0));
    preview().find().searchFromToolbar(true);
    EXPECT_EQ(hit(), Hit(1, 0, 0));
    preview().find().searchFromToolbar(true);
    EXPECT_EQ(hit(), Hit(1, 0, 0)) << "nothing lies before the first object";
}

// Forward searches walk the pages in order and the view follows each hit. Backward searches from
// the toolbar go one page at a time and stop on page 1, where nothing lies earlier.
TEST_F(FindTest, BackwardSearchNeverMovesPastTheCurrentHitsPage)
{
    text("amount 1");
    addPages(3);
    text("amount 3");
    call("GotoPage", {2});
    text("amount 2");
    find("amount");
    EXPECT_EQ(hit(), Hit(1, 0, 0));
    find("amount");
    EXPECT_EQ(hit(), Hit(2, 0, 0));
    EXPECT_EQ(viewPage(), 2);
    find("amount");
    EXPECT_EQ(hit(), Hit(3, 0, 0));
    EXPECT_EQ(viewPage(), 3);

    preview().find().toolbar()->searchBox()->setText("amount");
    for (int32_t expected : {2, 1, 1}) {
        preview().find().searchFromToolbar(true);
        EXPECT_EQ(report().FindPage + 1, expected);
        EXPECT_EQ(viewPage(), expected);
    }
}

TEST_F(FindTest, FindClearRemovesMarksAndTheNextSearchContinuesAfterTheLastHit)
{
    text("item one");
    text("item two", 1, 2);
    text("item three", 1, 3);
    find("item");
    find("item");
    // Marks accumulate over successive forward searches until FindClear.
    EXPECT_EQ(found(1, 0) + found(1, 1), 2);
    call("FindClear");
    EXPECT_EQ(found(1, 0) + found(1, 1) + found(1, 2), 0);
    // FindClear touches only the marks; FindPage and FindObject survive, so the next search
    // resumes after object 1.
    EXPECT_EQ(hit(), Hit(1, 1, 0)) << "the current hit is kept";
    find("item");
    EXPECT_EQ(hit(), Hit(1, 2, 0));
    EXPECT_EQ(found(1, 2), 1);
    // Only the new hit is marked; the cleared mark on object 0 does not come back.
    EXPECT_EQ(found(1, 0), 0);
}

// With the highlight button pressed, a search first marks every match on the view page (page 1).
// It then jumps to the hit and marks every match on that page, skipping objects that do not match.
TEST_F(FindTest, HighlightMarksTheViewPageBeforeAndTheHitsPageAfter)
{
    text("first total");
    text("second total", 1, 2);
    addPages(5);
    text("fifth total");
    text("fifth other", 1, 2);
    text("fifth total again", 1, 3);
    call("GotoPage", {1});
    // FindPage 1 is page 2 in 0-based terms. With FindObject -1 the search starts before page 2's
    // first object, so page 1's matches are never hits.
    report().FindPage = 1; // the search starts on page 2
    report().FindObject = -1;
    TFindToolbar& bar = *preview().find().toolbar();
    bar.highlightButton()->setChecked(true);

    find("total");
    EXPECT_EQ(hit(), Hit(5, 0, 0));
    EXPECT_EQ(viewPage(), 5);
    EXPECT_EQ(found(1, 0) + found(1, 1), 2) << "the view page's matches, marked before the search";
    EXPECT_EQ(found(5, 0), 1);
    EXPECT_EQ(found(5, 1), 0);
    EXPECT_EQ(found(5, 2), 1) << "every match on the hit's page";
}

// A failed search must leave everything untouched: the hit, the view page, the scroll position,
// the report's revision counter and the host dialogs.
TEST_F(FindTest, ASearchThatFindsNothingChangesNothing)
{
    text("alpha");
    addPages(2);
    text("beta");
    find("beta");
    // A large scale makes the page tall enough that a vertical scroll value of 250 is kept.
    put("Scale", 300);
    area().verticalScrollBar()->setValue(250);
    const Hit before = hit();
    const uint64_t revision = report().revision();
    find("gamma");
    EXPECT_EQ(hit(), before);
    EXPECT_EQ(viewPage(), 2);
    EXPECT_EQ(area().verticalScrollBar()->value(), 250);
    EXPECT_EQ(report().revision(), revision) << "no repaint";
    EXPECT_TRUE(ui.shown().empty()) << "no message";
}

// Value 2 docks the bar above the page area and focuses its search box. 1 docks it below. 0 hides
// it. Anything else is ignored, leaving the previous value and the layout as they were.
TEST_F(FindTest, DisplayFindToolbarAcceptsOnlyZeroToTwo)
{
    TFindToolbar& bar = *preview().find().toolbar();
    put("DisplayFindToolbar", 2);
    EXPECT_EQ(get("DisplayFindToolbar").toInt32(), 2);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.parentWidget(), preview().findDock(true));
    EXPECT_EQ(bar.window()->focusWidget(), bar.searchBox());
    // The area sits in the page splitter; the docks beside that splitter.
    const auto areaTop = [&] { return area().mapTo(preview().findDock(true)->parentWidget(), QPoint(0, 0)).y(); };
    EXPECT_LT(preview().findDock(true)->geometry().bottom(), areaTop() + 1);
    const QRect areaWithBar = area().geometry();

    put("DisplayFindToolbar", 3);
    EXPECT_EQ(get("DisplayFindToolbar").toInt32(), 2);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(area().geometry(), areaWithBar);

    put("DisplayFindToolbar", 1);
    EXPECT_EQ(bar.parentWidget(), preview().findDock(false));
    // The bottom dock must begin at or past the area's bottom edge, allowing two pixels of slack.
    EXPECT_GT(preview().findDock(false)->geometry().top(), areaTop() + area().height() - 2);
    put("DisplayFindToolbar", 0);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(get("DisplayFindToolbar").toInt32(), 0);
    EXPECT_EQ(area().height(), 858) << "the area takes the room back";
}

// When the current hit's page has been deleted, a host Find throws EngineError with E_UNEXPECTED
// and keeps the hit and the trace unchanged. The toolbar reports the same failure as one message
// instead of throwing.
TEST_F(FindTest, AHitOnADeletedPageFailsWithTheGenericFailure)
{
    addPages(3);
    text("last page text");
    find("text");
    EXPECT_EQ(hit(), Hit(3, 0, 0));
    call("DeletePage", {3});
    const std::string traceBefore = report().FindTrace;
    try {
        find("text");
        FAIL() << "the search went on";
    } catch (const EngineError& failure) {
        EXPECT_EQ(failure.status(), E_UNEXPECTED);
        EXPECT_NE(std::string(failure.what()).find("no longer exists"), std::string::npos);
    }
    EXPECT_EQ(hit(), Hit(3, 0, 0)) << "the find state is unchanged";
    EXPECT_EQ(report().FindTrace, traceBefore);

    // From the find toolbar the user is told.
    preview().find().toolbar()->searchBox()->setText("text");
    preview().find().searchFromToolbar(false);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, "message");
}

// At Scale 400 a page inch is k = 96 * 4 = 384 pixels. The expected values convert VPos / 10000
// and LineHeight from inches with k. A hit below the view is bottom-aligned and one above is
// top-aligned. A hit that sticks out to the right is aligned to the right edge, and one left of
// the view is aligned to the left edge.
TEST_F(FindTest, HitsAreBroughtIntoViewVerticallyAndHorizontally)
{
    text("top", 1, 1);
    text("far down", 0.5f, 9.5f, 0.8f);
    text("far right", 7.5f, 9.5f, 0.5f);
    put("Scale", 400);
    QScrollBar& down = *area().verticalScrollBar();
    QScrollBar& across = *area().horizontalScrollBar();
    ASSERT_EQ(down.value(), 0);

    find("far");
    const TReportObject& low = report().page(1).Objects[1];
    // Pixels per inch at 96 dpi and 400 percent.
    const double k = 96 * 4.0;
    const double height = area().viewport()->height();
    // Below the band: the hit's line comes to the bottom edge.
    EXPECT_EQ(down.value(), static_cast<int>(std::trunc(k * (low.VPos / 10000.0 - height / k + low.LineHeight))) + 20);
    const int pageTop = area().pagePlacement().top();
    const int hitTop = pageTop + static_cast<int>(k * low.VPos / 10000.0) - down.value();
    // Whatever the rounding, the hit's line must lie wholly inside the viewport, with one pixel of
    // slack at the bottom.
    EXPECT_GE(hitTop, 0);
    EXPECT_LE(hitTop + k * low.LineHeight, height + 1);
    EXPECT_EQ(across.value(), 0) << "its left edge was in view";

    find("far");
    const int pageLeft = area().pagePlacement().left();
    const double width = area().viewport()->width();
    // The right hit's box (0.75 in at least) ends at the view's right edge.
    EXPECT_EQ(across.value(), pageLeft + static_cast<int>(std::ceil(k * (7.5 + 0.75) - width)));

    // Back to the first object: above the band, its line comes to the top.
    preview().find().toolbar()->searchBox()->setText("top");
    // A backward search from the far right object reaches object 0, which lies above and to the
    // left of the view, so both scroll bars move.
    preview().find().searchFromToolbar(true);
    ASSERT_EQ(report().FindObject, 0);
    const TReportObject& first = report().page(1).Objects[0];
    // The object's left edge at 1 inch, 384 pixels past the page's left.
    EXPECT_EQ(across.value(), pageLeft + static_cast<int>(k * 1.0)) << "the left edge moves to the hit";
    EXPECT_EQ(down.value(), static_cast<int>(std::trunc(k * (first.VPos / 10000.0 - first.LineHeight))) + 20);
}

// An empty search text opens the input box. Cancel searches nothing. An answer is searched with
// case folding, so "NEEDLE" finds "needle".
TEST_F(FindTest, FindWithAnEmptyStringAsksForTheText)
{
    text("needle in a haystack");
    ui.queueAnswer("Cancel");
    find("");
    EXPECT_EQ(hit(), Hit(0, -1, 0));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, "input");
    EXPECT_EQ(ui.shown()[0].caption, "Find Text");
    EXPECT_EQ(ui.shown()[0].text, "Find:");
    ui.queueAnswer("NEEDLE");
    find("");
    EXPECT_EQ(hit(), Hit(1, 0, 0));
}
