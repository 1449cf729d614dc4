/*
 * Tests the PDF options dialog against a shared report fixture. Each test builds a dialog over
 * that report, works its named controls as a user would, and then checks two things: what ends up
 * in the report's PDF and printer settings, and what the returned outcome holds. The run helper
 * opens the dialog modally and hands it to a callback that must close it. Calls to run within one
 * test happen in sequence, so a later dialog starts from whatever the earlier one wrote back. The
 * scripted UI services answer file prompts from a queue and record what was shown.
 */
#include "viewer/PdfOptionsDialog.h"

#include "document/Report.h"
#include "platform/ScriptedUiServices.h"
#include "viewer/DialogTesting.h"
#include "viewer/InterfaceTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

using namespace orv;
using orv::dialogtest::control;

namespace {

// A five-page report whose settings differ from the defaults, shown at
// page 3.
class PdfOptionsDialogTest : public ::testing::Test {
protected:
    PdfOptionsDialogTest()
    {
        // Four pages are added, and the tests count five in all, so the report already holds one
        // page before this loop.
        for (int i = 0; i < 4; ++i)
            report.newPage(8.5f, 11, 0, 0, 0);
        // run() opens the dialog at the report's view page, so its page scrollbar starts at 3.
        report.showPage(3);
        TPDFSetup& setup = report.PdfSetup;
        setup.FileName = "Quarterly.PDF";
        setup.Author = "Ann";
        setup.Title = "Figures";
        setup.Subject = "Sales";
        setup.Keywords = "north south";
        setup.OpenAfterCreate = false;
        setup.Compress = false;
        // The plain layout ignores this value, showing "1 Page" and writing 1 back; the security
        // layout shows it as "4 Pages".
        report.PdfPagesPerSheet = 4;
        // The two fonts differ in their embed flag, so the security test can see the embed box
        // follow the selected font row.
        report.PdfFonts.push_back({"Arial", true});
        report.PdfFonts.push_back({"Courier New,Bold", false});
    }

    // These helpers narrow control<> to one widget type each, so tests can fetch controls by
    // object name.
    QLineEdit& edit(TPdfOptionsDialog& dialog, const char* name) { return control<QLineEdit>(dialog, name); }
    QCheckBox& box(TPdfOptionsDialog& dialog, const char* name) { return control<QCheckBox>(dialog, name); }
    QComboBox& list(TPdfOptionsDialog& dialog, const char* name) { return control<QComboBox>(dialog, name); }
    QRadioButton& radio(TPdfOptionsDialog& dialog, const char* name) { return control<QRadioButton>(dialog, name); }
    QPushButton& button(TPdfOptionsDialog& dialog, const char* name) { return control<QPushButton>(dialog, name); }

    // Types over a box's text as a user does.
    static void retype(QLineEdit& box, const QString& text)
    {
        // Real key events are used instead of setText, so handlers that react to user edits run as
        // they would for a person typing.
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClicks(&box, text);
    }

    // Opens the dialog modally, lets `use` work in it, and returns what the
    // user asked for.
    TPdfDialogOutcome run(const std::function<void(TPdfOptionsDialog&)>& use)
    {
        // The dialog is built over the fixture's report, so changes written back by one run are
        // what the next run starts from.
        TPdfOptionsDialog dialog(report, texts, ui, report.viewPageNumber());
        TPdfDialogOutcome outcome;
        // Every callback in these tests closes the dialog with Cancel, Save or Escape, so ask()
        // has an answer to return.
        dialogtest::answerModalDialog([&] { outcome = dialog.ask(); },
                                      [&](QDialog&) { use(dialog); });
        return outcome;
    }

    // The tests inspect this report after the dialog closes to see what was written back.
    TReport report;
    TInterfaceTexts texts;
    // The scripted UI services supply queued answers to file prompts and keep a log of what was
    // shown.
    TScriptedUiServices ui;
};

} // namespace

