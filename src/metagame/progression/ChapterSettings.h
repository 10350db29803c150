#pragma once
// One chapter's content: its identity, how many levels it holds, its scenery kind and environment,
// what its waves are made of (the enemy and boss roll tables, boss spacing, enemies per wave, spawn
// delays), its three rewards and its look in the menu (description, icon, label colours). Chapters
// are held by ProgressionSettings in play order; the wave spawner rolls the current chapter's
// tables and levels copies of its delay curves. The run-time marks (index, unlocked, cleared,
// neighbours) are set by ProgressionSettings at every menu start. Main thread only.

#include "core/rolltables/RollTable.h"
#include "core/rolltables/RollTableContent.h"
#include "core/stats/AdvancedStat.h"
#include "engine/Color.h"
#include "metagame/progression/ChapterEnvironment.h"
#include "metagame/progression/ChapterRewardData.h"
#include "metagame/progression/e_GameplayType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Progression {

// A pair of whole numbers, (minimum, maximum).
struct IntPair {
    int32_t x = 0;
    int32_t y = 0;
    constexpr bool operator==(const IntPair&) const = default;
};

class ChapterSettings {
public:
    std::string LevelID;   // stable identifier: save keys and analytics
    std::string LevelName; // display name
    std::string Desccription; // shown in the chapter book
    e_GameplayType GameplayType = e_GameplayType::Tower;
    int32_t StartingEnemyLevel = 0;
    int32_t MaxLevel = 1; // levels in the chapter
    ChapterEnvironment Environment;
    // Boss on every global level that is a multiple of this; 0 none, -1 every level.
    int32_t BossEveryWave = 0;
    // Enemies of a wave: from x up to but not including y (x when they are equal).
    IntPair EnemiesPerWave;
    // Seconds after each spawn, levelled by the position inside the chapter.
    Core::Stats::AdvancedStat SpawnDelayMin;
    Core::Stats::AdvancedStat SpawnDelayMax;
    // Exactly three, in order (the save keys use indices 0 to 2).
    std::vector<ChapterRewardData> ChapterRewards;
    std::string LevelIcon; // sprite on the run's level strip and the chapter cards
    Eng::Color LabelColor = Eng::Color::White();
    Eng::Color LabelTextColor = Eng::Color::White();

    // Enemy kinds of the waves and the bosses, rolled at the global level number.
    Core::RollTables::RollTable& EnemyRollTable() { return m_EnemyRollTable; }
    Core::RollTables::RollTable& BossRollTable() { return m_BossRollTable; }
    const Core::RollTables::RollTable& EnemyRollTable() const { return m_EnemyRollTable; }
    const Core::RollTables::RollTable& BossRollTable() const { return m_BossRollTable; }
    bool IsMoving() const { return GameplayType != e_GameplayType::Tower; }

    // Position in the chapter list, set by the progression.
    int32_t Index() const { return m_Index; }
    // Index, marks reset (unlocked only for the first chapter), rewards initialised with (index, j).
    void InitializeChapterSettings(int32_t index);

    // Derived at every menu start from the best level.
    bool ChapterUnlocked() const { return m_ChapterUnlocked; }
    bool ChapterCleared() const { return m_ChapterCleared; }
    void SetChapterAsUnlocked() { m_ChapterUnlocked = true; }
    void SetChapterAsCleared() { m_ChapterCleared = true; }
    // Neighbours in the chapter list; nullptr at the ends. Valid while the progression lives.
    const ChapterSettings* NextChapter() const { return m_NextChapter; }
    const ChapterSettings* PreviousChapter() const { return m_PreviousChapter; }
    void SetNextChapter(const ChapterSettings* chapter) { m_NextChapter = chapter; }
    void SetPreviousChapter(const ChapterSettings* chapter) { m_PreviousChapter = chapter; }

private:
    Core::RollTables::RollTable m_EnemyRollTable;
    Core::RollTables::RollTable m_BossRollTable;
    int32_t m_Index = 0;
    bool m_ChapterUnlocked = false;
    bool m_ChapterCleared = false;
    const ChapterSettings* m_NextChapter = nullptr;
    const ChapterSettings* m_PreviousChapter = nullptr;
};

// Every field but the roll tables is optional with the defaults above. With a resolver the two roll
// tables are read, their items being enemy kinds by name; a chapter whose waves have enemies needs
// an enemy table with entries, and one with bosses a boss table too. Without a resolver (null) the
// roll tables are allowed and left empty.
void Read(Eng::ContentReader& reader, ChapterSettings& chapter, const Core::RollTables::RollItemResolver& resolver);

} // namespace Kav::Metagame::Progression
