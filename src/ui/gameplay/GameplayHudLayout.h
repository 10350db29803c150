#pragma once
// The run's HUD as content (content/layouts/gameplay_hud.json): the rectangle of every widget for
// the 1080 x 1920 portrait reference screen, font sizes, colours, sprite names and the few words it
// writes. Loaded once by the host with the run's content; BuildGameplayHud makes the widget tree
// from it. Plain data: it must outlive nothing but the build. The rectangle, image and text records
// are the ones the upgrade panel's layout uses, so both screens read the same way.

#include "engine/Color.h"
#include "engine/Math.h"
#include "ui/gameplay/boss/BossPopupsLayout.h"
#include "ui/gameplay/skills/SkillsHudLayout.h"
#include "ui/quests/QuestsPopupBuilder.h"
#include "ui/upgrades/UpgradePanelLayout.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Gameplay::GUI {

inline constexpr std::string_view GAMEPLAY_HUD_LAYOUT_FILE = "layouts/gameplay_hud.json";
// The revive offer and the results, loaded with the HUD into GameplayHudLayout::Results.
inline constexpr std::string_view RESULTS_POPUPS_LAYOUT_FILE = "layouts/results_popups.json";

struct ToggleLayout {
    ImageLayout Background;
    ImageLayout Handle;
    TextLayout Label;
    std::string Text;
};

// The level strip along the top: a row of icons that moves left as levels are reached.
struct LevelStripLayout {
    WidgetRect Rect;
    BarLayout Slider;
    // The moving row; icons stand in it from its left edge, IconSpacing apart.
    WidgetRect Row;
    int32_t IconCount = 5;
    float IconSpacing = 0.0f;
    ImageLayout Icon;
    std::string ReachedSprite;
    ImageLayout BossIcon;
    TextLayout IconText;
    float CurrentIconScale = 1.5f;
    // The row's anchored x where it starts, and the x the current icon's centre settles at.
    float StartX = 0.0f;
    float MiddleX = 0.0f;
    ButtonLayout InfoButton;
    ImageLayout Info;
    TextLayout InfoText;
    std::string InfoMessage;
};

struct PauseMenuLayout {
    ImageLayout Shade;
    ImageLayout Window;
    TextLayout Title;
    std::string TitleText;
    ButtonLayout Resume;
    ButtonLayout Leave;
    ToggleLayout Music;
    ToggleLayout Sounds;
    ToggleLayout FPS;
    ImageLayout PerkGrid;
    TextLayout PerkLabel;
    std::string PerkLabelText;
    ImageLayout ConfirmationWindow;
    TextLayout ConfirmationText;
    std::string ConfirmationMessage;
    ButtonLayout Yes;
    ButtonLayout No;
};

// The revive offer: the time bar runs out while the player chooses an advert or gems.
struct RevivePopupLayout {
    ImageLayout Shade;
    ImageLayout Window;
    TextLayout Title;
    std::string TitleText;
    BarLayout TimeBar;
    // Each button carries its exp bonus; the gem button also its price.
    ButtonLayout AdButton;
    TextLayout AdExp;
    ButtonLayout GemButton;
    TextLayout GemExp;
    TextLayout Price;
    ButtonLayout CloseButton;
};

// The results: title, chapter label, level reached with its new-best mark, the percentage beaten,
// the banked gold and the advert bonus, and the continue and claim buttons.
struct GameOverPopupLayout {
    ImageLayout Shade;
    ImageLayout Window;
    TextLayout Title;
    ImageLayout ChapterLabel;
    TextLayout ChapterName;
    ImageLayout LevelFrame;
    TextLayout LevelCaption;
    std::string LevelCaptionText;
    TextLayout Level;
    ImageLayout NewBest;
    TextLayout NewBestLabel;
    std::string NewBestText;
    TextLayout Percentage;
    // The gold items: an icon with the amount under it.
    ImageLayout GoldItem;
    TextLayout GoldText;
    ImageLayout BonusGoldItem;
    TextLayout BonusGoldText;
    // The group of the two buttons, which shows at the end of the result sequence.
    WidgetRect ClaimButtons;
    ButtonLayout ContinueButton;
    ButtonLayout ClaimAdButton;
};

