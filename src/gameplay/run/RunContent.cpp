/*
 * Fills a RunContent from the content directory one file at a time and stops at the first failure,
 * returning that error text and leaving the parts already read in place. The enemies are read
 * straight into their final member before the chapters, whose roll tables look enemy names up
 * there. The chapters then receive the shared gold and experience curves from the enemies.
 * LoadChaptersText performs just the chapters step, from text in memory and with enemies the
 * caller already holds.
 */
#include "gameplay/run/RunContent.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"

namespace Kav::Gameplay {

void Read(Eng::ContentReader& reader, GameplayContent& content)
{
    reader.Required("GameplaySettings", content.Settings);
    reader.Required("GameplayManager", content.DelayStart, [](Eng::ContentReader& manager, float& delayStart) {
        // Zero is accepted; a negative delay is a content error.
        manager.Required("DelayStart", delayStart, Eng::AtLeast(0));
    });
}

namespace {

Core::RollTables::RollItemResolver EnemyResolver(const Enemies::EnemyContent& enemies)
{
    // Captures the enemies by reference, so they must outlive the resolver and stay where they are
    // while it is in use.
    return [&enemies](std::string_view name) { return enemies.Resolve(name); };
}

// The menu computes the super-speed offer without run objects: the progression keeps copies.
void HandSharedCurves(const Enemies::EnemyContent& enemies, Metagame::Progression::ProgressionSettings& progression)
{
    progression.SetSharedCurves(enemies.General.GoldPerWave, enemies.General.GoldPerBoss, enemies.General.ExpPerKill);
}

} // namespace

std::string LoadRunContent(const std::filesystem::path& contentDir, RunContent& content)
{
    if (std::string error =
            Eng::LoadContentFileInto(contentDir, Metagame::Towers::TOWER_STATS_FILE, content.TowerStats);
        !error.empty())
        return error;

    if (std::string error = Eng::LoadContentFileInto(contentDir, GAMEPLAY_FILE, content.Gameplay); !error.empty())
        return error;

    if (std::string error = Eng::LoadContentFileInto(contentDir, Towers::TOWER_FILE, content.Tower); !error.empty())
        return error;

    // Loaded into a local and moved in on success, so a failed load leaves HudLayout as the caller
    // passed it. The upgrade panel below follows the same pattern.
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

    if (std::string error = Eng::LoadContentFileInto(contentDir, Enemies::ENEMIES_FILE, content.Enemies); !error.empty())
        return error;

    // The kinds now sit where they stay; the roll tables may point at them.
    const Core::RollTables::RollItemResolver resolver = EnemyResolver(content.Enemies);
    // The chapters need the custom read function because their Read takes the resolver as a third
    // argument.
    if (std::string error = Eng::LoadContentFileInto(
            contentDir, Metagame::Progression::CHAPTERS_FILE, content.Progression,
            [&](Eng::ContentReader& reader, Metagame::Progression::ProgressionSettings& progression) {
                Metagame::Progression::Read(reader, progression, resolver);
            });
        !error.empty())
        return error;
    // Needs both files loaded: the curves come from the enemies and go into the progression just
    // read.
    HandSharedCurves(content.Enemies, content.Progression);

    if (std::string error = Eng::LoadContentFileInto(contentDir, Metagame::AD_SETTINGS_FILE, content.Ads); !error.empty())
        return error;

    if (std::string error = Eng::LoadContentFileInto(contentDir, Metagame::Quests::QUESTS_FILE, content.Quests);
        !error.empty())
        return error;
    return Metagame::Cards::LoadCardsContent(contentDir, content.Cards);
}

std::string LoadChaptersText(std::string_view text, std::string_view fileName, const Enemies::EnemyContent& enemies,
                             Metagame::Progression::ProgressionSettings& progression)
{
    const Core::RollTables::RollItemResolver resolver = EnemyResolver(enemies);
    // Parsed into a separate object, so bad text returns its error with the caller's progression
    // untouched.
    auto chapters = Eng::LoadContentText<Metagame::Progression::ProgressionSettings>(
        text, fileName, [&](Eng::ContentReader& reader, Metagame::Progression::ProgressionSettings& loaded) {
            Metagame::Progression::Read(reader, loaded, resolver);
        });
    if (!chapters)
        return chapters.Error();
    // The move replaces the whole progression, including curves handed over earlier, so they must
    // be handed over again after it.
    progression = std::move(chapters).Value();
    HandSharedCurves(enemies, progression);
    return {};
}

} // namespace Kav::Gameplay
