#pragma once
// The web-view plug-in as a stand-in: it "shows" a page by recording it and reports the page
// opened from its own thread after a delay, as the plug-in does; the user's actions (closing the
// page, following a store or mail-to link) are scripted by the test or the desktop host. Tests
// choose whether showing succeeds and the delay of every notice, and wait for the notices with
// WaitForIdle. Thread-safe.

#include "vendors/webview/CallbackWorker.h"
#include "platform/WebView.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Vendors {

class WebViewPluginStandIn final : public Platform::IWebViewPlugin {
public:
    WebViewPluginStandIn() = default;
    ~WebViewPluginStandIn() override = default;

    bool Show(const Platform::WebViewPage& page, std::shared_ptr<Platform::IWebViewListener> listener) override;
    void Close() override;

    // Scripting.
    void SetShowSucceeds(bool succeeds);
    void SetCallbackDelay(std::chrono::milliseconds delay);
    // The user closes the open page (the close button, the back key).
    void UserCloses();
    // The page follows a store link or a mail-to link (the latter reported only when the page
    // intercepts mail-to links).
    void FollowStoreLink(const std::string& link);
    void FollowMailToLink(const std::string& link);

    // What was asked of it.
    std::vector<Platform::WebViewPage> ShownPages() const;
    std::optional<Platform::WebViewPage> OpenPage() const;
    int CloseRequests() const;
    bool WaitForIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    // Reports the open page closed and forgets it; call with the lock held.
    void CloseOpenPageLocked();

    mutable std::mutex m_Mutex;
    bool m_ShowSucceeds = true;
    std::chrono::milliseconds m_Delay{0};
    std::vector<Platform::WebViewPage> m_ShownPages;
    std::optional<Platform::WebViewPage> m_OpenPage;
    std::shared_ptr<Platform::IWebViewListener> m_Listener;
    int m_CloseRequests = 0;
    // Last: joined first on destruction, while the state above is still alive.
    CallbackWorker m_Worker;
};

} // namespace Vendors
