// What the viewer's Save to PDF, Save As Image and Print buttons start
// through the control: real dialogs when the control shows its own, the
// non-blocking stand-ins when the host answers dialogs itself.
#include <orvreport/TORVREP.h>
#include "viewer/InterfaceTexts.h"
#include "document/Report.h"
#include "platform/ScriptedUiServices.h"
#include "viewer/DialogTesting.h"
#include "viewer/Preview.h"

#include "../pdf/PdfTestSupport.h"
#include "../printing/CupsTestServer.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace orv;
using orv::dialogtest::control;

namespace {

// The fixture's control takes its dialogs from the scripted UI services, so each dialog is
// recorded and answered from a queue instead of blocking. The constructor adds two pages to the
// report's first page, giving three, and shows page 2.
class ViewerActionsTest : public testing::Test {
protected:
    ViewerActionsTest()
    {
        engine->NewPage();
        engine->NewPage();
        engine->GotoPage(2);
    }

    std::string path(const char* name) const { return scratch.path(QLatin1String(name)).toStdString(); }

    // Returns the recorded texts of one kind of dialog, in the order they were shown. Any control
    // that shares ui adds to this record.
    std::vector<std::string> shown(const char* kind) const
    {
        std::vector<std::string> texts;
        for (const auto& dialog : ui.shown())
            if (dialog.kind == kind)
                texts.push_back(dialog.text);
        return texts;
    }

