/*
 * Exercises TORVREP directly through its typed methods, with TScriptedUiServices receiving
 * whatever the control shows so the text can be read back. The fixture builds a control with no
 * event sink, while the lifetime tests build their own control so that OnCreate and OnDestroy can
 * be logged. The tests cover defaults, ReportInfo codes, page properties, SetAll over page ranges,
 * operations that change nothing, and container properties. Results are checked both through the
 * getters and in the underlying report.
 */
#include <orvreport/TORVREP.h>
#include "document/Report.h"
#include "platform/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orv;

namespace {

// Event sink that records the name of each event in the order it is heard.
struct EventLog : IOrvReportEngineEvents {
    std::vector<std::string> heard;
    void OnCreate() override { heard.push_back("OnCreate"); }
    void OnDestroy() override { heard.push_back("OnDestroy"); }
};

class ControlTest : public testing::Test {
protected:
    TScriptedUiServices ui;
    // Built with no parent, the scripted UI services and no event sink.
    TORVREP control{nullptr, TORVREP::Options{&ui, nullptr, false}};

    // Adds count pages of 8.5 x 11 to the one page the report already has.
    void addPages(int count)
    {
        for (int i = 0; i < count; ++i)
            control.NewPage(8.5f, 11);
    }
};

} // namespace

TEST(ControlLifetime, FiresOnCreateAndOnDestroyLast)
{
    EventLog log;
    TScriptedUiServices ui;
    auto control = std::make_unique<TORVREP>(nullptr, TORVREP::Options{&ui, &log, false});
    // OnCreate is heard while the constructor runs, before any other call.
    EXPECT_EQ(log.heard, std::vector<std::string>{"OnCreate"});
    control.reset();
    // Destroying the control fires OnDestroy after everything else.
    EXPECT_EQ(log.heard, (std::vector<std::string>{"OnCreate", "OnDestroy"}));
}

TEST(ControlLifetime, UnadvisedSinksHearNothing)
{
    EventLog log;
    TScriptedUiServices ui;
    auto control = std::make_unique<TORVREP>(nullptr, TORVREP::Options{&ui, nullptr, false});
    // The sink joins only through Advise; its cookie removes it, and a second Unadvise with the
    // same cookie is refused.
    const uint32_t cookie = control->Advise(&log);
    control->Unadvise(cookie);
    EXPECT_THROW(control->Unadvise(cookie), EngineError);
    control.reset();
    // The sink was removed before destruction, so not even OnDestroy reaches it.
    EXPECT_TRUE(log.heard.empty());
}

TEST_F(ControlTest, FailureTrapKeepsCompletedWork)
{
    try {
        // A page position of -5 is impossible; the error carries E_UNEXPECTED, that status as hex
        // text, and the bad value in its message.
        control.NewPage(8.5f, 11, 0, 0, -5);
        FAIL() << "an impossible page position must fail";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.status(), E_UNEXPECTED);
        EXPECT_EQ(e.statusText(), "8000FFFF");
        EXPECT_NE(std::string(e.what()).find("-5"), std::string::npos);
    }
    // The report still has only its initial page, because the failed call added none.
    EXPECT_EQ(control.get_nTotalPages(), 1);
}

TEST_F(ControlTest, StartsWithItsDefaultSettings)
{
    EXPECT_EQ(control.get_TextFontName(), Variant("Arial"));
    EXPECT_EQ(control.get_TextFontSize(), 12);
    EXPECT_EQ(control.get_TextFontBackColor(), 0xFFFFFF);
    EXPECT_TRUE(control.get_ShowTips());
    EXPECT_FALSE(control.get_ProcessInBackground());
    EXPECT_EQ(control.get_GDIPlusEnabled(), 1);
    EXPECT_EQ(control.get_nRedraws(), 0);
    EXPECT_FALSE(control.get_InDesignMode());
    // Only the major-version prefix is checked.
    EXPECT_EQ(control.get_Version().substr(0, 2), "1.");
    EXPECT_EQ(control.get_PageWidth(), 8.5f);
    EXPECT_EQ(control.get_PageSize(), 1);
}

