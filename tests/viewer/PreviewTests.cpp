/*
 * Drives the preview control as a host and a user would. It sets properties and calls methods by
 * name, and clicks, drags, wheels and types on the toolbar and the page. It then checks the zoom,
 * page number, scroll positions, toolbar state, fired events and drawn pixels. Each TEST_F gets a
 * fresh fixture control of known size; tests that need a control before it is sized or shown build
 * their own. Zoom values are percentages, and a Letter page is 816 x 1056 pixels at 100 %, at 96
 * pixels an inch.
 */
#include "PreviewTesting.h"

#include "document/Report.h"
#include "render/PageRenderer.h"
#include "viewer/PageThumbnails.h"

#include <orvreport/EngineError.h>

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>

using namespace orv;

// --- zoom ---------------------------------------------------------------------------------

TEST_F(PreviewTest, ZoomStepsAndScaleValuesBehaveAsTheHostAsks)
{
    // Automatic zoom fits the Letter page into 616 x 858.
    EXPECT_EQ(zoom(), 73);
    // Steps are 5 points. 9995 steps up to exactly 10000, the top, while 12 would step down to 7
    // and is held at the floor of 10.
    put("Scale", 9995);
    call("ZoomIn");
    EXPECT_EQ(zoom(), 10000);
    put("Scale", 12);
    call("ZoomOut");
    EXPECT_EQ(zoom(), 10);

    // nZoomScale keeps to 1..100, so 0 reads back as 1 and 500 reads back as 100.
    put("nZoomScale", 0);
    EXPECT_EQ(get("nZoomScale").toInt32(), 1);
    put("nZoomScale", 500);
    EXPECT_EQ(get("nZoomScale").toInt32(), 100);

    // An explicit Scale below 10, or a negative one, is ignored and the previous 150 stays. 10
    // itself is taken, and nCurrentScale reports it too.
    put("Scale", 150);
    put("Scale", 5);
    EXPECT_EQ(zoom(), 150);
    put("Scale", -7);
    EXPECT_EQ(zoom(), 150);
    put("Scale", 10);
    EXPECT_EQ(zoom(), 10);
    EXPECT_EQ(get("nCurrentScale").toInt32(), 10);
    // Zero returns to the automatic fit, so the fitted 73 comes back.
    put("Scale", 0);
    EXPECT_EQ(zoom(), 73);
}

TEST_F(PreviewTest, FitButtonsZoomAndStayPressedUntilAnotherZoom)
{
    // Scale 1 selects fit-in-window and checks its button. The detour through 300 shows that the
    // fit is recomputed.
    put("Scale", 300);
    put("Scale", 1);
    EXPECT_EQ(zoom(), 73);
    EXPECT_TRUE(button("cmdFitInWindow").isChecked());
    QTest::mouseClick(&button("cmdFitToWidth"), Qt::LeftButton);
    // (616 - 20 - 14) / 816.
    EXPECT_EQ(zoom(), 71);
    EXPECT_TRUE(button("cmdFitToWidth").isChecked());
    EXPECT_FALSE(button("cmdFitInWindow").isChecked());
    QTest::mouseClick(&button("cmdActualSize"), Qt::LeftButton);
    EXPECT_EQ(zoom(), 100);
    // A zoom step leaves the fit modes, so Actual Size unchecks. Two steps down from 105 give 95.
    QTest::mouseClick(&button("cmdZoomIn"), Qt::LeftButton);
    EXPECT_EQ(zoom(), 105);
    EXPECT_FALSE(button("cmdActualSize").isChecked());
    QTest::mouseClick(&button("cmdZoomOut"), Qt::LeftButton);
    QTest::mouseClick(&button("cmdZoomOut"), Qt::LeftButton);
    EXPECT_EQ(zoom(), 95);
}

TEST_F(PreviewTest, FitModesStayInForceAcrossResizesAndPages)
{
    // Scale 2 is the fit-to-width mode. Set on a control that is not yet sized or shown, it still
    // applies once the control is laid out.
    TORVREP early{nullptr, TORVREP::Options{&ui, nullptr, false}};
    std::vector<Variant> fitWidth{Variant(int32_t(2))};
    TDispatchTable::instance().invoke(early, "Scale", InvokePropertyPut, fitWidth);
    early.resize(kControlSize);
    early.show();
    settle();
    EXPECT_EQ(early.report().ZoomPercent, 71) << "(616 - 20 - 14) / 816";

    QTest::mouseClick(&button("cmdFitToWidth"), Qt::LeftButton);
    // Widening by 300 refits the width: (916 - 20 - 14) / 816 is 1.08, which is cut to 108.
    control.resize(kControlSize + QSize(300, 0));
    settle();
    EXPECT_EQ(zoom(), 108) << "(916 - 20 - 14) / 816";

    QTest::mouseClick(&button("cmdFitInWindow"), Qt::LeftButton);
    // An A4 page, taller than Letter, is added in fit-in-window mode and is fitted as well, and
    // the mode's button stays checked.
    call("NewPage", {Variant(8.27f), Variant(11.69f)});
    settle();
    EXPECT_TRUE(button("cmdFitInWindow").isChecked());
    EXPECT_LE(area().pagePlacement().bottom(), page().height()) << "the taller page fits as well";
}

