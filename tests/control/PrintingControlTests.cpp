// The printer and print-job operations of the control, against a private
// CUPS server: which printer is current, paper forms, the print settings,
// and what PrintReport puts on which sheet in which order.
#include <orvreport/Dispatch.h>
#include <orvreport/TORVREP.h>
#include "document/Report.h"
#include "platform/ScriptedUiServices.h"
#include "printing/PrinterForms.h"

#include "../pdf/PdfTestSupport.h"
#include "../printing/CupsTestServer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>

using namespace orv;
using pdftest::runTool;
using printtest::TCupsTestServer;

namespace {

// The fixture starts a test print server with three queues, with Beta_Printer as the default. The
// control is built with scripted UI answers, and its print prompt is turned off.
class PrintingControlTest : public testing::Test {
protected:
    PrintingControlTest()
        : server({"Alpha", "Beta_Printer", "gamma"}, "Beta_Printer")
        , control(std::make_unique<TORVREP>(nullptr, TORVREP::Options{&ui, nullptr, false}))
    {
        // Points per-user configuration lookups, as the XDG convention defines them, at the
        // scratch directory instead of the real home.
        qputenv("XDG_CONFIG_HOME", scratch.path("config").toUtf8());
        // With the prompt off, PrintReport does not wait on a dialog. Tests that want the dialog
        // turn it back on and queue an answer first.
        control->put_PrintPromptForPrint(false);
    }

    // Pages naming themselves ("Page1" ...) at one inch from the top left.
    void pages(int count)
    {
        // NewPage runs only between pages, because the control already has a page before the first
        // call. So pages(1) fills that page, and pages(3) ends with three pages.
        for (int i = 1; i <= count; ++i) {
            if (i > 1)
                control->NewPage();
            control->AddText("t", ("Page" + std::to_string(i)).c_str(), 1, 1, 0, 0, "Arial", 12, 0, 0xFFFFFF, "",
                             0, 0, 0, " ");
        }
    }

    // Prints to a PDF file and returns the names found on each sheet, in
    // sheet order, e.g. {"Page1 Page2", "Page3"}.
    std::vector<std::string> printedSheets(const Variant& printer = Variant::missing(), int32_t first = 0,
                                           int32_t last = 0, int32_t pageType = 0)
    {
        // The counter gives each call its own file, job1.pdf, job2.pdf and so on, so a later call
        // never reads an earlier job's output.
        const QString file = scratch.path("job" + QString::number(++m_jobs) + ".pdf");
        EXPECT_EQ(control->PrintReport(printer, first, last, pageType, Variant(file.toStdString())), Variant(0));
        return sheetsOf(file);
    }

    static std::vector<std::string> sheetsOf(const QString& file)
    {
        std::vector<std::string> sheets;
        // With -layout, pdftotext ends each page's text with a form feed, so each form feed marks
        // the end of one sheet.
        const std::string text = runTool("pdftotext", {"-layout", file, "-"}).out;
        size_t start = 0;
        // Text after the last form feed is ignored. A sheet with no "PageN" words gives an empty
        // string, as the tiling test expects.
        for (size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
            QStringList names;
            QRegularExpressionMatchIterator it =
                QRegularExpression("Page\\d+").globalMatch(QString::fromStdString(text.substr(start, end - start)));
            while (it.hasNext())
                names << it.next().captured();
            sheets.push_back(names.join(' ').toStdString());
        }
        return sheets;
    }

    pdftest::TScratchDir scratch;
    TCupsTestServer server;
    TScriptedUiServices ui;
    std::unique_ptr<TORVREP> control;

private:
    int m_jobs = 0;
};

} // namespace

// --- choosing the printer -------------------------------------------------------------

