#pragma once
// One tab button of the menu's bottom bar: its press selects the tab through the menu manager, and
// it animates itself between the plain and the selected look (wider, raised and larger icon with
// its glow, the label shown, the selected background) and shows the tab's number badge.
//
// Built by BuildMenuScreen as a child of the bar's horizontal layout; initialised by the menu
// manager at its initialisation. Presses arrive in the input phase; the animations are game-time
// tweens, and while they run the bar's layout is rebuilt every frame.

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>

namespace Eng {
class Button;
class Image;
class LayoutGroup;
class Text;
} // namespace Eng

namespace Kav::Core::GUI {
class GUIGroup;
}

namespace Kav::Metagame::GUI {

class GUIMenuManager;
enum class e_MenuViews : int32_t;

class GUIMenuPanelButton : public Eng::Behaviour {
public:
    static constexpr float ANIMATION_SECONDS = 0.15f;
    // The selected button is this much wider; the bar's layout makes room for it.
    static constexpr float SELECTED_WIDTH_FACTOR = 1.5f;
    static constexpr float SELECTED_ICON_SCALE = 1.1f;
    static constexpr float PANEL_SOUND_VOLUME = 0.3f;

    struct Widgets {
        Eng::Ref<Eng::Button> Button;
        Eng::Ref<Eng::Image> Background;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Image> IconGlow;
        Eng::Color BackgroundSelectedColor = Eng::Color::White();
        // The icon's local y when raised.
        float IconEndPos = 0.0f;
        Eng::Ref<Eng::Text> Text;
        Eng::Ref<Core::GUI::GUIGroup> NewInfoNumberGroup;
        Eng::Ref<Eng::Text> NewInfoNumberText;
    };

    explicit GUIMenuPanelButton(Widgets widgets);

    void InitializeMenuPanelButton(GUIMenuManager& menuManager, e_MenuViews view);
    // The press: ignored while this tab is selected.
    void OnMenuPanelButton();
    void Deselect();
    // 0 hides the badge at once; any other number is written into it and shows it at once.
    void SetNewInfoNumber(int32_t number);

    Eng::Button* GetButton() const;
    e_MenuViews GetView() const { return m_View; }
    bool MenuSelected() const { return m_MenuSelected; }
    // The number last given to the badge (0: hidden).
    int32_t NewInfoNumber() const { return m_NewInfoNumber; }
    float InfoNumberMovedPos() const { return m_InfoNumberMovedPos; }

private:
    void Animate(bool selected);
    Eng::Sequence RebuildLayout(float seconds);
    void StopAnimations();

    Widgets m_Widgets;
    GUIMenuManager* m_MenuManager = nullptr;
    Eng::Ref<Eng::LayoutGroup> m_HorizontalLayoutRect;
    e_MenuViews m_View{};
    bool m_MenuSelected = false;
    bool m_Initialized = false;
    float m_StartWidth = 0.0f;
    float m_IconStartPos = 0.0f;
    float m_InfoNumberStartPos = 0.0f;
    float m_InfoNumberMovedPos = 0.0f;
    Eng::Color m_BackgroundStartColor = Eng::Color::White();
    // The glow's alpha when shown, as the layout gives it.
    float m_GlowAlpha = 1.0f;
    int32_t m_NewInfoNumber = 0;
    Eng::SequenceHandle m_LayoutSequence;
};

} // namespace Kav::Metagame::GUI
