#include "gameplay/run/RunContent.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"

namespace Kav::Gameplay {

void Read(Eng::ContentReader& reader, GameplayContent& content)
{
    reader.Required("GameplaySettings", content.Settings);
    reader.Required("GameplayManager", content.DelayStart, [](Eng::ContentReader& manager, float& delayStart) {
        manager.Required("DelayStart", delayStart, Eng::AtLeast(0));
    });
}

namespace {

Core::RollTables::RollItemResolver EnemyResolver(const Enemies::EnemyContent& enemies)
{
    return [&enemies](std::string_view name) { return enemies.Resolve(name); };
}

} // namespace

std::string LoadRunContent(const std::filesystem::path& contentDir, RunContent& content)
{
    auto towerStats = Eng::LoadContentFile<Metagame::Towers::TowerStats>(contentDir, Metagame::Towers::TOWER_STATS_FILE);
    if (!towerStats)
        return towerStats.Error();
    content.TowerStats = std::move(towerStats).Value();

    auto gameplay = Eng::LoadContentFile<GameplayContent>(contentDir, GAMEPLAY_FILE);
    if (!gameplay)
        return gameplay.Error();
    content.Gameplay = std::move(gameplay).Value();

    auto tower = Eng::LoadContentFile<Towers::TowerSettings>(contentDir, Towers::TOWER_FILE);
    if (!tower)
        return tower.Error();
    content.Tower = std::move(tower).Value();

    GUI::GameplayHudLayout hud;
    if (std::string error = GUI::LoadGameplayHudLayout(contentDir, hud); !error.empty())
        return error;
    content.HudLayout = std::move(hud);

    GUI::UpgradePanelLayout upgrades;
    if (std::string error = GUI::LoadUpgradePanelLayout(contentDir, upgrades); !error.empty())
        return error;
    content.UpgradePanel = std::move(upgrades);

    auto environment = Progression::LoadEnvironmentContent(contentDir);
    if (!environment)
        return environment.Error();
    content.Environment = std::move(environment).Value();

    auto enemies = Eng::LoadContentFile<Enemies::EnemyContent>(contentDir, Enemies::ENEMIES_FILE);
    if (!enemies)
        return enemies.Error();
    content.Enemies = std::move(enemies).Value();

    // The kinds now sit where they stay; the roll tables may point at them.
    const Core::RollTables::RollItemResolver resolver = EnemyResolver(content.Enemies);
    auto chapters = Eng::LoadContentFile<Metagame::Progression::ProgressionSettings>(
        contentDir, Metagame::Progression::CHAPTERS_FILE,
        [&](Eng::ContentReader& reader, Metagame::Progression::ProgressionSettings& progression) {
            Metagame::Progression::Read(reader, progression, resolver);
        });
    if (!chapters)
        return chapters.Error();
    content.Progression = std::move(chapters).Value();

    auto ads = Metagame::LoadAdSettings(contentDir);
    if (!ads)
        return ads.Error();
    content.Ads = std::move(ads).Value();
    return {};
}

std::string LoadChaptersText(std::string_view text, std::string_view fileName, const Enemies::EnemyContent& enemies,
                             Metagame::Progression::ProgressionSettings& progression)
{
    const Core::RollTables::RollItemResolver resolver = EnemyResolver(enemies);
    auto chapters = Eng::LoadContentText<Metagame::Progression::ProgressionSettings>(
        text, fileName, [&](Eng::ContentReader& reader, Metagame::Progression::ProgressionSettings& loaded) {
            Metagame::Progression::Read(reader, loaded, resolver);
        });
    if (!chapters)
        return chapters.Error();
    progression = std::move(chapters).Value();
    return {};
}

} // namespace Kav::Gameplay
