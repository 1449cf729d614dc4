// A print job driven through its dialog and progress window: the choices it
// takes, the progress it shows, and a cancel that leaves nothing printed.

#include "document/Report.h"
#include "CupsTestServer.h"

#include <orvreport/TORVREP.h>
#include "pdf/PdfTestSupport.h"
#include "platform/ScriptedUiServices.h"
#include "printing/PrintJob.h"
#include "printing/PrinterInventory.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace orv;
using orv::pdftest::runTool;

namespace {

// Answers the dialog with fixed choices, or cancels it after moving the
// current printer, as a user who looked around before cancelling would.
class TAnsweringDialog : public IPrintDialog {
public:
    // Left unset, ask returns nothing, which the job takes as a cancelled dialog.
    std::optional<TPrintChoices> answer;
    TPrintDialogPreset seen;

    std::optional<TPrintChoices> ask(const TPrintDialogPreset& preset, TCurrentPrinter& printer) override
    {
        // Keeps the preset so tests can check what the job offered the dialog.
        seen = preset;
        // Moves the current printer to index 0 whatever the answer; the cancel test then expects
        // the job to have put it back on "Second".
        printer.select(0);
        return answer;
    }
};

// Counts what the job shows and asks to cancel once `cancelAfter` pages
// have been drawn.
class TRecordingProgress : public IPrintJobProgress {
public:
    int32_t cancelAfter = -1;
    std::string caption;
    int32_t maximum = 0;
    int32_t steps = 0;
    bool open_ = false;

    void open(const std::string& text, int32_t max) override
    {
        caption = text;
        maximum = max;
        open_ = true;
    }
    void step() override { ++steps; }
    void close() override { open_ = false; }
    void processMessages() override {}
    // -1 never cancels; with cancelAfter 2, aborted turns true once the second step has been
    // counted.
    bool aborted() const override { return cancelAfter >= 0 && steps >= cancelAfter; }
};

class PrintJobTest : public testing::Test {
protected:
    PrintJobTest()
    {
        // NewPage is called only before pages 2 to 6, so the report ends with six pages whose
        // "PageN" text printedPages reads back.
        for (int i = 1; i <= 6; ++i) {
            if (i > 1)
                control.NewPage();
            control.AddText("t", ("Page" + std::to_string(i)).c_str(), 1, 1, 0, 0, "Arial", 12, 0, 0xFFFFFF, "", 0,
                            0, 0, " ");
        }
        // Jobs print to job.pdf in the scratch directory unless a test clears this.
        control.report().PrinterSetup.FileName = output.toStdString();
    }

    int32_t run(IPrintDialog* dialog, int32_t displayedPage = 1)
    {
        // The recording progress is always handed in; displayedPage is the page taken as current.
        TPrintJobContext context{printer, ui, dialog, &progress, displayedPage};
        return runPrintJob(control.report(), context);
    }

    std::vector<std::string> printedPages() const
    {
        std::vector<std::string> pages;
        // pdftotext with "-" writes to standard output; printed pages are found by their "PageN"
        // text, in the order they appear.
        const QString text = QString::fromStdString(runTool("pdftotext", {output, "-"}).out);
        for (auto it = QRegularExpression("Page\\d+").globalMatch(text); it.hasNext();)
            pages.push_back(it.next().captured().toStdString());
        return pages;
    }

    // Declared before printer, so the test queues exist when printer is constructed; "Second" is
    // the default.
    printtest::TCupsTestServer server{{"First", "Second"}, "Second"};
    pdftest::TScratchDir scratch;
    QString output = scratch.path("job.pdf");
    TScriptedUiServices ui;
    TORVREP control{nullptr, TORVREP::Options{&ui, nullptr, false}};
    TCurrentPrinter printer;
    TRecordingProgress progress;
};

} // namespace

TEST_F(PrintJobTest, TheDialogsChoicesDriveTheJobAndSomeStayForTheNext)
{
    control.report().PrinterSetup.Copies = 3;
    TAnsweringDialog dialog;
    dialog.answer = TPrintChoices{};
    // Index 1 is "Second", which the test expects to stay current after the job, though the dialog
    // moved it to index 0.
    dialog.answer->printerIndex = 1;
    dialog.answer->range = TPrintChoices::Range::Pages;
    dialog.answer->startPage = 2;
    dialog.answer->endPage = 5;
    // Page type 2 on the range 2 to 5 keeps pages 2 and 4 only.
    dialog.answer->pageType = 2;
    dialog.answer->pagesPerSheet = 2;
    dialog.answer->fitToPage = true;
    EXPECT_EQ(run(&dialog), 0);

    EXPECT_EQ(dialog.seen.copies, 3);
    EXPECT_EQ(dialog.seen.pageCount, 6);
    EXPECT_EQ(printedPages(), (std::vector<std::string>{"Page2", "Page4"}));
    EXPECT_EQ(printer.name(), "Second");
    const TPrinterSetup& setup = control.report().PrinterSetup;
    EXPECT_EQ(setup.PagesPerSheet, 2);
    EXPECT_TRUE(setup.ShrinkToFit);
    // The setup keeps its own 3 copies: the job does not write copies back.
    EXPECT_EQ(setup.Copies, 3) << "copies are the job's own";

    // The progress window counted every page of the range for every copy.
    EXPECT_EQ(progress.caption, "Printing Orv Report Engine");
    // Maximum 4 is the range's page count, 5 - 2 + 1; steps 2 matches the two pages printed.
    EXPECT_EQ(progress.maximum, 4);
    EXPECT_EQ(progress.steps, 2);
    EXPECT_FALSE(progress.open_);
}

