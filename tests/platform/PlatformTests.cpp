/*
 * Checks that TScriptedUiServices answers dialogs from its queue, falls back to defaults when the
 * queue is empty, and records everything shown; it then checks the memory, process and system
 * figures read from the running Linux machine.
 */
#include "platform/ProcessInfo.h"
#include "platform/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orv;

TEST(ScriptedUiServices, AnswersFromTheQueueThenWithTheFirstButton)
{
    TScriptedUiServices ui;
    ui.queueAnswer("no");
    // The queued "no" answers the first question.
    EXPECT_EQ(ui.showMessage("c", "t", TUiServices::Icon::Question, TUiServices::Buttons::YesNo),
              TUiServices::Answer::No);
    // With the queue empty, each message box answers with its first button: Yes here, then Ok.
    EXPECT_EQ(ui.showMessage("c", "t", TUiServices::Icon::Question, TUiServices::Buttons::YesNoCancel),
              TUiServices::Answer::Yes);
    EXPECT_EQ(ui.showMessage("c", "t", TUiServices::Icon::Information, TUiServices::Buttons::OkCancel),
              TUiServices::Answer::Ok);

    ui.queueAnswer("report.pdf");
    EXPECT_EQ(ui.saveFileName("Save", "*.pdf", "x.pdf"), std::optional<std::string>("report.pdf"));
    ui.queueAnswer("Cancel");
    // A queued "Cancel" makes the file dialog return nothing, and with the queue empty the second
    // open also returns nothing rather than a default.
    EXPECT_FALSE(ui.openFileName("Open", "*", "."));
    EXPECT_FALSE(ui.openFileName("Open", "*", "."));

    std::vector<std::string> heard;
    ui.setListener([&](const TScriptedUiServices::Shown& shown) { heard.push_back(shown.kind + ":" + shown.text); });
    ui.openDocument("out.pdf");
    EXPECT_EQ(heard, std::vector<std::string>{"document:out.pdf"});
    // Every call is recorded: three messages, one save, two opens and one document make seven,
    // with the save at index 3.
    ASSERT_EQ(ui.shown().size(), 7u);
    EXPECT_EQ(ui.shown()[3].kind, "save");
}

TEST(ProcessInfo, ReadsThisSystemsFigures)
{
    const MemoryStatus status = readMemoryStatus();
    EXPECT_GT(status.totalPhysical, 0);
    // The page-file total is expected to include physical memory, so it is never below it.
    EXPECT_GE(status.totalPageFile, status.totalPhysical);
    EXPECT_GT(status.availableVirtual, 0);
    EXPECT_LT(status.availableVirtual, status.totalVirtual);

    const auto counters = readProcessCounters();
    ASSERT_TRUE(counters);
    EXPECT_GT(counters->workingSet, 0);
    EXPECT_GE(counters->peakWorkingSet, counters->workingSet);
    // Paged pool is expected to be reported as zero on Linux.
    EXPECT_EQ(counters->pagedPool, 0);
    // The two files the kernel writes agree on the resident size.
    const std::optional<int64_t> resident = residentBytes();
    ASSERT_TRUE(resident);
    // 4 << 20 allows 4 MiB of difference, since the two readings are taken at slightly different
    // moments.
    EXPECT_NEAR(double(*resident), double(counters->workingSet), 4 << 20);

    EXPECT_NE(currentThreadId(), 0);
    const std::string os = operatingSystemLine();
    // The system line must carry both a " (Build " part and the kernel name.
    EXPECT_NE(os.find(" (Build "), std::string::npos);
    EXPECT_NE(os.find("Linux"), std::string::npos);
}
