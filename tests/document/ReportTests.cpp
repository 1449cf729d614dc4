/*
 * Tests TReport, the page list a report is drawn into and viewed from. It keeps two 1-based
 * cursors: the draw page, where new pages and objects go, and the view page, shown in the viewer.
 * The two cursors move together except while building in background. Changes reach IReportObserver
 * as a layout change when the view page's size changes, a content change when a page is added, and
 * a navigation change when the view moves. The paper size table, numbering restarts, deletion
 * rules and what clear keeps are also covered.
 */
#include "document/PaperSizes.h"
#include "document/Report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace orv;

namespace {

// Counts what the report asks of its viewer.
struct RecordingObserver : IReportObserver {
    // One counter per notification. Tests call reset after construction and setup, so only the
    // calls under test are counted.
    int layouts = 0;
    int repaints = 0;
    int navigations = 0;
    void reportLayoutChanged() override { ++layouts; }
    void reportContentChanged() override { ++repaints; }
    void reportNavigationChanged() override { ++navigations; }
    // Background changes are received but not counted.
    void reportBackgroundChanged(bool) override {}
    void reset() { layouts = repaints = navigations = 0; }
};

// Appends count pages of 8.5 by 11 inches. Position 0 appends, and each new page becomes both the
// draw page and the view page.
void addPages(TReport& report, int count)
{
    for (int i = 0; i < count; ++i)
        report.newPage(8.5f, 11, 0, 0, 0);
}

// Marks every page with its own number in its bin so moves are visible.
void tagPages(TReport& report)
{
    for (int n = 1; n <= report.pageCount(); ++n)
        report.page(n).PaperBin = n;
}

} // namespace

TEST(StoredUnits, TruncatesTheWidenedSingleArgument)
{
    // 0.7f widened to double is a little under 0.7, so 6999.9998… truncates to 6999, while 1.5 is
    // exact. Truncation goes toward zero, which gives -6999 for the negative value. A Currency
    // value is taken as already being in stored units.
    EXPECT_EQ(storedUnits(0.7f), 6999.0f);
    EXPECT_EQ(storedUnits(1.5f), 15000.0f);
    EXPECT_EQ(storedUnits(-0.7f), -6999.0f);
    EXPECT_EQ(storedUnits(Currency{7000}), 7000.0f);
}

TEST(ReportStart, HoldsOneLetterPageWithBothCursorsOnIt)
{
    TReport report;
    // A new report already holds one portrait page (orientation 1) of letter size, with both
    // cursors on it. Pages are numbered from 1, so pages 0 and 2 are out of range.
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_EQ(report.drawPageNumber(), 1);
    EXPECT_EQ(report.viewPageNumber(), 1);
    EXPECT_EQ(report.page(1).Width, 8.5);
    EXPECT_EQ(report.page(1).Height, 11.0);
    EXPECT_EQ(report.page(1).Orientation, 1);
    EXPECT_EQ(report.page(1).WaterMark->FontName, "Arial");
    EXPECT_EQ(report.page(1).WaterMark->FontSize, 90);
    EXPECT_EQ(report.page(1).WaterMark->ForeColor, 0xC0C0C0u);
    EXPECT_EQ(report.page(1).WaterMark->RotationAngle, 45);
    EXPECT_EQ(report.PdfSetup.FileName, "Orv Report Engine.PDF");
    EXPECT_EQ(report.PdfSetup.Margin.scaled, 2500);
    EXPECT_EQ(report.EmailSetup.AttachmentFileName, "Report.PDF");
    EXPECT_EQ(report.PrintJobTitle, "Orv Report Engine");
    EXPECT_GE(report.Calendar.CalendarMonth, 1);
    EXPECT_LE(report.Calendar.CalendarMonth, 12);
    EXPECT_THROW(report.page(0), std::out_of_range);
    EXPECT_THROW(report.page(2), std::out_of_range);
}

