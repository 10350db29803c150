#pragma once
// The kit's rating prompt: a popup asking the player to rate the game that hands over to the
// platform's review dialog. Its canvas object carries this component; the content (panel, texts,
// close and review buttons) is hidden at creation, and a banner spacer at the bottom is shown
// exactly while a banner advert is visible (checked in Update), so the layout leaves room for it.
// The facade creates it at start-up from the configured template and keeps it across scenes;
// Ravelkit::ShowRateDialog shows it. Main thread. Stored: whether the player accepted the review.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "kit/rate/RatePopupTemplate.h"
#include "kit/rate/RatePopupText.h"

#include <filesystem>

#include <functional>
#include <string>
#include <string_view>

namespace Eng {
class Engine;
class GameObject;
class Button;
} // namespace Eng

namespace Platform {
class IReviewDialog;
}

namespace KestrovaUi {

class RatePopup final : public Eng::Behaviour {
public:
    static constexpr std::string_view ACCEPTED_REVIEW_KEY = "KestrovaRatePopupAcceptedReview";
    // The template name the configuration uses for this popup.
    static constexpr std::string_view TEMPLATE_NAME = "RatePopup";
    // Paths below the popup's canvas object.
    static constexpr const char* CONTENT_NAME = "Content";
    static constexpr const char* BANNER_SPACER_NAME = "BannerSpacer";
    static constexpr const char* CLOSE_BUTTON_NAME = "CloseButton";
    static constexpr const char* REVIEW_BUTTON_NAME = "ReviewButton";

    // Builds the popup from the template file of that name under contentDir (the caller decides
    // whether it survives scene loads); nullptr with an error line when the template does not
    // load.
    static RatePopup* CreateFromTemplate(Eng::Engine& engine, const std::filesystem::path& contentDir,
                                         std::string_view templateName);
    static RatePopup* Create(Eng::Engine& engine, const RatePopupTemplate& popupTemplate);
    // The "RatePopup" template with a new template's layout; nullptr with an error line for
    // another name.
    static RatePopup* Create(Eng::Engine& engine, std::string_view templateName);

    // Not owned; the host keeps it alive while the kit runs. Returns the one installed before.
    static Platform::IReviewDialog* SetReviewDialog(Platform::IReviewDialog* dialog);

    // False when the review was accepted before or the popup is already showing; else remembers
    // onComplete (may be null), shows the content and returns true.
    bool Show(std::function<void()> onComplete);
    // Hides the content; calls and forgets the completion.
    void Hide();
    // The close button.
    void OnClose();
    // The review button: opens the platform's review dialog, stores the review as accepted, hides.
    void OnReview();

    // The content is showing.
    bool ShowingReview() const;
    // Stored: the player pressed Review once.
    static bool AcceptedReview();
    static std::string GetRatePopupText(RatePopupText::Entry entry);

    Eng::GameObject* Content() const;
    Eng::GameObject* BannerSpacer() const;

    // Tests and the registry's teardown: the popup's state lives on its object and in the store,
    // and the installed review dialog is the host's, so this keeps it; tests that install their
    // own restore the previous.
    static void ResetForTests();

protected:
    void Update() override;

private:
    Eng::Ref<Eng::GameObject> m_Content;
    Eng::Ref<Eng::GameObject> m_BannerSpacer;
    std::function<void()> m_CompletionAction;
};

} // namespace KestrovaUi
