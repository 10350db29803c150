#pragma once
// The boosters row of the store tab: one icon per booster, shown with its time left while the
// booster is active and hidden otherwise, and the blessings button last in the row; a tap on an
// icon or the button opens the blessings popup. Built by the store view's builder; the store view
// initialises it at the menu's start. Icons follow their booster's per-second tick. Main thread.

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace Eng {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Eng
namespace Kav::Metagame::Towers {
class Booster;
}

namespace Kav::Metagame::GUI {

class GUIBlessingsPopup;

// One booster's icon.
class GUIBooster : public Eng::Behaviour {
public:
    static constexpr const char* EXPIRED_TEXT = "<color=#FFA097><size=60%>Expired";

    struct Widgets {
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Text> Time;
        Eng::Ref<Eng::Button> Button;
    };

    GUIBooster() = default;
    explicit GUIBooster(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeGUIBooster(Towers::Booster& booster, const Eng::Delegate<>& onTap);
    void SetGUIBoosterState(bool active);
    void UpdateRemainingTime();

    const std::string& TimeShown() const { return m_TimeText; }
    bool Shown() const;

protected:
    void OnDestroy() override;

private:
    Widgets m_Widgets;
    Towers::Booster* m_Booster = nullptr;
    std::string m_TimeText;
    Eng::Delegate<> m_Listener;
};

class GUIBoostersView : public Eng::Behaviour {
public:
    struct Widgets {
        std::vector<Eng::Ref<GUIBooster>> Icons; // [experience, damage]
        Eng::Ref<Eng::Button> BlessingsButton;
    };

    GUIBoostersView() = default;
    explicit GUIBoostersView(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeGUIBoosterView(GUIBlessingsPopup* blessingsPopup);
    GUIBooster* Icon(std::size_t index) const { return index < m_Widgets.Icons.size() ? m_Widgets.Icons[index].Get() : nullptr; }

private:
    void OpenBlessings();

    Widgets m_Widgets;
    Eng::Ref<GUIBlessingsPopup> m_Popup;
};

} // namespace Kav::Metagame::GUI