TEST(NewPage, SizesOrientationAndDefaults)
{
    TReport report;
    // A zero width and height give an 8.5-inch-wide page, but lastNewPageWidth and
    // lastNewPageHeight keep the zeros that were passed in.
    report.newPage(0, 0, 0, 0, 0);
    EXPECT_EQ(report.page(2).Width, 8.5);
    EXPECT_EQ(report.page(2).Orientation, 1);
    EXPECT_EQ(report.lastNewPageWidth(), 0.0f);
    EXPECT_EQ(report.lastNewPageHeight(), 0.0f);

    // A page wider than it is tall, or a request with orientation 1, comes out as 11 by 8.5 with
    // orientation 2. The second call's 8.5 by 11 request is turned.
    report.newPage(11, 8.5f, 0, 0, 0);
    report.newPage(8.5f, 11, 1, 0, 0);
    for (int n : {3, 4}) {
        EXPECT_EQ(report.page(n).Width, 11.0);
        EXPECT_EQ(report.page(n).Height, 8.5);
        EXPECT_EQ(report.page(n).Orientation, 2);
    }
    // Only the low byte of the orientation counts.
    report.newPage(8.5f, 11, 0x101, 7, 0);
    EXPECT_EQ(report.page(5).Width, 11.0);
    EXPECT_EQ(report.page(5).PaperBin, 7);

    // A square page also gets orientation 2.
    report.newPage(8, 8, 0, 0, 0);
    EXPECT_EQ(report.page(6).Orientation, 2);
    EXPECT_EQ(report.drawPageNumber(), 6);
    EXPECT_EQ(report.viewPageNumber(), 6);
}

TEST(NewPage, InsertsBeforeAPageAndMovesRestarts)
{
    TReport report;
    addPages(report, 2);
    tagPages(report);
    // Three pages, tagged 1, 2 and 3, with numbering restarting at pages 2 and 3.
    ASSERT_TRUE(report.setPageNumberToOne(2));
    ASSERT_TRUE(report.setPageNumberToOne(3));

    // Position 1 inserts the new page before page 1, and the draw cursor moves to it. The restarts
    // shift one page on, to 3 and 4.
    report.newPage(8.5f, 11, 0, 99, 1);
    ASSERT_EQ(report.pageCount(), 4);
    EXPECT_EQ(report.page(1).PaperBin, 99);
    EXPECT_EQ(report.page(2).PaperBin, 1);
    EXPECT_EQ(report.page(4).PaperBin, 3);
    EXPECT_EQ(report.drawPageNumber(), 1);
    EXPECT_EQ(report.numberRestarts(), (std::vector<int32_t>{3, 4}));

    // With the draw page at 1, position -1 also puts the new page first, which pushes the restarts
    // to 4 and 5.
    report.newPage(8.5f, 11, 0, 98, -1);
    EXPECT_EQ(report.page(1).PaperBin, 98);
    EXPECT_EQ(report.numberRestarts(), (std::vector<int32_t>{4, 5}));

    // A position beyond the last page appends.
    report.newPage(8.5f, 11, 0, 97, 7);
    EXPECT_EQ(report.pageCount(), 6);
    EXPECT_EQ(report.page(6).PaperBin, 97);
}

TEST(NewPage, RefusedPositionLeavesTheReportAsItWas)
{
    RecordingObserver observer;
    TReport report(&observer);
    observer.reset();
    // Position -5 throws out_of_range before anything changes: no page is added, no cursor moves
    // and no observer is notified.
    EXPECT_THROW(report.newPage(8.5f, 11, 0, 0, -5), std::out_of_range);
    EXPECT_EQ(report.pageCount(), 1);
    EXPECT_EQ(report.drawPageNumber(), 1);
    EXPECT_EQ(report.viewPageNumber(), 1);
    EXPECT_EQ(observer.layouts + observer.repaints + observer.navigations, 0);
}

TEST(NewPage, LaysOutAgainOnlyWhenTheSizeChanges)
{
    RecordingObserver observer;
    TReport report(&observer);
    observer.reset();
    // A page the same size as the current one only asks for a repaint. A page of another size also
    // asks for a new layout, and layoutWidth follows it.
    report.newPage(8.5f, 11, 0, 0, 0);
    EXPECT_EQ(observer.layouts, 0);
    EXPECT_EQ(observer.repaints, 1);
    report.newPage(11, 8.5f, 0, 0, 0);
    EXPECT_EQ(observer.layouts, 1);
    EXPECT_EQ(report.layoutWidth(), 11.0f);
}

