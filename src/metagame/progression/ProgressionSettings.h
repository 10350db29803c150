#pragma once
// Minimal collaborator, completed by the chapters issue: the chapter list and where the current run
// or menu stands in it. Content from content/chapters.json; the registry (PersistantData) owns the
// live copy for the whole process and initialises it at each scene start. Main thread only.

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

class ProgressionSettings {
public:
    std::vector<ChapterSettings> AllChapters; // in play order; at least one
    Progression::SuperSpeedSettings SuperSpeedSettings;
    int32_t m_EndGameLevelOffsetAdd = 0;

    // In the menu the furthest unlocked chapter; in a run the chapter being played.
    const ChapterSettings& CurrentChapter() const;
    ChapterSettings& CurrentChapter();
    int32_t CurrentChapterIndex() const { return m_CurrentChapter; }
    // First level of the run: 0, or the levels skipped by super speed.
    int32_t StartingLevel() const { return m_StartingLevel; }
    // The first reward, in chapter and then reward order, not yet claimed; nullptr when all are.
    const ChapterRewardData* CurrentRewardData() const { return m_CurrentRewardData; }
    ChapterRewardData* CurrentRewardData() { return m_CurrentRewardData; }
    // Recomputes CurrentRewardData; with updateGui the menu's current-reward display follows.
    void FindCurrentRewardData(bool updateGui);
    // Extra enemy level after the last chapter; 0 at every start.
    int32_t EndGameLevelOffset() const { return m_EndGameLevelOffset; }

    // Both scenes; reads the game state and the saved best level from the registry.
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
    int32_t m_CurrentChapter = 0;
    int32_t m_StartingLevel = 0;
    int32_t m_EndGameLevelOffset = 0;
    ChapterRewardData* m_CurrentRewardData = nullptr;
};

// content/chapters.json with the enemy kinds that the chapters' roll tables name (resolveEnemy
// gives null for an unknown name).
void Read(Eng::ContentReader& reader, ProgressionSettings& progression,
          const Core::RollTables::RollItemResolver& resolveEnemy);
// The chapters without their enemies: the roll tables are left empty, with one warning line when a
// chapter has them. Runs load the chapters with the enemy kinds (Gameplay::LoadRunContent).
void Read(Eng::ContentReader& reader, ProgressionSettings& progression);

} // namespace Kav::Metagame::Progression
