#pragma once
// Announces once that super speed is unlocked, with what it does under the current rules, to the
// sound of a claimed reward. The object is inactive while the popup is closed: showing activates
// it, and it deactivates once its fade-out has ended.
//
// One per menu scene, built inactive by BuildChapterViews into the menu's popup container; the
// menu manager initialises it at every menu start and shows it one frame after the player's first
// super-speed charges (its ShowSuperSpeedUnlockPopup).

#include "engine/Object.h"
#include "engine/Sequence.h"
#include "ui/core/GUIPopupWindow.h"

namespace Eng {
class Button;
}
namespace Kav::Core::GUI {
class GUIGroup;
}

namespace Kav::Metagame {

class GUISuperSpeedUnlockedPopup : public GUI::GUIPopupWindow {
public:
    struct Widgets {
        Eng::Ref<Eng::Button> CloseButton;
        Eng::Ref<Eng::Button> Backdrop;
        Eng::Ref<Core::GUI::GUIGroup> InfoGroup;
    };

    GUISuperSpeedUnlockedPopup() = default;
    explicit GUISuperSpeedUnlockedPopup(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeSuperSpeedUnlockedPopup();
    void ShowPopupWindow() override;
    void HidePopupWindow() override;

private:
    Eng::Sequence DeactivateAfterFade();

    Widgets m_Widgets;
    bool m_ButtonsBound = false;
};

} // namespace Kav::Metagame
