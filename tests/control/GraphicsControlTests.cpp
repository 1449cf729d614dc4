/*
 * Tests the drawing operations of the control, called both through the dispatch layer and
 * directly. It covers the declared defaults that fill omitted arguments, pictures with no file
 * that ask through the scripted UI, and text taken from variants. It also covers calls that fail
 * without adding anything, chart selection per page, the legacy object list, pictures taken from
 * the clipboard, and the write rules of the watermark and calendar properties. GraphicsControlTest
 * counts repaint requests and reads the last object of a page. ClipboardTest runs each test in a
 * fresh current directory, because the control writes its clipboard pictures there.
 */
#include "document/Report.h"
#include "LateBoundControlTest.h"
#include <orvreport/Dispatch.h>
#include <orvreport/TORVREP.h>
#include "document/BarcodeTypes.h"
#include "platform/ScriptedUiServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace orv;

namespace fs = std::filesystem;

namespace {

class GraphicsControlTest : public LateBoundControlTest {
protected:
    void SetUp() override
    {
        // Counts every repaint request the control emits, so tests can tell which puts repaint and
        // which are ignored.
        QObject::connect(&control, &TORVREP::repaintRequested, [this] { ++repaints; });
    }

    const TReportObject& lastObject(int32_t page = 0)
    {
        TReport& report = control.report();
        // Page 0 stands for the current draw page. Objects.back() needs that page to hold at least
        // one object.
        return report.page(page == 0 ? report.drawPageNumber() : page).Objects.back();
    }
    size_t objectCount(int32_t page) { return control.report().page(page).Objects.size(); }

    int repaints = 0;
};

// The clipboard tests run in an empty current directory of their own, where
// the control writes its temporary pictures.
class ClipboardTest : public GraphicsControlTest {
protected:
    void SetUp() override
    {
        GraphicsControlTest::SetUp();
        m_previous = fs::current_path();
        // mkdtemp replaces the trailing XXXXXX in pattern with a unique name and creates the
        // folder. That folder then becomes the current directory for the control's temporary
        // pictures.
        char pattern[] = "/tmp/orv-clipboard-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        fs::current_path(m_folder);
    }
    void TearDown() override
    {
        // Clears the clipboard so one test's image cannot reach the next. The working directory is
        // restored before the folder is removed.
        QGuiApplication::clipboard()->clear();
        fs::current_path(m_previous);
        fs::remove_all(m_folder);
    }

    static void putImageOnClipboard()
    {
        // A 4x3 red image; its size is checked again after the control saves it and it is loaded
        // back from the file.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(image);
    }
    static std::string contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The same name, positions and sizes are used in every clipboard test. The positions 0.5 and
    // 0.7 show up later as HPos 5000 and VPos 7000.
    Variant addFromClipboard() { return call("AddFromClipboard", {"clip", 0.5, 0.7, 2, 1}); }

    fs::path m_folder;
    fs::path m_previous;
};

} // namespace

TEST_F(GraphicsControlTest, AddingOperationsTakeTheDeclaredDefaults)
{
    EXPECT_EQ(call("AddShape", {"box", 0.7, 1.5, 2, 1}), Variant(1));
    // AddShape stores 0.7 as 6999 position units, while AddGrid below stores the same 0.7 as
    // exactly 7000, so the two operations convert positions differently.
    EXPECT_EQ(lastObject().HPos, 6999.0f);
    EXPECT_EQ(lastObject().FillStyle, 8);
    EXPECT_EQ(lastObject().BorderStyle, 8);
    EXPECT_EQ(lastObject().AlphaLevel, 255);

    EXPECT_EQ(call("AddLine", {"rule", 1, 1, 5, 0}), Variant(1));
    EXPECT_EQ(lastObject().BorderWidth, 1);
    EXPECT_EQ(lastObject().FillStyle, 8);
    EXPECT_EQ(lastObject().AlphaLevel, 0); // a line keeps no alpha

    EXPECT_EQ(call("AddArc", {"arc", 1, 1, 2, 2, 0, 90, 0, 0, 0, 1}), Variant(1));
    EXPECT_EQ(lastObject().FillStyle, 1);
    EXPECT_EQ(lastObject().BackStyle, 0);
    EXPECT_EQ(call("AddPie", {"pie", 1, 1, 2, 2, 45, "270"}), Variant(1));
    EXPECT_EQ(lastObject().ObjType, ObjType::Pie);
    EXPECT_EQ(lastObject().SweepAngle, 270.0f);
    EXPECT_EQ(lastObject().FillStyle, 8);

    // AddGrid returns 0 where the other adding operations return 1, and it keeps a border width of
    // 1 even though the pen width 5 was passed.
    EXPECT_EQ(call("AddGrid", {"grid", 0.7, 1.25, 6, 2, 3, 2, 5}), Variant(0));
    EXPECT_EQ(lastObject().HPos, 7000.0f);
    EXPECT_EQ(lastObject().BorderWidth, 1); // not the pen width 5
    EXPECT_EQ(lastObject().FillStyle, 1);

    // The stored shape settings never stand in for an omitted argument.
    put("ShapeFillColor", 255);
    // The stored fill colour reads back as 255, yet a direct AddShape with omitted colours still
    // gets 0. Page 1 now holds the six objects added in this test.
    EXPECT_EQ(get("ShapeFillColor"), Variant(255));
    control.AddShape("box", 1, 1, 1, 1);
    EXPECT_EQ(lastObject().FillColor, 0u);
    EXPECT_EQ(objectCount(1), 6u);
}

