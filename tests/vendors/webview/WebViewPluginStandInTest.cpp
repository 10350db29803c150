// The web-view plug-in stand-in and its callback thread: notices come in order, from another
// thread, after their delay, and only for what the page would really report.

#include "vendors/webview/CallbackWorker.h"
#include "vendors/webview/WebViewPluginStandIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Collects notices with the thread they came on.
class RecordingListener final : public Platform::IWebViewListener {
public:
    void OnOpen(const std::string& parameter) override { Record("open " + parameter); }
    void OnClose(const std::string& parameter) override { Record("close " + parameter); }
    void OnStore(const std::string& parameter) override { Record("store " + parameter); }
    void OnMailTo(const std::string& parameter) override { Record("mailto " + parameter); }

    std::vector<std::string> Notices() const
    {
        std::lock_guard lock(m_Mutex);
        return m_Notices;
    }
    // Also true when no notice came at all, so it means something only next to a check of the
    // notices themselves.
    bool AllOffThread(std::thread::id caller) const
    {
        std::lock_guard lock(m_Mutex);
        for (const auto& id : m_Threads)
            if (id == caller)
                return false;
        return true;
    }

private:
    // Both lists grow together under one lock, so the entries at the same index belong to the same
    // notice.
    void Record(std::string notice)
    {
        std::lock_guard lock(m_Mutex);
        m_Notices.push_back(std::move(notice));
        m_Threads.push_back(std::this_thread::get_id());
    }

    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Notices;
    std::vector<std::thread::id> m_Threads;
};

// Sets just the two fields these tests depend on; the others keep their defaults.
Platform::WebViewPage Page(std::string url, bool interceptMailTo)
{
    Platform::WebViewPage page;
    page.Url = std::move(url);
    page.InterceptMailTo = interceptMailTo;
    return page;
}

TEST(CallbackWorkerTest, RunsCallbacksInOrderAfterTheirDelays)
{
    Vendors::CallbackWorker worker;
    std::mutex mutex;
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
        worker.Post(std::chrono::milliseconds(i % 2), [&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
        });
    ASSERT_TRUE(worker.WaitForIdle(std::chrono::seconds(10)));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(worker.Idle());
}

TEST(CallbackWorkerTest, DestroyingItDropsWhatIsStillWaiting)
{
    // Declared outside the block so that it outlives the worker whose callback refers to it.
    std::atomic<bool> ran = false;
    {
        Vendors::CallbackWorker worker;
        worker.Post(std::chrono::hours(1), [&] { ran = true; });
    } // joins at once instead of waiting the hour out
    EXPECT_FALSE(ran);
}

TEST(WebViewPluginStandInTest, ReportsThePagesLifeFromItsOwnThread)
{
    Vendors::WebViewPluginStandIn plugin;
    auto listener = std::make_shared<RecordingListener>();
    // The page intercepts mail links, which the "mailto" notice below depends on.
    ASSERT_TRUE(plugin.Show(Page("https://a.example", true), listener));
    plugin.FollowStoreLink("market://x");
    plugin.FollowMailToLink("mailto:a@b.example");
    plugin.Close();
    plugin.Close(); // nothing open any more
    plugin.FollowStoreLink("market://late");
    ASSERT_TRUE(plugin.WaitForIdle());
    EXPECT_EQ(listener->Notices(), (std::vector<std::string>{"open https://a.example", "store market://x",
                                                             "mailto mailto:a@b.example", "close https://a.example"}));
    EXPECT_TRUE(listener->AllOffThread(std::this_thread::get_id()));
    // Both calls to Close() are counted, though only the first had a page to close and gave a
    // notice.
    EXPECT_EQ(plugin.CloseRequests(), 2);
    EXPECT_FALSE(plugin.OpenPage());
}

TEST(WebViewPluginStandInTest, MailToLinksAreReportedOnlyWhenThePageInterceptsThem)
{
    Vendors::WebViewPluginStandIn plugin;
    auto listener = std::make_shared<RecordingListener>();
    ASSERT_TRUE(plugin.Show(Page("https://a.example", false), listener));
    plugin.FollowMailToLink("mailto:a@b.example");
    // Closing from the user's side gives the same "close" notice as Close() does in the test
    // above.
    plugin.UserCloses();
    ASSERT_TRUE(plugin.WaitForIdle());
    EXPECT_EQ(listener->Notices(), (std::vector<std::string>{"open https://a.example", "close https://a.example"}));
}

TEST(WebViewPluginStandInTest, ARefusedPageSendsNothing)
{
    Vendors::WebViewPluginStandIn plugin;
    plugin.SetShowSucceeds(false);
    auto listener = std::make_shared<RecordingListener>();
    EXPECT_FALSE(plugin.Show(Page("https://a.example", false), listener));
    // The refused page never became open, so there is nothing to close and no notice to send.
    plugin.UserCloses();
    ASSERT_TRUE(plugin.WaitForIdle());
    EXPECT_TRUE(listener->Notices().empty());
    EXPECT_EQ(plugin.ShownPages().size(), 1u) << "the attempt is recorded";
}

} // namespace