TEST_F(ControlTest, ReportInfoCountsAndSystemFigures)
{
    addPages(2);
    control.report().appendObject();
    // Code 0 counts the pages, the initial one plus the two added, and code 1 counts the one
    // appended object.
    EXPECT_EQ(control.ReportInfo(0), Variant(3));
    EXPECT_EQ(control.ReportInfo(1), Variant(1));
    EXPECT_EQ(control.ReportInfo(2), Variant(0));
    EXPECT_EQ(control.ReportInfo(3), Variant(-1));
    EXPECT_EQ(control.ReportInfo(200), Variant(0));
    EXPECT_EQ(control.ReportInfo(1000), Variant(32));
    // Code 1001 must be a percentage between 0 and 100.
    const double load = control.ReportInfo(1001).toDouble();
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
    // 1003 must be at least 1002 and 1104 at least 1103, while 1101 must equal this test process's
    // ID.
    EXPECT_GT(control.ReportInfo(1002).toDouble(), 1e8);
    EXPECT_GE(control.ReportInfo(1003).toDouble(), control.ReportInfo(1002).toDouble());
    EXPECT_EQ(control.ReportInfo(1101), Variant(static_cast<int32_t>(getpid())));
    EXPECT_GT(control.ReportInfo(1103).toDouble(), 0);
    EXPECT_GE(control.ReportInfo(1104).toDouble(), control.ReportInfo(1103).toDouble());
    EXPECT_GT(control.ReportInfo(1109).toDouble(), 0);
    EXPECT_GE(control.ReportInfo(100).toInt32(), 0);
}

TEST_F(ControlTest, ProcessReportIsShownThroughTheUiServices)
{
    // Code 1100 returns -1 and shows a process report through the UI services; the report's lines
    // are separated by carriage returns.
    EXPECT_EQ(control.ReportInfo(1100), Variant(-1));
    ASSERT_EQ(ui.shown().size(), 1u);
    const std::string& text = ui.shown()[0].text;
    EXPECT_NE(text.find("(Build "), std::string::npos);
    EXPECT_NE(text.find("\r\rProcess ID: "), std::string::npos);
    EXPECT_NE(text.find(" KB\rWorking Set Size Peak: "), std::string::npos);
    EXPECT_NE(text.find("\r\rFont Count: 0\rObject Count: 0"), std::string::npos);

    // AboutBox shows a second message that holds only the version.
    control.AboutBox();
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[1].text, "Version: " + control.get_Version());
}

TEST_F(ControlTest, PageLevelProperties)
{
    control.put_PaperBin(0);
    EXPECT_EQ(control.get_PaperBin(), 0);
    control.put_PaperBin(4);
    EXPECT_EQ(control.get_PaperBin(), 4);
    // -1 is not accepted as a media type, so the stored 0 remains.
    control.put_MediaType(-1);
    EXPECT_EQ(control.get_MediaType(), 0);
    control.put_MediaType(3);
    EXPECT_EQ(control.get_MediaType(), 3);

    control.put_PageForm("Invoice");
    // A number is not accepted as a form name, so the form stays "Invoice".
    control.put_PageForm(12);
    EXPECT_EQ(control.get_PageForm(), Variant("Invoice"));

    control.put_PageSize(9);
    EXPECT_EQ(control.report().viewPage().PaperSize, 9);
    EXPECT_EQ(control.get_PageSize(), 1); // read looks the size up

    // A width of 11 sets the view page's orientation to 1, and the size read back changes from 1
    // to 256.
    control.put_PageWidth(11);
    EXPECT_EQ(control.report().viewPage().Orientation, 1);
    EXPECT_EQ(control.get_PageSize(), 256);

    control.put_GDIPlusTextRenderingHint(5);
    // 6 is refused and 5 stays.
    control.put_GDIPlusTextRenderingHint(6);
    EXPECT_EQ(control.get_GDIPlusTextRenderingHint(), 5);
}