TEST_F(PrintingControlTest, PrintersAreNumberedInListOrderWithTheDefaultCurrent)
{
    // Printers are numbered from 1 in the server's list order, so the default, Beta_Printer, is
    // number 2.
    EXPECT_EQ(control->get_PrinterCount(), 3);
    EXPECT_EQ(control->get_PrinterID(), 2);
    EXPECT_EQ(control->get_CurrentPrinter(), 2);
    EXPECT_EQ(control->get_PrinterName(), "Beta_Printer");
    EXPECT_TRUE(control->get_PrinterPort().isEmpty());
    EXPECT_GT(control->get_PrinterYResolution(), 0);

    // 0, a number past the count (4), and negative numbers other than -1 leave the current printer
    // unchanged.
    for (int32_t ignored : {0, 4, -2}) {
        control->put_PrinterID(ignored);
        EXPECT_EQ(control->get_PrinterID(), 2) << ignored;
    }
    control->put_PrinterID(3);
    EXPECT_EQ(control->get_PrinterName(), "gamma");
    // PrinterIndex counts from 0, so printer number 3 is index 2.
    EXPECT_EQ(control->report().PrinterSetup.PrinterIndex, 2);
    // -1 returns to the default printer: the number is 2 again and the index is 1.
    control->put_PrinterID(-1);
    EXPECT_EQ(control->get_PrinterID(), 2);
    EXPECT_EQ(control->report().PrinterSetup.PrinterIndex, 1);
}

TEST_F(PrintingControlTest, SetPrinterToTakesATrimmedNameInAnyCaseOrALongNumber)
{
    // Names are trimmed and matched in any case. An unknown name or a 16-bit integer leaves the
    // printer unchanged, while a 32-bit integer selects by number.
    control->SetPrinterTo(Variant("  GAMMA "));
    EXPECT_EQ(control->get_PrinterID(), 3);
    control->SetPrinterTo(Variant("no such printer"));
    EXPECT_EQ(control->get_PrinterID(), 3);
    control->SetPrinterTo(Variant(int16_t{1}));
    EXPECT_EQ(control->get_PrinterID(), 3);
    control->SetPrinterTo(Variant(int32_t{1}));
    EXPECT_EQ(control->get_PrinterID(), 1);
    EXPECT_EQ(control->get_PrinterName(), "Alpha");
}

TEST_F(PrintingControlTest, SelectingAPrinterReadsItsMetrics)
{
    control->put_PrinterID(1);
    const TReport& report = control->report();
    EXPECT_GT(report.PrinterDpiX, 0);
    EXPECT_GT(report.PrintableWidth.scaled, 0);
    // The printable width, left offset and right margin together must fit within a Letter width of
    // 8.5 inches. Currency counts ten-thousandths of an inch, so the slack of 10 is 0.001 inch.
    EXPECT_LE(report.PrintableWidth.scaled + report.PrinterOffsetLeft.scaled + report.PrinterMarginRight.scaled,
              Currency::fromInches(8.5).scaled + 10);
    EXPECT_EQ(control->get_PrinterPhysicalOffsetX(), report.PrinterOffsetXPixels);
}

// --- paper forms -----------------------------------------------------------------------

