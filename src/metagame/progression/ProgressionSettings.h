#pragma once
// The chapter list and where the menu or the current run stands in it: at every menu start the
// chapters' unlocked and cleared marks, their links and the reward states are derived from the
// saved best level and claims, the current chapter becomes the furthest unlocked one and the
// super-speed offer is computed; at a run start the current chapter is the first one or super
// speed's. Also keeps the first unclaimed chapter reward, and fresh copies of the enemy content's
// gold and exp curves for the super-speed offer (the menu has no run objects to read them from).
//
// Content from content/chapters.json (the curves are handed over by Gameplay::LoadRunContent); the
// registry (PersistantData) owns the live copy for the whole process and initialises it at each
// scene start. Copies re-point their chapter links and current reward at their own chapters.
// Main thread only.

#include "core/stats/AdvancedStat.h"
#include "metagame/progression/ChapterSettings.h"
#include "metagame/progression/SuperSpeedSettings.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Progression {

inline constexpr std::string_view CHAPTERS_FILE = "chapters.json";

// The shared enemy curves the super-speed offer levels (copies of the run content's).
struct SharedRewardCurves {
    Core::Stats::AdvancedStat GoldPerWave;
    Core::Stats::AdvancedStat GoldPerBoss;
    Core::Stats::AdvancedStat ExpPerKill;
};

class ProgressionSettings {
public:
    std::vector<ChapterSettings> AllChapters; // in play order; at least one
    Progression::SuperSpeedSettings SuperSpeedSettings;
    int32_t m_EndGameLevelOffsetAdd = 0;
    // Fresh copies (no level, effects or listeners) of the enemy content's curves.
    SharedRewardCurves SharedCurves;

    ProgressionSettings() = default;
    ProgressionSettings(const ProgressionSettings& other);
    ProgressionSettings& operator=(const ProgressionSettings& other);
    ProgressionSettings(ProgressionSettings&& other) noexcept;
    ProgressionSettings& operator=(ProgressionSettings&& other) noexcept;
    ~ProgressionSettings() = default;

    // Keeps fresh copies of the three curves.
    void SetSharedCurves(const Core::Stats::AdvancedStat& goldPerWave, const Core::Stats::AdvancedStat& goldPerBoss,
                         const Core::Stats::AdvancedStat& expPerKill);

    // In the menu the furthest unlocked chapter; in a run the chapter being played.
    const ChapterSettings& CurrentChapter() const;
    ChapterSettings& CurrentChapter();
    int32_t CurrentChapterIndex() const { return m_CurrentChapter; }
    // First level of the run: 0, or the levels skipped by super speed.
    int32_t StartingLevel() const { return m_StartingLevel; }
    // The first reward, in chapter and then reward order, not yet claimed; nullptr when all are.
    const ChapterRewardData* CurrentRewardData() const;
    ChapterRewardData* CurrentRewardData();
    // Recomputes CurrentRewardData; with updateGui (and a reward found) the menu's current-reward
    // display follows.
    void FindCurrentRewardData(bool updateGui);
    // Extra enemy level after the last chapter; 0 at every start.
    int32_t EndGameLevelOffset() const { return m_EndGameLevelOffset; }

    // Both scenes; reads the game state and the saved best level from the registry. In the menu
    // also shows the current chapter's page in the book when there is one.
    void InitializeProgressionSettings();
    // In a run: moves to the next chapter and returns true; at the last one false, unchanged.
    bool SwitchToNextChapter();
    void IncreaseEndGameLevelOffset();
    // Stores level as the saved best level.
    void NewMaxLevelReached(int32_t level);
    void OverrideCurrentChapter(int32_t chapterIndex);

    // The number of levels of the chapters before the given index.
    int32_t LevelsBefore(int32_t chapterIndex) const;

private:
    void InitializeInMenu();
    // Points the chapters' neighbour links (those that are set) and the super speed's owner at this
    // object's own chapters after a copy or move.
    void Relink();

    int32_t m_CurrentChapter = 0;
    int32_t m_StartingLevel = 0;
    int32_t m_EndGameLevelOffset = 0;
    // Chapter and reward index of CurrentRewardData; -1 when there is none.
    int32_t m_CurrentRewardChapter = -1;
    int32_t m_CurrentRewardIndex = -1;
};

// content/chapters.json with the enemy kinds that the chapters' roll tables name (resolveEnemy
// gives null for an unknown name).
void Read(Eng::ContentReader& reader, ProgressionSettings& progression,
          const Core::RollTables::RollItemResolver& resolveEnemy);
// The chapters without their enemies: the roll tables are left empty, with one warning line when a
// chapter has them. Runs load the chapters with the enemy kinds (Gameplay::LoadRunContent).
void Read(Eng::ContentReader& reader, ProgressionSettings& progression);

} // namespace Kav::Metagame::Progression
