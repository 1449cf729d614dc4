// The find toolbar, the find button and the find dialog, driven with the
// mouse and keyboard.

#include "DialogTesting.h"
#include "PreviewTesting.h"

#include "document/Report.h"
#include "viewer/FindDialog.h"
#include "viewer/FindToolbar.h"
#include "viewer/InterfaceTexts.h"
#include "viewer/PreviewFind.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace orv;

namespace {

// Four lines share page 1, and all but object 2 hold "Grand Total of the line". So every search
// for "Total" meets objects 0, 1 and 3 and skips 2.
class FindToolbarTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        for (int line = 0; line < 4; ++line)
            call("AddText", {"t", line == 2 ? "Nothing to see" : "Grand Total of the line", 1, 1 + line, 6, 0});
    }
    TFindToolbar& bar() { return *preview().find().toolbar(); }
    QLineEdit& box() { return *bar().searchBox(); }
    void openBar()
    {
        // A plain click on the find button opens the bar in the bottom dock; settle() lets the
        // resulting layout and painting finish.
        QTest::mouseClick(&button("cmdFind"), Qt::LeftButton);
        settle();
    }
    // Pure highlight colours in what the page area shows.
    int pixelsOf(QRgb colour)
    {
        // Settling first makes pending repaints reach the grab; without it the count could reflect
        // the previous state.
        settle();
        const QImage shown = page().grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += (shown.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        return count;
    }
    const TReport& report() { return control.report(); }
    // Colour of the non-current highlighted matches.
    static constexpr QRgb kYellow = 0xFFFF00;
    // Colour of the current hit.
    static constexpr QRgb kGreen = 0x00FF00;
};

} // namespace