TEST_F(PrintingControlTest, FormsAreAddedInThousandthsOfAMillimetreAndReportWhyTheyFail)
{
    // With no margins and no printer given, the form covers the whole sheet on the current
    // printer. Sizes are in thousandths of a millimetre: 8.5 in × 25.4 = 215.9 mm, or 215900.
    EXPECT_EQ(control->PrinterAddForm("Letter Custom", Currency::fromInches(8.5), Currency::fromInches(11)),
              Variant(true));
    EXPECT_EQ(control->get_LastError(), 0);
    const std::optional<TPaperForm> form = printerForm("Beta_Printer", "Letter Custom");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->width, 215900);
    EXPECT_EQ(form->height, 279400);
    EXPECT_EQ(form->left, 0);
    EXPECT_EQ(form->top, 0);
    EXPECT_EQ(form->right, 215900);
    EXPECT_EQ(form->bottom, 279400);

    // The margins are left, top, right and bottom. Left is 0.25 in = 6350 and top is 0.5 in =
    // 12700. Right and bottom are measured from the near edge: 101600 − 25400 = 76200, and 152400
    // − 3175 = 149225.
    EXPECT_EQ(control->PrinterAddForm("Margins", Currency::fromInches(4), Currency::fromInches(6),
                                      Currency::fromInches(0.25), Currency::fromInches(0.5), Currency::fromInches(1),
                                      Currency::fromInches(0.125), Variant("Alpha")),
              Variant(true));
    const std::optional<TPaperForm> margins = printerForm("Alpha", "Margins");
    ASSERT_TRUE(margins);
    EXPECT_EQ(margins->left, 6350);
    EXPECT_EQ(margins->top, 12700);
    EXPECT_EQ(margins->right, 76200);
    EXPECT_EQ(margins->bottom, 149225);

    // A duplicate name on the same printer returns false and sets LastError to 80. A printer name
    // that does not exist gives 1801.
    EXPECT_EQ(control->PrinterAddForm("Letter Custom", Currency::fromInches(1), Currency::fromInches(1)),
              Variant(false));
    EXPECT_EQ(control->get_LastError(), 80);
    EXPECT_EQ(control->PrinterAddForm("X", Currency::fromInches(1), Currency::fromInches(1), {}, {}, {}, {},
                                      Variant("Nowhere")),
              Variant(false));
    EXPECT_EQ(control->get_LastError(), 1801);

    // Deletion matches the name in any case, and an empty Variant means the current printer.
    // Deleting the same form a second time fails with a nonzero LastError.
    EXPECT_EQ(control->PrinterDeleteForm("letter custom", Variant()), Variant(true));
    EXPECT_EQ(control->get_LastError(), 0);
    EXPECT_FALSE(printerForm("Beta_Printer", "Letter Custom"));
    EXPECT_EQ(control->PrinterDeleteForm("letter custom", Variant()), Variant(false));
    EXPECT_NE(control->get_LastError(), 0);
}

// --- print settings --------------------------------------------------------------------

TEST_F(PrintingControlTest, SettingsIgnoreValuesOutsideTheirRanges)
{
    // Every value here is outside its range and is ignored, so each setting keeps its default. The
    // next block shows that 399 and 1000 are accepted.
    control->put_PrintCopies(0);
    control->put_PrintStartPage(-1);
    control->put_PrintEndPage(-3);
    control->put_PrinterScale(1);
    control->put_PrinterScale(400);
    control->put_nPrintScale(0);
    control->put_nPrintScale(1001);
    EXPECT_EQ(control->get_PrintCopies(), 1);
    EXPECT_EQ(control->get_PrintStartPage(), 1);
    EXPECT_EQ(control->get_PrintEndPage(), 1);
    EXPECT_EQ(control->get_PrinterScale(), 100);
    EXPECT_EQ(control->get_nPrintScale(), 100);

    control->put_PrinterScale(399);
    control->put_nPrintScale(1000);
    control->put_nXPrintOffset(0.3f);
    EXPECT_EQ(control->get_PrinterScale(), 399);
    EXPECT_EQ(control->get_nPrintScale(), 1000);
    EXPECT_EQ(control->get_nXPrintOffset(), 0.3f);
    // 0.3 inch is stored as 3000 ten-thousandths.
    EXPECT_EQ(control->report().PrintOffsetX.scaled, 3000);
}

// --- which pages land on which sheet ------------------------------------------------

TEST_F(PrintingControlTest, PrintReportLimitsItsRangeAndRestoresTheSettings)
{
    pages(5);
    control->put_PrintStartPage(2);
    control->put_PrintEndPage(3);
    // The PrintStartPage and PrintEndPage properties do not narrow a call whose own range is 0, 0,
    // which prints every page.
    EXPECT_EQ(printedSheets(), (std::vector<std::string>{"Page1", "Page2", "Page3", "Page4", "Page5"}));
    // A last page below the first prints only the first. A last page past the end is cut to the
    // final page, 5.
    EXPECT_EQ(printedSheets(Variant::missing(), 4, 2), (std::vector<std::string>{"Page4"}));
    EXPECT_EQ(printedSheets(Variant::missing(), 4, 9), (std::vector<std::string>{"Page4", "Page5"}));
    // The values set before the calls are unchanged after them.
    EXPECT_EQ(control->get_PrintStartPage(), 2);
    EXPECT_EQ(control->get_PrintEndPage(), 3);
    EXPECT_FALSE(control->get_PrintPromptForPrint());
}