TEST_F(GraphicsControlTest, PictureWithoutFileAsksAndLeavesAnEmptyRecordWhenCancelled)
{
    // An empty file name opens the scripted open dialog. With no queued answer the dialog counts
    // as cancelled, yet one repaint still happens and an object of type 0 with an empty name stays
    // on the page.
    call("AddPicture", {"logo", "", 1, 1, 2, 2, Variant::missing(), 0});
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, "open");
    EXPECT_EQ(ui.shown()[0].caption, "Select Image File");
    EXPECT_EQ(repaints, 1);
    ASSERT_EQ(objectCount(1), 1u);
    EXPECT_EQ(lastObject().ObjType, 0);
    EXPECT_TRUE(lastObject().Name.empty());

    // The queued answer supplies the path. The direct call passes 3 for ImageScaling and 2, which
    // lands in LineCount.
    ui.queueAnswer("/pictures/logo.png");
    control.AddPicture("logo", "", 1, 1, 2, 2, 3, 0, 2);
    EXPECT_EQ(lastObject().ObjType, ObjType::Picture);
    EXPECT_EQ(lastObject().Text, "/pictures/logo.png");
    EXPECT_EQ(lastObject().ImageScaling, 3);
    EXPECT_EQ(lastObject().LineCount, 2);

    // A named file is taken as it is, unchecked and without a dialog.
    call("AddPicture", {"given", "missing.jpg", 1, 1, 2, 2, Variant::missing(), 0});
    // The dialog count stays at 2, and the omitted scaling argument gives ImageScaling 1.
    EXPECT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(lastObject().Text, "missing.jpg");
    EXPECT_EQ(lastObject().ImageScaling, 1);
}

TEST_F(GraphicsControlTest, BarcodesAndAnnotationsTakeTheirTextFromVariants)
{
    // The numeric barcode data 12345 becomes the text "12345", and the type argument given here
    // maps to PostNet.
    call("AddBarCode", {"zip", 12345, 99, 1, 1, 2, 0.5, 0, 0});
    EXPECT_EQ(lastObject().BarCodeType, static_cast<uint8_t>(TBarcodeType::PostNet));
    EXPECT_EQ(lastObject().Text, "12345");

    // An empty variant as text leaves Text empty; the position 1.5 becomes HPos 15000.
    call("AddAnnotation", {"note", "Text", 1.5, 1, 2, 1, Variant()});
    EXPECT_EQ(lastObject().ObjType, ObjType::Annotation);
    EXPECT_EQ(lastObject().HPos, 15000.0f);
    EXPECT_TRUE(lastObject().Text.empty());
}

TEST_F(GraphicsControlTest, FailedCallsAddNothing)
{
    // A null name and null barcode data both throw. A missing nHeight throws DISP_E_PARAMNOTFOUND,
    // and page 1 stays empty after all three calls.
    EXPECT_THROW(call("AddShape", {Variant::null(), 1, 1, 1, 1}), EngineError);
    EXPECT_THROW(control.AddBarCode("code", Variant::null(), 0, 1, 1, 1, 1, 0, 0), EngineError);
    try {
        call("AddPicture", {"logo", "a.png", 1, 1, 2});
        FAIL() << "nHeight is not optional";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.status(), DISP_E_PARAMNOTFOUND);
    }
    EXPECT_EQ(objectCount(1), 0u);
}

