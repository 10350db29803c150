#pragma once
// The blessings popup: the experience blessing's panel, and the damage blessing's once the player
// has reached its level; its close button and backdrop close it. During the menu tutorial an
// experience blessing without time left offers its time for free. Built by the store view's
// builder into the menu's popup container; the store view initialises it at the menu's start and
// the boosters row opens it. Main thread only.

#include "engine/Object.h"
#include "ui/core/GUIPopupWindow.h"

#include <vector>

namespace Eng {
class Button;
class GameObject;
} // namespace Eng

namespace Kav::Metagame::GUI {

class GUIBlessing;

class GUIBlessingsPopup : public GUIPopupWindow {
public:
    static constexpr int32_t TUTORIAL_PHASE_MENU = 1;

    struct Widgets {
        Eng::Ref<GUIBlessing> ExpBlessing;
        Eng::Ref<GUIBlessing> DmgBlessing;
        std::vector<Eng::Ref<Eng::Button>> CloseButtons;
    };

    GUIBlessingsPopup() = default;
    explicit GUIBlessingsPopup(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeBlessingsPopup();

    GUIBlessing* ExpPanel() const { return m_Widgets.ExpBlessing.Get(); }
    GUIBlessing* DmgPanel() const { return m_Widgets.DmgBlessing.Get(); }
    bool DamagePanelShown() const { return m_DamageShown; }

private:
    Widgets m_Widgets;
    bool m_DamageShown = false;
};

} // namespace Kav::Metagame::GUI