TEST_F(PrintingControlTest, PageTypesAndReverseOrder)
{
    pages(6);
    // Page type 1 prints the odd pages and 2 the even ones. Reverse order turns 2, 4, 6 into 6, 4,
    // 2, and the range 2 to 6 with type 1 leaves pages 3 and 5.
    EXPECT_EQ(printedSheets(Variant::missing(), 0, 0, 1), (std::vector<std::string>{"Page1", "Page3", "Page5"}));
    control->put_PrintReversePages(true);
    EXPECT_EQ(printedSheets(Variant::missing(), 0, 0, 2), (std::vector<std::string>{"Page6", "Page4", "Page2"}));
    control->put_PrintReversePages(false);
    EXPECT_EQ(printedSheets(Variant::missing(), 2, 6, 1), (std::vector<std::string>{"Page3", "Page5"}));
}

TEST_F(PrintingControlTest, CopiesRepeatSheetsOrWholeSetsWhenPrintedToAFile)
{
    pages(2);
    control->put_PrintCopies(3);
    // Printed to a file, uncollated copies repeat each sheet in place. Collated copies repeat the
    // whole set.
    EXPECT_EQ(printedSheets(), (std::vector<std::string>{"Page1", "Page1", "Page1", "Page2", "Page2", "Page2"}));
    control->put_PrintCollatePages(true);
    EXPECT_EQ(printedSheets(), (std::vector<std::string>{"Page1", "Page2", "Page1", "Page2", "Page1", "Page2"}));
}

TEST_F(PrintingControlTest, SeveralPagesShareASheetAtTheirScale)
{
    pages(6);
    // Four pages per sheet puts six pages on two sheets, the second holding only pages 5 and 6.
    control->put_PrintPagesPerPage(4);
    const QString file = scratch.path("four.pdf");
    ASSERT_EQ(control->PrintReport(Variant::missing(), 0, 0, 0, Variant(file.toStdString())), Variant(0));
    EXPECT_EQ(sheetsOf(file), (std::vector<std::string>{"Page1 Page2 Page3 Page4", "Page5 Page6"}));
    // The cells at half size: page 2 one inch in from the sheet's middle, page 3 below page 1.
    const std::string boxes = runTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", file, "-"}).out;
    // Finds the word's element in the -bbox XHTML, steps back to its "<word" tag, and skips the
    // attribute name plus '="' (two characters) to parse the number after it.
    const auto xMinOf = [&](const std::string& word, const char* attribute) {
        const size_t at = boxes.find(">" + word + "<");
        const size_t line = boxes.rfind("<word", at);
        const size_t value = boxes.find(attribute, line) + std::string(attribute).size() + 2;
        return std::stod(boxes.substr(value));
    };
    // At half size, text placed 1 in (72 pt) from the edge lands at 36 pt. A Letter sheet is 612 ×
    // 792 pt, so the right-hand cell starts at 306 and the lower cell below 396.
    EXPECT_NEAR(xMinOf("Page1", "xMin"), 36, 1);
    EXPECT_NEAR(xMinOf("Page2", "xMin"), 306 + 36, 1);
    EXPECT_NEAR(xMinOf("Page3", "xMin"), 36, 1);
    EXPECT_GT(xMinOf("Page3", "yMin"), 396);

    // At two pages per sheet, the sheet turns landscape, 792 × 612 pt, and pages 1 and 2 share it.
    control->put_PrintPagesPerPage(2);
    const QString two = scratch.path("two.pdf");
    ASSERT_EQ(control->PrintReport(Variant::missing(), 1, 2, 0, Variant(two.toStdString())), Variant(0));
    const std::string info = runTool("pdfinfo", {two}).out;
    EXPECT_NE(info.find("792 x 612 pts"), std::string::npos) << info;
    EXPECT_EQ(sheetsOf(two), (std::vector<std::string>{"Page1 Page2"}));
}

