#pragma once
// The content the run scene is built from: content/tower_stats.json, content/gameplay.json,
// content/enemies.json and content/chapters.json. Loaded once by the host at start-up; must outlive
// the engine that builds scenes from it. The chapters' roll tables point at the enemy kinds, so the
// enemies are loaded first and the content is moved, never copied.

#include "gameplay/enemies/EnemyContent.h"
#include "gameplay/environment/EnvironmentContent.h"
#include "gameplay/run/GameplaySettings.h"
#include "gameplay/towers/TowerSettings.h"
#include "gameplay/towers/TowerStats.h"
#include "ui/gameplay/GameplayHudLayout.h"
#include "ui/upgrades/UpgradePanelLayout.h"
#include "cards/CardsContent.h"
#include "metagame/ads/AdSettings.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/quests/QuestContent.h"
#include "metagame/shop/EconomyContent.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Eng {
class ContentReader;
}

namespace Kav::Gameplay {

inline constexpr std::string_view GAMEPLAY_FILE = "gameplay.json";

// content/gameplay.json: the gameplay settings and the run controller's scene fields.
struct GameplayContent {
    GameplaySettings Settings;
    // Game seconds before the first level starts.
    float DelayStart = 3.0f;
};

void Read(Eng::ContentReader& reader, GameplayContent& content);

struct RunContent {
    Metagame::Towers::TowerStats TowerStats;
    GameplayContent Gameplay;
    Metagame::Progression::ProgressionSettings Progression;
    // The shared enemy curves and the enemy kinds; the chapters' roll tables name the kinds.
    Enemies::EnemyContent Enemies;
    // content/tower.json: the tower's scene values.
    Towers::TowerSettings Tower;
    // content/environments.json: the chapters' sceneries and the run and menu cameras.
    Progression::EnvironmentContent Environment;
    // content/layouts/gameplay_hud.json: the HUD's widgets; without it the HUD keeps its state only
    // (the tests' small content).
    std::optional<GUI::GameplayHudLayout> HudLayout;
    // content/layouts/upgrade_panel.json: the in-run upgrade panel, placed on the HUD's canvas.
    std::optional<GUI::UpgradePanelLayout> UpgradePanel;
    // content/ad_settings.json: the advert caps the registry hands to the saved capped-ad records.
    Metagame::AdSettings Ads;
    // content/quests.json: the quests the registry builds its quest settings from.
    Metagame::Quests::QuestContent Quests;
    // content/shop.json, loaded by the host (LoadGameContent): the shop, free rewards and blessings.
    // Empty in the tests' small content.
    Metagame::Shop::EconomyContent Economy;
    // content/cards.json: the card collection the registry builds its card settings from.
    Metagame::Cards::CardsContent Cards;
};

// Every run content file, validated, in the order the references need; empty on success, else the
// one error line naming the file and the field.
std::string LoadRunContent(const std::filesystem::path& contentDir, RunContent& content);

// The chapters file's text read with the given enemy kinds (tests and tools).
std::string LoadChaptersText(std::string_view text, std::string_view fileName, const Enemies::EnemyContent& enemies,
                             Metagame::Progression::ProgressionSettings& progression);

} // namespace Kav::Gameplay