TEST_F(PdfOptionsDialogTest, ThePlainLayoutOpensWithTheReportsSettingsAndTheInterfaceTexts)
{
    // Only Save and the author label take these overrides; the window title and Cancel keep their
    // English texts.
    texts.setText(TextSlot::strSave, QStringLiteral("Sichern"));
    texts.setText(TextSlot::strAuthor, QStringLiteral("Verfasser"));
    TPdfOptionsDialog dialog(report, texts, ui, 3);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PDF Document Options"));
    // The plain layout is 634 by 290, with no tabs and no owner password field; the security
    // layout is 634 by 370.
    EXPECT_EQ(dialog.size(), QSize(634, 290));
    EXPECT_EQ(dialog.findChild<QTabWidget*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtOwnerPassword")), nullptr);

    EXPECT_EQ(edit(dialog, "txtFileName").text(), QStringLiteral("Quarterly.PDF"));
    EXPECT_EQ(edit(dialog, "txtAuthor").text(), QStringLiteral("Ann"));
    EXPECT_EQ(edit(dialog, "txtTitle").text(), QStringLiteral("Figures"));
    EXPECT_EQ(edit(dialog, "txtSubject").text(), QStringLiteral("Sales"));
    EXPECT_EQ(edit(dialog, "txtKeywords").text(), QStringLiteral("north south"));
    EXPECT_FALSE(box(dialog, "chkOpenAfterCreate").isChecked());
    EXPECT_FALSE(box(dialog, "chkCompress").isChecked());

    // With all pages chosen, the range edits show 1 and 5 but stay disabled until rbPagesFrom is
    // picked.
    EXPECT_TRUE(radio(dialog, "rbAll").isChecked());
    EXPECT_EQ(edit(dialog, "txtFromPage").text(), QStringLiteral("1"));
    EXPECT_EQ(edit(dialog, "txtToPage").text(), QStringLiteral("5"));
    EXPECT_FALSE(edit(dialog, "txtFromPage").isEnabled());
    const QScrollBar& pages = control<QScrollBar>(dialog, "scrPageNumber");
    EXPECT_EQ(pages.minimum(), 1);
    EXPECT_EQ(pages.maximum(), 5);
    // The scrollbar starts at the page given to the constructor, here 3, and spans 1 to the page
    // count.
    EXPECT_EQ(pages.value(), 3);
    EXPECT_EQ(control<QLabel>(dialog, "lblPageNumber").text(), QStringLiteral("3 / 5"));
    const QImage third = control<QLabel>(dialog, "imgPagePreview").pixmap().toImage();
    EXPECT_FALSE(third.isNull());
    // Another page shows in the preview and its label.
    report.page(5).Width = 11;
    report.page(5).Height = 8.5;
    control<QScrollBar>(dialog, "scrPageNumber").setValue(5);
    // The label reads current page over page count, so it changes from "3 / 5" to "5 / 5".
    EXPECT_EQ(control<QLabel>(dialog, "lblPageNumber").text(), QStringLiteral("5 / 5"));
    const QImage fifth = control<QLabel>(dialog, "imgPagePreview").pixmap().toImage();
    EXPECT_GT(fifth.width(), fifth.height()) << "a landscape page";
    EXPECT_LT(third.width(), third.height());

    // The plain layout writes one page a sheet, and says so.
    EXPECT_EQ(list(dialog, "cboPagesPerSheet").currentText(), QStringLiteral("1 Page"));
    // The combo shows "1 Page" and is disabled even though the report asks for 4 pages per sheet.
    EXPECT_FALSE(list(dialog, "cboPagesPerSheet").isEnabled());
    // The & marks the mnemonic letter in the Qt label text.
    EXPECT_EQ(control<QLabel>(dialog, "lblPagesPerSheet").text(), QStringLiteral("Pages per s&heet:"));

    EXPECT_EQ(button(dialog, "cmdSave").text(), QStringLiteral("Sichern"));
    EXPECT_EQ(button(dialog, "cmdCancel").text(), QStringLiteral("Cancel"));
    bool authorLabel = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        authorLabel = authorLabel || label->text() == QStringLiteral("Verfasser");
    EXPECT_TRUE(authorLabel) << "labels come from the interface texts";
}

// Cancel writes back everything typed except the file name, and it returns save as false.
TEST_F(PdfOptionsDialogTest, CancelExportsNothingButKeepsWhatWasTyped)
{
    const TPdfDialogOutcome outcome = run([&](TPdfOptionsDialog& dialog) {
        retype(edit(dialog, "txtAuthor"), QStringLiteral("Bob"));
        retype(edit(dialog, "txtFileName"), QStringLiteral("Other.pdf"));
        box(dialog, "chkCompress").click();
        QTest::mouseClick(&button(dialog, "cmdCancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(outcome.save);
    EXPECT_EQ(report.PdfSetup.Author, "Bob");
    // The click turned Compress on, since the fixture set it off, and Cancel keeps that change.
    EXPECT_TRUE(report.PdfSetup.Compress);
    EXPECT_EQ(report.PdfSetup.FileName, "Quarterly.PDF") << "the file name serves one export only";
    // The plain layout writes 1 page per sheet back over the fixture's 4, even on Cancel.
    EXPECT_EQ(report.PdfPagesPerSheet, 1);
}

// Escape closes the dialog as Cancel does, and the typed keywords are still kept.
TEST_F(PdfOptionsDialogTest, EscapeWritesBackAsCancelDoes)
{
    const TPdfDialogOutcome outcome = run([&](TPdfOptionsDialog& dialog) {
        retype(edit(dialog, "txtKeywords"), QStringLiteral("east"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(outcome.save);
    EXPECT_EQ(report.PdfSetup.Keywords, "east");
}

TEST_F(PdfOptionsDialogTest, SaveGivesTheFileAndThePageRange)
{
    // All pages are chosen by default, so the saved range comes back as 0 to 0.
    const TPdfDialogOutcome all = run([&](TPdfOptionsDialog& dialog) {
        retype(edit(dialog, "txtTitle"), QStringLiteral("Year"));
        box(dialog, "chkOpenAfterCreate").click();
        auto& standard = control<QComboBox>(dialog, "cboConformance");
        standard.setCurrentIndex(standard.findText(QStringLiteral("PDF/A-3b")));
        QTest::mouseClick(&button(dialog, "cmdSave"), Qt::LeftButton);
    });
    ASSERT_TRUE(all.save);
    // The conformance standard chosen in the combo is written to the report as its text.
    EXPECT_EQ(report.PdfSetup.Conformance, "PDF/A-3b");
    EXPECT_EQ(all.values.fileName, "Quarterly.PDF");
    EXPECT_EQ(all.values.firstPage, 0);
    EXPECT_EQ(all.values.lastPage, 0);
    EXPECT_EQ(report.PdfSetup.Title, "Year");
    EXPECT_TRUE(report.PdfSetup.OpenAfterCreate);

    // This second run starts from the report the first run left, with Title already "Year".
    const TPdfDialogOutcome current = run([&](TPdfOptionsDialog& dialog) {
        radio(dialog, "rbCurrentPage").click();
        control<QScrollBar>(dialog, "scrPageNumber").setValue(4);
        QTest::mouseClick(&button(dialog, "cmdSave"), Qt::LeftButton);
    });
    // With rbCurrentPage chosen, the range is the scrollbar's page taken twice, here 4 to 4.
    EXPECT_EQ(current.values.firstPage, 4);
    EXPECT_EQ(current.values.lastPage, 4);

    auto pagesFrom = [&](const QString& from, const QString& to) {
        return run([&](TPdfOptionsDialog& dialog) {
            radio(dialog, "rbPagesFrom").click();
            EXPECT_TRUE(edit(dialog, "txtFromPage").isEnabled());
            retype(edit(dialog, "txtFromPage"), from);
            retype(edit(dialog, "txtToPage"), to);
            QTest::mouseClick(&button(dialog, "cmdSave"), Qt::LeftButton);
        });
    };
    // A reversed range is put in order, so 4 to 2 becomes 2 to 4.
    const TPdfDialogOutcome reversed = pagesFrom(QStringLiteral("4"), QStringLiteral("2"));
    EXPECT_EQ(reversed.values.firstPage, 2);
    EXPECT_EQ(reversed.values.lastPage, 4);
    // Pages outside the report are clamped to it, so -3 to 99 becomes 1 to 5.
    const TPdfDialogOutcome outside = pagesFrom(QStringLiteral("-3"), QStringLiteral("99"));
    EXPECT_EQ(outside.values.firstPage, 1);
    EXPECT_EQ(outside.values.lastPage, 5);
}

TEST_F(PdfOptionsDialogTest, NoFileNameNoSave)
{
    const TPdfDialogOutcome outcome = run([&](TPdfOptionsDialog& dialog) {
        // A name made only of spaces counts as empty, so Save is disabled.
        retype(edit(dialog, "txtFileName"), QStringLiteral("  "));
        EXPECT_FALSE(button(dialog, "cmdSave").isEnabled());
        // Enter on the dialog cannot save either.
        QTest::keyClick(&edit(dialog, "txtAuthor"), Qt::Key_Return);
        // Cancel is clicked only if the dialog is still open, so the test ends whatever Return
        // did; the outcome must not be a save.
        if (dialog.isVisible())
            QTest::mouseClick(&button(dialog, "cmdCancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(outcome.save);
}

TEST_F(PdfOptionsDialogTest, TheBrowseButtonPutsTheChosenFileWithThePdfExtension)
{
    TPdfOptionsDialog dialog(report, texts, ui, 1);
    // The queued answer is what the save prompt returns; the dialog adds ".PDF" to it.
    ui.queueAnswer("/tmp/reports/june");
    QTest::mouseClick(&button(dialog, "cmdBrowse"), Qt::LeftButton);
    EXPECT_EQ(edit(dialog, "txtFileName").text(), QStringLiteral("/tmp/reports/june.PDF"));
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.shown().back().kind, "save");
    // The save prompt receives the name currently in the box as its starting text.
    EXPECT_EQ(ui.shown().back().text, "Quarterly.PDF") << "the dialog starts from the name in the box";

    // A "Cancel" answer from the prompt leaves the box as it was.
    ui.queueAnswer("Cancel");
    QTest::mouseClick(&button(dialog, "cmdBrowse"), Qt::LeftButton);
    EXPECT_EQ(edit(dialog, "txtFileName").text(), QStringLiteral("/tmp/reports/june.PDF"));
}

TEST_F(PdfOptionsDialogTest, TheSecurityLayoutShowsAndWritesBackPermissionsEncryptionAndPagesPerSheet)
{
    // The security layout is chosen by this flag in the report's PDF settings.
    report.PdfSetup.DisplaySecurityOptions = true;
    report.PdfSetup.PrintingLevel = 1;
    report.PdfSetup.AllowCopying = true;
    report.PdfSetup.OwnerPassword = "boss";
    {
        TPdfOptionsDialog dialog(report, texts, ui, 1);
        EXPECT_EQ(dialog.size(), QSize(634, 370));
        const QTabWidget& tabs = control<QTabWidget>(dialog, "tabOptions");
        ASSERT_EQ(tabs.count(), 3);
        EXPECT_EQ(tabs.tabText(0), QStringLiteral("Document Properties"));
        EXPECT_EQ(tabs.tabText(1), QStringLiteral("Security Options"));
        EXPECT_EQ(tabs.tabText(2), QStringLiteral("Fonts"));
        EXPECT_EQ(list(dialog, "cboPagesPerSheet").currentText(), QStringLiteral("4 Pages"));
        EXPECT_TRUE(list(dialog, "cboPagesPerSheet").isEnabled());
        // Printing level 1 shows as the second entry, "Low Resolution (150 dpi)".
        EXPECT_EQ(list(dialog, "cboPrinting").currentText(), QStringLiteral("Low Resolution (150 dpi)"));
        EXPECT_EQ(list(dialog, "cboEncryption").currentText(), QStringLiteral("None"));
        EXPECT_TRUE(box(dialog, "chkAllowCopying").isChecked());
        EXPECT_FALSE(box(dialog, "chkAllowChanges").isChecked());
        EXPECT_EQ(edit(dialog, "txtOwnerPassword").text(), QStringLiteral("boss"));
        EXPECT_EQ(edit(dialog, "txtOwnerPassword").echoMode(), QLineEdit::Password);

        // The font list shows, and does not change, whether a font is embedded.
        QListWidget& fonts = control<QListWidget>(dialog, "lstFonts");
        ASSERT_EQ(fonts.count(), 2);
        EXPECT_EQ(fonts.item(1)->text(), QStringLiteral("Courier New,Bold"));
        QCheckBox& embed = box(dialog, "chkEmbedFont");
        // The embed box is disabled and only mirrors the selected row: checked for Arial at row 0,
        // unchecked for row 1.
        EXPECT_FALSE(embed.isEnabled());
        EXPECT_TRUE(embed.isChecked());
        fonts.setCurrentRow(1);
        EXPECT_FALSE(embed.isChecked());
    }

    const TPdfDialogOutcome outcome = run([&](TPdfOptionsDialog& dialog) {
        // Both passwords are written back with their surrounding spaces trimmed, so "  secret "
        // becomes "secret".
        retype(edit(dialog, "txtOwnerPassword"), QStringLiteral("  secret "));
        retype(edit(dialog, "txtUserPassword"), QStringLiteral(" reader"));
        // Choosing encryption index 1 sets EncryptMode to 1 and also turns EncryptDocument on.
        list(dialog, "cboEncryption").setCurrentIndex(1);
        list(dialog, "cboPrinting").setCurrentIndex(2);
        // Index 3 of the pages-per-sheet combo is written as 8, both to the PDF setting and to the
        // printer setup.
        list(dialog, "cboPagesPerSheet").setCurrentIndex(3);
        box(dialog, "chkAllowCopying").click();
        box(dialog, "chkAllowCommenting").click();
        box(dialog, "chkAllowDocumentAssembly").click();
        QTest::mouseClick(&button(dialog, "cmdCancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(outcome.save);
    const TPDFSetup& setup = report.PdfSetup;
    EXPECT_EQ(setup.OwnerPassword, "secret");
    EXPECT_EQ(setup.UserPassword, "reader");
    EXPECT_EQ(setup.EncryptMode, 1u);
    EXPECT_TRUE(setup.EncryptDocument);
    EXPECT_EQ(setup.PrintingLevel, 2);
    EXPECT_FALSE(setup.AllowCopying);
    EXPECT_TRUE(setup.AllowCommenting);
    EXPECT_TRUE(setup.AllowDocumentAssembly);
    EXPECT_FALSE(setup.AllowChanges);
    EXPECT_EQ(report.PdfPagesPerSheet, 8);
    EXPECT_EQ(report.PrinterSetup.PagesPerSheet, 8);
    // Fonts keep their embedding.
    EXPECT_TRUE(report.PdfFonts[0].Embed);
}

TEST_F(PdfOptionsDialogTest, TheEncryptionListOffersAes256AsLevelThree)
{
    report.PdfSetup.DisplaySecurityOptions = true;
    report.PdfSetup.EncryptMode = 3;
    run([&](TPdfOptionsDialog& dialog) {
        const QComboBox& levels = list(dialog, "cboEncryption");
        // The combo has three entries, but mode 3 shows at index 2, so entries are not numbered by
        // mode: index 1 gives mode 1 and index 2 gives mode 3.
        ASSERT_EQ(levels.count(), 3);
        EXPECT_EQ(levels.currentText(), QStringLiteral("256 Bit AES"));
        list(dialog, "cboEncryption").setCurrentIndex(1);
        QTest::mouseClick(&button(dialog, "cmdCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(report.PdfSetup.EncryptMode, 1u);

    run([&](TPdfOptionsDialog& dialog) {
        list(dialog, "cboEncryption").setCurrentIndex(2);
        QTest::mouseClick(&button(dialog, "cmdCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(report.PdfSetup.EncryptMode, 3u);
    EXPECT_TRUE(report.PdfSetup.EncryptDocument);
}

TEST_F(PdfOptionsDialogTest, ThePlainLayoutLeavesSecurityAlone)
{
    // The password keeps its spaces here because the plain layout never writes security fields
    // back.
    report.PdfSetup.OwnerPassword = " kept ";
    report.PdfSetup.PrintingLevel = 2;
    report.PrinterSetup.PagesPerSheet = 4;
    run([&](TPdfOptionsDialog& dialog) { QTest::mouseClick(&button(dialog, "cmdCancel"), Qt::LeftButton); });
    EXPECT_EQ(report.PdfSetup.OwnerPassword, " kept ");
    EXPECT_EQ(report.PdfSetup.PrintingLevel, 2);
    EXPECT_FALSE(report.PdfSetup.EncryptDocument);
    // Only the PDF pages per sheet is reset to 1; the printer's own value of 4 is left alone.
    EXPECT_EQ(report.PdfPagesPerSheet, 1);
    EXPECT_EQ(report.PrinterSetup.PagesPerSheet, 4) << "printing keeps its own pages per sheet";
}

TEST_F(PdfOptionsDialogTest, WithoutADialogTheFileIsAskedForAndTheSettingsConfirmedUnchanged)
{
    // With no dialog, only a file name is asked for, and the answer is used as given, with no
    // extension added.
    TPdfSaveConfirmation confirmation(report, ui);
    ui.queueAnswer("/tmp/out.pdf");
    const TPdfDialogOutcome saved = confirmation.ask();
    EXPECT_TRUE(saved.save);
    EXPECT_EQ(saved.values.fileName, "/tmp/out.pdf");
    // A first page of 0 means all pages, as with the dialog's default.
    EXPECT_EQ(saved.values.firstPage, 0);
    EXPECT_EQ(report.PdfSetup.Author, "Ann");
    EXPECT_EQ(report.PdfPagesPerSheet, 1) << "as the plain dialog confirmed unchanged";

    // A "Cancel" answer to the file prompt gives an outcome that does not save.
    ui.queueAnswer("Cancel");
    EXPECT_FALSE(confirmation.ask().save);
}