TEST_F(PrintingControlTest, AnEnlargedPageSpreadsOverTiles)
{
    pages(2);
    // At 200%, each page spans a 2 × 2 grid of tiles. The text at one inch falls on the first
    // tile, so two pages give eight sheets.
    control->put_PrinterScale(200);
    const QString file = scratch.path("tiles.pdf");
    ASSERT_EQ(control->PrintReport(Variant::missing(), 0, 0, 0, Variant(file.toStdString())), Variant(0));
    // The text at one inch lands, doubled, on the first tile of each page only.
    EXPECT_EQ(sheetsOf(file), (std::vector<std::string>{"Page1", "", "", "", "Page2", "", "", ""}));
}

TEST_F(PrintingControlTest, ShrinkToFitScalesAPageThatOverflowsThePrintableArea)
{
    pages(1);
    // "Far" at 9 inches and a 10-inch-wide shape make the page wider than the printable area.
    control->AddText("far", "Far", 9, 1, 0.8f, 0.3f, "Arial", 12, 0, 0xFFFFFF, "", 0, 0, 0, " ");
    control->AddShape("wide", 0, 4, 10, 1);
    control->put_PrintShrinkToFit(true);
    const QString file = scratch.path("shrunk.pdf");
    ASSERT_EQ(control->PrintReport(Variant::missing(), 0, 0, 0, Variant(file.toStdString())), Variant(0));
    const double printable = control->report().PrintableWidth.toDouble();
    const std::string boxes = runTool("pdftotext", {"-bbox", file, "-"}).out;
    const size_t word = boxes.rfind("<word", boxes.find(">Far<"));
    const double xMin = std::stod(boxes.substr(boxes.find("xMin=\"", word) + 6));
    // The expected scale is the printable width over 10 inches, capped at 1. With 8 printable
    // inches, for example, "Far" lands at 9 × 72 × 0.8 = 518.4 pt.
    EXPECT_NEAR(xMin, 9 * 72 * std::min(1.0, printable / 10), 1.5) << boxes;
}

TEST_F(PrintingControlTest, AUserSizedPagePrintsOnItsOwnForm)
{
    // A 5 × 7 inch page gets its own form on the current printer: 127000 × 177800 in thousandths
    // of a millimetre, and 360 × 504 pt on sheet 2.
    control->NewPage(5, 7);
    const QString file = scratch.path("user.pdf");
    ASSERT_EQ(control->PrintReport(Variant::missing(), 0, 0, 0, Variant(file.toStdString())), Variant(0));
    const std::optional<TPaperForm> form = printerForm("Beta_Printer", "OrvCustomForm2");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->width, 127000);
    EXPECT_EQ(form->height, 177800);
    const std::string info = runTool("pdfinfo", {"-f", "2", "-l", "2", file}).out;
    EXPECT_NE(info.find("360 x 504 pts"), std::string::npos) << info;
}

// --- the dialog and the printer ---------------------------------------------------------

TEST_F(PrintingControlTest, TheDialogCanCancelAndStartsWithOneCopy)
{
    pages(2);
    // Cancelling the dialog returns -1, writes no file and keeps the prompt on. After OK, each
    // page prints once, even though PrintCopies is 3.
    control->put_PrintPromptForPrint(true);
    control->put_PrintCopies(3);
    ui.queueAnswer("Cancel");
    const QString cancelled = scratch.path("cancelled.pdf");
    EXPECT_EQ(control->PrintReport(Variant::missing(), 0, 0, 0, Variant(cancelled.toStdString())), Variant(-1));
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_TRUE(control->get_PrintPromptForPrint());

    ui.queueAnswer("OK");
    const QString printed = scratch.path("printed.pdf");
    EXPECT_EQ(control->PrintReport(Variant::missing(), 0, 0, 0, Variant(printed.toStdString())), Variant(0));
    EXPECT_EQ(sheetsOf(printed), (std::vector<std::string>{"Page1", "Page2"}));
}

TEST_F(PrintingControlTest, PrinterNumbersChooseThePrinterOrForceTheDialog)
{
    pages(1);
    // A 32-bit number or a name in any case selects the printer without showing the dialog.
    printedSheets(Variant(int32_t{3}));
    EXPECT_EQ(control->report().PrinterSetup.PrinterIndex, 2);
    EXPECT_TRUE(ui.shown().empty());
    printedSheets(Variant("alpha"));
    EXPECT_EQ(control->report().PrinterSetup.PrinterIndex, 0);

    ui.queueAnswer("Cancel");
    // Printer number 0 forces the dialog, whose caption is "Print".
    EXPECT_EQ(control->PrintReport(Variant(int32_t{0})), Variant(-1));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Print");
}

