#pragma once
// The tutorials' content: the step lists of the run tutorial and the menu tutorial
// (content/tutorials.json) and the look of the spotlight (content/layouts/tutorial.json). A step
// names its control by widget path ("GUIGameplay/Gameplay/GameSpeed/Forward"), resolved when the
// step is shown, since most controls are built after the scene's start. Loaded once by the host
// with the run content; read by TutorialSequence and GUITutorialAperture.

#include "engine/Color.h"
#include "engine/Math.h"
#include "ui/layout/WidgetLayout.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Core::Tutorial {

inline constexpr std::string_view TUTORIALS_FILE = "tutorials.json";
inline constexpr std::string_view TUTORIAL_LAYOUT_FILE = "layouts/tutorial.json";

enum class e_Hand : int32_t { None = 0, Left = 1, Right = 2 };

// One step: what to highlight and how.
struct TutorialAperatureTarget {
    // The control's widget path; empty: the spotlight stands at the screen's centre. When the
    // object carries a button, that button is the step's press target.
    std::string TargetTransform;
    Eng::Vector2 AperatureSize{200.0f, 200.0f};
    Eng::Vector3 AperatureOffset;
    e_Hand Hand = e_Hand::None;
    // Empty: no text.
    std::string InfoText;
    // From the spotlight's centre, in reference units.
    Eng::Vector2 InfoTextPosition;
    // Real seconds until the spotlight hides by itself; 0: it stays.
    float HideAfter = 0.0f;
    // The game-speed factor while the step is shown; 0: unchanged.
    float TimeScale = 0.0f;
};

struct TutorialSteps {
    std::vector<TutorialAperatureTarget> Targets;
    // The controls switched off while the tutorial leads (widget paths; missing ones are skipped).
    std::vector<std::string> SceneButtons;
    std::vector<std::string> SceneScrollRects;
};

struct TutorialContent {
    TutorialSteps Gameplay;
    TutorialSteps Metagame;
    // The card unlocked for the menu tutorial when the player owns none.
    std::string FirstCard;
};

// The spotlight: a shade around a hole over the control, a frame on the hole, a hand on either
// side and the info text on its panel.
struct TutorialApertureLayout {
    Eng::Color Shade{0.0f, 0.0f, 0.0f, 0.6f};
    Gameplay::GUI::ImageLayout Frame;
    Gameplay::GUI::ImageLayout LeftHand;
    Gameplay::GUI::ImageLayout RightHand;
    Gameplay::GUI::ImageLayout InfoPanel;
    Gameplay::GUI::TextLayout InfoText;
};

void Read(Eng::ContentReader& reader, TutorialAperatureTarget& target);
void Read(Eng::ContentReader& reader, TutorialSteps& steps);
void Read(Eng::ContentReader& reader, TutorialContent& content);
void Read(Eng::ContentReader& reader, TutorialApertureLayout& layout);

// Both files, validated; empty on success, else the one error line.
std::string LoadTutorialContent(const std::filesystem::path& contentDir, TutorialContent& content,
                                TutorialApertureLayout& layout);

} // namespace Kav::Core::Tutorial