TEST_F(GraphicsControlTest, ChartSelectReachesOnlyChartsOfTheDrawPage)
{
    // With no chart on the page, selecting chart 1 fails. Charts are then numbered from 1 in the
    // order they are added, and 3, 0 and -1 match none of them.
    EXPECT_EQ(call("ChartSelect", {1}), Variant(false));
    call("AddChart", {"sales", 1, 1, 1, 4, 3});
    control.AddChart("costs", 2, 1, 5, 4, 3);
    EXPECT_EQ(lastObject().ChartIndex, 2);
    EXPECT_TRUE(control.ChartSelect(2));
    EXPECT_TRUE(control.ChartSelect(1));
    for (int32_t none : {3, 0, -1})
        EXPECT_FALSE(control.ChartSelect(none)) << none;

    control.NewPage();
    // The new draw page has no charts, so index 1 no longer matches the charts on page 1.
    EXPECT_FALSE(control.ChartSelect(1));
}

TEST_F(GraphicsControlTest, LegacyObjectListIsAlwaysEmptyAndLeavesThePagesAlone)
{
    control.AddShape("box", 1, 1, 1, 1);
    // nReportObjects reads 0 even with a shape on the page. Putting 5 neither repaints nor changes
    // anything, putting 0 repaints once, and ClearLastItem leaves the shape in place.
    EXPECT_EQ(get("nReportObjects"), Variant(0));
    put("nReportObjects", 5);
    EXPECT_EQ(repaints, 0);
    put("nReportObjects", 0);
    EXPECT_EQ(repaints, 1);
    call("ClearLastItem", {});
    EXPECT_EQ(objectCount(1), 1u);
    EXPECT_EQ(get("nReportObjects"), Variant(0));
}

TEST_F(ClipboardTest, TextAloneAddsNothing)
{
    // Text alone is not a picture: nothing is added, no temporary file is registered, and the
    // folder stays empty.
    QGuiApplication::clipboard()->setText("just words");
    EXPECT_EQ(addFromClipboard(), Variant());
    EXPECT_EQ(objectCount(1), 0u);
    EXPECT_TRUE(control.report().TempFiles.files().empty());
    EXPECT_TRUE(fs::is_empty(m_folder));
}

TEST_F(ClipboardTest, BitmapBecomesATemporaryBmpOnTheViewPageNeverOverwritingAFile)
{
    // With background processing on, the new page 2 becomes the draw page while the view stays on
    // page 1. The clipboard picture is placed on that view page.
    control.put_ProcessInBackground(true);
    control.NewPage();
    ASSERT_EQ(control.report().drawPageNumber(), 2);
    putImageOnClipboard();

    addFromClipboard();
    ASSERT_EQ(objectCount(1), 1u);
    EXPECT_EQ(objectCount(2), 0u);
    const TReportObject& picture = lastObject(1);
    const fs::path file = m_folder / "ORVR0.BMP";
    EXPECT_EQ(picture.ObjType, ObjType::Picture);
    EXPECT_EQ(picture.Text, file.string());
    EXPECT_EQ(picture.HPos, 5000.0f);
    EXPECT_EQ(picture.VPos, 7000.0f);
    EXPECT_EQ(picture.ImageScaling, 1);
    EXPECT_EQ(QImage(QString::fromStdString(picture.Text)).size(), QSize(4, 3));

    // Clear deletes the temporary picture. A file put back under the same name is then kept as it
    // is, and the next picture takes ORVR00.BMP instead.
    control.Clear();
    EXPECT_FALSE(fs::exists(file));
    std::ofstream(file) << "keep me";
    addFromClipboard();
    EXPECT_EQ(lastObject().Text, (m_folder / "ORVR00.BMP").string());
    EXPECT_EQ(contents(file), "keep me");
}

