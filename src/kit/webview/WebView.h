#pragma once
// The bridge to the publisher's web-view plug-in. OpenWebView makes an object "WebView" with this
// component, which receives the plug-in's notices (handed to the main thread through
// ExecutionHelper and raised at the next frame's Update) and destroys itself when the page has
// closed. Main thread. Used by the survey; the host installs the plug-in (SetPlugin).

#include "engine/Behaviour.h"
#include "engine/Delegate.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {
class IWebViewPlugin;
}

namespace KestrovaHelper {

class WebView final : public Eng::Behaviour {
public:
    enum class Orientation : int32_t { Unspecified = -1, Landscape = 0, Portrait = 1 };

    static constexpr const char* OBJECT_NAME = "WebView";
    static constexpr const char* TITLE_BAR_STYLE = "default";
    static constexpr const char* NO_TITLE_BAR_STYLE = "notitle";

    // Not owned; the host keeps it alive while the kit runs. Returns the one installed before;
    // nullptr uninstalls (no page can then open).
    static Platform::IWebViewPlugin* SetPlugin(Platform::IWebViewPlugin* plugin);
    static Platform::IWebViewPlugin* Plugin();

    // Shows the page and returns the component, valid until the page has closed; nullptr (with a
    // warning) when no plug-in is installed or it could not show the page. Needs a running engine
    // with ExecutionHelper activatable.
    static WebView* OpenWebView(const std::string& url, const std::string& title, const std::string& closeButtonText,
                                bool displayTitleBar, bool allowScroll, Orientation orientation, bool interceptMailTo,
                                const std::string& deepLinkScheme);

    // Asks the plug-in to close the page; HasClosed follows when it has.
    void Close();

    // The plug-in's notices, on the main thread.
    void OnOpen(const std::string& parameter);
    // Raises HasClosed, then destroys the object.
    void OnClose(const std::string& parameter);
    void OnStore(const std::string& parameter);
    void OnMailTo(const std::string& parameter);

    Eng::Event<const std::string&> HasOpened;
    Eng::Event<const std::string&> HasClosed;
    Eng::Event<const std::string&> StoreHasOpened;
    Eng::Event<const std::string&> MailToHasOpened;

    bool IsClosed() const { return m_Closed; }

    // Tests and the registry's teardown: nothing of a page outlives its object, and the installed
    // plug-in is the host's, so this keeps it; tests that install their own restore the previous.
    static void ResetForTests();

    WebView();
    ~WebView() override;

private:
    class Listener;

    // Notices that arrive after the object is gone are dropped through it.
    std::shared_ptr<Listener> m_Listener;
    bool m_Closed = false;
};

} // namespace KestrovaHelper