// A plain click toggles the bar in the bottom dock and Ctrl+click opens it in the top dock.
// Shift+click removes the Found marks and hides the bar but keeps the current hit. Opening the bar
// takes height from the page area and closing gives it back.
TEST_F(FindToolbarTest, FindButtonOpensAtTheBottomOrWithCtrlAtTheTopAndShiftClears)
{
    EXPECT_TRUE(get("DisplayFindButton").toBool());
    EXPECT_FALSE(bar().isVisible());
    openBar();
    EXPECT_TRUE(bar().isVisible());
    EXPECT_EQ(bar().parentWidget(), preview().findDock(false));
    EXPECT_EQ(bar().window()->focusWidget(), &box());
    EXPECT_LT(area().height(), 858);
    QTest::mouseClick(&button("cmdFind"), Qt::LeftButton);
    EXPECT_FALSE(bar().isVisible());
    EXPECT_EQ(area().height(), 858);

    QTest::mouseClick(&button("cmdFind"), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(bar().isVisible());
    EXPECT_EQ(bar().parentWidget(), preview().findDock(true));

    call("Find", {"Total"});
    EXPECT_EQ(report().page(1).Objects[0].Found, 1);
    QTest::mouseClick(&button("cmdFind"), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(report().page(1).Objects[0].Found, 0) << "Shift clears the marks";
    EXPECT_FALSE(bar().isVisible());
    EXPECT_EQ(report().FindObject, 0) << "hiding keeps the current hit";

    // The property hides the button itself, and reading it back gives the stored value.
    put("DisplayFindButton", false);
    EXPECT_FALSE(button("cmdFind").isVisible());
    EXPECT_FALSE(get("DisplayFindButton").toBool());
}

// Next, Previous and Highlight are enabled only while the box holds text. The text is mirrored
// into FindText, and FindActive follows whether it is non-empty. Escape hides the bar and unchecks
// the find button, but the box keeps its text for the next opening.
TEST_F(FindToolbarTest, ButtonsFollowTheSearchBoxAndTheBoxKeepsItsText)
{
    openBar();
    EXPECT_FALSE(bar().nextButton()->isEnabled());
    EXPECT_FALSE(bar().previousButton()->isEnabled());
    EXPECT_FALSE(bar().highlightButton()->isEnabled());
    QTest::keyClicks(&box(), "To");
    EXPECT_TRUE(bar().nextButton()->isEnabled());
    EXPECT_TRUE(bar().highlightButton()->isEnabled());
    EXPECT_EQ(report().FindText, "To");
    EXPECT_TRUE(report().FindActive);
    QTest::keyClick(&box(), Qt::Key_Backspace);
    QTest::keyClick(&box(), Qt::Key_Backspace);
    EXPECT_FALSE(bar().previousButton()->isEnabled());
    EXPECT_FALSE(report().FindActive);

    QTest::keyClicks(&box(), "Grand");
    QTest::keyClick(&box(), Qt::Key_Escape);
    EXPECT_FALSE(bar().isVisible());
    EXPECT_FALSE(button("cmdFind").isChecked());
    openBar();
    EXPECT_EQ(box().text(), "Grand");
}

// While Highlight is pressed every match on the view page is painted yellow. This updates as the
// user types: a longer match paints more pixels, and a non-matching text ("Totalx") paints none.
// The current hit is painted green.
TEST_F(FindToolbarTest, TypingHighlightsEveryHitWhileHighlightIsPressed)
{
    openBar();
    EXPECT_EQ(pixelsOf(kYellow), 0);
    QTest::keyClicks(&box(), "Tot");
    QTest::mouseClick(bar().highlightButton(), Qt::LeftButton);
    EXPECT_TRUE(report().HighlightAll);
    const int three = pixelsOf(kYellow);
    // Three matching lines should together give well over 100 yellow pixels.
    EXPECT_GT(three, 100) << "three lines show their hit";
    // Every matching object of the view page is marked.
    EXPECT_EQ(report().page(1).Objects[0].Found + report().page(1).Objects[3].Found, 2);
    EXPECT_EQ(report().page(1).Objects[2].Found, 0);

    QTest::keyClicks(&box(), "al");
    EXPECT_GT(pixelsOf(kYellow), three) << "a longer hit as the user types";
    QTest::keyClicks(&box(), "x");
    EXPECT_EQ(pixelsOf(kYellow), 0) << "nothing matches Totalx";
    QTest::keyClick(&box(), Qt::Key_Backspace);
    EXPECT_GT(pixelsOf(kYellow), three);

    // The current hit is green, the others yellow.
    QTest::keyClick(&box(), Qt::Key_Return);
    EXPECT_EQ(report().FindObject, 1);
    EXPECT_GT(pixelsOf(kGreen), 50);

    // Released, the highlight goes; with Shift the marks go too.
    QTest::mouseClick(bar().highlightButton(), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(report().HighlightAll);
    EXPECT_EQ(report().page(1).Objects[0].Found + report().page(1).Objects[3].Found, 0);
    EXPECT_EQ(pixelsOf(kYellow), 0);
}

// Typing searches at once. Return, Enter and Ctrl+F in the box go forward; Ctrl+G goes back.
// Objects run 0, 1, 3 because object 2 has no match. None of these keys reach the text.
TEST_F(FindToolbarTest, KeysOfTheSearchBox)
{
    openBar();
    QTest::keyClicks(&box(), "total");
    EXPECT_EQ(report().FindObject, 0) << "typing finds the first hit";
    QTest::keyClick(&box(), Qt::Key_Return);
    EXPECT_EQ(report().FindObject, 1);
    QTest::keyClick(&box(), Qt::Key_Enter);
    EXPECT_EQ(report().FindObject, 3);
    QTest::keyClick(&box(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(report().FindObject, 1);
    QTest::keyClick(&box(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(report().FindObject, 3);
    QTest::keyClick(&box(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(report().FindObject, 1);
    EXPECT_EQ(box().text(), "total") << "the handled keys type nothing";

    // Ctrl+Enter presses the highlight button alone.
    const uint64_t revision = report().revision();
    QTest::keyClick(&box(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(bar().highlightButton()->isChecked());
    EXPECT_FALSE(report().HighlightAll);
    EXPECT_EQ(report().revision(), revision);
    QTest::keyClick(&box(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(bar().highlightButton()->isChecked());

    // F3 and Shift+F3 anywhere in the preview while the toolbar is open.
    QTest::keyClick(&box(), Qt::Key_F3);
    EXPECT_EQ(report().FindObject, 3);
    QTest::keyClick(&preview(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(report().FindObject, 1);
    QTest::keyClick(&preview(), Qt::Key_Escape);
    EXPECT_FALSE(bar().isVisible());
    // Closing resets FindObject to -1, unlike the Shift+click on the find button, which keeps it.
    EXPECT_EQ(report().FindObject, -1) << "closing forgets the current hit";
    QTest::keyClick(&preview(), Qt::Key_F3);
    EXPECT_EQ(report().FindObject, -1) << "F3 searches only while the toolbar is open";
}

// The bar reopens in the dock it last used (here the top one, from the Ctrl+click). It selects the
// old text for replacement and focuses the box. Opening performs no search, so the hit found while
// typing stays.
TEST_F(FindToolbarTest, CtrlFInThePreviewOpensTheToolbarWhereItWasDocked)
{
    QTest::mouseClick(&button("cmdFind"), Qt::LeftButton, Qt::ControlModifier);
    QTest::keyClicks(&box(), "line");
    QTest::mouseClick(&button("cmdFind"), Qt::LeftButton);
    ASSERT_FALSE(bar().isVisible());
    const int32_t typedHit = report().FindObject;
    QTest::keyClick(&preview(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(bar().isVisible());
    EXPECT_EQ(bar().parentWidget(), preview().findDock(true));
    EXPECT_TRUE(button("cmdFind").isChecked());
    EXPECT_EQ(box().selectedText(), "line");
    EXPECT_EQ(bar().window()->focusWidget(), &box());
    EXPECT_EQ(report().FindObject, typedHit) << "opening searches nothing";
}

TEST_F(FindToolbarTest, TheFirstCtrlFOpensTheToolbarAndTypingGoesIntoIt)
{
    QTest::keyClick(&preview(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(bar().isVisible());
    EXPECT_EQ(bar().window()->focusWidget(), &box());
}

// Typing alone finds and marks the first hit. The status reads "n of total" over the three
// matching objects. Stepping past the last hit wraps to the first and the status says so; a text
// with no match reads "Not found".
TEST_F(FindToolbarTest, TypingFindsAndMarksTheHitAndSaysWhenThereIsNone)
{
    openBar();
    QTest::keyClicks(&box(), "Total");
    EXPECT_EQ(report().FindObject, 0) << "no Enter needed";
    EXPECT_GT(pixelsOf(kGreen), 50) << "the hit in a left-aligned single line is marked";
    QTest::keyClick(&box(), Qt::Key_F3);
    // Forward to object 1 and back again lands on object 0, so stepping back must also redraw the
    // green mark.
    QTest::keyClick(&box(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(report().FindObject, 0);
    EXPECT_GT(pixelsOf(kGreen), 50) << "stepping back marks too";
    EXPECT_EQ(bar().statusLabel()->text(), "1 of 3");
    QTest::keyClick(&box(), Qt::Key_F3);
    // From object 0, three steps pass objects 1 and 3 and wrap round to 0.
    QTest::keyClick(&box(), Qt::Key_F3);
    QTest::keyClick(&box(), Qt::Key_F3);
    EXPECT_EQ(report().FindObject, 0);
    EXPECT_EQ(bar().statusLabel()->text(), QString::fromUtf8("1 of 3 \u2014 Wrapped round the report"));
    // Appending makes "Totalzz", which no line holds.
    QTest::keyClicks(&box(), "zz");
    EXPECT_EQ(bar().statusLabel()->text(), "Not found");
}

// The match-case box feeds FindMatchCase. Changing it repeats the search from the top of the page,
// while Next and Previous step from the current hit. The close button drops both the highlight and
// the current page.
TEST_F(FindToolbarTest, NextAndPreviousButtonsUseTheMatchCaseBox)
{
    openBar();
    QTest::keyClicks(&box(), "grand");
    bar().matchCaseBox()->setChecked(true);
    EXPECT_TRUE(report().FindMatchCase);
    QTest::mouseClick(bar().nextButton(), Qt::LeftButton);
    // Every line spells it "Grand", so a case-sensitive "grand" finds nothing.
    EXPECT_EQ(report().FindObject, -1) << "match case finds no \"grand\"";
    bar().matchCaseBox()->setChecked(false);
    EXPECT_EQ(report().FindObject, 0) << "the box searches again from the page's top";
    QTest::mouseClick(bar().nextButton(), Qt::LeftButton);
    EXPECT_EQ(report().FindObject, 1);
    QTest::mouseClick(bar().previousButton(), Qt::LeftButton);
    EXPECT_EQ(report().FindObject, 0);

    QTest::mouseClick(bar().closeButton(), Qt::LeftButton);
    EXPECT_FALSE(bar().isVisible());
    EXPECT_FALSE(report().HighlightAll);
    EXPECT_EQ(report().FindPage, -1);
}

// With default texts, the bar shows the English words and the search box has its fixed width.
TEST_F(FindToolbarTest, ToolbarWordsComeFromTheInterfaceTexts)
{
    openBar();
    EXPECT_EQ(bar().label()->text(), "Find: ");
    EXPECT_EQ(bar().nextButton()->text(), "Find next");
    EXPECT_EQ(bar().previousButton()->text(), "Find previous");
    EXPECT_EQ(bar().highlightButton()->text(), "Highlight");
    EXPECT_EQ(bar().matchCaseBox()->text(), "Match case");
    EXPECT_EQ(bar().matchCaseBox()->toolTip(), "Match case");
    EXPECT_EQ(box().width(), TFindToolbar::kSearchBoxWidth);
    // The highlight button's image shows its state.
    const QIcon icon = bar().highlightButton()->icon();
    // The On and Off pixmaps must differ so the button's state can be seen.
    EXPECT_NE(icon.pixmap(16, QIcon::Normal, QIcon::Off).toImage(), icon.pixmap(16, QIcon::Normal, QIcon::On).toImage());
}

// A dialog built on a fresh table shows the English words. Case sensitivity starts off and Mark
// All starts on. Find is enabled only while the text box is non-empty.
TEST(FindDialog, FindIsEnabledOnlyWithTextAndTheBoxesStartAsTold)
{
    TInterfaceTexts texts;
    TFindTextForm dialog(texts);
    using dialogtest::control;
    auto& find = control<QPushButton>(dialog, "cmdFind");
    auto& box = control<QLineEdit>(dialog, "txtFind");
    EXPECT_EQ(dialog.windowTitle(), "Find Text");
    EXPECT_EQ(control<QLabel>(dialog, "lblFind").text(), "Find:");
    EXPECT_EQ(find.text(), "Find");
    EXPECT_EQ(control<QPushButton>(dialog, "cmdCancel").text(), "Cancel");
    EXPECT_FALSE(control<QCheckBox>(dialog, "chkCaseSensitive").isChecked());
    EXPECT_TRUE(control<QCheckBox>(dialog, "chkFindAll").isChecked());
    EXPECT_EQ(control<QCheckBox>(dialog, "chkFindAll").text(), "Mark All");
    EXPECT_FALSE(find.isEnabled());
    QTest::keyClicks(&box, "x");
    EXPECT_TRUE(find.isEnabled());
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_FALSE(find.isEnabled());
}

// A control of its own, whose Find with an empty string opens the real modal dialog.
// answerModalDialog runs the call and fills in and clicks the dialog once it appears.
// Case-sensitive "Total" skips "TOTAL" and lands on object 1.
TEST(FindDialog, TheControlsDialogSearchesWithItsCaseBox)
{
    TORVREP control; // real dialogs
    control.AddText(Variant(std::string("t")), Variant(std::string("TOTAL")), 1, 1, 4, 0);
    control.AddText(Variant(std::string("t")), Variant(std::string("Total")), 1, 2, 4, 0);
    auto search = [&](const char* text, bool caseSensitive, const char* button) {
        dialogtest::answerModalDialog([&] { control.Find(Variant(std::string())); }, [&](QDialog& dialog) {
            dialogtest::control<QLineEdit>(dialog, "txtFind").setText(text);
            dialogtest::control<QCheckBox>(dialog, "chkCaseSensitive").setChecked(caseSensitive);
            dialogtest::control<QPushButton>(dialog, button).click();
        });
    };
    search("Total", true, "cmdFind");
    EXPECT_EQ(control.report().FindObject, 1);
    // Reset so the next search starts before object 0 again.
    control.report().FindPage = control.report().FindObject = -1;
    search("Total", false, "cmdFind");
    EXPECT_EQ(control.report().FindObject, 0);
    // The dialog's Cancel leaves the previous hit in place.
    search("Total", false, "cmdCancel");
    EXPECT_EQ(control.report().FindObject, 0) << "Cancel searches nothing";
}