TEST_F(ClipboardTest, MetafileIsSavedAsItsBytesAndWinsOverABitmap)
{
    // Both a metafile format and a bitmap are offered. The metafile wins, and its 13 bytes are
    // written unchanged to ORVR0.WMF. The clipboard takes ownership of data.
    auto* data = new QMimeData;
    data->setData("image/x-emf", QByteArray("\x01\x00\x00\x00 metafile", 13));
    data->setImageData(QImage(2, 2, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(data);

    addFromClipboard();
    EXPECT_EQ(lastObject().Text, (m_folder / "ORVR0.WMF").string());
    EXPECT_EQ(contents(m_folder / "ORVR0.WMF"), std::string("\x01\x00\x00\x00 metafile", 13));
}

TEST_F(GraphicsControlTest, WatermarkPropertiesAddressTheViewPage)
{
    // NewPage moves the view to page 2, so the number 12 is written there as the text "12" and
    // page 1 is untouched, with one repaint. FirstPage then moves the view back to page 1 for
    // DRAFT, and the next NewPage leaves the view on a page with no watermark text.
    control.NewPage();
    repaints = 0;
    put("WatermarkText", 12);
    EXPECT_EQ(get("WatermarkText"), Variant("12"));
    EXPECT_TRUE(control.report().page(1).WaterMark->Text.empty());
    EXPECT_EQ(repaints, 1);

    control.FirstPage();
    put("WatermarkText", "DRAFT");
    control.NewPage();
    EXPECT_EQ(get("WatermarkText"), Variant(""));
    EXPECT_EQ(control.report().page(1).WaterMark->Text, "DRAFT");
    EXPECT_EQ(control.report().page(2).WaterMark->Text, "12");
}

TEST_F(GraphicsControlTest, WatermarkWriteRules)
{
    const int before = repaints;
    // Font size 2 is refused without a repaint and 90 stays; 3 is accepted. A style is stored
    // upper-cased, while a font name is kept exactly as given.
    put("WatermarkFontSize", 2);
    EXPECT_EQ(get("WatermarkFontSize"), Variant(90));
    EXPECT_EQ(repaints, before);
    put("WatermarkFontSize", 3);
    EXPECT_EQ(get("WatermarkFontSize"), Variant(3));

    put("WatermarkFontStyle", "bi");
    EXPECT_EQ(get("WatermarkFontStyle"), Variant("BI"));
    EXPECT_EQ(repaints, before + 1);

    put("WatermarkFontName", "courier new");
    EXPECT_EQ(get("WatermarkFontName"), Variant("courier new"));
    put("WaterMarkBackColor", 0xFF);
    EXPECT_EQ(control.report().viewPage().WaterMark->BackColor, 0xFFu);
    EXPECT_EQ(repaints, before + 3);
}

TEST_F(GraphicsControlTest, CalendarWriteRules)
{
    const int month = control.get_CalendarMonth();
    const int year = control.get_CalendarYear();
    // Out-of-range months (13, 0) and years (0, 10000) are ignored without a repaint; 12 and 9999
    // are accepted.
    put("CalendarMonth", 13);
    put("CalendarMonth", 0);
    put("CalendarYear", 0);
    put("CalendarYear", 10000);
    EXPECT_EQ(get("CalendarMonth"), Variant(month));
    EXPECT_EQ(get("CalendarYear"), Variant(year));
    EXPECT_EQ(repaints, 0);
    put("CalendarMonth", 12);
    put("CalendarYear", 9999);
    EXPECT_EQ(control.report().Calendar.CalendarMonth, 12);
    EXPECT_EQ(control.report().Calendar.CalendarYear, 9999);

    // Any non-zero CalendarShow reads back as true, which is -1 as an integer. A negative width is
    // kept, styles are upper-cased, and each of the six accepted puts repaints once.
    put("CalendarShow", 5);
    EXPECT_EQ(get("CalendarShow"), Variant(true));
    EXPECT_EQ(get("CalendarShow").toInt32(), -1);
    put("CalendarWidth", -2);
    EXPECT_EQ(get("CalendarWidth"), Variant(-2.0f));
    put("CalendarDateFontStyle", "bu");
    put("CalendarMonthFontName", "times new roman");
    EXPECT_EQ(get("CalendarDateFontStyle"), Variant("BU"));
    EXPECT_EQ(get("CalendarMonthFontName"), Variant("times new roman"));
    EXPECT_EQ(repaints, 6);

    put("CalendarGridLineColor", 255);
    // The grid line colour and width read back as empty variants, even after a put.
    EXPECT_EQ(get("CalendarGridLineColor"), Variant());
    EXPECT_EQ(get("CalendarGridLineWidth"), Variant());

    // Clear leaves the calendar settings in place.
    control.Clear();
    EXPECT_EQ(get("CalendarDateFontStyle"), Variant("BU"));
}
