#pragma once
// An on/off switch drawn with a background image, a sliding handle and an optional label. The
// screen that owns it (settings, menus) sets its widgets and colours, then calls InitializeToggle;
// afterwards a press of its button (input phase) flips it and calls the owner back. Colours and
// texts are indexed 0 for on, 1 for off.

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"

#include <array>
#include <functional>
#include <string>

namespace Eng {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Eng

namespace Kav::Core::GUI {

class GUIToggle : public Eng::Behaviour {
public:
    using ToggleCallback = std::function<void(bool)>;

    static constexpr float PRESS_SCALE_Y = 1.3f;
    static constexpr float PRESS_SCALE_DURATION = 0.1f;

    bool State = false;

    // Rebinds the button (every earlier press listener is removed), records the handle's distance
    // from the centre and switches to state, so onToggle runs once here already.
    void InitializeToggle(bool state, ToggleCallback onToggle);
    // Shows the state and calls the callback; animate pulses the switch's height.
    void SwitchToggle(bool state, bool animate);

    void SetWidgets(Eng::Image* toggle, Eng::Image* handle, Eng::Button* button, Eng::Text* text);
    void SetToggleColors(Eng::Color on, Eng::Color off) { m_ToggleColors = {on, off}; }
    void SetHandleColors(Eng::Color on, Eng::Color off) { m_HandleColors = {on, off}; }
    void SetHandleTexts(std::string on, std::string off) { m_HandleTexts = {std::move(on), std::move(off)}; }
    const std::array<Eng::Color, 2>& ToggleColors() const { return m_ToggleColors; }
    const std::array<Eng::Color, 2>& HandleColors() const { return m_HandleColors; }
    const std::array<std::string, 2>& HandleTexts() const { return m_HandleTexts; }
    float StartHandlePosX() const { return m_StartHandlePosX; }

private:
    std::array<Eng::Color, 2> m_ToggleColors{Eng::Color(0.3f, 0.8f, 0.35f, 1.0f), Eng::Color(0.55f, 0.55f, 0.55f, 1.0f)};
    std::array<Eng::Color, 2> m_HandleColors{Eng::Color::White(), Eng::Color::White()};
    std::array<std::string, 2> m_HandleTexts{"On", "Off"};
    Eng::Ref<Eng::Image> m_Toggle;
    Eng::Ref<Eng::Image> m_Handle;
    Eng::Ref<Eng::Button> m_Button;
    Eng::Ref<Eng::Text> m_Text;
    Eng::Ref<Eng::RectTransform> m_HandleRect;
    float m_StartHandlePosX = 0.0f;
    ToggleCallback m_OnToggle;
    Eng::Tween m_PressTween;
};

} // namespace Kav::Core::GUI