struct ResultsPopupsLayout {
    RevivePopupLayout Revive;
    GameOverPopupLayout GameOver;
};

struct GameplayHudLayout {
    // The canvas units that always fit the window: the HUD scales by the window's width or height,
    // whichever keeps this whole area on screen (a tall phone is matched by width, a landscape
    // window by height).
    Eng::Vector2 FitSize{1080.0f, 1920.0f};
    // The tower's two bars stand in this rectangle (anchored at the centre), whose pivot the HUD keeps over the world point
    // TowerBarsLift units above the tower's foot (as the field view shows it), so they sit over
    // the tower at any window size.
    WidgetRect TowerBars;
    float TowerBarsLift = 0.0f;
    BarLayout Healthbar;
    TextLayout HealthbarText;
    BarLayout Manabar;
    ImageLayout DamageStatusIcon;
    TextLayout DamageStatusText;
    ImageLayout ExpIcon;
    TextLayout ExpStatusText;
    ImageLayout GoldStatusIcon;
    TextLayout GoldStatusText;
    // The enemy-strength bar grows in height from its bottom edge.
    ImageLayout EnemyStatusBar;
    TextLayout EnemyDamageText;
    TextLayout EnemyHealthText;
    // The game-speed control: its frame, the two buttons and the speed text.
    ImageLayout GameSpeed;
    ButtonLayout GameSpeedBackward;
    ButtonLayout GameSpeedForward;
    TextLayout GameSpeedText;
    ButtonLayout Pause;
    ButtonLayout StartGameplay;
    ButtonLayout SkipTutorial;
    LevelStripLayout LevelProgress;
    // Floating texts and enemy health bars: the containers and one widget's rectangle.
    WidgetRect FloatingTexts;
    WidgetRect FloatingText;
    WidgetRect EnemyHealthBars;
    WidgetRect EnemyHealthBar;
    // The level banners' container, drawn above the tower's bars.
    WidgetRect Banners;
    // The run's upgrade panel leaves the field uncovered down to this many world units below the
    // tower's centre (and this many canvas units more), however short or wide the window; it
    // never gets shorter than UpgradePanelMinHeight.
    float UpgradePanelClearance = 0.0f;
    float UpgradePanelMargin = 0.0f;
    float UpgradePanelMinHeight = 0.0f;
    // Where the quest-completed banner stands in the run (its look is the menu's, from
    // QUESTS_POPUP_LAYOUT_FILE).
    WidgetRect QuestCompletedBanner;
    // Chapter intro and chapter-cleared banner.
    ImageLayout ChapterBanner;
    TextLayout ChapterName;
    TextLayout ChapterCleared;
    std::string ChapterClearedText;
    // The cloud wipe: its clouds and the x they come from and leave to.
    std::vector<ImageLayout> Clouds;
    float CloudStartX = 0.0f;
    float CloudEndX = 0.0f;
    ImageLayout ScreenBlink;
    ImageLayout ScreenTransition;
    PauseMenuLayout PauseMenu;
    // From its own file (RESULTS_POPUPS_LAYOUT_FILE); Read leaves it as it is.
    ResultsPopupsLayout Results;
    // From SKILLS_HUD_LAYOUT_FILE, BOSS_POPUPS_LAYOUT_FILE and QUESTS_POPUP_LAYOUT_FILE, likewise.
    SkillsHudLayout Skills;
    BossPopupsLayout BossPopups;
    Metagame::GUI::QuestsPopupLayout Quests;
};

// Every field required.
void Read(Eng::ContentReader& reader, GameplayHudLayout& layout);
void Read(Eng::ContentReader& reader, ResultsPopupsLayout& layout);

// contentDir/layouts/gameplay_hud.json, results_popups.json, skills_hud.json, boss_popups.json and
// quests_popup.json;
// empty on success, else the one error line naming the file and the field.
std::string LoadGameplayHudLayout(const std::filesystem::path& contentDir, GameplayHudLayout& layout);

} // namespace Kav::Gameplay::GUI