TEST_F(PreviewTest, ZoomKeepsTheCentrePageKeysScrollAndAPlainClickOnlyFocuses)
{
    addPages(2);
    call("FirstPage");
    put("Scale", 200);
    QScrollBar* down = area().verticalScrollBar();
    // The fraction of the scrollable height at the view's centre. A zoom that keeps the centre
    // leaves this within 1 %.
    const auto centre = [&] { return (down->value() + page().height() / 2.0) / (down->maximum() + page().height()); };
    down->setValue(down->maximum() / 2);
    const double before = centre();
    QTest::mouseClick(&button("cmdZoomIn"), Qt::LeftButton);
    EXPECT_NEAR(centre(), before, 0.01);

    down->setValue(0);
    // PageDown scrolls by a page step while the page has more below. At the bottom it moves to the
    // next page and starts that page at the top.
    QTest::keyClick(&preview(), Qt::Key_PageDown);
    EXPECT_EQ(viewPage(), 1);
    EXPECT_EQ(down->value(), down->pageStep());
    down->setValue(down->maximum());
    QTest::keyClick(&preview(), Qt::Key_PageDown);
    EXPECT_EQ(viewPage(), 2);
    EXPECT_EQ(down->value(), 0);
    call("FirstPage");
    down->setValue(300);
    QTest::keyClick(&preview(), Qt::Key_Home);
    EXPECT_EQ(down->value(), 0);

    const int32_t zoomed = zoom();
    // DisplayClickZoom is not set here, so a click only focuses and leaves the zoom alone.
    QTest::mouseClick(&page(), Qt::LeftButton, Qt::NoModifier, onPage(QPoint(50, 50)));
    EXPECT_EQ(zoom(), zoomed);

    area().horizontalScrollBar()->setValue(0);
    // A trackpad swipe carries pixel deltas. -7, -5 scroll right by 7 pixels and down by 5.
    QWheelEvent swipe(QPointF(100, 100), page().mapToGlobal(QPointF(100, 100)), QPoint(-7, -5), QPoint(-42, -30),
                      Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
    QApplication::sendEvent(&page(), &swipe);
    EXPECT_EQ(area().horizontalScrollBar()->value(), 7);
    EXPECT_EQ(down->value(), 5);
}

TEST_F(PreviewTest, ZoomBoxTakesLeadingDigitsOnEnterAndStepsWithTheArrows)
{
    zoomBox().setFocus();
    // Enter takes the leading digits, so 150% gives 150, and the box is rewritten and its text
    // selected.
    zoomBox().setText("150%");
    QTest::keyClick(&zoomBox(), Qt::Key_Return);
    EXPECT_EQ(zoom(), 150);
    EXPECT_EQ(zoomBox().text(), "150%");
    EXPECT_EQ(zoomBox().selectedText(), "150%");

    // With no digits the result depends on the mode. After a typed zoom the test expects the floor
    // of 10, while in the fitting mode the fitted 73 stays.
    zoomBox().setText("abc");
    QTest::keyClick(&zoomBox(), Qt::Key_Return);
    EXPECT_EQ(zoom(), 10);

    put("Scale", 0);
    zoomBox().setText("abc");
    QTest::keyClick(&zoomBox(), Qt::Key_Return);
    EXPECT_EQ(zoom(), 73);

    // The arrows step from the box's text, and the modifiers choose the step. These values pin
    // 1590 up to 1600, back down to 1590, and 12 down to the floor of 10.
    zoomBox().setText("1590%");
    QTest::keyClick(&zoomBox(), Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(zoom(), 1600);
    QTest::keyClick(&zoomBox(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 1590);
    zoomBox().setText("12%");
    QTest::keyClick(&zoomBox(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(zoom(), 10);
}

TEST_F(PreviewTest, ZoomMenuAndPagePopupChooseZooms)
{
    QMenu* menu = preview().zoomMenu();
    // The 12.5% entry is cut to the whole percent, 12.
    for (QAction* entry : menu->actions()) {
        if (entry->text() == "12.5%")
            entry->trigger();
    }
    EXPECT_EQ(zoom(), 12);
    for (QAction* entry : preview().pageMenu()->actions()) {
        if (entry->text() == "400%")
            entry->trigger();
    }
    EXPECT_EQ(zoom(), 400);
}

TEST_F(PreviewTest, ToolbarMenusAndKeysShareOneActionPerCommand)
{
    // The toolbar button, the page popup and the zoom menu all hold the same QAction, so checking
    // or disabling it in one place shows in all of them.
    const TViewerCommands& commands = preview().commands();
    QAction* fit = commands.action(Command::FitInWindow);
    EXPECT_EQ(button("cmdFitInWindow").defaultAction(), fit);
    EXPECT_TRUE(preview().pageMenu()->actions().contains(fit));
    EXPECT_TRUE(preview().zoomMenu()->actions().contains(fit));

    // Chosen from a menu, shown on the button; the zoom modes are one group.
    fit->trigger();
    EXPECT_TRUE(button("cmdFitInWindow").isChecked());
    button("cmdActualSize").click();
    EXPECT_EQ(commands.zoomModes()->checkedAction(), commands.action(Command::ActualSize));
    EXPECT_FALSE(fit->isChecked());
    // A typed zoom belongs to no mode, so the exclusive group has no checked action.
    put("Scale", 150);
    EXPECT_EQ(commands.zoomModes()->checkedAction(), nullptr) << "the user's own zoom";

    // The key is the action's shortcut, which its menu entry shows.
    int actualSizes = 0;
    QObject::connect(commands.action(Command::ActualSize), &QAction::triggered, [&] { ++actualSizes; });
    EXPECT_EQ(commands.action(Command::ActualSize)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    QTest::keyClick(&preview(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(actualSizes, 1);
    EXPECT_EQ(zoom(), 100);

    // A command greyed on the toolbar is greyed in the menus.
    call("FirstPage");
    // On page 1 the FirstPage action is disabled, and its button follows the action.
    EXPECT_FALSE(commands.action(Command::FirstPage)->isEnabled());
    EXPECT_FALSE(button("cmdFirstPage").isEnabled());
}

TEST_F(PreviewTest, CtrlKeysAndCtrlWheelZoom)
{
    put("Scale", 100);
    preview().setFocus();
    // Ctrl+= and Ctrl+- step the zoom by 5, and Ctrl+0 returns to 100.
    QTest::keyClick(&preview(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 105);
    QTest::keyClick(&preview(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&preview(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 95);
    QTest::keyClick(&preview(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 100);

    // The wheel zooms by a tenth a notch and keeps the page point under
    // the cursor where it was.
    const QPoint cursor(300, 400);
    const QPoint pointBefore = cursor - area().pageOnViewport().topLeft();
    // An angle delta of 240 is two notches of 120. Each notch multiplies the zoom by 1.1, so 100
    // becomes 121, and page offsets from the cursor grow by the same 1.21.
    QWheelEvent wheel(cursor, page().mapToGlobal(QPointF(cursor)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&page(), &wheel);
    EXPECT_EQ(zoom(), 121);
    const QPoint pointAfter = cursor - area().pageOnViewport().topLeft();
    EXPECT_NEAR(pointAfter.x(), pointBefore.x() * 1.21, 2);
    EXPECT_NEAR(pointAfter.y(), pointBefore.y() * 1.21, 2);
}

TEST_F(PreviewTest, APinchZoomsAboutTheFingers)
{
    put("Scale", 100);
    const QPoint fingers(300, 400);
    const QPoint pointBefore = fingers - area().pageOnViewport().topLeft();
    // A pinch value of 0.5 scales the zoom by 1.5, taking 100 to 150 about the finger point.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, fingers,
                              fingers, page().mapToGlobal(QPointF(fingers)), 0.5, QPointF());
    QApplication::sendEvent(&page(), &pinch);
    EXPECT_EQ(zoom(), 150);
    const QPoint pointAfter = fingers - area().pageOnViewport().topLeft();
    EXPECT_NEAR(pointAfter.x(), pointBefore.x() * 1.5, 2);
    EXPECT_NEAR(pointAfter.y(), pointBefore.y() * 1.5, 2);
}

// --- layout and toolbar -------------------------------------------------------------------

TEST_F(PreviewTest, PageSizeLabelFollowsTheUnitOfMeasure)
{
    // The label shows the page size in the display unit. Letter shows in inches; after paper size
    // 9 the page is 210 x 297 in unit 2 (mm) and 21 x 29.7 in unit 1 (cm).
    QLabel& label = *preview().toolbar()->pageSizeLabel();
    EXPECT_EQ(label.text(), "  8.5 x 11 in  ");
    call("NewPageByPaperSize", {Variant(9)});
    put("DisplayUnitOfMeasure", 2);
    EXPECT_EQ(label.text(), "  210 x 297 mm  ");
    // Unit 7 is not accepted, and the unit stays 2.
    put("DisplayUnitOfMeasure", 7);
    EXPECT_EQ(get("DisplayUnitOfMeasure").toInt32(), 2);
    put("DisplayUnitOfMeasure", 1);
    EXPECT_EQ(label.text(), "  21 x 29.7 cm  ");
}

TEST_F(PreviewTest, DisplaySwitchesShowAndHideTheirControls)
{
    EXPECT_TRUE(button("cmdZoomIn").isVisible());
    put("DisplayZoomButtons", false);
    EXPECT_FALSE(button("cmdZoomIn").isVisible());
    EXPECT_FALSE(button("cmdZoomOut").isVisible());
    EXPECT_FALSE(get("DisplayZoomButtons").toBool());
    put("DisplayPageNavigation", false);
    EXPECT_FALSE(button("cmdFirstPage").isVisible());
    EXPECT_FALSE(pageBox().isVisible());
    put("DisplayPageScroller", false);
    EXPECT_FALSE(preview().toolbar()->pageScroller()->isVisible());
    put("DisplayPageScale", false);
    EXPECT_FALSE(zoomBox().isVisible());
    put("DisplayPrintButton", false);
    EXPECT_FALSE(button("cmdPrintReport").isVisible());
    put("DisplayPDFButton", false);
    EXPECT_FALSE(button("cmdSaveToPDF").isVisible());

    // Without the toolbar the area starts at the control's top.
    EXPECT_EQ(area().mapTo(&control, QPoint(0, 0)).y(), TPreviewToolbar::kHeight);
    put("DisplayToolbar", false);
    EXPECT_FALSE(get("DisplayToolbar").toBool());
    EXPECT_EQ(area().mapTo(&control, QPoint(0, 0)).y(), 0);
    EXPECT_FALSE(get("DisplayStatusBar").toBool());
}

TEST_F(PreviewTest, ANarrowWindowMovesToolbarControlsIntoTheOverflowMenu)
{
    // A control shown without a size still opens wider than 400 pixels.
    TORVREP unsized{nullptr, TORVREP::Options{&ui, nullptr, false}};
    unsized.show();
    settle();
    EXPECT_GT(unsized.width(), 400) << "a window opens large enough for its page";

    // At 256 x 218 the toolbar has too little width. Controls moved off it have another parent and
    // are skipped. The visible controls still on it must fit inside it without overlapping, and at
    // least three must stay.
    control.resize(256, 218);
    settle();
    const TPreviewToolbar& toolbar = *preview().toolbar();
    std::vector<QRect> shown;
    for (const QString& name : toolbar.controlNames()) {
        const QWidget* widget = toolbar.findChild<QWidget*>(name);
        if (!widget->isVisible() || widget->parentWidget() != &toolbar)
            continue;
        EXPECT_LE(widget->geometry().right(), toolbar.width()) << name.toStdString();
        for (const QRect& other : shown)
            EXPECT_FALSE(other.intersects(widget->geometry())) << name.toStdString();
        shown.push_back(widget->geometry());
    }
    EXPECT_GE(shown.size(), 3u);
}

TEST_F(PreviewTest, ToolbarStyleSwitchesImagesAndIgnoresOtherValues)
{
    // The default style's icon is kept to show that style 0 swaps the image. Style 3 is then
    // rejected, and 0 stays.
    const QImage xp = button("cmdZoomIn").icon().pixmap(16).toImage();
    put("DisplayToolbarStyle", 0);
    EXPECT_EQ(get("DisplayToolbarStyle").toInt32(), 0);
    EXPECT_NE(button("cmdZoomIn").icon().pixmap(16).toImage(), xp);
    put("DisplayToolbarStyle", 3);
    EXPECT_EQ(get("DisplayToolbarStyle").toInt32(), 0);
    EXPECT_FALSE(button("cmdExit").isVisible());
}

TEST_F(PreviewTest, ToolbarTipsComeFromTheInterfaceTexts)
{
    // The tips are the interface texts as they stand, double space included.
    EXPECT_EQ(button("cmdSaveToPDF").toolTip(), "Save to PDF");
    EXPECT_EQ(button("cmdFind").toolTip(), "Find  (SHIFT+Click to Clear)");
    EXPECT_EQ(preview().toolbar()->pageScroller()->toolTip(), "High Speed Page Position Control");
}

// --- navigation ---------------------------------------------------------------------------

TEST_F(PreviewTest, NavigationRefreshesButtonsPageBoxAndScroller)
{
    // With a single page there is no next page, so the button starts disabled.
    EXPECT_FALSE(button("cmdNextPage").isEnabled());
    addPages(9);
    call("FirstPage");
    EXPECT_EQ(pageBox().text(), "1 of 9");
    EXPECT_FALSE(button("cmdFirstPage").isEnabled());
    EXPECT_FALSE(button("cmdPriorPage").isEnabled());
    EXPECT_TRUE(button("cmdNextPage").isEnabled());
    call("GotoPage", {Variant(5)});
    EXPECT_EQ(pageBox().text(), "5 of 9");
    EXPECT_EQ(preview().toolbar()->pageScroller()->value(), 5);
    // Page numbers outside 1..9 are ignored, and the view stays on page 5.
    call("GotoPage", {Variant(0)});
    call("GotoPage", {Variant(10)});
    EXPECT_EQ(viewPage(), 5);
    call("LastPage");
    EXPECT_FALSE(button("cmdNextPage").isEnabled());
    EXPECT_TRUE(button("cmdPriorPage").isEnabled());

    // Moving the scroller shows its page.
    preview().toolbar()->pageScroller()->setValue(2);
    EXPECT_EQ(viewPage(), 2);
    EXPECT_EQ(pageBox().text(), "2 of 9");

    preview().setFocus();
    // At the fitted zoom there is nothing to scroll, so PageDown and PageUp change pages. PageUp
    // stops at page 1.
    QTest::keyClick(&preview(), Qt::Key_PageDown);
    EXPECT_EQ(viewPage(), 3);
    QTest::keyClick(&preview(), Qt::Key_PageUp);
    QTest::keyClick(&preview(), Qt::Key_PageUp);
    QTest::keyClick(&preview(), Qt::Key_PageUp);
    EXPECT_EQ(viewPage(), 1);
    QTest::keyClick(&preview(), Qt::Key_End);
    EXPECT_EQ(viewPage(), 9);
    QTest::keyClick(&preview(), Qt::Key_Home);
    EXPECT_EQ(viewPage(), 1);
}

TEST_F(PreviewTest, PageBoxEnterLeaveAndArrowRules)
{
    addPages(9);
    call("FirstPage");
    pageBox().setFocus();
    // Leading digits pick the page, and the box is rewritten as n of total.
    pageBox().setText("3 of 9");
    QTest::keyClick(&pageBox(), Qt::Key_Return);
    EXPECT_EQ(viewPage(), 3);
    EXPECT_EQ(pageBox().text(), "3 of 9");

    // Page 12 of 9 is refused, and the box is restored.
    pageBox().setText("12");
    QTest::keyClick(&pageBox(), Qt::Key_Return);
    EXPECT_EQ(viewPage(), 3);
    EXPECT_EQ(pageBox().text(), "3 of 9");

    // Shift steps five pages, from 3 to 8. Ctrl down from 8 ends on 9, the last page. Shift+Ctrl
    // up goes to page 1.
    QTest::keyClick(&pageBox(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(viewPage(), 8);
    QTest::keyClick(&pageBox(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(viewPage(), 9);
    QTest::keyClick(&pageBox(), Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(viewPage(), 1);

    // Typing a page and leaving the box goes there.
    pageBox().setFocus();
    // Losing focus commits the typed page just as Enter does.
    pageBox().clear();
    QTest::keyClicks(&pageBox(), "6");
    preview().setFocus();
    EXPECT_EQ(viewPage(), 6);
}

TEST_F(PreviewTest, HeldNextButtonRunsToTheLastPageAndReleases)
{
    addPages(50);
    call("FirstPage");
    // The press steps at once, then repeats while held. At page 50 there is no next page, so the
    // repeat stops and the button is released even though the mouse is still down.
    QTest::mousePress(&button("cmdNextPage"), Qt::LeftButton);
    EXPECT_EQ(viewPage(), 2);
    EXPECT_TRUE(preview().repeating());
    QTRY_COMPARE_WITH_TIMEOUT(viewPage(), 50, 10000);
    QTRY_VERIFY(!preview().repeating());
    EXPECT_FALSE(button("cmdNextPage").isDown());
    QTest::mouseRelease(&button("cmdNextPage"), Qt::LeftButton);

    // A short press steps once.
    QTest::mousePress(&button("cmdPriorPage"), Qt::LeftButton);
    QTest::mouseRelease(&button("cmdPriorPage"), Qt::LeftButton);
    // Waiting past the double-click interval gives any repeat time to start. Only one step, from
    // 50 to 49, may happen.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(viewPage(), 49);
}

TEST_F(PreviewTest, NavigationBetweenSameSizePagesKeepsTheScrollAndAnotherSizeLaysOut)
{
    addPages(2);
    // Page 3 is landscape.
    call("NewPage", {Variant(11.0f), Variant(8.5f)});
    call("FirstPage");
    put("Scale", 200);
    area().verticalScrollBar()->setValue(300);
    call("NextPage");
    // Page 2 has page 1's size, so the scroll position carries over. Landscape page 3 is laid out
    // afresh at the top; 11 x 8.5 in at 200 % is 2112 x 1632 pixels.
    EXPECT_EQ(area().verticalScrollBar()->value(), 300);
    EXPECT_EQ(preview().toolbar()->pageSizeLabel()->text(), "  8.5 x 11 in  ");
    call("NextPage");
    EXPECT_EQ(area().verticalScrollBar()->value(), 0);
    EXPECT_EQ(preview().toolbar()->pageSizeLabel()->text(), "  11 x 8.5 in  ");
    EXPECT_EQ(area().pagePlacement().size(), QSize(2112, 1632));
}

// --- mouse on the page --------------------------------------------------------------------

TEST_F(PreviewTest, ClickOnAPageTogglesBetweenActualSizeAndFit)
{
    put("DisplayClickZoom", true);
    const QPoint spot(100, 120);
    // The zoom jumps from the fitted 73 to 100. OnPageClick carries page 1 and the spot as passed,
    // and one BeforePagePrint for page 1 follows.
    QTest::mouseClick(&page(), Qt::LeftButton, Qt::NoModifier, onPage(spot));
    EXPECT_EQ(zoom(), 100);
    ASSERT_EQ(events.named("OnPageClick").size(), 1u);
    const auto click = events.named("OnPageClick")[0];
    EXPECT_EQ(click.args[0].toInt32(), 1);
    EXPECT_EQ(click.args[1].toSingle(), 100.0f);
    EXPECT_EQ(click.args[2].toSingle(), 120.0f);
    ASSERT_EQ(events.named("BeforePagePrint").size(), 1u);
    EXPECT_EQ(events.named("BeforePagePrint")[0].args[0].toInt32(), 1);

    // The page at 100 % no longer fits: the next click fits it again.
    QTest::mouseClick(&page(), Qt::LeftButton, Qt::NoModifier, onPage(QPoint(50, 50)));
    EXPECT_EQ(zoom(), 73);
    QTest::mouseClick(&page(), Qt::LeftButton, Qt::NoModifier, onPage(QPoint(50, 50)));
    EXPECT_EQ(zoom(), 100);
    // Each of the three zooming clicks added one BeforePagePrint.
    EXPECT_EQ(events.named("BeforePagePrint").size(), 3u);
}

TEST_F(PreviewTest, ClickZoomKeepsTheClickedSpotInView)
{
    put("DisplayClickZoom", true);
    // A spot far down the fitted page lies beyond the first screen at 100 %, so both scroll bars
    // move to keep it in view.
    QTest::mouseClick(&page(), Qt::LeftButton, Qt::NoModifier, onPage(QPoint(500, 700)));
    EXPECT_EQ(zoom(), 100);
    EXPECT_GT(area().horizontalScrollBar()->value(), 0);
    EXPECT_GT(area().verticalScrollBar()->value(), 0);
}

TEST_F(PreviewTest, DraggingALargePageScrollsItAndIsNoClick)
{
    put("Scale", 200);
    const QPoint from = onPage(QPoint(200, 200));
    QTest::mousePress(&page(), Qt::LeftButton, Qt::NoModifier, from);
    // Moving the mouse by -50, -80 scrolls the content by 50 and 80, with a closed hand shown
    // during the drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(50, 80)), page().mapToGlobal(QPointF(from - QPoint(50, 80))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page(), &move);
    EXPECT_EQ(area().horizontalScrollBar()->value(), 50);
    EXPECT_EQ(area().verticalScrollBar()->value(), 80);
    EXPECT_EQ(page().cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(&page(), Qt::LeftButton, Qt::NoModifier, from - QPoint(50, 80));
    EXPECT_EQ(zoom(), 200);
    // The press still reaches the host as one OnPageClick, but the drag neither zooms nor brings a
    // BeforePagePrint.
    EXPECT_EQ(events.named("OnPageClick").size(), 1u);
    EXPECT_TRUE(events.named("BeforePagePrint").empty());
}

TEST_F(PreviewTest, WheelScrollsFifteenPixelsANotchWhenTheAreaScrolls)
{
    // At the fitted zoom the page fits, so two notches down move nothing. At 200 % they scroll 2 x
    // 15 = 30 pixels.
    QWheelEvent down(QPointF(100, 100), page().mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -240),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&page(), &down);
    EXPECT_EQ(area().verticalScrollBar()->value(), 0);
    put("Scale", 200);
    QApplication::sendEvent(&page(), &down);
    EXPECT_EQ(area().verticalScrollBar()->value(), 30);
}

TEST_F(PreviewTest, ShiftDragPlacesTheClipboardPictureOnThePage)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QApplication::clipboard()->setImage(picture);
    put("Scale", 100);
    const int32_t before = control.report().viewPage().objectCount();
    // At 100 % 96 pixels make an inch. The press is 1 in. right and 2 in. down from the page
    // corner, and the drag spans 2 in. by 1 in.; the label shows this during the drag.
    const QPoint from = onPage(QPoint(96, 192));
    QTest::mousePress(&page(), Qt::LeftButton, Qt::ShiftModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(192, 96)), page().mapToGlobal(QPointF(from + QPoint(192, 96))),
                     Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&page(), &move);
    const QLabel* label = page().findChild<QLabel*>("PlacementLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Place Picture at:\nLeft, Top: 1in., 2in.\nWidth, Height: 2in., 1in.");
    QTest::mouseRelease(&page(), Qt::LeftButton, Qt::ShiftModifier, from + QPoint(192, 96));

    ASSERT_EQ(control.report().viewPage().objectCount(), before + 1);
    // The new object is an image appended last on the viewed page.
    const TReportObject& placed = control.report().viewPage().Objects.back();
    EXPECT_EQ(placed.ObjType, 'I');
    // Ten-thousandths of an inch.
    EXPECT_FLOAT_EQ(placed.HPos, 10000);
    EXPECT_FLOAT_EQ(placed.VPos, 20000);
    EXPECT_FLOAT_EQ(placed.Width, 20000);
    EXPECT_FLOAT_EQ(placed.Height, 10000);
    EXPECT_EQ(placed.ImageScaling, 0);
    EXPECT_EQ(zoom(), 100); // placement is no click zoom
    // Emptied so that later tests do not find a picture on the clipboard.
    QApplication::clipboard()->clear();
}

TEST_F(PreviewTest, TinyPlacementRectanglesPlaceNothing)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QApplication::clipboard()->setImage(picture);
    const int32_t before = control.report().viewPage().objectCount();
    QTest::mousePress(&page(), Qt::LeftButton, Qt::ControlModifier, onPage(QPoint(10, 10)));
    // A drag of 3 by 20 pixels is too small to place a picture.
    QTest::mouseRelease(&page(), Qt::LeftButton, Qt::ControlModifier, onPage(QPoint(13, 30)));
    EXPECT_EQ(control.report().viewPage().objectCount(), before);
    QApplication::clipboard()->clear();
}

// --- menus --------------------------------------------------------------------------------

TEST_F(PreviewTest, PagePopupChecksItsStatesBeforeOpening)
{
    QMenu& menu = *preview().pageMenu();
    // Finds an action by its text, or null when none matches.
    auto entry = [&](const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text)
                return action;
        return static_cast<QAction*>(nullptr);
    };
    put("DisplayGrid", true);
    // Emitting aboutToShow runs the refresh the menu does before it opens, without showing the
    // menu.
    emit menu.aboutToShow();
    EXPECT_TRUE(entry("Display Grid")->isChecked());
    EXPECT_TRUE(entry("Show/Hide Toolbar")->isChecked());
    EXPECT_FALSE(entry("Display Printer Margins")->isChecked());
    EXPECT_TRUE(button("cmdGrid").isChecked());

    put("DisplayGrid", false);
    put("DisplayToolbar", false);
    emit menu.aboutToShow();
    EXPECT_FALSE(entry("Display Grid")->isChecked());
    EXPECT_FALSE(entry("Show/Hide Toolbar")->isChecked());
    // Triggering the unchecked entry shows the toolbar again.
    entry("Show/Hide Toolbar")->trigger();
    EXPECT_TRUE(get("DisplayToolbar").toBool());
}

TEST_F(PreviewTest, ToolbarMenuChecksStyleAndUnit)
{
    QMenu& menu = *preview().toolbarMenu();
    put("DisplayToolbarStyle", 0);
    put("DisplayUnitOfMeasure", 1);
    emit menu.aboutToShow();
    QStringList checked;
    // Collects the text of every checked action found under the menu.
    for (QAction* action : menu.findChildren<QAction*>())
        if (action->isChecked())
            checked << action->text();
    EXPECT_TRUE(checked.contains("Classic Toolbar"));
    EXPECT_FALSE(checked.contains("XP Toolbar"));
    EXPECT_TRUE(checked.contains("Centimeters"));
    EXPECT_TRUE(checked.contains("English"));
}

TEST_F(PreviewTest, RightClickOpensThePopupOnlyWhileAllowed)
{
    QTest::mouseClick(&page(), Qt::RightButton, Qt::NoModifier, onPage(QPoint(30, 30)));
    QTRY_VERIFY(preview().pageMenu()->isVisible());
    preview().pageMenu()->hide();
    // DisplayPopupMenu -1 blocks the popup. The short wait gives the menu the chance to appear, if
    // it were going to.
    put("DisplayPopupMenu", -1);
    QTest::mouseClick(&page(), Qt::RightButton, Qt::NoModifier, onPage(QPoint(30, 30)));
    QTest::qWait(50);
    EXPECT_FALSE(preview().pageMenu()->isVisible());
}

// --- events -------------------------------------------------------------------------------

TEST_F(PreviewTest, ClicksOutsideThePageAndDoubleClicksReachTheHost)
{
    // Point 2, 2 lies outside the page, so the click is a plain OnClick with no page.
    QTest::mouseClick(&page(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(events.named("OnClick").size(), 1u);
    EXPECT_TRUE(events.named("OnPageClick").empty());
    QTest::mouseDClick(&page(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(events.named("OnDblClick").size(), 1u);
}

TEST_F(PreviewTest, HostMayReplaceOrSwallowCharacterKeys)
{
    zoomBox().setFocus();
    zoomBox().clear();
    // The host answers 7 for the typed x, and the box takes the 7. Answering 0 swallows the key,
    // and with no answer the key passes as typed.
    events.keyAnswer = '7';
    QTest::keyClicks(&zoomBox(), "x");
    EXPECT_EQ(zoomBox().text(), "7");
    ASSERT_FALSE(events.named("OnKeyPress").empty());
    EXPECT_EQ(events.named("OnKeyPress")[0].args[0].toInt32(), '7');

    events.keyAnswer = 0;
    QTest::keyClicks(&zoomBox(), "5");
    EXPECT_EQ(zoomBox().text(), "7");
    events.keyAnswer.reset();
    QTest::keyClicks(&zoomBox(), "5");
    EXPECT_EQ(zoomBox().text(), "75");
}

TEST_F(PreviewTest, PaintingAndFocusFireTheirEvents)
{
    // Cleared so that only the OnPaint from the forced repaint is looked for.
    events.entries.clear();
    page().repaint();
    EXPECT_FALSE(events.named("OnPaint").empty());

    // The control inside a host window beside another widget.
    QWidget host;
    // The layout reparents the control into host.
    auto* row = new QHBoxLayout(&host);
    row->addWidget(&control);
    auto* outside = new QLineEdit(&host);
    row->addWidget(outside);
    host.show();
    QApplication::setActiveWindow(&host);
    outside->setFocus();
    settle();
    events.entries.clear();
    zoomBox().setFocus();
    // Focus entering the control from outside fires OnActivate once. Moving between the control's
    // own widgets fires nothing more.
    QTRY_COMPARE(events.named("OnActivate").size(), 1u);
    EXPECT_TRUE(events.named("OnDeactivate").empty());
    pageBox().setFocus();
    EXPECT_EQ(events.named("OnActivate").size(), 1u);
    outside->setFocus();
    // Leaving for the other widget fires OnDeactivate.
    QTRY_COMPARE(events.named("OnDeactivate").size(), 1u);
    // host is a local, so it is destroyed before the fixture and deletes its children. Taking the
    // control out keeps the fixture's member from being deleted twice.
    control.setParent(nullptr);
}

TEST_F(PreviewTest, HostButtonsFireTheirNameAndKeepTheirBitmap)
{
    QTemporaryDir folder;
    const QString bitmap = folder.filePath("star.bmp");
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(bitmap, "BMP"));
    // No star.MSK beside it: the bitmap stands unmasked.
    call("AddToolbarButton", {Variant(std::string("Star")), Variant(bitmap.toStdString()),
                              Variant(std::string("A star")), Variant(3)});
    auto* star = preview().toolbar()->findChild<QToolButton*>("Star");
    ASSERT_TRUE(star);
    EXPECT_TRUE(star->isVisible());
    EXPECT_EQ(star->toolTip(), "A star");
    EXPECT_FALSE(star->icon().isNull());
    EXPECT_EQ(star->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::green));
    QTest::mouseClick(star, Qt::LeftButton);
    ASSERT_EQ(events.named("OnToolbarButtonClick").size(), 1u);
    EXPECT_EQ(events.named("OnToolbarButtonClick")[0].args[0].toString(), "Star");

    // With a mask, white marks the transparent part.
    QImage mask(16, 16, QImage::Format_RGB32);
    mask.fill(Qt::black);
    for (int x = 0; x < 16; ++x)
        mask.setPixelColor(x, 0, Qt::white);
    ASSERT_TRUE(mask.save(folder.filePath("star.MSK"), "BMP"));
    // The same bitmap, now with star.MSK beside it.
    call("AddToolbarButton", {Variant(std::string("Masked")), Variant(bitmap.toStdString())});
    auto* masked = preview().toolbar()->findChild<QToolButton*>("Masked");
    ASSERT_TRUE(masked);
    const QImage shown = masked->icon().pixmap(16).toImage();
    EXPECT_EQ(qAlpha(shown.pixel(3, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(3, 5)), 255);
}

// --- what the area shows ------------------------------------------------------------------

namespace {

// Counts the pixels whose channels differ by more than a small tolerance.
int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Reads b at a's coordinates, so b must be at least as large as a. A channel may
            // differ by up to 24 before the pixel counts.
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24
                || std::abs(qBlue(p) - qBlue(q)) > 24)
                ++count;
        }
    return count;
}

} // namespace

TEST_F(PreviewTest, ThePageOnScreenIsTheRenderersImageOfIt)
{
    addText("Hello preview");
    control.AddShape(Variant(std::string("s")), 1, 3, 3, 2, 0x0000FF, 0x00FF00, 0);
    put("Scale", 50);
    settle();
    const QRect placed = area().pageOnViewport();
    // Only the page rectangle is grabbed, so it compares with a renderer image of the same size.
    const QImage shown = page().grab(placed).toImage().convertToFormat(QImage::Format_RGB32);

    QImage expected(placed.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        TScreenView view;
        view.zoomPercent = 50;
        view.controlSize = placed.size();
        // The renderer draws page 1 at the same 50 % into a white image of the page's size.
        paintScreenPage(painter, control.report(), 1, view);
    }
    ASSERT_EQ(shown.size(), expected.size());
    // Up to one pixel in 500 may differ.
    EXPECT_LE(differingPixels(shown, expected), shown.width() * shown.height() / 500);
    // The area around the page is the background colour.
    EXPECT_EQ(page().grab(QRect(placed.left() - 5, placed.top(), 1, 1)).toImage().pixelColor(0, 0),
              QColor(128, 128, 128));
}

TEST_F(PreviewTest, GridAndBorderAppearWhereTheyShould)
{
    put("Scale", 100);
    // Colours are given as blue-green-red values, so 0x00FFFF shows as yellow and the grid colour
    // 0xFF0000 shows as blue.
    put("nBackgroundColor", 0x00FFFF);
    EXPECT_EQ(get("nBackgroundColor").toInt32(), 0x00FFFF);
    put("DisplayGrid", true);
    put("nGridColor", 0xFF0000);
    settle();
    const QImage shown = page().grab().toImage();
    const QPoint origin = area().pageOnViewport().topLeft();
    // The page border is black at the page's left edge; the background is
    // yellow beside it; at 100 % a solid grid line runs every inch.
    EXPECT_EQ(shown.pixelColor(origin + QPoint(0, 50)), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(origin + QPoint(-3, 50)), QColor(Qt::yellow));
    // The first inch line lies at x 96; at x 90 there is no line.
    EXPECT_EQ(shown.pixelColor(origin + QPoint(96, 50)), QColor(Qt::blue));
    EXPECT_NE(shown.pixelColor(origin + QPoint(90, 50)), QColor(Qt::blue));
}

TEST_F(PreviewTest, ScrollingNeverRendersATileTwice)
{
    put("Scale", 400);
    settle();
    TPageTiles& tiles = area().tiles();
    const int64_t first = tiles.tilesRendered();
    EXPECT_GT(first, 0);
    QScrollBar& down = *area().verticalScrollBar();
    for (int y = 0; y <= 2000; y += 100) {
        down.setValue(y);
        page().repaint();
    }
    const int64_t afterDown = tiles.tilesRendered();
    EXPECT_GT(afterDown, first);
    // Scrolling back over the same range renders nothing new, since each tile drawn on the way
    // down is still kept.
    for (int y = 2000; y >= 0; y -= 100) {
        down.setValue(y);
        page().repaint();
    }
    EXPECT_EQ(tiles.tilesRendered(), afterDown);

    // A change of the page draws it again.
    addText("New");
    page().repaint();
    settle();
    EXPECT_GT(tiles.tilesRendered(), afterDown);
}

TEST_F(PreviewTest, AColumnOfAThousandPagesRendersEachTileOnceWithinItsBudget)
{
    addPages(1000);
    // Mode 1 lays every page in one column.
    put("Scale", 25);
    put("DisplayPageMode", 1);
    settle();
    TPageTiles& tiles = area().tiles();
    const int64_t before = tiles.tilesRendered();
    const int64_t budget = tiles.byteBudget();
    QScrollBar& down = *area().verticalScrollBar();
    ASSERT_GT(down.maximum(), 999 * area().placementOf(1).height()) << "every page lies in one column";
    // Scrolling half a screen at a time, the kept tiles must never exceed the byte budget.
    for (int y = 0; y < down.maximum(); y += down.pageStep() / 2) {
        down.setValue(y);
        page().repaint();
        ASSERT_LE(tiles.bytes(), budget);
    }
    down.setValue(down.maximum());
    page().repaint();
    // A quarter-size Letter page is 204 x 264 pixels: two tiles, each drawn
    // once.
    EXPECT_EQ(tiles.tilesRendered() - before, 2 * 1000);
    EXPECT_EQ(viewPage(), 1000) << "the page box follows the page in view";
    EXPECT_TRUE(pageBox().text().startsWith("1000"));

    // Back up a screen: those pages are still kept.
    const int64_t atEnd = tiles.tilesRendered();
    // The pages one screen back are still kept, so nothing is redrawn.
    down.setValue(down.maximum() - down.pageStep());
    page().repaint();
    EXPECT_EQ(tiles.tilesRendered(), atEnd);

    // Page Up flows into the pages above; going to a page scrolls to it.
    QTest::keyClick(&preview(), Qt::Key_PageUp);
    QTest::keyClick(&preview(), Qt::Key_PageUp);
    EXPECT_LT(viewPage(), 998);
    call("GotoPage", {Variant(int32_t(500))});
    // The page lands at the top of the view with a border's width above it. The view page is the
    // one gone to, even though page 501 covers the centre.
    EXPECT_EQ(area().placementOf(500).top() - down.value(), get("DisplayPageBorderSize").toInt32());
    EXPECT_EQ(viewPage(), 500) << "though page 501 takes the view's centre";

    // Spreads: page 1 alone on the right, then 2 on the left of 3.
    put("DisplayPageMode", 2);
    // In mode 2 pages pair as spreads. Page 1 stands alone on the right, 2 and 3 share a row below
    // it, and 3 lines up under 1.
    const QRect first = area().placementOf(1), second = area().placementOf(2), third = area().placementOf(3);
    EXPECT_GT(first.left(), second.right());
    EXPECT_EQ(third.left(), first.left());
    EXPECT_EQ(second.top(), third.top());
    EXPECT_GT(second.top(), first.bottom());
}

// A column laid out while the control was hidden and small keeps its page
// when the window opens at its full size.
TEST(PreviewColumn, AControlShownLaterKeepsItsPageInView)
{
    TScriptedUiServices ui;
    // Built without the fixture, so the pages, the page and the column mode are all set before the
    // control has a size or is shown.
    TORVREP control(nullptr, TORVREP::Options{&ui, nullptr, false});
    for (int page = 0; page < 3; ++page)
        control.NewPage();
    control.GotoPage(1);
    control.put_DisplayPageMode(1);
    control.resize(900, 600);
    control.show();
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    EXPECT_EQ(control.report().viewPageNumber(), 1);
    // Page 1 stays at the top of the view.
    EXPECT_EQ(control.preview().area()->verticalScrollBar()->value(), 0);
}

TEST_F(PreviewTest, DiagnosticPanelTogglesAndShowsTheFindTrace)
{
    EXPECT_FALSE(preview().sidePanelShown());
    const int before = area().width();
    // Putting Scale -1444 toggles the diagnostic side panel instead of zooming, and the panel
    // takes width from the area.
    put("Scale", -1444);
    settle();
    EXPECT_TRUE(preview().sidePanelShown());
    EXPECT_LT(area().width(), before);
    control.report().FindTrace = "trace line";
    // A repaint carries the report's FindTrace into the panel's text box. A double click in the
    // box clears the trace.
    page().repaint();
    auto* box = preview().findChild<QPlainTextEdit*>("FindTraceBox");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->toPlainText(), "trace line");
    QTest::mouseDClick(box->viewport(), Qt::LeftButton);
    EXPECT_TRUE(control.report().FindTrace.empty());
    put("Scale", -1444);
    settle();
    EXPECT_FALSE(preview().sidePanelShown());
}

TEST_F(PreviewTest, DiagnosticPanelSetBeforeShowingLeavesThePageItsRoom)
{
    TORVREP fresh{nullptr, TORVREP::Options{&ui, nullptr, false}};
    std::vector<Variant> args{Variant(int32_t(-1444))};
    TDispatchTable::instance().invoke(fresh, "Scale", InvokePropertyPut, args);
    fresh.resize(kControlSize);
    fresh.show();
    settle();
    EXPECT_TRUE(fresh.preview().sidePanelShown());
    // Set before the first show, the panel still leaves the area more than half the control's
    // width.
    EXPECT_GT(fresh.preview().area()->width(), kControlSize.width() / 2);
    TDispatchTable::instance().invoke(fresh, "Scale", InvokePropertyPut, args);
    EXPECT_FALSE(fresh.preview().sidePanelShown());
}

TEST_F(PreviewTest, TheSidePanelDrawsThumbnailsInViewAndGoesToTheClickedPage)
{
    addPages(40);
    call("FirstPage");
    put("DisplaySidePanel", 1);
    settle();
    const TPageThumbnails& panel = *preview().thumbnails();
    ASSERT_TRUE(panel.isVisible());
    ASSERT_EQ(panel.list()->count(), 40);
    // Only the thumbnails for visible rows are drawn, so at least 3 and fewer than all 40.
    EXPECT_GE(panel.thumbnailsRendered(), 3);
    EXPECT_LT(panel.thumbnailsRendered(), 40) << "only the rows in view are drawn";
    // Row 2 holds page 3.
    QTest::mouseClick(panel.list()->viewport(), Qt::LeftButton, {},
                      panel.list()->visualItemRect(panel.list()->item(2)).center());
    EXPECT_EQ(viewPage(), 3);
    EXPECT_EQ(panel.list()->currentRow(), 2);

    put("DisplaySidePanel", 2);
    // F9 toggles the panel. Hiding it reads back 0, and showing it again restores the earlier 2.
    QTest::keyClick(&preview(), Qt::Key_F9);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(get("DisplaySidePanel").toInt32(), 0);
    QTest::keyClick(&preview(), Qt::Key_F9);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(get("DisplaySidePanel").toInt32(), 2);
}

TEST_F(PreviewTest, TheOutlinePanelShowsHeadingsAndBookmarksAndGoesToTheirPlace)
{
    addPages(3);
    put("DisplayPageMode", 1);
    put("DisplaySidePanel", 2);
    settle();
    const TPageThumbnails& panel = *preview().thumbnails();
    // With no headings or bookmarks, the outline tree stays hidden.
    EXPECT_TRUE(panel.outlineTree()->isHidden()) << "no outline yet: the panel says so";

    call("GotoPage", {Variant(int32_t(2))});
    addText("Chapter two");
    // Tagging text t with H1 makes it a heading. The test expects the bookmark at 5.5 in on page 2
    // as the heading's child.
    call("SetObjectTag", {Variant(std::string("t")), Variant(std::string("H1"))});
    call("AddBookmark", {Variant(std::string("Halfway")), Variant(2), Variant(5.5f)});
    call("FirstPage");
    settle();
    QTreeWidget& tree = *panel.outlineTree();
    ASSERT_TRUE(tree.isVisible());
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Chapter two");
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 1);
    QTreeWidgetItem* halfway = tree.topLevelItem(0)->child(0);
    EXPECT_EQ(halfway->text(0), "Halfway");

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(halfway).center());
    EXPECT_EQ(viewPage(), 2);
    // 5.5 in down page 2 is at the top of the view, below the border.
    const int expected = area().placementOf(2).top() + int(5.5 * 96 * zoom() / 100.0) - get("DisplayPageBorderSize").toInt32();
    EXPECT_NEAR(area().verticalScrollBar()->value(), expected, 1);
}

TEST_F(PreviewTest, StoredDisplaySettingsReadBack)
{
    // 0.25 in is stored as 2500 ten-thousandths.
    put("nXOffset", 0.25f);
    EXPECT_EQ(get("nXOffset").toSingle(), 0.25f);
    EXPECT_EQ(control.report().PreviewOffsetX.scaled, 2500);
    put("nPaperColor", 0x00EEEE);
    EXPECT_EQ(get("nPaperColor").toInt32(), 0x00EEEE);
    // Values outside each setting's range are rejected and the earlier value is kept: 3 pages per
    // page, page mode 3 and paper style -1.
    put("DisplayPagesPerPage", 4);
    put("DisplayPagesPerPage", 3);
    EXPECT_EQ(get("DisplayPagesPerPage").toInt32(), 4);
    put("DisplayPageMode", 2);
    put("DisplayPageMode", 3);
    EXPECT_EQ(get("DisplayPageMode").toInt32(), 2);
    put("DisplayPaperStyle", 2);
    put("DisplayPaperStyle", -1);
    EXPECT_EQ(get("DisplayPaperStyle").toInt32(), 2);
    put("DisplayPageBorderSize", 40);
    EXPECT_EQ(get("DisplayPageBorderSize").toInt32(), 40);
    // Wider borders leave less room for the fitted page.
    EXPECT_LT(zoom(), 73);
    put("DisplayPageBorder", false);
    EXPECT_FALSE(get("DisplayPageBorder").toBool());
}

TEST_F(PreviewTest, EventsAreSignalsOfTheControlAndOfItsEngine)
{
    std::vector<QString> heard;
    QObject::connect(&control, &TORVREP::pageClicked,
                     [&](int page, float x, float y) { heard.push_back(QString("control %1 %2 %3").arg(page).arg(x).arg(y)); });
    QObject::connect(&control.engine(), &TReportEngine::pageClicked,
                     [&](int page) { heard.push_back(QString("engine %1").arg(page)); });
    QTest::mouseClick(&page(), Qt::LeftButton, Qt::NoModifier, onPage(QPoint(100, 120)));
    // The two signals may arrive in either order, so the list is sorted before comparing. x and y
    // are the spot as passed.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<QString>{"control 1 100 120", "engine 1"}));
    EXPECT_EQ(events.named("OnPageClick").size(), 1u) << "the sink hears the event as well";
}

// --- the report while it is exported ------------------------------------------------------

// A long export lets events run so that its window answers; the host's
// timers and the viewer's buttons get their turn in the middle of it.
TEST_F(PreviewTest, NothingChangesTheReportWhileItIsExported)
{
    addPages(2000);
    bool deleteButtonLive = true;
    std::string refusal;
    // singleShot(0) runs only when the event loop turns, which happens inside SaveToPDF. The
    // lambda records the delete button's state, clicks it, and tries to delete pages in the middle
    // of the export.
    QTimer::singleShot(0, &control, [&] {
        deleteButtonLive = button("cmdDeletePage").isEnabled();
        QTest::mouseClick(&button("cmdDeletePage"), Qt::LeftButton);
        try {
            control.DeletePage(1, 1000);
        } catch (const EngineError& error) {
            refusal = error.what();
        }
    });
    QTemporaryDir folder;
    Variant file(folder.filePath("long.pdf").toStdString());
    EXPECT_EQ(control.SaveToPDF(file), Variant(0));

    // Mid-export the delete button was disabled and the direct call was refused with an
    // EngineError, so all 2000 pages remain.
    EXPECT_FALSE(deleteButtonLive);
    EXPECT_EQ(refusal, "The report cannot be changed while it is being exported or printed");
    EXPECT_EQ(control.report().pageCount(), 2000);
    // The external pdfinfo tool, which must be on the path, confirms that the written file holds
    // all 2000 pages.
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {QString::fromStdString(file.toString())});
    ASSERT_TRUE(pdfinfo.waitForFinished(60000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    EXPECT_EQ(QRegularExpression(R"(Pages:\s+(\d+))").match(info).captured(1), "2000") << info.toStdString();
    // Once the export ends the report can change again, so the delete button is enabled.
    EXPECT_TRUE(button("cmdDeletePage").isEnabled()) << "the report can change again";
}
