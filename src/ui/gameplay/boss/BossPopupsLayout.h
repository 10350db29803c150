#pragma once
// The boss-defeated popup, its perk reels and the perk banner as content
// (content/layouts/boss_popups.json): rectangles of the 1080 x 1920 reference screen, fonts,
// colours, sprites and the popup's words. Loaded with the HUD's layout; the HUD's builder makes the
// widgets from it. Plain data.

#include "ui/layout/WidgetLayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Gameplay::GUI {

inline constexpr std::string_view BOSS_POPUPS_LAYOUT_FILE = "layouts/boss_popups.json";

// One slot-machine reel: its window (a mask), the strip's images, the press area and the name.
struct PerkReelLayout {
    ImageLayout Window;
    // One image of the strip; the strip steps by the window's width.
    ImageLayout Image;
    TextLayout Name;
};

struct BossDefeatedPopupLayout {
    ImageLayout Background;
    // The "defeated" banner and where it starts and ends.
    ImageLayout Label;
    TextLayout LabelText;
    std::string LabelMessage;
    Eng::Vector2 LabelStart;
    Eng::Vector2 LabelEnd;
    // The block with the boss's exp and gold.
    ImageLayout Stats;
    ImageLayout ExpIcon;
    TextLayout ExpText;
    ImageLayout GoldIcon;
    TextLayout GoldText;
    TextLayout SelectPerk;
    std::string SelectPerkMessage;
    // The reels' group and the reels' places in it (three).
    WidgetRect Reels;
    std::vector<Eng::Vector2> ReelPositions;
    PerkReelLayout Reel;
    // Where the chosen perk flies to.
    Eng::Vector2 UpperLeftCorner;
};

struct PerkActivatedLayout {
    ImageLayout Banner;
    TextLayout Name;
    TextLayout Description;
};

struct BossPopupsLayout {
    BossDefeatedPopupLayout BossDefeated;
    PerkActivatedLayout PerkActivated;
    // One perk icon in the pause menu's grid.
    Eng::Vector2 PerkActiveIconSize{96.0f, 96.0f};
    float PerkActiveSpacing = 12.0f;
};

void Read(Eng::ContentReader& reader, BossPopupsLayout& layout);

} // namespace Kav::Gameplay::GUI
