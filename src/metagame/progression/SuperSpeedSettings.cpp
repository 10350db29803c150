/*
 * Works out whether a run may start at a later chapter and what it is given for the levels it
 * skips. InitializeSuperSpeedSettings stores the owner before anything else, because the summing
 * overload reads the chapters and curves through it, then settles the unlock and hands the current
 * chapter down. The sum replays the skipped levels in play order and writes the offer only at the
 * end, so a refused call drops the choice but leaves the earlier offer numbers in place. The
 * explicit overload bypasses the curves and leaves the choice untouched.
 */
#include "metagame/progression/SuperSpeedSettings.h"

#include "core/stats/AdvancedStat.h"
#include "core/systems/Rounding.h"
#include "core/systems/Saturating.h"
#include "engine/ContentReader.h"
#include "engine/Log.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/PersistantData.h"

#include <charconv>
#include <string>

namespace Kav::Metagame::Progression {

namespace {

// A boss pays the exp of this many regular kills.
constexpr float BOSS_EXP_KILLS = 50.0f;

// The shortest text that reads back as the same float ("1234.5").
std::string ShortestText(float value)
{
    // A float's shortest form stays well under 32 characters, so the buffer suffices. to_chars
    // writes no terminating null, hence the string is built from the pointer range.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
    return std::string(buffer, end);
}

} // namespace

void SuperSpeedSettings::InitializeSuperSpeedSettings(const ProgressionSettings& progression)
{
    m_Progression = &progression;
    m_UseSuperSpeed = false;
    const GameData* game = PlayerCloudData::Game();
    const int32_t maxLevelReached = game ? game->MaxLevelReached : 0;
    // Without game data the best level counts as 0, so only a requirement of 0 unlocks. When
    // locked, old offer numbers remain, but UseSuperSpeed reports false.
    m_IsUnlocked = maxLevelReached >= UnlocksWhenReachingLevel;
    if (!m_IsUnlocked)
        return;
    const ChapterSettings* current = progression.AllChapters.empty() ? nullptr : &progression.CurrentChapter();
    // Starting at the first chapter would skip nothing.
    if (!current || !current->PreviousChapter()) {
        m_IsUnlocked = false;
        return;
    }
    SetupSuperSpeedData(current);
}

void SuperSpeedSettings::SetupSuperSpeedData(const ChapterSettings* chapter)
{
    if (!PersistantData::Instance) {
        Eng::Log::Error("Super-speed offer computed without the registry; no offer");
        m_UseSuperSpeed = false;
        return;
    }
    SetupSuperSpeedData(chapter, PersistantData::GetTowerStats());
}

void SuperSpeedSettings::SetupSuperSpeedData(const ChapterSettings* chapter, const Towers::TowerStats& tower)
{
    if (!chapter || !m_Progression) {
        m_UseSuperSpeed = false;
        return;
    }
    const auto& chapters = m_Progression->AllChapters;
    const int32_t index = chapter->Index();
    // The address is checked as well as the index because the loop below stops only at the same
    // object: a chapter from another copy would never match, and all chapters would be summed as
    // skipped.
    if (index < 0 || index >= static_cast<int32_t>(chapters.size()) ||
        &chapters[static_cast<std::size_t>(index)] != chapter) {
        Eng::Log::Error("Super-speed offer for " + chapter->LevelName + ", which is not a chapter of its progression");
        m_UseSuperSpeed = false;
        return;
    }
    using Core::Stats::AdvancedStat;
    const SharedRewardCurves& curves = m_Progression->SharedCurves;
    // Levelling changes the stat it is called on, so the loop works on local copies and the shared
    // curves stay unlevelled.
    AdvancedStat goldPerWave = AdvancedStat::CopyFromStat(curves.GoldPerWave, 1.0f, 1.0f);
    AdvancedStat goldPerBoss = AdvancedStat::CopyFromStat(curves.GoldPerBoss, 1.0f, 1.0f);
    AdvancedStat expPerKill = AdvancedStat::CopyFromStat(curves.ExpPerKill, 1.0f, 1.0f);
    const float goldGain = tower.GoldGain.Value();
    const float goldPerLevel = tower.GoldPerLevel.Value();
    const float expGain = tower.ExpGain.Value();
    const float expPerLevel = tower.ExpPerLevel.Value();

    float exp = 0.0f;
    float gold = 0.0f;
    int32_t s = 0;
    for (const ChapterSettings& skipped : m_Progression->AllChapters) {
        if (&skipped == chapter)
            break;
        const int32_t m = skipped.MaxLevel;
        // The average wave: halfway between the fewest and most enemies.
        const int32_t x = skipped.EnemiesPerWave.x;
        const int32_t y = skipped.EnemiesPerWave.y;
        // With 4 to 10 enemies this gives 4 + 3 = 7.
        const auto n = static_cast<float>(
            x + Core::Systems::RoundToInt32(static_cast<float>(y - x) * 0.5f));
        for (int32_t j = 0; j < m; ++j) {
            // Levels run on across chapters: after a first chapter of 10 levels, s is 10 and the
            // second begins at level 11. With a StartingEnemyLevel of 5, its enemies there are
            // level 16.
            const int32_t level = s + j + 1;
            goldPerWave.CalculateLeveledValue(level);
            gold += goldPerWave.Value() * goldGain;
            gold += goldPerLevel;

            const int32_t enemyLevel = skipped.StartingEnemyLevel + level;
            expPerKill.CalculateLeveledValue(enemyLevel);
            exp += expPerKill.Value() * n * expGain;
            exp += expPerLevel;

            // j restarts at 0 in each chapter, so a BossEveryWave of 5 over 10 levels pays bosses
            // at j = 0 and j = 5. Testing for above 0 first avoids a modulo by zero.
            if (skipped.BossEveryWave > 0 && j % skipped.BossEveryWave == 0) {
                goldPerBoss.CalculateLeveledValue(enemyLevel);
                gold += goldPerBoss.Value();
                exp += expPerKill.Value() * expGain * BOSS_EXP_KILLS;
            }
        }
        s += m;
    }

    m_StartingChapter = chapter->Index();
    m_StartingLevel = s;
    // The bonus factors apply once, to the finished sums; the log line below shows the sums
    // without them.
    m_StartingGold = static_cast<float>(Core::Systems::RoundHalfEven(gold * GoldMultiplier));
    m_StartingExp = exp * ExpMultiplier;
    Eng::Log::Info("Starting on " + chapter->LevelName + " || At level: " + std::to_string(s) +
                   " || EXP: " + ShortestText(exp) + " || Gold: " + ShortestText(gold));
}

void SuperSpeedSettings::SetupSuperSpeedData(const ProgressionSettings& progression, int32_t chapterIndex,
                                             float startingExp, float startingGold)
{
    m_StartingChapter = chapterIndex;
    m_StartingLevel = progression.LevelsBefore(chapterIndex);
    m_StartingExp = startingExp;
    m_StartingGold = startingGold;
}

void Read(Eng::ContentReader& reader, SuperSpeedSettings& settings)
{
    reader.Required("UnlocksWhenReachingLevel", settings.UnlocksWhenReachingLevel, Eng::AtLeast(0));
    reader.Optional("ExpMultiplier", settings.ExpMultiplier, Eng::AtLeast(0));
    reader.Optional("GoldMultiplier", settings.GoldMultiplier, Eng::AtLeast(0));
}

} // namespace Kav::Metagame::Progression
