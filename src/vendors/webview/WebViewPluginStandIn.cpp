/*
 * Tracks at most one open web page and queues the listener's events on a worker thread in the
 * order they happen. Show, the close methods and the link methods change state under m_Mutex and
 * post the matching callback, which runs later without that lock. Each callback holds its own
 * reference to the listener.
 */
#include "vendors/webview/WebViewPluginStandIn.h"

namespace Vendors {

bool WebViewPluginStandIn::Show(const Platform::WebViewPage& page, std::shared_ptr<Platform::IWebViewListener> listener)
{
    std::lock_guard lock(m_Mutex);
    // Recorded before the checks, so refused pages appear in ShownPages too.
    m_ShownPages.push_back(page);
    if (!m_ShowSucceeds || !listener)
        return false;
    // The old page's close event is queued ahead of the new page's open event, so a listener sees
    // them in that order.
    if (m_OpenPage)
        CloseOpenPageLocked();
    m_OpenPage = page;
    m_Listener = listener;
    m_Worker.Post(m_Delay, [listener, url = page.Url] { listener->OnOpen(url); });
    return true;
}

void WebViewPluginStandIn::Close()
{
    std::lock_guard lock(m_Mutex);
    // Counts requests made even with no page open; UserCloses leaves this count alone.
    ++m_CloseRequests;
    CloseOpenPageLocked();
}

void WebViewPluginStandIn::UserCloses()
{
    std::lock_guard lock(m_Mutex);
    CloseOpenPageLocked();
}

// Needs m_Mutex held by the caller. The callback captures copies of the listener and the address,
// because both members are cleared right after.
void WebViewPluginStandIn::CloseOpenPageLocked()
{
    if (!m_OpenPage)
        return;
    m_Worker.Post(m_Delay, [listener = m_Listener, url = m_OpenPage->Url] { listener->OnClose(url); });
    m_OpenPage.reset();
    m_Listener.reset();
}

void WebViewPluginStandIn::FollowStoreLink(const std::string& link)
{
    std::lock_guard lock(m_Mutex);
    if (!m_OpenPage)
        return;
    m_Worker.Post(m_Delay, [listener = m_Listener, link] { listener->OnStore(link); });
}

void WebViewPluginStandIn::FollowMailToLink(const std::string& link)
{
    std::lock_guard lock(m_Mutex);
    // Mail links reach the listener only if the open page asked for them.
    if (!m_OpenPage || !m_OpenPage->InterceptMailTo)
        return;
    m_Worker.Post(m_Delay, [listener = m_Listener, link] { listener->OnMailTo(link); });
}

void WebViewPluginStandIn::SetShowSucceeds(bool succeeds)
{
    std::lock_guard lock(m_Mutex);
    m_ShowSucceeds = succeeds;
}

void WebViewPluginStandIn::SetCallbackDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_Mutex);
    m_Delay = delay;
}

std::vector<Platform::WebViewPage> WebViewPluginStandIn::ShownPages() const
{
    std::lock_guard lock(m_Mutex);
    return m_ShownPages;
}

std::optional<Platform::WebViewPage> WebViewPluginStandIn::OpenPage() const
{
    std::lock_guard lock(m_Mutex);
    return m_OpenPage;
}

int WebViewPluginStandIn::CloseRequests() const
{
    std::lock_guard lock(m_Mutex);
    return m_CloseRequests;
}

bool WebViewPluginStandIn::WaitForIdle(std::chrono::milliseconds timeout) { return m_Worker.WaitForIdle(timeout); }

} // namespace Vendors
