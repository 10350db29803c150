#pragma once
// The consent screens: a welcome page shown on first start where the data-protection rules apply,
// the pages behind it (confirm, settings, information, access request) and the do-not-sell page.
// Owns its canvas (built by Create from a template, kept across scene changes) and the answers being
// edited; stores them through PrivacyHelper when the player accepts or applies them. Created once by
// the kit facade, which opens it with ShowWelcome at start-up and ShowSettings later. The button
// handlers run in the input phase (the UI system's clicks); the identifier read answers at a queue
// pass. Main thread.
//
// Widget paths: "<Name>/Background", "<Name>/Foreground/<Page>/<Widget>" with pages Welcome, Confirm,
// Settings, Information, Access, Ccpa (PrivacySelector::PageName).

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "kit/privacy/PrivacyScreenTemplate.h"
#include "kit/privacy/PrivacySelector.h"
#include "kit/privacy/PrivacyText.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {
class Engine;
class GameObject;
}

namespace KestrovaUi {

class PrivacyInputField;
class PrivacySwitchSlider;

class PrivacyScreen final : public Eng::Behaviour {
public:
    using PrivacyPage = PrivacySelector::PrivacyPage;

    static constexpr std::string_view DELETE_MODE = "Delete";
    static constexpr std::string_view ACCESS_MODE = "Access";
    static constexpr std::string_view PLATFORM_NAME = "Android";
    static constexpr const char* UNKNOWN_PAGE_MESSAGE = "Unknown privacy page: ";

    // Builds the screen's canvas from the template, hidden, kept across scene changes. Needs a
    // running engine.
    static PrivacyScreen& Create(Eng::Engine& engine, const PrivacyScreenTemplate& screenTemplate);
    // Loads the named template from the content folder and creates the screen; nullptr (the reason
    // logged as an error) when the template does not load.
    static PrivacyScreen* CreateFromTemplate(Eng::Engine& engine, const std::filesystem::path& contentDir,
                                             std::string_view templateName);

    explicit PrivacyScreen(PrivacyScreenTemplate screenTemplate);

    // False (nothing shown) unless the data-protection rules apply and the flow is not complete;
    // else shows the welcome page and calls onComplete once the player is done.
    bool ShowWelcome(std::function<void()> onComplete);
    // Shows the settings page (data-protection regions) or the do-not-sell page (do-not-sell
    // regions) with the stored answers; false elsewhere. onComplete runs once the player is done.
    bool ShowSettings(std::function<void()> onComplete);
    bool CanShowSettings() const;
    // The screen is open (from a Show until it completes).
    bool IsShowing() const { return m_Showing; }

    // Button handlers.
    void OnAccept();
    void OnReject();
    void OnAnalyticsSwitch();
    void OnTrackingSwitch();
    void OnShareSwitch();
    // The close button of a page passes the page's name.
    void OnApplySettings(std::string_view pageName);
    void OnInformation();
    void OnForget();
    void OnAccess();
    void OnBack();
    void OnNameEdited(const std::string& name);
    void OnEmailEdited(const std::string& email);
    void OnSendRequest();
    void OnOpenLink(const std::string& url);

    std::string GetPrivacyText(PrivacyText::Entry entry) const;

    // The edited state.
    bool TrackingAccepted() const { return m_TrackingAccepted; }
    bool AnalyticsAccepted() const { return m_AnalyticsAccepted; }
    bool DoNotSell() const { return m_DoNotSell; }
    const std::string& Name() const { return m_Name; }
    const std::string& Email() const { return m_Email; }
    const std::string& AdvertisingIdentifier() const { return m_AdvertisingIdentifier; }
    bool TrackingEnabled() const { return m_TrackingEnabled; }
    bool Delete() const { return m_Delete; }
    PrivacyPage CurrentPage() const;

    const PrivacyScreenSettings& Settings() const { return m_Template.Settings; }
    PrivacySelector& Selector() const { return *m_Selector.Get(); }
    PrivacySwitchSlider* AnalyticsSlider() const { return m_AnalyticsSlider.Get(); }
    PrivacySwitchSlider* TrackingSlider() const { return m_TrackingSlider.Get(); }
    PrivacySwitchSlider* ShareSlider() const { return m_ShareSlider.Get(); }
    Eng::GameObject* Background() const { return m_Background.Get(); }
    Eng::GameObject* Foreground() const { return m_Foreground.Get(); }

protected:
    void Awake() override;

private:
    void Build();
    void Show(PrivacyPage page, std::function<void()> onComplete);
    void Continue(std::string identifier, bool trackingEnabled);
    void GoTo(PrivacyPage page);
    void RefreshTexts();
    void Complete();

    PrivacyScreenTemplate m_Template;
    bool m_TrackingAccepted = false;
    bool m_AnalyticsAccepted = false;
    bool m_DoNotSell = false;
    std::string m_Name;
    std::string m_Email;
    std::string m_AdvertisingIdentifier;
    bool m_TrackingEnabled = false;
    bool m_Delete = false;
    bool m_Showing = false;
    // Bumped at every Show, so an identifier answer for an earlier showing is ignored.
    unsigned m_ShowGeneration = 0;
    PrivacyPage m_PendingPage = PrivacyPage::Welcome;
    std::function<void()> m_CompletionAction;

    Eng::Ref<Eng::GameObject> m_Background;
    Eng::Ref<Eng::GameObject> m_Foreground;
    Eng::Ref<PrivacySelector> m_Selector;
    Eng::Ref<PrivacySwitchSlider> m_AnalyticsSlider;
    Eng::Ref<PrivacySwitchSlider> m_TrackingSlider;
    Eng::Ref<PrivacySwitchSlider> m_ShareSlider;
    Eng::Ref<PrivacyInputField> m_NameField;
    Eng::Ref<PrivacyInputField> m_EmailField;
    std::vector<Eng::Ref<Eng::GameObject>> m_AndroidOnly;
    std::vector<Eng::Ref<Eng::GameObject>> m_IosOnly;
    std::vector<Eng::Ref<Eng::GameObject>> m_TrackingRelated;
    std::vector<Eng::Ref<PrivacyText>> m_Texts;
};

} // namespace KestrovaUi
