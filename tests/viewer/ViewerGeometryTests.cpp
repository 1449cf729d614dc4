/*
 * Unit tests for the viewer's pure geometry and text helpers: zoom percentages for fitting a page,
 * clamped zoom steps, parsing and formatting of the page and zoom boxes, page-size labels, and
 * page placement inside the scroll area. Each test calls a free function with plain values and
 * checks the result, so no widget or window is created. The letterIn helper builds the zoom frame
 * that the zoom tests share.
 */
#include "printing/DialogControls.h"
#include "viewer/InterfaceTexts.h"
#include "viewer/ViewerGeometry.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Builds a letter-size page at 96 ppi, which is 816 x 1056 pixels at 100 %, with a border of 10 on
// each side by default.
TZoomFrame letterIn(QSize area, int32_t border = 10)
{
    TZoomFrame frame;
    frame.area = area;
    frame.border = border;
    frame.ppi = 96;
    frame.pageWidth = 8.5;
    frame.pageHeight = 11;
    return frame;
}

} // namespace

TEST(ViewerZoom, FitInWindowTakesTheTighterDirection)
{
    // 596 / 816 gives 73, 838 / 1056 gives 79.
    EXPECT_EQ(fitInWindowZoom(letterIn({616, 858})), 73);
    // An area narrower than both borders leaves the zoom alone.
    EXPECT_FALSE(fitInWindowZoom(letterIn({19, 858})));
    EXPECT_FALSE(fitInWindowZoom(letterIn({616, 19})));
    // At exactly twice the border, the usable width and height are both zero, and the expected
    // result is 0.
    EXPECT_EQ(fitInWindowZoom(letterIn({20, 20})), 0);
}

TEST(ViewerZoom, FitToWidthLeavesRoomForTheScrollBarAndNeverGoesBelowTen)
{
    // (616 - 20 - 14) / 816 = 71.3 %.
    EXPECT_EQ(fitToWidthZoom(letterIn({616, 858})), 71);
    // (40 - 20 - 14) / 816 is under 1 %, so the floor of 10 applies.
    EXPECT_EQ(fitToWidthZoom(letterIn({40, 858})), 10);
}

TEST(ViewerZoom, AutomaticZoomFitsBothDirectionsOrFallsBackToTen)
{
    EXPECT_EQ(automaticZoom(letterIn({616, 858})), 73);
    // Less than a tenth of the page's width available: 10 %.
    EXPECT_EQ(automaticZoom(letterIn({90, 858})), 10);
    // (2000 - 20) / 1056 gives 187.5 %, which is truncated to 187; the width would allow 242.
    EXPECT_EQ(automaticZoom(letterIn({2000, 2000})), 187);
}

TEST(ViewerZoom, StepsStayBetweenTenAndTenThousand)
{
    // Both steps are clamped: 9995 + 5 reaches the 10000 ceiling exactly, and 12 - 5 would fall
    // below 10.
    EXPECT_EQ(steppedZoom(9995, 5), 10000);
    EXPECT_EQ(steppedZoom(10000, 100), 10000);
    EXPECT_EQ(steppedZoom(12, -5), 10);
    EXPECT_EQ(steppedZoom(100, -5), 95);
}

TEST(ViewerZoom, ZoomBoxArrowsStayBetweenTenAndSixteenHundred)
{
    EXPECT_EQ(arrowStep(Qt::NoModifier), 1);
    EXPECT_EQ(arrowStep(Qt::ShiftModifier), 5);
    EXPECT_EQ(arrowStep(Qt::ControlModifier), 10);
    EXPECT_EQ(arrowStep(Qt::ShiftModifier | Qt::ControlModifier), 25);
    // The zoom box has a lower ceiling of 1600, and a value already above it is pulled back down.
    EXPECT_EQ(zoomBoxUp(1590, 25), 1600);
    EXPECT_EQ(zoomBoxUp(1600, 1), 1600);
    EXPECT_EQ(zoomBoxUp(2000, 1), 1600);
    EXPECT_EQ(zoomBoxDown(12, 5), 10);
    EXPECT_EQ(zoomBoxDown(10, 1), 10);
    EXPECT_EQ(zoomBoxDown(150, 10), 140);
    // A negative number typed into the box never becomes a negative zoom.
    EXPECT_EQ(zoomBoxUp(-5, 1), 10);
}

