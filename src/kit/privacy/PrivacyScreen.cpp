/*
 * Builds the consent screen in code from a template and leads the player through its pages to
 * answers stored through PrivacyHelper. Awake builds the pages once and hides them; ShowWelcome
 * and ShowSettings go through Show, which asks for the advertising identifier before Continue
 * opens the page. The switches change working copies held by the screen, which OnApplySettings
 * writes to the store, while OnAccept stores its answers directly. Both end in Complete, which
 * hides the screen and runs the caller's completion.
 */
#include "kit/privacy/PrivacyScreen.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "kit/privacy/AdvertisingIdentifierHelper.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/privacy/PrivacyInputField.h"
#include "kit/privacy/PrivacySwitchSlider.h"
#include "kit/util/EmailHelper.h"
#include "kit/util/OsPlatform.h"

namespace KestrovaUi {

using KestrovaHelper::PrivacyHelper;
using Entry = PrivacyText::Entry;

namespace {

// Empty text counts as blank too, because the search finds nothing there either. Two spaces are
// blank; a space followed by a letter is not.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Lays the widgets of one page from its top edge down, one row under the other.
class PageBuilder {
public:
    // The builder keeps references only, so it must not outlive the layout or the page; Build uses
    // each one inside a single block.
    PageBuilder(Eng::Engine& engine, PrivacyScreen& screen, const PrivacyScreenLayout& layout, Eng::GameObject& page)
        : m_Engine(engine), m_Screen(screen), m_Layout(layout), m_Page(page), m_Cursor(layout.Padding)
    {
    }

    // Adds a full-width row, less the padding on both sides, and moves the cursor below it. With
    // padding 20, spacing 10 and heights of 50, the first row's top is 20 below the page's top
    // edge and the second's is 80 below. Positions are fixed here, so a row that is hidden later
    // leaves its gap.
    Eng::RectTransform& Row(std::string name, float height)
    {
        Eng::RectTransform& rect = Eng::CreateUiObject(m_Engine, std::move(name), m_Page);
        rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        rect.SetSizeDelta({m_Layout.PanelSize.x - 2.0f * m_Layout.Padding, height});
        // Negative because the row hangs from the top anchor and y grows upwards.
        rect.SetAnchoredPosition({0.0f, -m_Cursor});
        m_Cursor += height + m_Layout.Spacing;
        return rect;
    }

    // A text filled from its entry; kept with the screen's texts for refreshing.
    PrivacyText& Label(Eng::GameObject& object, Entry entry, float fontSize,
                       std::vector<Eng::Ref<PrivacyText>>& texts)
    {
        Eng::Text* text = object.AddComponent<Eng::Text>();
        text->SetFontSize(fontSize);
        text->SetColor(m_Layout.TextColor);
        // The row's own graphic (a button's image) takes the touch.
        text->SetRaycastTarget(false);
        PrivacyText* privacyText = object.AddComponent<PrivacyText>(entry, m_Screen);
        texts.emplace_back(privacyText);
        return *privacyText;
    }

    // The text sits on the row object itself, so the returned object is the whole row and can be
    // switched on and off as one.
    Eng::GameObject& Text(std::string name, Entry entry, float height, float fontSize,
                          std::vector<Eng::Ref<PrivacyText>>& texts)
    {
        Eng::RectTransform& rect = Row(std::move(name), height);
        Label(rect.GetGameObject(), entry, fontSize, texts);
        return rect.GetGameObject();
    }

    // Returns the row, which carries the image and the click, with the label as its child. Build
    // puts some of these rows in lists so that they can be shown or hidden later.
    Eng::GameObject& Button(std::string name, Entry entry, std::function<void()> onClick,
                            std::vector<Eng::Ref<PrivacyText>>& texts)
    {
        Eng::RectTransform& rect = Row(std::move(name), m_Layout.ButtonHeight);
        Eng::GameObject& object = rect.GetGameObject();
        object.AddComponent<Eng::Image>()->SetColor(m_Layout.ButtonColor);
        object.AddComponent<Eng::Button>()->OnClick().Add(std::move(onClick));
        Eng::RectTransform& label = Eng::CreateUiObject(m_Engine, "Label", object);
        label.StretchToParent();
        Label(label.GetGameObject(), entry, m_Layout.ButtonFontSize, texts);
        return object;
    }

