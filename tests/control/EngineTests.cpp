// The engine without a widget: viewer settings kept without a window and
// handed to the window that starts showing the engine.

#include <orvreport/ReportEngine.h>
#include <orvreport/TORVREP.h>
#include "pdf/PdfTestSupport.h"
#include "platform/ScriptedUiServices.h"
#include "viewer/Preview.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orv;

TEST(HeadlessEngine, KeepsViewerSettingsAndHandsThemToTheWindowThatShowsIt)
{
    TScriptedUiServices ui;
    TReportEngine engine(TReportEngine::Options{&ui, nullptr, false});
    engine.put_Scale(150);
    engine.ZoomIn();
    engine.put_DisplayToolbar(false);
    engine.put_DisplayZoomButtons(false);
    engine.put_DisplayToolbarStyle(7); // not a style: ignored as by the preview
    EXPECT_EQ(engine.get_Scale(), 155);
    EXPECT_FALSE(engine.get_DisplayToolbar());
    EXPECT_FALSE(engine.get_DisplayZoomButtons());
    EXPECT_TRUE(engine.get_DisplayFindButton()) << "controls show until switched off";
    EXPECT_EQ(engine.get_DisplayToolbarStyle(), 1);

    {
        TORVREP window(engine);
        EXPECT_FALSE(window.preview().toolbarShown());
        EXPECT_FALSE(window.preview().controlShown("cmdZoomIn"));
        window.put_DisplayGrid(true);
        EXPECT_TRUE(engine.get_DisplayGrid()) << "the window's operations reach the engine it shows";
    }
    // The window is gone; the engine goes on without one.
    const int32_t pages = engine.get_nTotalPages();
    engine.NewPage();
    engine.put_DisplayToolbar(true);
    EXPECT_TRUE(engine.get_DisplayToolbar());
    EXPECT_EQ(engine.get_nTotalPages(), pages + 1);
}

TEST(HeadlessEngine, FormPropertiesAreKeptWithoutAWindow)
{
    TScriptedUiServices ui;
    TReportEngine engine(TReportEngine::Options{&ui, nullptr, false});
    engine.put_Caption("Statements");
    engine.put_Visible(true);
    engine.put_Enabled(false);
    EXPECT_EQ(engine.get_Caption(), "Statements");
    EXPECT_TRUE(engine.get_Visible());
    EXPECT_FALSE(engine.get_Enabled());
    EXPECT_EQ(engine.get_nHDC(), 0);
}

// On the offscreen platform of the suite, as in a console program, nobody
// can answer a dialog: the engine's own are answered unseen, never left open.
TEST(HeadlessEngine, AnswersItsOwnDialogsUnseenWhereThereIsNoDisplay)
{
    TReportEngine engine;
    bool shown = false;
    QTimer closer; // closes any dialog left waiting, so that a fault fails instead of hanging
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown = true;
            dialog->close();
        }
    });
    closer.start(500);
    engine.AboutBox();
    engine.Find(""); // the find dialog
    EXPECT_FALSE(shown) << "a dialog waited for an answer nobody could give";
}

TEST(HeadlessEngine, SavesBesideAFolderNamedLikeTheFileWithoutItsExtension)
{
    pdftest::TScratchDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.path("out")));
    TScriptedUiServices ui;
    TReportEngine engine(TReportEngine::Options{&ui, nullptr, false});
    engine.NewPage();
    Variant name(dir.path("out").toStdString());
    EXPECT_EQ(engine.SaveToPDF(name), Variant(0));
    EXPECT_EQ(name.toString(), dir.path("out.PDF").toStdString());
    EXPECT_EQ(pdftest::runTool("qpdf", {"--check", dir.path("out.PDF")}).exitCode, 0);
}