TEST_F(PrintingControlTest, AJobOnAQueueReachesCupsAsOnePdfWithTheCopiesAsked)
{
    // With no file name, the job goes to the Alpha queue (printer number 1) and the server records
    // a single job.
    pages(3);
    control->put_PrintCopies(2);
    control->put_PrinterID(1);
    ASSERT_EQ(control->PrintReport(), Variant(0));
    server.waitUntilIdle("Alpha");
    ASSERT_EQ(server.jobCount("Alpha"), 1);
    // The queue makes the copies, so the document holds each page once.
    const QString file = scratch.write("queued.pdf", server.jobDocument(1));
    EXPECT_EQ(runTool("qpdf", {"--check", file}).exitCode, 0);
    EXPECT_EQ(sheetsOf(file), (std::vector<std::string>{"Page1", "Page2", "Page3"}));
    // The copies attribute is compared as a 4-byte big-endian integer, as IPP encodes integers.
    EXPECT_EQ(server.jobAttribute(1, "copies"), std::string("\0\0\0\2", 4));
}

TEST(PrintingWithoutPrinters, CountsAreZeroAndPrintingFails)
{
    // Pointing the client library at a socket that does not exist leaves no printers. All counts
    // are 0, and PrintReport throws EngineError with that message.
    printtest::TCupsServerRedirect nowhere("/nonexistent/cups.sock");
    TScriptedUiServices ui;
    TORVREP control(nullptr, TORVREP::Options{&ui, nullptr, false});
    control.AddText("t", "Text", 1, 1, 0, 0, "Arial", 12, 0, 0xFFFFFF, "", 0, 0, 0, " ");
    EXPECT_EQ(control.get_PrinterCount(), 0);
    EXPECT_EQ(control.get_PrinterPaperCount(), 0);
    EXPECT_EQ(control.get_PrinterBinCount(), 0);
    EXPECT_EQ(control.get_PrinterID(), 0);
    control.put_PrintPromptForPrint(false);
    try {
        control.PrintReport();
        ADD_FAILURE() << "printing without a printer must fail";
    } catch (const EngineError& error) {
        EXPECT_STREQ(error.what(), "Could Not Access the Printer");
    }
}

TEST_F(PrintingControlTest, ScriptsReachThePrintingOperationsByName)
{
    pages(3);
    // Calls go through the dispatch table by name, the way a script host reaches the control.
    // Property gets and puts pass their own kind.
    const auto invoke = [&](const char* name, std::vector<Variant> args, unsigned kind = InvokeMethod) {
        return TDispatchTable::instance().invoke(*control, name, kind, args);
    };
    // Omitted margins and printer: the whole sheet on the current printer.
    EXPECT_EQ(invoke("PrinterAddForm", {Variant("Card"), Variant(Currency::fromInches(4)),
                                        Variant(Currency::fromInches(6))}),
              Variant(true));
    ASSERT_TRUE(printerForm("Beta_Printer", "Card"));
    EXPECT_EQ(printerForm("Beta_Printer", "Card")->bottom, 152400);

    invoke("SetPrinterTo", {Variant("gamma")});
    EXPECT_EQ(invoke("PrinterName", {}, InvokePropertyGet), Variant("gamma"));
    invoke("PrintPromptForPrint", {Variant(false)}, InvokePropertyPut);
    const QString file = scratch.path("by-name.pdf");
    // Only the first page, 2, is given, so printing runs from page 2 to the end on gamma, the
    // printer selected by name above.
    EXPECT_EQ(invoke("PrintReport", {Variant::missing(), Variant(2), Variant::missing(), Variant::missing(),
                                     Variant(file.toStdString())}),
              Variant(0));
    EXPECT_EQ(sheetsOf(file), (std::vector<std::string>{"Page2", "Page3"}));
}