TEST_F(ControlTest, PaperBinFollowsTheDrawPageWhileBuildingInBackground)
{
    addPages(2);
    control.report().page(3).PaperBin = 7;
    // While building in the background, FirstPage moves the view, but PaperBin reads the draw
    // page, which is page 3 with bin 7.
    control.put_ProcessInBackground(true);
    control.FirstPage();
    EXPECT_EQ(control.get_PaperBin(), 7);
    EXPECT_EQ(control.report().drawPageNumber(), 3);

    // Leaving background mode returns the draw page to page 1, whose bin is 0.
    control.put_ProcessInBackground(false);
    EXPECT_EQ(control.report().drawPageNumber(), 1);
    EXPECT_EQ(control.get_PaperBin(), 0);
}

TEST_F(ControlTest, SetAllAssignsARangeOfPages)
{
    addPages(5);
    // Pages 2 to 5 of the six get bin 3, while pages 1 and 6 keep 0.
    control.SetAll("PaperBin", 3, "", 5, 2);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(control.report().page(n).PaperBin, (n >= 2 && n <= 5) ? 3 : 0) << n;

    // Names are matched regardless of case, and without page bounds every page is set.
    control.SetAll("watermarktext", "DRAFT", Variant::missing());
    // Font names are stored in upper case.
    control.SetAll("WATERMARKFONTNAME", "courier new", "");
    // Bounds of 2 and 2 set page 2 only, and the style is upper-cased as well.
    control.SetAll("WATERMARKFONTSTYLE", "bi", "", 2, 2);
    // Bounds of 1 to 99 reach past the last page and still reset every page.
    control.SetAll("PAPERBIN", 0, "", 1, 99);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(control.report().page(n).WaterMark->Text, "DRAFT");
        EXPECT_EQ(control.report().page(n).WaterMark->FontName, "COURIER NEW");
        EXPECT_EQ(control.report().page(n).PaperBin, 0);
    }
    EXPECT_EQ(control.report().page(2).WaterMark->FontStyle, "BI");
    EXPECT_EQ(control.report().page(3).WaterMark->FontStyle, "");

    control.SetAll("WATERMARKBACKCOLOR", 255, "");
    EXPECT_EQ(control.report().page(1).WaterMark->BackColor, 0u);
}

TEST_F(ControlTest, ReservedOperationsChangeNothing)
{
    // These writes and ReturnValue are accepted but leave the values read below unchanged.
    control.put_nTotalPages(9);
    control.put_nPageNumber(9);
    control.put_nCurrentPageWidth(3);
    control.put_TextFontStyle(3);
    control.ReturnValue(4);
    EXPECT_EQ(control.get_nTotalPages(), 1);
    EXPECT_EQ(control.get_nPageNumber(), 1);
    EXPECT_EQ(control.get_nCurrentPageWidth(), 0.0f);
    EXPECT_EQ(control.get_TextFontStyle(), 0);
}

TEST_F(ControlTest, ClearKeepsTheCurrentSettings)
{
    control.put_TextFontName("Courier New");
    control.put_TextFontSize(9);
    addPages(3);
    // ClearAll drops back to a single page but keeps the font settings made before it.
    control.ClearAll();
    EXPECT_EQ(control.get_nTotalPages(), 1);
    EXPECT_EQ(control.get_TextFontName(), Variant("Courier New"));
    EXPECT_EQ(control.get_TextFontSize(), 9);
}

TEST_F(ControlTest, FormContainerProperties)
{
    control.put_Caption("Report");
    EXPECT_EQ(control.get_Caption(), "Report");
    control.put_Color(0x0000FF);
    EXPECT_EQ(control.get_Color(), 0x0000FF);
    control.put_HelpFile("help.html");
    EXPECT_EQ(control.get_HelpFile(), "help.html");
    control.put_Enabled(false);
    EXPECT_FALSE(control.get_Enabled());
    // Cursor -11 maps to Qt's wait cursor on the widget.
    control.put_Cursor(-11);
    EXPECT_EQ(control.get_Cursor(), -11);
    EXPECT_EQ(control.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(control.get_PixelsPerInch(), 96);
}