TEST(NewPageByPaperSize, TakesTheTableRow)
{
    TReport report;
    report.newPageByPaperSize(9, 0, 0, 0);
    // Code 9 stores the row's width as a float, so the width equals 210/25.4 rounded to float and
    // widened back. The lookup maps that size back to code 9.
    EXPECT_EQ(report.page(2).Width, static_cast<double>(static_cast<float>(210 / 25.4)));
    EXPECT_FLOAT_EQ(static_cast<float>(report.page(2).Height), 11.692913f);
    EXPECT_EQ(report.page(2).PaperSize, 9);
    EXPECT_EQ(lookUpPaperSize(report.page(2).Width, report.page(2).Height), 9);

    report.newPageByPaperSize(35, 0, 0, 0);
    EXPECT_NEAR(report.page(3).Width, 6.93, 0.005);
    EXPECT_NEAR(report.page(3).Height, 4.92, 0.005);
    // Row 35 is wider than it is tall, about 6.93 by 4.92 inches, so the page gets orientation 2
    // without any orientation argument.
    EXPECT_EQ(report.page(3).Orientation, 2);
    EXPECT_EQ(lookUpPaperSize(report.page(3).Width, report.page(3).Height), 35);

    // Codes 0, 42 and 256 have no row here, so each falls back to code 1, which is 8.5 inches
    // wide.
    for (int code : {0, 42, 256}) {
        report.newPageByPaperSize(code, 0, 0, 0);
        EXPECT_EQ(report.drawPage().PaperSize, 1) << code;
        EXPECT_EQ(report.drawPage().Width, 8.5) << code;
    }

    // Orientation 1 turns the row, so the page comes out wider than it is tall.
    report.newPageByPaperSize(9, 1, 0, 0);
    EXPECT_EQ(report.drawPage().Orientation, 2);
    EXPECT_GT(report.drawPage().Width, report.drawPage().Height);
}

TEST(SetPageByPaperSize, ResizesTheViewPageAndAlwaysLaysOut)
{
    RecordingObserver observer;
    TReport report(&observer);
    observer.reset();
    // Unlike newPageByPaperSize, this stores code 256 as given while the size still falls back to
    // 8.5 inches wide. A layout is asked for even though the size did not change. Code 77 falls
    // back to 1.
    report.setPageByPaperSize(256, 0);
    EXPECT_EQ(report.viewPage().PaperSize, 256);
    EXPECT_EQ(report.viewPage().Width, 8.5);
    EXPECT_EQ(observer.layouts, 1);

    report.setPageByPaperSize(77, 0);
    EXPECT_EQ(report.viewPage().PaperSize, 1);

    // Code 5, turned, gives 14 by 8.5, and lastNewPageHeight is updated to 8.5 as well.
    report.setPageByPaperSize(5, 1);
    EXPECT_EQ(report.viewPage().Width, 14.0);
    EXPECT_EQ(report.viewPage().Orientation, 2);
    EXPECT_EQ(report.layoutWidth(), 14.0f);
    EXPECT_EQ(report.lastNewPageHeight(), 8.5f);
}

TEST(PaperSizeLookup, ReportsTheLastMatchingRow)
{
    // The lookup ignores orientation, since 11 by 8.5 also gives 1. It needs an exact match, so
    // 8.27 by 11.69 and 1 by 1 both give 256.
    EXPECT_EQ(lookUpPaperSize(8.5, 11), 1);
    EXPECT_EQ(lookUpPaperSize(11, 8.5), 1);
    EXPECT_EQ(lookUpPaperSize(8.5, 13), 41);
    EXPECT_EQ(lookUpPaperSize(11, 17), 3);
    EXPECT_EQ(lookUpPaperSize(17, 11), 4);
    EXPECT_EQ(lookUpPaperSize(8.5, 14), 5);
    EXPECT_EQ(lookUpPaperSize(14.875, 11), 39);
    EXPECT_EQ(lookUpPaperSize(8.27, 11.69), 256);
    EXPECT_EQ(lookUpPaperSize(1, 1), 256);
    // Codes that share a size with an earlier or later row are never reported.
    for (int32_t code = 1; code <= 41; ++code) {
        PaperSize size = *paperSizeOf(code);
        int32_t reported = lookUpPaperSize(size.width, size.height);
        // These five codes share their size with another row, and the lookup reports that other
        // row's code.
        if (code == 2 || code == 10 || code == 17 || code == 18 || code == 14)
            EXPECT_NE(reported, code) << code;
        else
            EXPECT_EQ(reported, code) << code;
    }
    // The table holds codes 1 to 41 only.
    EXPECT_FALSE(paperSizeOf(0));
    EXPECT_FALSE(paperSizeOf(42));
}

