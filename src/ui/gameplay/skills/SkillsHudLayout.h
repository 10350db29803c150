#pragma once
// The run's skill bar as content (content/layouts/skills_hud.json): the bar's rectangle on the HUD,
// the step between two buttons, and one button's parts (frame, icon background, the filled icon
// the frame shown while the effect runs, and the card's name). Loaded with the HUD's layout; the HUD builds the bar
// and each button from it. Plain data.

#include "ui/layout/WidgetLayout.h"

#include <string_view>

namespace Eng {
class ContentReader;
}

namespace Kav::Gameplay::GUI {

inline constexpr std::string_view SKILLS_HUD_LAYOUT_FILE = "layouts/skills_hud.json";

struct SkillButtonLayout {
    // The button's own rectangle (its position is the bar's first place).
    ImageLayout Frame;
    ImageLayout IconBackground;
    ImageLayout Icon;
    ImageLayout ActiveFrame;
    // The card's name under the button, so that each skill reads at a glance.
    TextLayout Name;
};

struct SkillsHudLayout {
    WidgetRect Bar;
    // From one button's place to the next.
    Eng::Vector2 Step{0.0f, 0.0f};
    SkillButtonLayout Button;
};

void Read(Eng::ContentReader& reader, SkillsHudLayout& layout);

} // namespace Kav::Gameplay::GUI
