/*
 * Builds the rating prompt's object tree and runs its cycle of showing, answering and hiding. The
 * creation paths meet in the Create that takes a template, which leaves the content hidden and
 * keeps references to it and to the banner spacer. Show stores a completion and activates the
 * content; both buttons end in Hide, which deactivates it and calls the completion. OnReview also
 * asks the installed dialog and stores the acceptance, after which Show refuses.
 */
#include "kit/rate/RatePopup.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "kit/InvalidOperationError.h"
#include "kit/adverts/AdvertHelper.h"
#include "kit/queue/ExecutionHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "platform/Review.h"

namespace KestrovaUi {

namespace {

// Shared by all popups and not owned; null means none is installed. A plain pointer without a
// lock, so it is set and read on the main thread.
Platform::IReviewDialog* g_ReviewDialog = nullptr;

// Returns the same rect, so creating and placing an object fit in one expression.
Eng::RectTransform& Place(Eng::RectTransform& rect, Eng::Vector2 position, Eng::Vector2 size)
{
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

void AddText(Eng::Engine& engine, Eng::GameObject& parent, const char* name, RatePopupText::Entry entry,
             Eng::Vector2 position, Eng::Vector2 size, float fontSize, Eng::Color color)
{
    Eng::RectTransform& rect = Place(Eng::CreateUiObject(engine, name, parent), position, size);
    auto* text = rect.GetGameObject().AddComponent<Eng::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    // Lets touches pass through the text, so the label that covers the review button does not take
    // its clicks.
    text->SetRaycastTarget(false);
    auto* popupText = rect.GetGameObject().AddComponent<RatePopupText>(entry);
    // Fills the text in its Awake: at once here, or once the scene build ends.
    popupText->SetTextElement(text);
}

// Leaves the click handler to the caller, which binds it to the popup.
Eng::Button& AddButton(Eng::Engine& engine, Eng::GameObject& parent, const char* name, const char* sprite,
                       Eng::Vector2 position, Eng::Vector2 size, Eng::Color color)
{
    Eng::RectTransform& rect = Place(Eng::CreateUiObject(engine, name, parent), position, size);
    auto* image = rect.GetGameObject().AddComponent<Eng::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    return *rect.GetGameObject().AddComponent<Eng::Button>();
}

} // namespace

RatePopup* RatePopup::CreateFromTemplate(Eng::Engine& engine, const std::filesystem::path& contentDir,
                                         std::string_view templateName)
{
    auto loaded = LoadRatePopupTemplate(contentDir, templateName);
    if (!loaded.Ok()) {
        Eng::Log::Error(loaded.Error());
        return nullptr;
    }
    return Create(engine, loaded.Value());
}

RatePopup* RatePopup::Create(Eng::Engine& engine, std::string_view templateName)
{
    if (templateName != TEMPLATE_NAME) {
        Eng::Log::Error("RatePopup: no popup template named \"" + std::string(templateName) + "\"");
        return nullptr;
    }
    // Uses the default-constructed layout, so this path reads no file.
    return Create(engine, RatePopupTemplate{std::string(templateName), RatePopupLayout{}});
}

RatePopup* RatePopup::Create(Eng::Engine& engine, const RatePopupTemplate& popupTemplate)
{
    const RatePopupLayout& layout = popupTemplate.Layout;
    Eng::Canvas& canvas = Eng::CreateCanvasObject(engine, popupTemplate.Name);
    canvas.SetSortOrder(layout.SortOrder);
    // The whole panel stays on screen in a landscape or square window too.
    canvas.SetMatch(Eng::e_CanvasMatch::Fit);
    Eng::GameObject& root = canvas.GetGameObject();
    // Sits on the canvas object and not on the content, because Show and Hide switch the content
    // on and off.
    auto* popup = root.AddComponent<RatePopup>();

    Eng::RectTransform& content = Eng::CreateUiObject(engine, CONTENT_NAME, root);
    content.StretchToParent();
    // The dimmed backdrop takes every touch that misses the panel.
    auto* backdrop = content.GetGameObject().AddComponent<Eng::Image>();
    backdrop->SetColor(layout.BackgroundColor);

    Eng::RectTransform& panel =
        Place(Eng::CreateUiObject(engine, "Panel", content.GetGameObject()), {}, layout.PanelSize);
    auto* panelImage = panel.GetGameObject().AddComponent<Eng::Image>();
    panelImage->SetSprite("rate_popup_panel");
    panelImage->SetColor(layout.PanelColor);
    AddText(engine, panel.GetGameObject(), "Title", RatePopupText::Entry::Title, layout.TitlePosition,
            layout.TitleSize, layout.TitleFontSize, layout.TextColor);
    AddText(engine, panel.GetGameObject(), "Description", RatePopupText::Entry::Description,
            layout.DescriptionPosition, layout.DescriptionSize, layout.DescriptionFontSize, layout.TextColor);
    Eng::Button& review = AddButton(engine, panel.GetGameObject(), REVIEW_BUTTON_NAME, "rate_popup_button",
                                    layout.ReviewButtonPosition, layout.ReviewButtonSize, layout.ButtonColor);
    // Has the button's own size, so the label spans the whole button.
    AddText(engine, review.GetGameObject(), "Label", RatePopupText::Entry::Button, {}, layout.ReviewButtonSize,
            layout.ButtonFontSize, layout.TextColor);
    review.OnClick().Add(Eng::Delegate<>(popup, &RatePopup::OnReview));
    Eng::Button& close = AddButton(engine, panel.GetGameObject(), CLOSE_BUTTON_NAME, "rate_popup_close",
                                   layout.CloseButtonPosition, layout.CloseButtonSize, layout.ButtonColor);
    close.OnClick().Add(Eng::Delegate<>(popup, &RatePopup::OnClose));

    Eng::RectTransform& spacer = Eng::CreateUiObject(engine, BANNER_SPACER_NAME, content.GetGameObject());
    // Anchors from (0,0) to (1,0) stretch the spacer along the bottom edge, and the pivot at its
    // bottom centre makes it grow upwards. The zero width delta adds nothing to the stretched
    // width: in a content 1000 wide, a spacer height of 150 gives a strip of 1000 by 150.
    spacer.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    spacer.SetPivot({0.5f, 0.0f});
    spacer.SetAnchoredPosition({});
    spacer.SetSizeDelta({0.0f, layout.BannerSpacerHeight});
    // Stays hidden until Update finds a visible banner.
    spacer.GetGameObject().SetActive(false);

    popup->m_Content = &content.GetGameObject();
    popup->m_BannerSpacer = &spacer.GetGameObject();
    content.GetGameObject().SetActive(false);
    return popup;
}

Platform::IReviewDialog* RatePopup::SetReviewDialog(Platform::IReviewDialog* dialog)
{
    Platform::IReviewDialog* previous = g_ReviewDialog;
    g_ReviewDialog = dialog;
    return previous;
}

bool RatePopup::Show(std::function<void()> onComplete)
{
    // A refused call drops its onComplete without calling it and leaves a completion that is
    // already waiting untouched.
    if (AcceptedReview() || ShowingReview())
        return false;
    Eng::GameObject* content = m_Content.Get();
    if (!content)
        return false;
    m_CompletionAction = std::move(onComplete);
    content->SetActive(true);
    return true;
}

// Calls the completion even if the content no longer exists. A second Hide finds no completion and
// only repeats the deactivation.
void RatePopup::Hide()
{
    if (Eng::GameObject* content = m_Content.Get())
        content->SetActive(false);
    // Forgotten before the call, so a completion that shows the popup again keeps its new one.
    std::function<void()> completion = std::move(m_CompletionAction);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
    // otherwise a later Hide might call it again.
    m_CompletionAction = nullptr;
    if (completion)
        completion();
}

void RatePopup::OnClose() { Hide(); }

void RatePopup::OnReview()
{
    if (g_ReviewDialog) {
        // The callback below enqueues, which throws before activation, and activation is allowed
        // only on the main thread, so it is done here before the dialog opens.
        KestrovaHelper::ExecutionHelper::Activate();
        // Captures only the result and not the popup, so an answer that arrives after the popup is
        // gone does not touch it.
        g_ReviewDialog->ShowReviewDialog([](bool shown) {
            try {
                KestrovaHelper::ExecutionHelper::EnqueueExecution([shown] {
                    Eng::Log::Info(shown ? "RatePopup: the review dialog was shown"
                                         : "RatePopup: the platform could not show the review dialog");
                });
            } catch (const Kestrova::InvalidOperationError&) {
                // The engine has ended meanwhile; nothing is left to tell.
            }
        });
    } else {
        Eng::Log::Warning("RatePopup: no review dialog is installed");
    }
    // Stored whatever the dialog reports, and also when none is installed: the press counts, not
    // the outcome. It comes before Hide so that a completion that calls Show again is already
    // refused.
    KestrovaHelper::SaveGameHelper::SetBoolean(ACCEPTED_REVIEW_KEY, true);
    Hide();
}

bool RatePopup::ShowingReview() const
{
    const Eng::GameObject* content = m_Content.Get();
    // Content that has been destroyed counts as not showing.
    return content && content->ActiveSelf();
}

// A player with no stored value counts as not having accepted.
bool RatePopup::AcceptedReview() { return KestrovaHelper::SaveGameHelper::GetBoolean(ACCEPTED_REVIEW_KEY, false); }

std::string RatePopup::GetRatePopupText(RatePopupText::Entry entry) { return RatePopupText::GetRatePopupText(entry); }

Eng::GameObject* RatePopup::Content() const { return m_Content.Get(); }

Eng::GameObject* RatePopup::BannerSpacer() const { return m_BannerSpacer.Get(); }

void RatePopup::Update()
{
    Eng::GameObject* spacer = m_BannerSpacer.Get();
    if (!spacer)
        return;
    const bool visible = KestrovaHelper::AdvertHelper::BannerVisible();
    // Switches the spacer only when the state differs: a banner that stays visible for 100 updates
    // causes one SetActive call, not 100.
    if (spacer->ActiveSelf() != visible)
        spacer->SetActive(visible);
}

void RatePopup::ResetForTests() {}

} // namespace KestrovaUi
