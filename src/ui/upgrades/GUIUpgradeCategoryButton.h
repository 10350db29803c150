#pragma once
// One tab of the upgrade panel: its button, its icon and the selected look (taller, raised and
// recoloured). The panel selects and deselects it from its tab handling (input phase); the look
// changes through game-time tweens of 0.3 s in the tween phase.

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Object.h"

namespace Eng {
class Button;
class Image;
} // namespace Eng

namespace Kav::Gameplay::GUI {

class GUIUpgradeCategoryButton : public Eng::Behaviour {
public:
    static constexpr float SELECT_SECONDS = 0.3f;
    static constexpr float SELECTED_SCALE = 1.2f;
    static constexpr float SELECTED_RAISE = 4.0f;

    // button and icon are widgets of this tab (the icon a child); the default colour is the
    // button image's colour at creation.
    GUIUpgradeCategoryButton(Eng::Button* button, Eng::Image* icon, Eng::Color selectedColor);

    // Nothing when the tab is already in that state.
    void ButtonSelected(bool state);
    Eng::Button* GetButton() const { return m_Button.Get(); }
    bool IsSelected() const { return m_State; }

protected:
    void Awake() override;

private:
    Eng::Ref<Eng::Button> m_Button;
    Eng::Ref<Eng::Image> m_Icon;
    Eng::Color m_SelectedButtonColor;
    Eng::Color m_DefaultButtonColor;
    bool m_State = false;
    // The tab's local y when not selected.
    float m_RestY = 0.0f;
};

} // namespace Kav::Gameplay::GUI