TEST(PageNumbering, RestartsSplitTheReportIntoSections)
{
    TReport report;
    addPages(report, 7);
    // With no restarts the whole report is one section, so page 5 is page 5 of 8.
    EXPECT_EQ(report.pageNumberInSection(5), 5);
    EXPECT_EQ(report.pageTotalInSection(5), 8);

    // Restarts are kept sorted and unique. A second 3 is refused, and so are 0 and 10, while 9,
    // one past the last of the 8 pages, is accepted.
    EXPECT_TRUE(report.setPageNumberToOne(6));
    EXPECT_TRUE(report.setPageNumberToOne(3));
    EXPECT_FALSE(report.setPageNumberToOne(3));
    EXPECT_FALSE(report.setPageNumberToOne(0));
    EXPECT_TRUE(report.setPageNumberToOne(9));
    EXPECT_FALSE(report.setPageNumberToOne(10));
    EXPECT_EQ(report.numberRestarts(), (std::vector<int32_t>{3, 6, 9}));

    // The sections are now pages 1 to 2, 3 to 5 and 6 to 8. Page 4 is therefore page 2 of 3, and
    // so is page 7.
    EXPECT_EQ(report.pageNumberInSection(2), 2);
    EXPECT_EQ(report.pageTotalInSection(2), 2);
    EXPECT_EQ(report.pageNumberInSection(3), 1);
    EXPECT_EQ(report.pageNumberInSection(4), 2);
    EXPECT_EQ(report.pageTotalInSection(4), 3);
    EXPECT_EQ(report.pageNumberInSection(7), 2);
    EXPECT_EQ(report.pageTotalInSection(7), 3);
}

TEST(DeletePage, RemovesRangesAndKeepsAPage)
{
    TReport report;
    addPages(report, 4);
    tagPages(report);
    // With five pages tagged 1 to 5, the range 4 to 2 is taken in either order and removes pages 2
    // to 4. Tags 1 and 5 remain, and both cursors end on page 2.
    report.deletePage(4, 2);
    ASSERT_EQ(report.pageCount(), 2);
    EXPECT_EQ(report.page(1).PaperBin, 1);
    EXPECT_EQ(report.page(2).PaperBin, 5);
    EXPECT_EQ(report.viewPageNumber(), 2);
    EXPECT_EQ(report.drawPageNumber(), 2);

    // Both arguments 0: the view page.
    report.deletePage(0, 0);
    EXPECT_EQ(report.pageCount(), 1);
    EXPECT_EQ(report.page(1).PaperBin, 1);

    // The last page is never removed: the report is cleared instead.
    report.deletePage(0, 0);
    EXPECT_EQ(report.pageCount(), 1);
    EXPECT_EQ(report.page(1).PaperBin, 0);

    addPages(report, 4);
    // Pages 1 to 99 take in all five pages. As when deleting the last page, the report is then
    // cleared to one 8.5-inch page.
    report.deletePage(1, 99);
    EXPECT_EQ(report.pageCount(), 1);
    EXPECT_EQ(report.page(1).Width, 8.5);

    addPages(report, 2);
    tagPages(report);
    report.deletePage(-3, 2); // a negative start counts as a missing one
    EXPECT_EQ(report.pageCount(), 1);
    // Here pages 1 and 2 are removed, and the page tagged 3 remains.
    EXPECT_EQ(report.page(1).PaperBin, 3);

    addPages(report, 2);
    // A start beyond the three pages removes nothing.
    report.deletePage(7, 9); // nothing there
    EXPECT_EQ(report.pageCount(), 3);
}

TEST(DeletePage, AdoptsTheNewViewPageSize)
{
    RecordingObserver observer;
    TReport report(&observer);
    report.newPage(11, 8.5f, 0, 0, 0);
    report.gotoPage(2);
    observer.reset();
    // Deleting view page 2 moves the view to page 1. The layout width returns to 8.5 with one
    // layout notification.
    report.deletePage(2, 2);
    EXPECT_EQ(report.layoutWidth(), 8.5f);
    EXPECT_EQ(observer.layouts, 1);
}

