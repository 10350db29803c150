// The web-view bridge: pages handed to the plug-in, its notices raised on the main thread, and
// the bridge's object gone once the page has closed.

#include "kit/webview/WebView.h"

#include "WebViewFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using KestrovaHelper::WebView;

namespace {

class WebViewTest : public KitTest::WebViewFixture {
protected:
    WebView* Open(bool titleBar = true, bool interceptMailTo = true)
    {
        return WebView::OpenWebView("https://pages.example/help", "Kav", "Done", titleBar, false,
                                    WebView::Orientation::Portrait, interceptMailTo, "ks123abc");
    }

    // Records every notice of the view as "event: parameter".
    void Listen(WebView& view)
    {
        // The handlers write into this fixture. They must be added before the next frame, or the
        // opened notice would be raised with nobody listening.
        view.HasOpened.Add([this](const std::string& text) { Heard.push_back("opened: " + text); });
        view.HasClosed.Add([this](const std::string& text) { Heard.push_back("closed: " + text); });
        view.StoreHasOpened.Add([this](const std::string& text) { Heard.push_back("store: " + text); });
        view.MailToHasOpened.Add([this](const std::string& text) { Heard.push_back("mailto: " + text); });
    }

    std::vector<std::string> Heard;
};

TEST_F(WebViewTest, ThePageIsHandedToThePluginAsAsked)
{
    // Each row pairs the caller's choice with what the plug-in must receive: a title bar gives
    // "default" and none gives "notitle", while the orientations become 1, 0 and -1.
    const struct {
        bool TitleBar;
        WebView::Orientation Orientation;
        const char* Style;
        int OrientationNumber;
    } CASES[] = {
        {true, WebView::Orientation::Portrait, "default", 1},
        {false, WebView::Orientation::Landscape, "notitle", 0},
        {false, WebView::Orientation::Unspecified, "notitle", -1},
    };
    for (const auto& entry : CASES) {
        ASSERT_NE(WebView::OpenWebView("https://pages.example/help", "Kav", "Done", entry.TitleBar, true,
                                       entry.Orientation, true, "ks123abc"),
                  nullptr);
        // No page is closed between rounds, so the newest entry is the one that belongs to this
        // row.
        const Platform::WebViewPage page = Plugin.ShownPages().back();
        EXPECT_EQ(page.Url, "https://pages.example/help");
        EXPECT_EQ(page.Title, "Kav");
        EXPECT_EQ(page.CloseButtonText, "Done");
        EXPECT_EQ(page.TitleBarStyle, entry.Style);
        EXPECT_EQ(page.Orientation, entry.OrientationNumber);
        EXPECT_TRUE(page.InterceptMailTo);
        EXPECT_EQ(page.DeepLinkScheme, "ks123abc");
    }
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "OpenWebView: Opened"));
}

TEST_F(WebViewTest, NoticesFromThePluginsThreadAreRaisedAtTheNextFrame)
{
    WebView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGameObject().Name(), "WebView");
    Listen(*view);
    // Waiting first gives the empty list its meaning: the plug-in has finished its work, yet
    // nothing was raised. Without the wait, Heard could be empty merely because the thread had not
    // answered.
    ASSERT_TRUE(Plugin.WaitForIdle());
    EXPECT_TRUE(Heard.empty()) << "nothing is raised on the plug-in's thread";
    Frames(1);
    EXPECT_EQ(Heard, std::vector<std::string>{"opened: https://pages.example/help"});

    Plugin.FollowStoreLink("market://details?id=com.kav");
    Plugin.FollowMailToLink("mailto:help@kav.example");
    Settle();
    EXPECT_EQ(Heard, (std::vector<std::string>{"opened: https://pages.example/help",
                                               "store: market://details?id=com.kav",
                                               "mailto: mailto:help@kav.example"}));
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "OnStore: parameter: market://details?id=com.kav"));
}

TEST_F(WebViewTest, ClosingRaisesHasClosedOnceAndRemovesTheObject)
{
    WebView* view = Open();
    ASSERT_NE(view, nullptr);
    Listen(*view);
    Settle();
    // Dropping the opened line leaves only what closing causes, so a second closed notice would
    // make the comparison fail.
    Heard.clear();

    view->Close();
    // The request reaches the plug-in within the call, but HasClosed follows only when its answer
    // is settled. After that the object is gone and view must not be used.
    EXPECT_EQ(Plugin.CloseRequests(), 1);
    Settle();
    EXPECT_EQ(Heard, std::vector<std::string>{"closed: https://pages.example/help"});
    EXPECT_EQ(Engine().Find("WebView"), nullptr);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "OnClose: parameter: https://pages.example/help"));
}

TEST_F(WebViewTest, WithoutAPageTheresNoView)
{
    Plugin.SetShowSucceeds(false);
    EXPECT_EQ(Open(), nullptr);
    Frames(1);
    EXPECT_EQ(Engine().Find("WebView"), nullptr) << "the refused view's object is not left behind";

    // The first refusal came from a plug-in that could not show the page; this one comes from
    // having none, which the warning tells apart. TearDown puts the earlier plug-in back.
    WebView::SetPlugin(nullptr);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "no web-view plug-in is installed"));
}

TEST_F(WebViewTest, ANoticeForAViewThatIsGoneIsDropped)
{
    WebView* view = Open();
    ASSERT_NE(view, nullptr);
    Settle();
    // Destroying the object directly bypasses Close, so the plug-in still has its page open and
    // can send a closing notice that has no receiver.
    Engine().Destroy(&view->GetGameObject());
    Frames(1);
    Plugin.UserCloses();
    Settle();
    EXPECT_EQ(Engine().Find("WebView"), nullptr);
    // The missing log line shows that the close handler never ran, not just that no listener heard
    // it.
    EXPECT_FALSE(Log().Contains(Eng::e_LogLevel::Info, "OnClose: parameter:"));
}

TEST_F(WebViewTest, ASecondPageClosesTheFirst)
{
    WebView* first = Open();
    ASSERT_NE(first, nullptr);
    Listen(*first);
    WebView* second = WebView::OpenWebView("https://pages.example/other", "Kav", "Done", true, true,
                                           WebView::Orientation::Unspecified, false, "ks123abc");
    ASSERT_NE(second, nullptr);
    Settle();
    // Only the first view is listened to, so the second page's opened notice does not appear. The
    // closed line carries the first page's address, not that of the page that replaced it.
    EXPECT_EQ(Heard, (std::vector<std::string>{"opened: https://pages.example/help",
                                               "closed: https://pages.example/help"}));
    EXPECT_EQ(Plugin.OpenPage()->Url, "https://pages.example/other");
}

} // namespace
