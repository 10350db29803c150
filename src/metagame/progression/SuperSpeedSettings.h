#pragma once
// Super speed: whether the next run may start at the current chapter instead of the first, and
// what such a run grants at its start (the exp and gold the skipped levels would have paid, raised
// by the bonus factors). Held by ProgressionSettings, which initialises it at every menu start
// (the choice of the previous menu visit is dropped and the offer computed for the current
// chapter); the menu's super-speed popup reads the offer and activates it, the run's start-up reads
// UseSuperSpeed and the offer. Rules from content/chapters.json ("SuperSpeed"). Main thread only.

#include <cstdint>

namespace Eng {
class ContentReader;
}
namespace Kav::Metagame::Towers {
class TowerStats;
}

namespace Kav::Metagame::Progression {

class ChapterSettings;
class ProgressionSettings;

class SuperSpeedSettings {
public:
    // Content: the best level needed, and the bonus factors on the skipped levels' exp and gold.
    int32_t UnlocksWhenReachingLevel = 0;
    float ExpMultiplier = 1.3f;
    float GoldMultiplier = 1.2f;

    bool IsUnlocked() const { return m_IsUnlocked; }
    // The offer's chapter index in the chapter list.
    int32_t StartingChapter() const { return m_StartingChapter; }
    // Levels before the starting chapter: the run's level counter starts here.
    int32_t StartingLevel() const { return m_StartingLevel; }
    float StartingExp() const { return m_StartingExp; }
    // Whole gold (rounded when the offer is computed).
    float StartingGold() const { return m_StartingGold; }
    bool UseSuperSpeed() const { return m_IsUnlocked && m_UseSuperSpeed; }

    // Menu start-up, after the chapters' marks and the current chapter are set: drops the previous
    // choice, unlocks from the saved best level and, unless the current chapter is the first,
    // computes the offer for it with the registry's tower stats.
    void InitializeSuperSpeedSettings(const ProgressionSettings& progression);
    // The offer for starting at chapter (one of the owner's chapters), from fresh copies of the
    // shared curves and the registry's tower stats. A null chapter only drops the choice.
    void SetupSuperSpeedData(const ChapterSettings* chapter);
    // The same with the given tower stats' current values.
    void SetupSuperSpeedData(const ChapterSettings* chapter, const Towers::TowerStats& tower);
    // An explicit offer (tests and tools): the starting level sums the chapters before the index.
    void SetupSuperSpeedData(const ProgressionSettings& progression, int32_t chapterIndex, float startingExp,
                             float startingGold);
    void ActivateSuperSpeedUsage() { m_UseSuperSpeed = true; }
    void OverrideUnlockedState(bool state) { m_IsUnlocked = state; }

    // The owner, set by InitializeSuperSpeedSettings (and re-pointed when the owner is copied).
    void SetOwner(const ProgressionSettings* progression) { m_Progression = progression; }

private:
    const ProgressionSettings* m_Progression = nullptr;
    bool m_IsUnlocked = false;
    bool m_UseSuperSpeed = false;
    int32_t m_StartingChapter = 0;
    int32_t m_StartingLevel = 0;
    float m_StartingExp = 0.0f;
    float m_StartingGold = 0.0f;
};

// {"UnlocksWhenReachingLevel", "ExpMultiplier", "GoldMultiplier"}; the factors are optional.
void Read(Eng::ContentReader& reader, SuperSpeedSettings& settings);

} // namespace Kav::Metagame::Progression
