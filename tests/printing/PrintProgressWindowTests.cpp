/*
 * Drives the print progress window through scripted UI services and checks how it looks when
 * opened, how its bar moves as steps are taken, and how it asks before cancelling from the button,
 * from Escape and from closing the window. A test that expects a question queues "Yes" or "No"
 * before the action, and the services record each question shown. The fixture's listener notes the
 * window's on-top flag and visibility while a question is shown, so the tests can compare them
 * with the state afterwards.
 */
#include "printing/PrintProgressWindow.h"

#include "platform/ScriptedUiServices.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orv;

namespace {

class PrintProgressWindowTest : public ::testing::Test {
protected:
    PrintProgressWindowTest()
    {
        // What the window looks like at the moment it asks.
        ui.setListener([this](const TScriptedUiServices::Shown&) {
            // Taken while the question is up, which shows whether the window dropped its on-top
            // flag before asking.
            onTopWhileAsking = window().windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            visibleWhileAsking = window().isVisible();
        });
    }

    TOperationProgressWindow& window() { return progress.window(); }
    bool onTop() { return window().windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    QProgressBar& bar() { return child<QProgressBar>(nullptr); }
    QPushButton& cancelButton() { return child<QPushButton>("cmdAbortPrint"); }

    template <typename Widget>
    Widget& child(const char* name)
    {
        // bar() passes null, so the first progress bar found is used whatever its name.
        Widget* widget = name ? window().findChild<Widget*>(QLatin1String(name)) : window().findChild<Widget*>();
        // Throws rather than hand back a null reference, so a missing widget fails the test with
        // its name.
        if (!widget)
            throw std::runtime_error(std::string("the progress window has no ") + (name ? name : "such widget"));
        return *widget;
    }

    void pressEscape()
    {
        // sendEvent delivers the key to the window's own handler synchronously, with no focus or
        // event loop needed.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&window(), &escape);
    }

    TScriptedUiServices ui;
    TPrintProgressWindow progress{ui};
    // These start at the opposite of what the No test expects, so its checks fail if no question
    // is ever shown.
    bool onTopWhileAsking = true;
    bool visibleWhileAsking = false;
};

} // namespace

TEST_F(PrintProgressWindowTest, OpensOnTopWithItsCaptionAndAnEmptyBarThatStepsByOne)
{
    // The caption becomes the window title, and the count becomes the bar's maximum.
    progress.open("Printing Orv Report Engine", 6);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowModality(), Qt::WindowModal) << "the host's window takes no input meanwhile";
    EXPECT_TRUE(onTop());
    EXPECT_EQ(window().size(), QSize(301, 120));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Printing Orv Report Engine"));
    EXPECT_EQ(cancelButton().text(), QStringLiteral("Cancel Printing"));
    EXPECT_EQ(bar().minimum(), 0);
    EXPECT_EQ(bar().maximum(), 6);
    EXPECT_EQ(bar().value(), 0);

    // Four steps of six; processMessages runs before the bar is read, and the bar then shows 4.
    for (int i = 0; i < 4; ++i)
        progress.step();
    progress.processMessages();
    EXPECT_EQ(bar().value(), 4);
    EXPECT_FALSE(progress.aborted());

    progress.close();
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(ui.shown().empty()) << "the owner closes it without asking";
}

TEST_F(PrintProgressWindowTest, NoToTheQuestionKeepsTheOperationRunningAndTheWindowOnTop)
{
    progress.open("Printing Report", 3);
    ui.queueAnswer("No");
    // The click asks first, with the on-top flag off while asking; after a No the flag is back.
    cancelButton().click();

    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, "message");
    EXPECT_EQ(ui.shown()[0].caption, "Printing Report");
    EXPECT_EQ(ui.shown()[0].text, "Cancel Printing?");
    EXPECT_FALSE(onTopWhileAsking) << "the question must not open behind the window";
    EXPECT_TRUE(visibleWhileAsking);
    EXPECT_FALSE(progress.aborted());
    EXPECT_TRUE(onTop());
    EXPECT_TRUE(window().isVisible());
}

TEST_F(PrintProgressWindowTest, YesRecordsTheCancelUntilTheWindowIsOpenedAgain)
{
    progress.open("Saving Report to PDF Document", 2);
    ui.queueAnswer("Yes");
    cancelButton().click();
    EXPECT_TRUE(progress.aborted());
    // Yes sets the window's result to the abort code but leaves it shown.
    EXPECT_EQ(window().result(), TOperationProgressWindow::kAbortResult);
    EXPECT_TRUE(window().isVisible()) << "the operation releases the window itself";
    EXPECT_EQ(ui.shown().at(0).text, "Cancel Printing?");

    progress.step();
    progress.processMessages();
    EXPECT_TRUE(progress.aborted());

    // Opening again clears the recorded cancel.
    progress.open("Printing Report", 2);
    EXPECT_FALSE(progress.aborted());
}

TEST_F(PrintProgressWindowTest, EscapeAsksAsTheButtonDoes)
{
    progress.open("Printing Report", 3);
    ui.queueAnswer("No");
    pressEscape();
    EXPECT_FALSE(progress.aborted());
    EXPECT_TRUE(window().isVisible()) << "Esc must not close the window";

    ui.queueAnswer("Yes");
    pressEscape();
    EXPECT_TRUE(progress.aborted());
    EXPECT_EQ(ui.shown().size(), 2u);
}

TEST_F(PrintProgressWindowTest, ClosingTheWindowAsksAndClosesOnlyOnYes)
{
    progress.open("Printing Report", 3);
    ui.queueAnswer("No");
    // close() returns false after a No, so the window stays up and keeps its on-top flag.
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(onTop());
    EXPECT_FALSE(progress.aborted());

    ui.queueAnswer("Yes");
    EXPECT_TRUE(window().close());
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(progress.aborted());
    EXPECT_EQ(ui.shown().size(), 2u);
}
