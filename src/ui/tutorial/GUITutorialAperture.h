#pragma once
// The tutorial's spotlight: a shade over the whole screen with a hole over one control, a frame on
// the hole, a pointing hand on its left or right and an info text. The shade takes the touches
// that miss the hole, so only the highlighted control can be pressed while a step shows. Created
// by TutorialSequence under the scene's screen root; it moves and resizes for every step. Fades
// and the auto-hide run on real time; it sets the engine's game-speed factor for steps that ask.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "ui/tutorial/TutorialContent.h"

#include <array>

namespace Eng {
class Engine;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Eng

namespace Kav::Core::GUI {
class GUIGroup;
}

namespace Kav::Core::Tutorial {

class GUITutorialAperture : public Eng::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "TutorialAperture";

    // Built hidden, stretched over parent.
    static GUITutorialAperture* Create(Eng::Engine& engine, Eng::Transform& parent, const TutorialApertureLayout& layout);

    // Places the spotlight on the step's control (target may be null: the screen's centre).
    void SetTutorialAperature(const TutorialAperatureTarget& step, Eng::Transform* target);
    void HideTutorialAperature();

    bool Shown() const { return m_Shown; }
    bool LeftHandShown() const;
    bool RightHandShown() const;
    // The info text shown, empty when none.
    const std::string& InfoTextShown() const { return m_InfoTextShown; }
    // The hole, in the spotlight's local units from its centre.
    Eng::Vector2 HoleCenter() const { return m_HoleCenter; }
    Eng::Vector2 HoleSize() const { return m_HoleSize; }

private:
    Eng::Sequence HideAfterSeconds(float seconds);
    void PlaceShade();

    Eng::Ref<GUI::GUIGroup> m_Group;
    Eng::Ref<Eng::RectTransform> m_Rect;
    Eng::Ref<Eng::RectTransform> m_Frame;
    Eng::Ref<Eng::GameObject> m_LeftHand;
    Eng::Ref<Eng::GameObject> m_RightHand;
    Eng::Ref<Eng::RectTransform> m_InfoPanel;
    Eng::Ref<Eng::Text> m_InfoText;
    // Above, below, left and right of the hole.
    std::array<Eng::Ref<Eng::RectTransform>, 4> m_Shade;
    Eng::Vector2 m_LeftHandOffset;
    Eng::Vector2 m_RightHandOffset;
    Eng::SequenceHandle m_AutoHide;
    Eng::Vector2 m_HoleCenter;
    Eng::Vector2 m_HoleSize;
    // The frame is the hole plus the layout's padding; its size carries the padding.
    Eng::Vector2 m_LastHoleSize;
    std::string m_InfoTextShown;
    bool m_Shown = false;
};

} // namespace Kav::Core::Tutorial
