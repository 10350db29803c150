// The review dialog stand-in answers every request once, from its own thread, as scripted.

#include "vendors/review/ReviewDialogStandIn.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(ReviewDialogStandInTest, AnswersEachRequestOnceFromItsOwnThread)
{
    Vendors::ReviewDialogStandIn dialog;
    std::mutex mutex;
    std::vector<bool> answers;
    std::vector<std::thread::id> threads;
    // Runs on the dialog's thread, so both lists are filled under the mutex that the test also
    // takes before reading them.
    const auto record = [&](bool shown) {
        std::lock_guard lock(mutex);
        answers.push_back(shown);
        threads.push_back(std::this_thread::get_id());
    };
    dialog.ShowReviewDialog(record);
    // Changed after the first request and before the second. The first keeps the default answer,
    // true, and the second gets false, which gives the expected {true, false}.
    dialog.SetAnswer(false);
    dialog.SetDelay(std::chrono::milliseconds(1));
    dialog.ShowReviewDialog(record);
    ASSERT_TRUE(dialog.WaitForIdle());
    std::lock_guard lock(mutex);
    EXPECT_EQ(answers, (std::vector<bool>{true, false})) << "each request keeps the answer scripted when it was made";
    for (const auto& id : threads)
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(dialog.RequestCount(), 2);
}

} // namespace