    // A text on the left and a switch on the right.
    PrivacySwitchSlider& Switch(std::string name, Entry entry, std::vector<Eng::Ref<PrivacyText>>& texts)
    {
        const PrivacySwitchLayout& layout = m_Layout.Switch;
        // The taller of the two decides, so a switch of height 60 in a line of 40 gets a row of 60
        // and does not run into the next one.
        Eng::RectTransform& row = Row(std::move(name), std::max(m_Layout.LineHeight, layout.Size.y));
        Eng::RectTransform& label = Eng::CreateUiObject(m_Engine, "Label", row.GetGameObject());
        label.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        label.SetPivot({0.0f, 0.5f});
        // With stretched anchors the size is relative to the row: in a row 600 wide, a switch of
        // 100 and a spacing of 10 leave the label 490, starting at the left edge.
        label.SetSizeDelta({-(layout.Size.x + m_Layout.Spacing), 0.0f});
        label.SetAnchoredPosition({0.0f, 0.0f});
        Label(label.GetGameObject(), entry, m_Layout.BodyFontSize, texts);

        Eng::RectTransform& track = Eng::CreateUiObject(m_Engine, "Switch", row.GetGameObject());
        track.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
        track.SetPivot({1.0f, 0.5f});
        track.SetSizeDelta(layout.Size);
        track.SetAnchoredPosition({0.0f, 0.0f});
        track.GetGameObject().AddComponent<Eng::Image>()->SetColor(layout.OffColor);
        Eng::Button* button = track.GetGameObject().AddComponent<Eng::Button>();

        Eng::RectTransform& fill = Eng::CreateUiObject(m_Engine, "Fill", track.GetGameObject());
        fill.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        fill.SetPivot({0.0f, 0.5f});
        // The fill starts at the track's left edge and takes its full height. Its width follows
        // from that height: 40 high with an aspect ratio of 1.5 gives 60.
        fill.SetSizeDelta({layout.Size.y * layout.FillAspectRatio, 0.0f});
        fill.SetAnchoredPosition({0.0f, 0.0f});
        Eng::Image* fillImage = fill.GetGameObject().AddComponent<Eng::Image>();
        fillImage->SetColor(layout.OnColor);
        // The fill and the handle lie over the track, whose button has to get the touch, so
        // neither of them takes it.
        fillImage->SetRaycastTarget(false);

        Eng::RectTransform& handle = Eng::CreateUiObject(m_Engine, "Handle", track.GetGameObject());
        handle.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        handle.SetSizeDelta({layout.HandleSize, layout.HandleSize});
        handle.GetGameObject().AddComponent<Eng::Image>()->SetRaycastTarget(false);

        PrivacySwitchSlider* slider = track.GetGameObject().AddComponent<PrivacySwitchSlider>();
        slider->SetSlideDuration(layout.SlideDuration);
        slider->SetSliderPosition(layout.SliderPosition);
        slider->SetSliderOffset(layout.SliderOffset);
        slider->SetFillRatio(layout.FillRatio);
        slider->SetFillAspectRatio(layout.FillAspectRatio);
        slider->SetHandle(&handle);
        slider->SetFill(&fill);
        // Comes after the settings, the handle and the fill have been assigned, so that the first
        // placement can use them.
        slider->SnapToValue();
        // The listener holds a Ref instead of the raw pointer, so a click after the slider is gone
        // does nothing.
        button->OnClick().Add([slider = Eng::Ref<PrivacySwitchSlider>(slider)] {
            if (PrivacySwitchSlider* target = slider.Get())
                target->Switch();
        });
        return *slider;
    }

    // The label is not added to the screen's texts: it shows what the player typed, not an entry,
    // and RefreshTexts must leave it alone.
    PrivacyInputField& Field(std::string name)
    {
        Eng::RectTransform& rect = Row(std::move(name), m_Layout.FieldHeight);
        Eng::GameObject& object = rect.GetGameObject();
        object.AddComponent<Eng::Image>();
        PrivacyInputField* field = object.AddComponent<PrivacyInputField>();
        Eng::RectTransform& label = Eng::CreateUiObject(m_Engine, "Text", object);
        label.StretchToParent();
        Eng::Text* text = label.GetGameObject().AddComponent<Eng::Text>();
        text->SetFontSize(m_Layout.BodyFontSize);
        text->SetColor(m_Layout.TextColor);
        text->SetRaycastTarget(false);
        field->SetLabel(text);
        return *field;
    }