    pdftest::TScratchDir scratch;
    TScriptedUiServices ui;
    // Declared after ui and scratch, so it is destroyed before them and the services it points to
    // outlive it.
    std::unique_ptr<TORVREP> engine = std::make_unique<TORVREP>(nullptr, TORVREP::Options{&ui, nullptr, false});
};

int pdfPages(const std::string& file)
{
    const std::string info = pdftest::runTool("pdfinfo", {QString::fromStdString(file)}).out;
    const size_t at = info.find("Pages:");
    // "Pages:" is six characters long, and stoi skips the spaces after it to read the count. The
    // function returns -1 when pdfinfo printed no such line.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

} // namespace

TEST_F(ViewerActionsTest, SaveToPdfAsksForTheFileAndExportsAsTheToolbarDoes)
{
    // The queued answer is what the save dialog returns, namely the chosen file name.
    ui.queueAnswer(path("toolbar.pdf"));
    engine->saveToPdfFromViewer();
    ASSERT_TRUE(std::filesystem::exists(path("toolbar.pdf")));
    const std::vector<std::string> messages = shown("message");
    ASSERT_EQ(messages.size(), 1u);
    // rfind from position 0 can only match at the start, so this checks that the message begins
    // with the text.
    EXPECT_EQ(messages[0].rfind("PDF Document Saved in ", 0), 0u);
    EXPECT_EQ(shown("document"), std::vector<std::string>{path("toolbar.pdf")});
    // Three pages: the report's first page plus the two the fixture adds.
    EXPECT_EQ(pdfPages(path("toolbar.pdf")), 3);

    // Answering the file dialog with "Cancel" ends the action before any export.
    ui.queueAnswer("Cancel");
    engine->saveToPdfFromViewer();
    EXPECT_EQ(shown("message").size(), 1u) << "a cancelled file dialog says nothing more";
}

TEST_F(ViewerActionsTest, SaveAsImageSavesTheDisplayedPage)
{
    ui.queueAnswer(path("shown.png"));
    engine->saveAsImageFromViewer();
    EXPECT_FALSE(std::filesystem::exists(path("shown.png")));
    // The image is written with a .JPG extension in place of .png. Its size is 816 by 1056 pixels,
    // which is 8.5 by 11 inches at 96 pixels per inch.
    EXPECT_EQ(QImage(QString::fromStdString(path("shown.JPG"))).size(), QSize(816, 1056));
    EXPECT_EQ(shown("document"), std::vector<std::string>{path("shown.JPG")});
    ASSERT_FALSE(shown("save").empty());
    EXPECT_EQ(shown("save")[0], "Orv Report Engine.JPG") << "the dialog starts from the PDF file name";
}

TEST_F(ViewerActionsTest, AFailureIsShownToTheUser)
{
    // A folder that does not exist makes the save fail. The failure arrives as the single message,
    // captioned Error.
    ui.queueAnswer(path("no/such/folder/out.jpg"));
    engine->saveAsImageFromViewer();
    const std::vector<std::string> messages = shown("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].empty());
    EXPECT_EQ(ui.shown().back().caption, "Error");
}

TEST_F(ViewerActionsTest, PrintRunsTheJobWithTheSettingsAsTheyAre)
{
    // The test server offers a single queue, Viewer_Queue, and makes it the default; the prompt
    // reports that name.
    printtest::TCupsTestServer server({"Viewer_Queue"}, "Viewer_Queue");
    // A second control with two pages. It shares ui, so its prompts land in the same record.
    auto printing = std::make_unique<TORVREP>(nullptr, TORVREP::Options{&ui, nullptr, false});
    printing->NewPage();
    // With FileName set, the job ends up as a PDF at that path, so its page count can be checked.
    // Pages 1 to 2 produce the "2 pages" in the prompt.
    printing->report().PrinterSetup.FileName = path("printed.pdf");
    printing->report().PrinterSetup.StartPage = 1;
    printing->report().PrinterSetup.EndPage = 2;
    // No answer is queued for this prompt, and the job is still expected to run.
    printing->printFromViewer();
    const std::vector<std::string> messages = shown("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Print 2 pages on Viewer_Queue?") << "the prompt, as a host that answers dialogs sees it";
    ASSERT_TRUE(std::filesystem::exists(path("printed.pdf")));
    EXPECT_EQ(pdfPages(path("printed.pdf")), 2);

    // Cancelled at the prompt: nothing printed.
    std::filesystem::remove(path("printed.pdf"));
    ui.queueAnswer("Cancel");
    printing->printFromViewer();
    EXPECT_FALSE(std::filesystem::exists(path("printed.pdf")));
}

// The control that shows its own dialogs opens the real PDF options dialog,
// worded from its interface texts.
TEST(ViewerActionsWithDialogs, SaveToPdfOpensTheOptionsDialog)
{
    pdftest::TScratchDir scratch;
    // Built without options, this control shows its own modal dialogs, which answerModalDialog
    // finds and drives.
    TORVREP engine;
    // The Save button takes its caption from the strSave slot, so the new text shows up on
    // cmdSave.
    engine.interfaceTexts().setText(TextSlot::strSave, QStringLiteral("Store"));
    engine.put_PDFDisplayConfirmationAfterCreate(false);
    engine.put_PDFOpenAfterCreate(false);
    const QString file = scratch.path(QStringLiteral("real.pdf"));
    dialogtest::answerModalDialog([&] { engine.saveToPdfFromViewer(); },
                                  [&](QDialog& dialog) {
                                      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PDF Document Options"));
                                      QPushButton& save = control<QPushButton>(dialog, "cmdSave");
                                      EXPECT_EQ(save.text(), QStringLiteral("Store"));
                                      control<QLineEdit>(dialog, "txtAuthor").setText(QStringLiteral("Viewer"));
                                      control<QLineEdit>(dialog, "txtFileName").setText(file);
                                      QTest::mouseClick(&save, Qt::LeftButton);
                                  });
    EXPECT_TRUE(std::filesystem::exists(scratch.path(QStringLiteral("real.pdf")).toStdString()));
    EXPECT_EQ(engine.get_PDFAuthor(), "Viewer");
    // The typed file name is used for this export only, and the stored PDF file name keeps its
    // default. The author typed in the dialog is kept.
    EXPECT_EQ(engine.get_PDFFileName(), "Orv Report Engine.PDF");
}

// Without a printer the print dialog says so and offers the report as a
// PDF file, written by the PDF options dialog's export.
TEST(ViewerActionsWithDialogs, WithoutAPrinterPrintOffersAPdfFile)
{
    // Points the CUPS client at a socket that does not exist, so no printer is found.
    printtest::TCupsServerRedirect noPrinters("/nonexistent/orv-viewer-actions.sock");
    pdftest::TScratchDir scratch;
    TORVREP engine;
    engine.NewPage();
    engine.put_PDFDisplayConfirmationAfterCreate(false);
    engine.put_PDFOpenAfterCreate(false);
    const QString file = scratch.path(QStringLiteral("instead.pdf"));
    bool pdfDialogSeen = false;
    int looks = 0;
    // Checks every 10 ms whether the PDF options dialog has become the active modal widget, giving
    // up after 100 looks. It is a std::function so it can reschedule itself through the reference
    // it captures.
    std::function<void()> answerPdfDialog = [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->windowTitle() != QStringLiteral("PDF Document Options")) {
            if (++looks < 100)
                QTimer::singleShot(10, answerPdfDialog);
            return;
        }
        pdfDialogSeen = true;
        control<QLineEdit>(*dialog, "txtFileName").setText(file);
        QTest::mouseClick(&control<QPushButton>(*dialog, "cmdSave"), Qt::LeftButton);
    };
    dialogtest::answerModalDialog([&] { engine.printFromViewer(); },
                                  [&](QDialog& print) {
                                      EXPECT_EQ(control<QLabel>(print, "lblStatus").text(),
                                                QStringLiteral("No printer is installed"));
                                      EXPECT_TRUE(control<QPushButton>(print, "cmdOK").isHidden());
                                      // Scheduled before the click, because the click opens the
                                      // PDF dialog modally and does not return until that dialog
                                      // closes. The timer fires inside the dialog's own event
                                      // loop.
                                      QTimer::singleShot(0, answerPdfDialog);
                                      control<QPushButton>(print, "cmdPrintToPdfFile").click();
                                  });
    EXPECT_TRUE(pdfDialogSeen);
    ASSERT_TRUE(std::filesystem::exists(file.toStdString()));
    // Two pages: the report's first page plus the one added above.
    EXPECT_EQ(pdfPages(file.toStdString()), 2);
}

TEST_F(ViewerActionsTest, DeletePageAsksFirstAndHelpShowsOnlyWithAFileToOpen)
{
    // The help button stays hidden until a help file is set.
    EXPECT_FALSE(engine->preview().controlShown("cmdHelp"));
    engine->put_HelpFile("help.html");
    EXPECT_TRUE(engine->preview().controlShown("cmdHelp"));
    EXPECT_TRUE(engine->get_DisplayHelpButton());

    QToolButton& remove = *engine->preview().toolbar()->button("cmdDeletePage");
    const int32_t pages = engine->report().pageCount();
    // The first click is answered No, so the page count holds and one confirmation is recorded.
    // The second click has no queued answer and removes one page, taking three pages down to two.
    ui.queueAnswer("No");
    remove.click();
    EXPECT_EQ(engine->report().pageCount(), pages);
    ASSERT_EQ(shown("message").size(), 1u);
    remove.click();
    EXPECT_EQ(engine->report().pageCount(), pages - 1);
}
