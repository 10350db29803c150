/*
 * Decides whether the rating prompt is due and, if so, shows a rating popup once no other popup is
 * open. InitializeRatePopup runs the checks, then ForceShowRatePopup starts a sequence that waits
 * and opens the popup. When the popup closes, OnPopupClosed opens the store page if the review was
 * accepted during that showing.
 */
#include "ui/menu/GUIRatePopup.h"

#include "core/systems/TimeSystem.h"
#include "engine/Log.h"
#include "kit/facade/Ravelkit.h"
#include "kit/rate/RatePopup.h"
#include "kit/util/OsPlatform.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/SaveSystem.h"
#include "metagame/state/PersistantData.h"
#include "platform/Os.h"
#include "ui/core/GUIPopupWindow.h"

namespace Kav::Metagame::GUI {

GUIRatePopup::GUIRatePopup(KestrovaUi::RatePopup* popup) : m_Popup(popup) {}

GUIRatePopup::~GUIRatePopup() = default;

void GUIRatePopup::SetPopup(KestrovaUi::RatePopup* popup) { m_Popup = popup; }

void GUIRatePopup::InitializeRatePopup()
{
    if (PersistantData::FirstStart())
        return;
    // A difference of 43199 seconds still returns; 43200, a full twelve hours, is the first that
    // passes.
    if (Core::Systems::TimeSystem::GetTimeDifferenceInSeconds(PlayerData::c_InstallDayKey) <= MIN_SECONDS_AFTER_INSTALL)
        return;
    const GameData* game = PlayerCloudData::Game();
    if (!game || game->TutorialPhase < MIN_TUTORIAL_PHASE)
        return;
    if (SaveSystem::LoadDataPPInt(RATE_POPUP_KEY, 0) == 1)
        return;
    ForceShowRatePopup();
}

void GUIRatePopup::ForceShowRatePopup()
{
    if (m_Show.IsRunning())
        return;
    m_Show = StartSequence(ShowSequence(), "GUIRatePopup.Show");
}

Eng::Sequence GUIRatePopup::ShowSequence()
{
    co_await Eng::Wait(SHOW_DELAY_SECONDS);
    co_await Eng::WaitUntil([] { return GUIPopupWindow::OpenedPopups == 0; });
    co_await Eng::Wait(AFTER_POPUPS_DELAY_SECONDS);
    ShowPopupWindow();
}

void GUIRatePopup::ShowPopupWindow()
{
    KestrovaUi::RatePopup* popup = m_Popup ? m_Popup.Get() : Kestrova::Ravelkit::RatePopupInstance();
    if (!popup) {
        Eng::Log::Info("Rating prompt: no rating popup in this build");
        return;
    }
    // Read before the popup opens, so that OnPopupClosed can tell a review accepted in this
    // showing from an earlier one.
    const bool reviewedBefore = KestrovaUi::RatePopup::AcceptedReview();
    // The callback goes through a Ref and checks it, so a close that comes after this object is
    // gone does nothing.
    Eng::Ref<GUIRatePopup> self(this);
    if (!popup->Show([self, reviewedBefore] {
            if (GUIRatePopup* live = self.Get())
                live->OnPopupClosed(reviewedBefore);
        }))
        return;
    m_Shown = true;
    // Written only after Show has succeeded; a refused showing leaves the prompt due at a later
    // menu start.
    SaveSystem::SaveDataPP(RATE_POPUP_KEY, 1);
}

void GUIRatePopup::OnPopupClosed(bool reviewedBefore)
{
    if (reviewedBefore || !KestrovaUi::RatePopup::AcceptedReview())
        return;
    const Kestrova::RavelkitConfiguration* configuration = Kestrova::Ravelkit::Configuration();
    const std::string url = configuration ? configuration->storePageUrl : std::string();
    if (url.empty() || !KestrovaHelper::OsPlatform::HasOs()) {
        Eng::Log::Info("Rating prompt: no store page to open");
        return;
    }
    if (!KestrovaHelper::OsPlatform::Os().OpenUrl(url))
        Eng::Log::Warning("Rating prompt: the store page could not be opened");
}

} // namespace Kav::Metagame::GUI