TEST_F(PrintJobTest, TheCurrentPageIgnoresThePageType)
{
    TAnsweringDialog dialog;
    dialog.answer = TPrintChoices{};
    dialog.answer->range = TPrintChoices::Range::CurrentPage;
    dialog.answer->pageType = 1;
    dialog.answer->printerIndex = 1;
    // Page 4 is the displayed page; page type 1 has no effect on it.
    EXPECT_EQ(run(&dialog, 4), 0);
    EXPECT_EQ(printedPages(), (std::vector<std::string>{"Page4"}));
}

TEST_F(PrintJobTest, CancellingTheDialogPrintsNothingAndKeepsThePrinter)
{
    TAnsweringDialog dialog;
    EXPECT_EQ(printer.name(), "Second");
    // A cancelled dialog makes the job return -1 and print nothing.
    EXPECT_EQ(run(&dialog), -1);
    EXPECT_EQ(printer.name(), "Second");
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_EQ(progress.steps, 0);
}

TEST_F(PrintJobTest, CancellingWhilePrintingStopsAtTheNextSheetAndLeavesNoFile)
{
    TAnsweringDialog dialog;
    dialog.answer = TPrintChoices{};
    dialog.answer->printerIndex = 1;
    // The job is cancelled after the second step; the partly printed file is not left behind.
    progress.cancelAfter = 2;
    EXPECT_EQ(run(&dialog), 0);
    EXPECT_EQ(progress.steps, 2);
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_FALSE(progress.open_);
}

TEST_F(PrintJobTest, WithoutTheDialogThereIsNoProgressWindow)
{
    control.report().PrinterSetup.StartPage = 1;
    control.report().PrinterSetup.EndPage = 2;
    // With no dialog, the range comes from the setup's StartPage and EndPage, and the progress
    // object is never touched.
    EXPECT_EQ(run(nullptr), 0);
    EXPECT_EQ(printedPages(), (std::vector<std::string>{"Page1", "Page2"}));
    EXPECT_TRUE(progress.caption.empty());
    EXPECT_EQ(progress.steps, 0);
}

// Jobs on a printer with trays that prints on both sides, read back from
// what the scheduler recorded for each job.
class TrayPrinterJobTest : public PrintJobTest {
protected:
    TrayPrinterJobTest()
    {
        // FileName is cleared so jobs go to the tray queue instead of a file.
        server.addTrayQueue("Trays");
        control.report().PrinterSetup.FileName.clear();
    }

    std::vector<int32_t> printAll()
    {
        // Built after the tray queue was added, unlike the fixture's printer.
        TCurrentPrinter printers; // the list as it is now, the tray queue included
        TPrinterSetup& setup = control.report().PrinterSetup;
        setup.PrinterIndex = static_cast<int16_t>(printers.find("Trays"));
        setup.StartPage = 1;
        setup.EndPage = control.report().pageCount();
        TPrintJobContext context{printers, ui, nullptr, nullptr, 1};
        // No dialog and no progress.
        EXPECT_EQ(runPrintJob(control.report(), context), 0);
        server.waitUntilIdle("Trays");
        return server.jobIds("Trays");
    }
};

TEST_F(TrayPrinterJobTest, TwoPagesASheetTurnAboutTheSheetsShortEdge)
{
    control.report().PrinterSetup.Duplex = true;
    control.report().PrinterSetup.PagesPerSheet = 2;
    const std::vector<int32_t> jobs = printAll();
    ASSERT_EQ(jobs.size(), 1u);
    // Two pages a sheet with duplex turns about the short edge.
    EXPECT_EQ(server.jobAttribute(jobs[0], "sides"), "two-sided-short-edge");
}

TEST_F(TrayPrinterJobTest, EachPageIsFedFromItsOwnBin)
{
    for (int32_t page = 1; page <= 6; ++page)
        control.report().page(page).PaperBin = page <= 4 ? 2 : 1; // lower, then upper
    const std::vector<int32_t> jobs = printAll();
    // The change of bin splits the print into two jobs, in page order.
    ASSERT_EQ(jobs.size(), 2u) << "a job carries one paper source";
    // On this queue bin 2 arrives as tray-3 and bin 1 as tray-1.
    EXPECT_EQ(server.jobAttribute(jobs[0], "media-source"), "tray-3");
    EXPECT_EQ(server.jobAttribute(jobs[1], "media-source"), "tray-1");
    const auto pagesOf = [&](int32_t job) {
        const QString file = scratch.write(QString("job%1.pdf").arg(job), server.jobDocument(job));
        // Counts the "Page" texts in a job's document as its pages.
        return QString::fromStdString(runTool("pdftotext", {file, "-"}).out).count("Page");
    };
    EXPECT_EQ(pagesOf(jobs[0]), 4);
    EXPECT_EQ(pagesOf(jobs[1]), 2);
}
