/*
 * Runs the unlock announcement, whose object is active only from a show until its fade-out ends.
 * Showing activates the object first, then binds the buttons if needed, shows the info group,
 * plays the sound and opens the popup. Hiding starts the fade and leaves the deactivation to a
 * sequence.
 */
#include "ui/superspeed/GUISuperSpeedUnlockedPopup.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"

namespace Kav::Metagame {

void GUISuperSpeedUnlockedPopup::InitializeSuperSpeedUnlockedPopup()
{
    if (Core::GUI::GUIGroup* group = Group()) {
        group->InitializeGroup(false);
        group->HideGroupImmediately();
    }
    GetGameObject().SetActive(false);
}

void GUISuperSpeedUnlockedPopup::ShowPopupWindow()
{
    GetGameObject().SetActive(true);
    // Bound at the first show and kept for later ones, so a repeated show adds no second handler.
    if (!m_ButtonsBound) {
        m_ButtonsBound = true;
        const Eng::Delegate<> close(this, &GUISuperSpeedUnlockedPopup::HidePopupWindow);
        for (const Eng::Ref<Eng::Button>& button : {m_Widgets.CloseButton, m_Widgets.Backdrop})
            if (Eng::Button* live = button.Get())
                Core::GUI::GUICore::AddOnClick(*live, close);
    }
    if (Core::GUI::GUIGroup* info = m_Widgets.InfoGroup.Get()) {
        info->InitializeGroup(false);
        info->ShowGroupImmediately(true);
    }
    Audio::AudioManager::PlaySound(Audio::AudioClips::ClaimReward);
    GUIPopupWindow::ShowPopupWindow();
}

void GUISuperSpeedUnlockedPopup::HidePopupWindow()
{
    // Read before the hide changes the state: closing a popup that is not visible must not start
    // another deactivation.
    const bool visible = PopupVisible();
    GUIPopupWindow::HidePopupWindow();
    if (visible && GetGameObject().ActiveInHierarchy())
        StartSequence(DeactivateAfterFade(), "GUISuperSpeedUnlockedPopup.Deactivate");
}

Eng::Sequence GUISuperSpeedUnlockedPopup::DeactivateAfterFade()
{
    // The open-popup count drops a frame after the hide; deactivating ends that wait, so it comes
    // after both the fade and that frame.
    co_await Eng::NextFrame();
    co_await Eng::WaitWhile([this] { return PopupVisible(); });
    GetGameObject().SetActive(false);
}

} // namespace Kav::Metagame
