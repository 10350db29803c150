#pragma once
// The publisher's web-view plug-in as the kit sees it: show a page over the game, close it, and
// the plug-in's notices (page opened, closed, a store link or a mail-to link followed). The
// plug-in calls its listener from a thread of its own; the listener must hand the notices to the
// main thread. The host installs one implementation (a stand-in for the desktop and tests).

#include <memory>
#include <string>

namespace Platform {

struct WebViewPage {
    std::string Url;
    std::string Title;
    std::string CloseButtonText;
    // "default" with a title bar, else "notitle".
    std::string TitleBarStyle;
    // -1 unspecified, 0 landscape, 1 portrait.
    int Orientation = -1;
    bool InterceptMailTo = false;
    // Links with this scheme leave the view and go back to the application.
    std::string DeepLinkScheme;
};

class IWebViewListener {
public:
    virtual ~IWebViewListener() = default;
    // Any thread.
    virtual void OnOpen(const std::string& parameter) = 0;
    virtual void OnClose(const std::string& parameter) = 0;
    virtual void OnStore(const std::string& parameter) = 0;
    virtual void OnMailTo(const std::string& parameter) = 0;
};

class IWebViewPlugin {
public:
    virtual ~IWebViewPlugin() = default;
    // Shows the page; the listener hears about it until the page has closed. False when the page
    // could not be shown (no listener call follows then). A page shown while another is open
    // replaces it (the earlier one is reported closed).
    virtual bool Show(const WebViewPage& page, std::shared_ptr<IWebViewListener> listener) = 0;
    // Closes the open page, if any; its listener hears OnClose.
    virtual void Close() = 0;
};

} // namespace Platform
