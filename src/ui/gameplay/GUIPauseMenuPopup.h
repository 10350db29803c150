#pragma once
// The run's pause menu: resume, leave (behind a yes/no confirmation), the music, sounds and 60-fps
// switches, and the grid of active perks (hidden while perks are off). The HUD opens it with the
// run paused; its buttons call back into the run controller. Its fades run on real time, so it
// opens at the paused game speed.

#include "ui/core/GUIPopupWindow.h"

#include "engine/Math.h"
#include "engine/Object.h"

#include <cstdint>

#include <string>

namespace Eng {
class Button;
class Transform;
} // namespace Eng

namespace Kav::Core::GUI {
class GUIGroup;
class GUIToggle;
} // namespace Kav::Core::GUI

namespace Kav::Gameplay::GUI {

class GUIPauseMenuPopup : public Metagame::GUI::GUIPopupWindow {
public:
    struct References {
        Eng::Button* ResumeButton = nullptr;
        Eng::Button* LeaveButton = nullptr;
        Eng::Button* YesConfirmationButton = nullptr;
        Eng::Button* NoConfirmationButton = nullptr;
        Core::GUI::GUIToggle* MusicToggle = nullptr;
        Core::GUI::GUIToggle* SoundsToggle = nullptr;
        Core::GUI::GUIToggle* FPSToggle = nullptr;
        Metagame::GUI::GUIPopupWindow* ConfirmationPopup = nullptr;
        Eng::Transform* PerkActiveGridTransform = nullptr;
        Eng::Transform* PerkLabel = nullptr;
        // One perk icon and the gap between two, in the grid's units.
        Eng::Vector2 PerkIconSize{96.0f, 96.0f};
        float PerkIconSpacing = 12.0f;
    };

    explicit GUIPauseMenuPopup(References references);

    // Binds the buttons and switches (the switches take the settings' current values) and hides the
    // perk grid while perks are off.
    void InitializePauseMenuPopup();
    // One perk icon in the grid, showing the sprite.
    void SpawPerkActive(const std::string& icon);

    // Hides the popup and the run's pause ends (through the HUD while it lives).
    void OnResumeButton();
    void OnLeaveButton();
    void OnYesConfirmationButton();
    void OnNoConfirmationButton();

    Metagame::GUI::GUIPopupWindow* ConfirmationPopup() const { return m_ConfirmationPopup.Get(); }
    bool PerkGridShown() const;
    int32_t PerksShown() const { return m_PerksShown; }

private:
    Eng::Ref<Eng::Button> m_ResumeButton;
    Eng::Ref<Eng::Button> m_LeaveButton;
    Eng::Ref<Eng::Button> m_YesConfirmationButton;
    Eng::Ref<Eng::Button> m_NoConfirmationButton;
    Eng::Ref<Core::GUI::GUIToggle> m_MusicToggle;
    Eng::Ref<Core::GUI::GUIToggle> m_SoundsToggle;
    Eng::Ref<Core::GUI::GUIToggle> m_FPSToggle;
    Eng::Ref<Metagame::GUI::GUIPopupWindow> m_ConfirmationPopup;
    Eng::Ref<Eng::Transform> m_PerkActiveGridTransform;
    Eng::Ref<Eng::Transform> m_PerkLabel;
    Eng::Vector2 m_PerkIconSize;
    float m_PerkIconSpacing = 0.0f;
    int32_t m_PerksShown = 0;
};

} // namespace Kav::Gameplay::GUI