    // Rows that take each other's place (one platform's text or the other's) share one slot.
    void Back(float height) { m_Cursor -= height + m_Layout.Spacing; }

private:
    Eng::Engine& m_Engine;
    PrivacyScreen& m_Screen;
    const PrivacyScreenLayout& m_Layout;
    Eng::GameObject& m_Page;
    // Distance from the page's top edge down to the top of the next row.
    float m_Cursor;
};

} // namespace

PrivacyScreen& PrivacyScreen::Create(Eng::Engine& engine, const PrivacyScreenTemplate& screenTemplate)
{
    Eng::Canvas& canvas = Eng::CreateCanvasObject(engine, screenTemplate.Name);
    canvas.SetSortOrder(screenTemplate.Layout.SortOrder);
    // The whole panel stays on screen in a landscape or square window too.
    canvas.SetMatch(Eng::e_CanvasMatch::Fit);
    // Keeps the screen alive across scene loads, so one instance can serve the consent flow at
    // start-up and the settings later.
    engine.DontDestroyOnLoad(&canvas.GetGameObject());
    return *canvas.GetGameObject().AddComponent<PrivacyScreen>(screenTemplate);
}

// A template that fails to load is logged and gives nullptr, and no canvas is created, so callers
// have to check the result.
PrivacyScreen* PrivacyScreen::CreateFromTemplate(Eng::Engine& engine, const std::filesystem::path& contentDir,
                                                 std::string_view templateName)
{
    auto loaded = LoadPrivacyScreenTemplate(contentDir, templateName);
    if (!loaded.Ok()) {
        Eng::Log::Error(loaded.Error());
        return nullptr;
    }
    return &Create(engine, loaded.Value());
}

// The screen keeps its own template, because the texts and the request e-mail read its settings
// long after Create has returned.
PrivacyScreen::PrivacyScreen(PrivacyScreenTemplate screenTemplate) : m_Template(std::move(screenTemplate)) {}

// Build has to come first, since it creates the objects and fills the lists used below. The screen
// then stays hidden until Show.
void PrivacyScreen::Awake()
{
    Build();
    m_Background->SetActive(false);
    m_Foreground->SetActive(false);
    // The two reset buttons occupy the same slot on the access page, so one kind is shown and the
    // other hidden.
    for (const auto& object : m_AndroidOnly)
        if (Eng::GameObject* shown = object.Get())
            shown->SetActive(true);
    for (const auto& object : m_IosOnly)
        if (Eng::GameObject* hidden = object.Get())
            hidden->SetActive(false);
}

// Each block fills one page with a builder of its own, so the rows start again at the top of every
// page. The order of calls within a block is the order of the rows from top to bottom, and
// changing it moves the widgets.
void PrivacyScreen::Build()
{
    Eng::Engine& engine = GetEngine();
    const PrivacyScreenLayout& layout = m_Template.Layout;
    const PrivacyScreenSettings& settings = m_Template.Settings;

    Eng::RectTransform& background = Eng::CreateUiObject(engine, "Background", GetGameObject());
    background.StretchToParent();
    // Blocks the game's widgets behind the screen.
    background.GetGameObject().AddComponent<Eng::Image>()->SetColor(layout.BackgroundColor);
    m_Background = &background.GetGameObject();

    // Separate from the background, because Show raises the background at once while the
    // foreground with the pages waits for the identifier.
    Eng::RectTransform& foreground = Eng::CreateUiObject(engine, "Foreground", GetGameObject());
    foreground.StretchToParent();
    m_Foreground = &foreground.GetGameObject();
    m_Selector = foreground.GetGameObject().AddComponent<PrivacySelector>();

    // Creates a page under the foreground and registers it with the selector, which must already
    // exist. A page that is not registered here could not be chosen through GoTo.
    auto page = [&](PrivacyPage id) -> Eng::GameObject& {
        Eng::RectTransform& rect =
            Eng::CreateUiObject(engine, PrivacySelector::PageName(id), foreground.GetGameObject());
        rect.SetSizeDelta(layout.PanelSize);
        rect.GetGameObject().AddComponent<Eng::Image>()->SetColor(layout.PanelColor);
        m_Selector->AddPage(id, rect.GetGameObject());
        return rect.GetGameObject();
    };
    auto& texts = m_Texts;

    {
        PageBuilder welcome(engine, *this, layout, page(PrivacyPage::Welcome));
        welcome.Text("Title", Entry::WelcomeTitle, layout.TitleHeight, layout.TitleFontSize, texts);
        welcome.Text("Body", Entry::WelcomeBody, layout.BodyHeight, layout.BodyFontSize, texts);
        welcome.Button("AcceptButton", Entry::AcceptButton, [this] { OnAccept(); }, texts);
        welcome.Button("RejectButton", Entry::RejectButton, [this] { OnReject(); }, texts);
    }
    {
        PageBuilder confirm(engine, *this, layout, page(PrivacyPage::Confirm));
        confirm.Text("Title", Entry::ConfirmTitle, layout.TitleHeight, layout.TitleFontSize, texts);
        confirm.Text("Body", Entry::ConfirmBody, layout.LineHeight, layout.BodyFontSize, texts);
        confirm.Text("Analytics", Entry::ConfirmAnalytics, layout.LineHeight, layout.BodyFontSize, texts);
        confirm.Text("BugTracking", Entry::ConfirmBugTracking, layout.LineHeight, layout.BodyFontSize, texts);
        confirm.Text("Targetted", Entry::ConfirmTargetted, layout.LineHeight, layout.BodyFontSize, texts);
        confirm.Text("Age", Entry::ConfirmAge, layout.LineHeight, layout.BodyFontSize, texts);
        confirm.Button("AcceptButton", Entry::AcceptButton, [this] { OnAccept(); }, texts);
        confirm.Button("RejectButton", Entry::RejectButton, [this] { OnReject(); }, texts);
    }
    {
        PageBuilder settingsPage(engine, *this, layout, page(PrivacyPage::Settings));
        settingsPage.Text("Title", Entry::SettingsTitle, layout.TitleHeight, layout.TitleFontSize, texts);
        settingsPage.Text("Body", Entry::SettingsBody, layout.BodyHeight, layout.BodyFontSize, texts);
        // The switch reports a press and OnAnalyticsSwitch decides the new value. The slider is
        // also remembered so that ShowSettings and OnReject can set it without a press.
        PrivacySwitchSlider& analytics = settingsPage.Switch("Analytics", Entry::SettingsAnalytics, texts);
        analytics.OnSwitch().Add([this] { OnAnalyticsSwitch(); });
        m_AnalyticsSlider = &analytics;
        PrivacySwitchSlider& ads = settingsPage.Switch("Ads", Entry::SettingsAds, texts);
        ads.OnSwitch().Add([this] { OnTrackingSwitch(); });
        m_TrackingSlider = &ads;
        settingsPage.Button("InformationButton", Entry::SettingsInformation, [this] { OnInformation(); }, texts);
        // The page name tells OnApplySettings which answers to store; the CCPA page's close button
        // uses the same handler with its own name.
        settingsPage.Button("CloseButton", Entry::SettingsClose,
                            [this] { OnApplySettings(PrivacySelector::PageName(PrivacyPage::Settings)); }, texts);
    }
    {
        PageBuilder information(engine, *this, layout, page(PrivacyPage::Information));
        information.Text("Title", Entry::InformationTitle, layout.TitleHeight, layout.TitleFontSize, texts);
        // The address is copied into the listener, which runs long after Build and its local
        // references are gone.
        information.Button("PrivacyLink", Entry::InformationPrivacy,
                           [this, url = settings.PrivacyPolicyUrl] { OnOpenLink(url); }, texts);
        information.Button("PartnerLink", Entry::InformationPartner,
                           [this, url = settings.PartnerPoliciesUrl] { OnOpenLink(url); }, texts);
        // The rows in this list are active only while tracking is enabled; Continue sets them each
        // time the screen opens. Without an identifier there is nothing to name in a data request.
        m_TrackingRelated.emplace_back(
            &information.Button("ForgetButton", Entry::InformationForget, [this] { OnForget(); }, texts));
        m_TrackingRelated.emplace_back(
            &information.Button("AccessButton", Entry::InformationAccess, [this] { OnAccess(); }, texts));
        information.Button("BackButton", Entry::InformationBack, [this] { OnBack(); }, texts);
    }
    {
        PageBuilder access(engine, *this, layout, page(PrivacyPage::Access));
        access.Text("Title", Entry::AccessTitle, layout.TitleHeight, layout.TitleFontSize, texts);
        access.Text("Body", Entry::AccessBody, layout.LineHeight, layout.BodyFontSize, texts);
        m_TrackingRelated.emplace_back(
            &access.Text("Idfa", Entry::AccessIdfa, layout.LineHeight, layout.BodyFontSize, texts));
        m_IosOnly.emplace_back(&access.Button("ResetIos", Entry::AccessResetIos,
                                              [this, url = settings.IosHelpUrl] { OnOpenLink(url); }, texts));
        // Takes back exactly what the iOS button advanced, so the Android button lands in its
        // place. With height 50 and spacing 10, a cursor of 300 goes to 360 and back to 300. The
        // height passed must match the row just added, or the rows below shift.
        access.Back(layout.ButtonHeight);
        m_AndroidOnly.emplace_back(&access.Button("ResetAndroid", Entry::AccessResetAndroid,
                                                  [this, url = settings.AndroidHelpUrl] { OnOpenLink(url); }, texts));
        PrivacyInputField& name = access.Field("NameField");
        name.OnEdited().Add([this](const std::string& text) { OnNameEdited(text); });
        m_NameField = &name;
        PrivacyInputField& email = access.Field("EmailField");
        email.OnEdited().Add([this](const std::string& text) { OnEmailEdited(text); });
        m_EmailField = &email;
        access.Button("SendButton", Entry::AccessSend, [this] { OnSendRequest(); }, texts);
        access.Button("BackButton", Entry::AccessBack, [this] { OnBack(); }, texts);
    }
    {
        PageBuilder ccpa(engine, *this, layout, page(PrivacyPage::Ccpa));
        ccpa.Text("Title", Entry::CcpaTitle, layout.TitleHeight, layout.TitleFontSize, texts);
        ccpa.Text("Body", Entry::CcpaBody, layout.BodyHeight, layout.BodyFontSize, texts);
        // This switch shows sharing, the opposite of the stored do-not-sell answer, so its value
        // is inverted wherever it is set.
        PrivacySwitchSlider& share = ccpa.Switch("Share", Entry::CcpaShare, texts);
        share.OnSwitch().Add([this] { OnShareSwitch(); });
        m_ShareSlider = &share;
        ccpa.Button("CloseButton", Entry::SettingsClose,
                    [this] { OnApplySettings(PrivacySelector::PageName(PrivacyPage::Ccpa)); }, texts);
    }
}

// The same condition decides in ShowSettings whether there is a page to open, so the two have to
// change together.
bool PrivacyScreen::CanShowSettings() const
{
    return PrivacyHelper::GdprApplicable() || PrivacyHelper::CcpaApplicable();
}

// Opens the welcome page only in a GDPR region and only until the consent is stored as complete.
// When it returns false, onComplete is dropped without being called, so the caller has to carry on
// by itself.
bool PrivacyScreen::ShowWelcome(std::function<void()> onComplete)
{
    if (!PrivacyHelper::GdprApplicable() || PrivacyHelper::GdprComplete())
        return false;
    if (m_Showing) {
        Eng::Log::Warning("PrivacyScreen: already showing; the welcome page is not opened again");
        return false;
    }
    Show(PrivacyPage::Welcome, std::move(onComplete));
    return true;
}

// Returns false, without keeping or calling onComplete, when the screen is already showing or
// neither regime applies.
bool PrivacyScreen::ShowSettings(std::function<void()> onComplete)
{
    if (m_Showing) {
        Eng::Log::Warning("PrivacyScreen: already showing; the settings page is not opened again");
        return false;
    }
    // The working copies are read afresh at each opening, so the switches start from the stored
    // answers and not from what an earlier visit left behind.
    m_TrackingAccepted = PrivacyHelper::GdprAcceptedTracking();
    m_AnalyticsAccepted = PrivacyHelper::GdprAcceptedAnalytics();
    m_DoNotSell = PrivacyHelper::CcpaDoNotSell();
    // Snaps after setting the value, so the switches stand in their place when the page appears
    // instead of sliding there.
    auto set = [](const Eng::Ref<PrivacySwitchSlider>& slider, bool value) {
        if (PrivacySwitchSlider* target = slider.Get()) {
            target->SetValue(value);
            target->SnapToValue();
        }
    };
    set(m_AnalyticsSlider, m_AnalyticsAccepted);
    set(m_TrackingSlider, m_TrackingAccepted);
    set(m_ShareSlider, !m_DoNotSell);
    if (PrivacyHelper::GdprApplicable())
        Show(PrivacyPage::Settings, std::move(onComplete));
    else if (PrivacyHelper::CcpaApplicable())
        Show(PrivacyPage::Ccpa, std::move(onComplete));
    else
        return false;
    return true;
}

// Opens in two steps: the background goes up now, and the page follows once the identifier is
// known or cannot be had. m_Showing is set before the request, so a second Show call from
// ShowWelcome or ShowSettings is refused during the wait.
void PrivacyScreen::Show(PrivacyPage page, std::function<void()> onComplete)
{
    m_CompletionAction = std::move(onComplete);
    m_Showing = true;
    m_Background->SetActive(true);
    // Numbers this opening, because m_Showing alone cannot tell it from a later one. If opening 1
    // completes and opening 2 starts before the first answer arrives, that answer carries 1, finds
    // 2 and is dropped.
    const unsigned generation = ++m_ShowGeneration;
    const Eng::Ref<PrivacyScreen> self(this);
    const bool started = KestrovaHelper::AdvertisingIdentifierHelper::RequestIdentifier(
        [self, generation, page](const std::string& identifier, bool trackingEnabled, const std::string& error) {
            PrivacyScreen* screen = self.Get();
            // The screen went, or completed and opened again, while the read was on its way.
            if (!screen || !screen->m_Showing || screen->m_ShowGeneration != generation)
                return;
            if (!error.empty())
                Eng::Log::Warning("PrivacyScreen: the advertising identifier could not be read: " + error);
            // A failed read still opens the page, so the player is not left behind the bare
            // background. Tracking then counts as disabled, even if the service reported it
            // enabled.
            screen->m_PendingPage = page;
            screen->Continue(identifier, trackingEnabled && error.empty());
        });
    // No callback will come in this case, so the page is opened here, before Show returns, with an
    // empty identifier and tracking off.
    if (!started) {
        m_PendingPage = page;
        Continue({}, false);
    }
}

// The identifier and the tracking flag are set before GoTo, because the texts it refreshes include
// the identifier itself.
void PrivacyScreen::Continue(std::string identifier, bool trackingEnabled)
{
    m_AdvertisingIdentifier = std::move(identifier);
    m_TrackingEnabled = trackingEnabled;
    m_Foreground->SetActive(true);
    for (const auto& object : m_TrackingRelated)
        if (Eng::GameObject* related = object.Get())
            related->SetActive(m_TrackingEnabled);
    GoTo(m_PendingPage);
}

// Every page change refreshes the texts, since some depend on the screen's state, such as the
// access page's title on m_Delete. Handlers therefore change that state first and call GoTo
// afterwards.
void PrivacyScreen::GoTo(PrivacyPage page)
{
    m_Selector->SelectPage(page);
    RefreshTexts();
}

// Covers the texts of all pages, hidden ones included; a text that no longer exists is skipped.
void PrivacyScreen::RefreshTexts()
{
    for (const auto& text : m_Texts)
        if (PrivacyText* target = text.Get())
            target->Refresh();
}

PrivacyScreen::PrivacyPage PrivacyScreen::CurrentPage() const { return m_Selector->CurrentPage(); }

// Hides the screen and clears its state before running the completion, so the completion may open
// the screen again. Were it called first, that new opening would be refused as already showing.
void PrivacyScreen::Complete()
{
    m_Background->SetActive(false);
    m_Foreground->SetActive(false);
    m_Showing = false;
    // Moved to a local and the member emptied, so a completion runs once, and one installed by a
    // new Show during the call is not overwritten.
    std::function<void()> completion = std::move(m_CompletionAction);
    m_CompletionAction = nullptr;
    if (completion)
        completion();
}

// Serves the accept button of both the welcome and the confirm page. The answers are stored before
// Complete, so the caller's completion already reads the new ones. The working copies are left
// alone, as ShowSettings loads them again.
void PrivacyScreen::OnAccept()
{
    PrivacyHelper::SetGdprAgeConfirmed(true);
    PrivacyHelper::SetGdprAcceptedTracking(true);
    PrivacyHelper::SetGdprAcceptedAnalytics(true);
    PrivacyHelper::SetGdprComplete(true);
    Complete();
}

// Stores nothing; it leads one page further each time, from welcome to confirm and from confirm to
// settings. The answers are written when the settings page is closed.
void PrivacyScreen::OnReject()
{
    switch (CurrentPage()) {
    case PrivacyPage::Welcome:
        GoTo(PrivacyPage::Confirm);
        break;
    case PrivacyPage::Confirm:
        m_AnalyticsAccepted = true;
        m_TrackingAccepted = true;
        // The switches are set along with the working copies, because the handlers flip the
        // copies: if the two differed, the first press would not change what the player sees.
        for (const auto& slider : {m_AnalyticsSlider, m_TrackingSlider})
            if (PrivacySwitchSlider* target = slider.Get()) {
                target->SetValue(true);
                target->SnapToValue();
            }
        GoTo(PrivacyPage::Settings);
        break;
    // The other pages have no reject button, so a call there changes nothing.
    default:
        break;
    }
}

// The working copy decides and the slider follows it: a press while it is true makes it false and
// moves the switch to off. The store is not touched until OnApplySettings.
void PrivacyScreen::OnAnalyticsSwitch()
{
    m_AnalyticsAccepted = !m_AnalyticsAccepted;
    if (PrivacySwitchSlider* slider = m_AnalyticsSlider.Get())
        slider->SetValue(m_AnalyticsAccepted);
}

void PrivacyScreen::OnTrackingSwitch()
{
    m_TrackingAccepted = !m_TrackingAccepted;
    if (PrivacySwitchSlider* slider = m_TrackingSlider.Get())
        slider->SetValue(m_TrackingAccepted);
}

// The slider gets the inverse of the flag. Pressing it while sharing is on turns m_DoNotSell from
// false to true and the switch to off.
void PrivacyScreen::OnShareSwitch()
{
    m_DoNotSell = !m_DoNotSell;
    if (PrivacySwitchSlider* slider = m_ShareSlider.Get())
        slider->SetValue(!m_DoNotSell);
}

// Writes just the answers that belong to the closed page, so closing the CCPA page leaves the
// stored GDPR answers unchanged, and the other way round. An unknown name is logged and stores no
// answer, but the screen still closes.
void PrivacyScreen::OnApplySettings(std::string_view pageName)
{
    if (pageName == PrivacySelector::PageName(PrivacyPage::Ccpa)) {
        PrivacyHelper::SetCcpaDoNotSell(m_DoNotSell);
    } else if (pageName == PrivacySelector::PageName(PrivacyPage::Settings)) {
        PrivacyHelper::SetGdprAcceptedTracking(m_TrackingAccepted);
        PrivacyHelper::SetGdprAcceptedAnalytics(m_AnalyticsAccepted);
    } else {
        Eng::Log::Error(std::string(UNKNOWN_PAGE_MESSAGE) + std::string(pageName));
    }
    // Marks the consent as complete for either page, after which ShowWelcome no longer opens.
    PrivacyHelper::SetGdprComplete(true);
    Complete();
}

void PrivacyScreen::OnInformation() { GoTo(PrivacyPage::Information); }

// Forget and access requests share one page, and m_Delete tells them apart in its title and in the
// e-mail. It is set before GoTo, which refreshes that title. Without tracking the request is
// ignored, matching the hidden button.
void PrivacyScreen::OnForget()
{
    if (!m_TrackingEnabled)
        return;
    m_Delete = true;
    GoTo(PrivacyPage::Access);
}

void PrivacyScreen::OnAccess()
{
    if (!m_TrackingEnabled)
        return;
    m_Delete = false;
    GoTo(PrivacyPage::Access);
}

// The way back is fixed, from access to information and from information to settings, with no
// history kept. On other pages it does nothing.
void PrivacyScreen::OnBack()
{
    if (CurrentPage() == PrivacyPage::Information)
        GoTo(PrivacyPage::Settings);
    else if (CurrentPage() == PrivacyPage::Access)
        GoTo(PrivacyPage::Information);
}

void PrivacyScreen::OnNameEdited(const std::string& name) { m_Name = name; }

void PrivacyScreen::OnEmailEdited(const std::string& email) { m_Email = email; }

// A blank name or e-mail ends the request silently; beyond that the address is not checked. The
// screen stays open whether or not the mail program takes the message.
void PrivacyScreen::OnSendRequest()
{
    if (IsBlank(m_Name) || IsBlank(m_Email))
        return;
    // The same word goes into the subject and the body, so the two cannot disagree about what the
    // player asked for.
    const std::string mode(m_Delete ? DELETE_MODE : ACCESS_MODE);
    const std::string subject = mode + " my data [" + m_AdvertisingIdentifier + "]";
    const std::string body = "mode: " + mode + "\nname: " + m_Name + "\nemail: " + m_Email +
                             "\nadvertising_identifier: [" + m_AdvertisingIdentifier + "]\nplatform: " +
                             std::string(PLATFORM_NAME) + "\ngame: " + KestrovaUiText::ProductName();
    // The player's name and address travel only inside the encoded subject and body of the link;
    // the recipient is the setting alone. Neither is logged.
    if (!KestrovaHelper::OsPlatform::HasOs() ||
        !KestrovaHelper::EmailHelper::SendEmail(m_Template.Settings.RequestEmailAddress, subject, body))
        Eng::Log::Warning("PrivacyScreen: the data request e-mail could not be handed to the mail program");
}

void PrivacyScreen::OnOpenLink(const std::string& url)
{
    // HasOs is tested first, so Os() is not called when there is no OS service; that case and a
    // refused link give the same warning.
    if (!KestrovaHelper::OsPlatform::HasOs() || !KestrovaHelper::OsPlatform::Os().OpenUrl(url))
        Eng::Log::Warning("PrivacyScreen: could not open " + url);
}

// Gives the words for one entry, put together anew on each call from the product name, the
// settings and the screen's current state. A text that shows such state is right only until that
// state changes, which is why GoTo refreshes.
std::string PrivacyScreen::GetPrivacyText(Entry entry) const
{
    const std::string& product = KestrovaUiText::ProductName();
    const PrivacyScreenSettings& settings = m_Template.Settings;
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new entry without words.
    switch (entry) {
    case Entry::WelcomeTitle: return "Make " + product + " better";
    case Entry::WelcomeBody:
        return "Hi, before you get started, we'd like to ask you about the data we can collect while you are "
               "playing.<br><br>We will use it to make the game even more fun, make technical improvements and fix "
               "bugs! This data is not used for tracking.<br><br>If you are 16 or over and are happy to let us use "
               "your data, please click the button below. You can adjust your privacy settings at any "
               "time.<br><br>Thank you ";
    // Used on the welcome and the confirm page alike, so a change of wording shows on both. The
    // same holds for the reject button.
    case Entry::AcceptButton: return "<size=100%>Awesome!<br><size=50%>I support that";
    case Entry::RejectButton: return "Manage data settings";
    case Entry::ConfirmTitle: return "How your data makes<br>" + product + " better";
    case Entry::ConfirmBody: return "We'd like to let you know what sending us your data helps us to do:";
    case Entry::ConfirmAnalytics:
        return "Sending us data about the way you play the game helps us improve it and make it more enjoyable for "
               "everyone";
    case Entry::ConfirmBugTracking:
        return "Sending information about bugs and crashes helps us improve future versions of the game";
    case Entry::ConfirmTargetted: return "Allows us to show ads that are relevant to you";
    case Entry::ConfirmAge: return "If you are 16 or over, press the button to start playing";
    case Entry::SettingsTitle: return "Manage Data Use";
    case Entry::SettingsBody:
        return "Sharing your data will enable us to show more relevant ads and support and improve the game.  We "
               "will still show ads if you turn off targeted ads and you will find they are less relevant.";
    case Entry::SettingsAnalytics: return "I agree to the collection of data to help improve the game";
    case Entry::SettingsAds: return "I agree to receive personalised ads";
    case Entry::SettingsInformation: return "More Information";
    // Also the label of the CCPA page's close button.
    case Entry::SettingsClose: return "Let's play";
    case Entry::InformationTitle: return "Privacy and your data";
    case Entry::InformationPrivacy:
        return "Privacy policy:<br><color=#7f7fff>" + settings.PrivacyPolicyUrl + "</color>";
    case Entry::InformationPartner:
        return "Partner privacy policies:<br><color=#7f7fff>" + settings.PartnerPoliciesUrl + "</color>";
    case Entry::InformationForget: return "Forget me";
    case Entry::InformationAccess: return "Access my data";
    case Entry::InformationBack: return "Back";
    case Entry::AccessTitle: return m_Delete ? "Delete my data" : "Access my data";
    case Entry::AccessBody: return "You are entitled to access and/or delete your data";
    // Empty when no identifier was obtained; the row is hidden then, because tracking counts as
    // disabled.
    case Entry::AccessIdfa: return m_AdvertisingIdentifier;
    case Entry::AccessResetIos:
        return "You can also reset your IDFA:<br><color=#7f7fff>" + settings.IosHelpUrl + "</color>";
    case Entry::AccessResetAndroid:
        return "You can also reset your GAID: <color=#7f7fff>" + settings.AndroidHelpUrl + "</color>";
    case Entry::AccessSend: return "Send request";
    case Entry::AccessBack: return "Back";
    case Entry::CcpaTitle: return "Manage my data";
    case Entry::CcpaBody:
        return "We may share your cookie information and advertising identifiers with our third-party advertising "
               "platforms to deliver interest-based advertisements, attribute installs and optimize campaign "
               "performance.";
    case Entry::CcpaShare: return "Share data";
    }
    // Reached only with a value outside the enumerators above, and gives an empty text.
    return {};
}

} // namespace KestrovaUi
