/*
 * Opens a page through the installed plug-in and turns the plug-in's notices into events on a
 * component. A notice enters through the Listener, is queued with ExecutionHelper, and is
 * delivered on the main thread to the matching On method, which raises the event. The component
 * lives from OpenWebView until the close notice, which marks it closed and destroys its object.
 * The installed plug-in is shared by all pages.
 */
#include "kit/webview/WebView.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "kit/InvalidOperationError.h"
#include "kit/queue/ExecutionHelper.h"
#include "platform/WebView.h"

namespace KestrovaHelper {

namespace {

Platform::IWebViewPlugin* g_Plugin = nullptr;

const char* BoolText(bool value) { return value ? "True" : "False"; }

enum class e_Notice { Open, Close, Store, MailTo };

} // namespace

// Receives the plug-in's notices on its thread and hands them to the main thread, where they
// reach the component if it still exists.
class WebView::Listener final : public Platform::IWebViewListener, public std::enable_shared_from_this<Listener> {
public:
    explicit Listener(WebView* view) : m_View(view) {}

    void OnOpen(const std::string& parameter) override { Enqueue(e_Notice::Open, parameter); }
    void OnClose(const std::string& parameter) override { Enqueue(e_Notice::Close, parameter); }
    void OnStore(const std::string& parameter) override { Enqueue(e_Notice::Store, parameter); }
    void OnMailTo(const std::string& parameter) override { Enqueue(e_Notice::MailTo, parameter); }

private:
    void Enqueue(e_Notice notice, const std::string& parameter)
    {
        try {
            // The queued call holds its own share of the listener, so the listener outlives the
            // component if needed. The parameter is copied because the reference need not last
            // beyond the notice.
            ExecutionHelper::EnqueueExecution([self = shared_from_this(), notice, parameter] {
                self->Deliver(notice, parameter);
            });
        } catch (const Kestrova::InvalidOperationError&) {
            // The engine has ended: nobody is left to hear it.
        }
    }

    // Main thread.
    void Deliver(e_Notice notice, const std::string& parameter) const
    {
        // The component may have been destroyed between queueing and delivery, so it is looked up
        // only now.
        WebView* view = m_View.Get();
        if (!view)
            return;
        switch (notice) {
        case e_Notice::Open: view->OnOpen(parameter); break;
        case e_Notice::Close: view->OnClose(parameter); break;
        case e_Notice::Store: view->OnStore(parameter); break;
        case e_Notice::MailTo: view->OnMailTo(parameter); break;
        }
    }

    // Written once on the main thread before the plug-in sees the listener; read on the main thread.
    const Eng::Ref<WebView> m_View;
};

// The listener must be owned by a shared_ptr from the start, as Enqueue calls shared_from_this.
WebView::WebView() : m_Listener(std::make_shared<Listener>(this)) {}

WebView::~WebView() = default;

Platform::IWebViewPlugin* WebView::SetPlugin(Platform::IWebViewPlugin* plugin)
{
    Platform::IWebViewPlugin* previous = g_Plugin;
    g_Plugin = plugin;
    return previous;
}

Platform::IWebViewPlugin* WebView::Plugin() { return g_Plugin; }

WebView* WebView::OpenWebView(const std::string& url, const std::string& title, const std::string& closeButtonText,
                              bool displayTitleBar, bool allowScroll, Orientation orientation, bool interceptMailTo,
                              const std::string& deepLinkScheme)
{
    Eng::Log::Info("OpenWebView: url: " + url + ": title: " + title + ": closeButtonText: " + closeButtonText +
                   ": displayTitleBar: " + BoolText(displayTitleBar) + ": allowScroll: " + BoolText(allowScroll) +
                   ": orientation: " + std::to_string(static_cast<int32_t>(orientation)) +
                   ": interceptMailTo: " + BoolText(interceptMailTo) + ": deepLinkScheme: " + deepLinkScheme);
    if (!g_Plugin) {
        Eng::Log::Warning("OpenWebView: no web-view plug-in is installed");
        return nullptr;
    }
    // Comes before Show, because from then on the plug-in holds the listener and its notices need
    // ExecutionHelper.
    ExecutionHelper::Activate();
    Eng::Engine& engine = Eng::Engine::Current();
    Eng::GameObject* object = engine.CreateGameObject(OBJECT_NAME);
    engine.DontDestroyOnLoad(object);
    WebView* view = object->AddComponent<WebView>();

    Platform::WebViewPage page;
    page.Url = url;
    page.Title = title;
    page.CloseButtonText = closeButtonText;
    page.TitleBarStyle = displayTitleBar ? TITLE_BAR_STYLE : NO_TITLE_BAR_STYLE;
    // The enum's numbers (-1, 0, 1) go to the plug-in as they are, so renumbering Orientation
    // changes what it receives.
    page.Orientation = static_cast<int32_t>(orientation);
    page.InterceptMailTo = interceptMailTo;
    page.DeepLinkScheme = deepLinkScheme;
    if (!g_Plugin->Show(page, view->m_Listener)) {
        Eng::Log::Warning("OpenWebView: the plug-in could not show the page");
        // Set before the object goes, so that a late close notice neither raises HasClosed nor
        // destroys the object a second time.
        view->m_Closed = true;
        engine.Destroy(object);
        return nullptr;
    }
    Eng::Log::Info("OpenWebView: Opened");
    // Notices wait in the queue until a later Update, so a caller that subscribes right after this
    // returns misses none.
    return view;
}

void WebView::Close()
{
    // The plug-in's Close names no page; without this check a component whose page is gone could
    // close a page opened after it.
    if (m_Closed)
        return;
    if (!g_Plugin) {
        Eng::Log::Warning("WebView.Close: no web-view plug-in is installed");
        return;
    }
    // m_Closed stays false here: only the plug-in's close notice sets it, so IsClosed can still be
    // false after this call.
    g_Plugin->Close();
}

void WebView::OnOpen(const std::string& parameter)
{
    Eng::Log::Info("OnOpen: parameter: " + parameter);
    HasOpened.Invoke(parameter);
}

void WebView::OnClose(const std::string& parameter)
{
    // A repeated close notice must not raise HasClosed or destroy the object again.
    if (m_Closed)
        return;
    Eng::Log::Info("OnClose: parameter: " + parameter);
    // Set before the event, so a handler sees IsClosed as true and its call to Close does nothing.
    m_Closed = true;
    HasClosed.Invoke(parameter);
    // Comes last because the handlers of HasClosed may still use the component.
    GetEngine().Destroy(&GetGameObject());
}

void WebView::OnStore(const std::string& parameter)
{
    Eng::Log::Info("OnStore: parameter: " + parameter);
    StoreHasOpened.Invoke(parameter);
}

void WebView::OnMailTo(const std::string& parameter)
{
    Eng::Log::Info("OnMailTo: parameter: " + parameter);
    MailToHasOpened.Invoke(parameter);
}

void WebView::ResetForTests() {}

} // namespace KestrovaHelper