TEST(ViewerBoxes, LeadingDigitsGiveTheNumber)
{
    EXPECT_EQ(leadingNumber("150%"), 150);
    EXPECT_EQ(leadingNumber("  3 of 9"), 3);
    EXPECT_EQ(leadingNumber("x150"), 0);
    EXPECT_EQ(leadingNumber(""), 0);
    // Overlong digit runs are clamped to plus or minus 1000000000 rather than overflowing.
    EXPECT_EQ(leadingNumber("99999999999999"), 1000000000);
    EXPECT_EQ(leadingNumber(" -7 copies"), -7);
    EXPECT_EQ(leadingNumber("-99999999999999"), -1000000000);
}

TEST(ViewerBoxes, PageBoxTextAndWidthFollowThePageCount)
{
    EXPECT_EQ(pageBoxText(3, 9, TInterfaceTexts().text(TextSlot::strPageOf)), "3 of 9");
    // Up to three digits the box keeps its 60-pixel minimum, and each further digit adds 16.
    EXPECT_EQ(pageBoxWidth(1), 60);
    EXPECT_EQ(pageBoxWidth(999), 60);
    EXPECT_EQ(pageBoxWidth(1000), 76);
    EXPECT_EQ(pageBoxWidth(9999), 76);
    EXPECT_EQ(pageBoxWidth(10000), 92);
    EXPECT_EQ(pageBoxWidth(100000), 108);
    EXPECT_EQ(zoomBoxText(73), "73%");
}

TEST(ViewerBoxes, PageSizeLabelInEachUnit)
{
    EXPECT_EQ(pageSizeLabel(8.5, 11, TUnitOfMeasure::Inches), "  8.5 x 11 in  ");
    EXPECT_EQ(pageSizeLabel(8.5, 11, TUnitOfMeasure::Centimetres), "  21.59 x 27.94 cm  ");
    // A4 as stored: 8.2677 x 11.6929 in.
    EXPECT_EQ(pageSizeLabel(8.267716, 11.692913, TUnitOfMeasure::Millimetres), "  210 x 297 mm  ");
}

TEST(ViewerLayout, APageThatFitsIsCentredAndNothingScrolls)
{
    // (1000 - 500) / 2 = 250 and (800 - 600) / 2 = 100. The content stays the size of the area.
    const TPagePlacement placement = placePage({1000, 800}, {500, 600}, 10);
    EXPECT_EQ(placement.page, QRect(250, 100, 500, 600));
    EXPECT_EQ(placement.content, QSize(1000, 800));
    // Odd halves round toward zero: 1001 / 2 - 501 / 2 = 500 - 250.
    EXPECT_EQ(placePage({1001, 801}, {501, 601}, 10).page.topLeft(), QPoint(250, 100));
}

TEST(ViewerLayout, APageLargerThanTheAreaStartsAtTheBorderAndScrolls)
{
    // The width fits and is centred at 250, while the height of 2000 overflows. It starts at the
    // border, 10, and the content grows to 2000 + 2 * 10.
    const TPagePlacement tall = placePage({1000, 800}, {500, 2000}, 10);
    EXPECT_EQ(tall.page.topLeft(), QPoint(250, 10));
    EXPECT_EQ(tall.content, QSize(1000, 2020));

    const TPagePlacement large = placePage({1000, 800}, {3000, 2000}, 10);
    EXPECT_EQ(large.page.topLeft(), QPoint(10, 10));
    EXPECT_EQ(large.content, QSize(3020, 2020));

    // Wider than the area less its borders, yet narrower than the area:
    // centred without a scroll range in that direction.
    const TPagePlacement nearly = placePage({1000, 800}, {990, 700}, 10);
    // (1000 - 990) / 2 = 5 and (800 - 700) / 2 = 50.
    EXPECT_EQ(nearly.page.topLeft(), QPoint(5, 50));
    EXPECT_EQ(nearly.content, QSize(1000, 800));
}

TEST(ViewerLayout, ClickZoomKeepsTheClickedSpotInView)
{
    // A zero in the first or second argument leaves the scroll position at 0.
    EXPECT_EQ(scrollToKeep(1000, 300, 580, 10), 500);
    EXPECT_EQ(scrollToKeep(0, 300, 580, 10), 0);
    EXPECT_EQ(scrollToKeep(1000, 0, 580, 10), 0);
}

TEST(ViewerLayout, GeneralNumbersKeepFourSignificantDigits)
{
    EXPECT_EQ(generalNumber(8.5), "8.5");
    EXPECT_EQ(generalNumber(215.9), "215.9");
    // Rounds to four significant digits and drops trailing zeros.
    EXPECT_EQ(generalNumber(1.23456), "1.235");
    EXPECT_EQ(generalNumber(0), "0");
}