TEST(Clear, LeavesOneFreshPageAndDeletesTemporaryFiles)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "orv-clear-test";
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    // The test works inside a folder of its own. It is made current here, then restored and
    // removed at the end.
    fs::current_path(folder);

    TReport report;
    addPages(report, 3);
    report.appendObject().ObjType = ObjType::Shape;
    report.Fonts.push_back({});
    report.PdfFonts.push_back({"Arial", 0});
    ASSERT_TRUE(report.setPageNumberToOne(2));
    report.PdfSetup.Title = "kept";
    // Two exclusive creations with the same prefix and extension must give two different files,
    // both existing on disk.
    const std::string first = report.TempFiles.createExclusive("ORVR", ".bmp");
    const std::string second = report.TempFiles.createExclusive("ORVR", ".bmp");
    EXPECT_NE(first, second);
    ASSERT_TRUE(fs::exists(first));

    // clear drops the pages, objects, fonts and temporary files. It keeps the numbering restarts
    // and the PDF setup, and sets FindPage to -1.
    report.clear();
    EXPECT_EQ(report.pageCount(), 1);
    EXPECT_EQ(report.viewPageNumber(), 1);
    EXPECT_EQ(report.drawPageNumber(), 1);
    EXPECT_EQ(report.totalObjectCount(), 0);
    EXPECT_TRUE(report.Fonts.empty());
    EXPECT_TRUE(report.PdfFonts.empty());
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_TRUE(report.TempFiles.files().empty());
    EXPECT_EQ(report.numberRestarts(), std::vector<int32_t>{2});
    EXPECT_EQ(report.PdfSetup.Title, "kept");
    EXPECT_EQ(report.FindPage, -1);

    fs::current_path(previous);
    fs::remove_all(folder);
}

TEST(Clear, ShowsTheFreshPageEvenWhileBuildingInBackground)
{
    TReport report;
    addPages(report, 3);
    // Even in background mode, clear puts the view on page 1, so viewPage has a page to return.
    report.setProcessInBackground(true);
    report.clear();
    EXPECT_EQ(report.viewPageNumber(), 1);
    EXPECT_NO_THROW(report.viewPage());
}

TEST(Navigation, MovesBothCursorsAndRelaysOutOnlyForOtherSizes)
{
    RecordingObserver observer;
    TReport report(&observer);
    addPages(report, 1);
    report.newPage(11, 8.5f, 0, 0, 0);
    // The pages are letter, letter, then 11 by 8.5, and counting starts from page 1.
    report.firstPage();
    observer.reset();

    // Moving to page 2, which has the same size, sends one navigation notification and no layout
    // or repaint.
    report.nextPage();
    EXPECT_EQ(report.viewPageNumber(), 2);
    EXPECT_EQ(report.drawPageNumber(), 2);
    EXPECT_EQ(observer.layouts, 0);
    EXPECT_EQ(observer.repaints, 0) << "another page in view changes no page's content";
    EXPECT_EQ(observer.navigations, 1);

    // Page 3 has another size, so moving to it asks for a new layout.
    report.nextPage();
    EXPECT_EQ(observer.layouts, 1);
    EXPECT_EQ(report.layoutWidth(), 11.0f);

    observer.reset();
    // Moving past either end, or to page 0 or page 4, is ignored with no notification.
    report.nextPage(); // already on the last page
    report.gotoPage(0);
    report.gotoPage(4);
    EXPECT_EQ(report.viewPageNumber(), 3);
    EXPECT_EQ(observer.layouts + observer.repaints + observer.navigations, 0);

    report.firstPage();
    report.priorPage();
    EXPECT_EQ(report.viewPageNumber(), 1);
    report.lastPage();
    EXPECT_EQ(report.viewPageNumber(), 3);
}

TEST(Navigation, BackgroundBuildingMovesOnlyTheViewer)
{
    TReport report;
    addPages(report, 2);
    report.firstPage();
    // In background mode a new page moves only the draw cursor, to page 4, while the view stays on
    // page 1.
    report.setProcessInBackground(true);
    report.newPage(8.5f, 11, 0, 0, 0);
    EXPECT_EQ(report.viewPageNumber(), 1);
    EXPECT_EQ(report.drawPageNumber(), 4);

    // Navigation now moves only the view, and new objects still go to draw page 4.
    report.nextPage();
    EXPECT_EQ(report.viewPageNumber(), 2);
    EXPECT_EQ(report.drawPageNumber(), 4);
    report.appendObject().ObjType = ObjType::Line;
    EXPECT_EQ(report.page(4).objectCount(), 1);

    // Leaving background mode brings the draw cursor back to the view page.
    report.setProcessInBackground(false);
    EXPECT_EQ(report.drawPageNumber(), 2);
}

TEST(LayoutSize, PageWidthWritesResizeTheViewPageOnly)
{
    TReport report;
    // A width of 0 is ignored. A width of 11 changes only the view page's width, keeping its
    // orientation and paper size code.
    report.setLayoutWidth(0);
    EXPECT_EQ(report.layoutWidth(), 8.5f);
    report.setLayoutWidth(11);
    EXPECT_EQ(report.layoutWidth(), 11.0f);
    EXPECT_EQ(report.viewPage().Width, 11.0);
    EXPECT_EQ(report.viewPage().Orientation, 1);
    EXPECT_EQ(report.viewPage().PaperSize, 1);
}
