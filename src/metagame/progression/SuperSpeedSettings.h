#pragma once
// Minimal collaborator, completed by the super-speed issue: whether the next run starts further on
// and what it grants at its start. The offer (chapter, exp, gold) is set with SetupSuperSpeedData
// until the wave curves exist to compute it. Held by ProgressionSettings.

#include <cstdint>

namespace Kav::Metagame::Progression {

class ProgressionSettings;

class SuperSpeedSettings {
public:
    bool IsUnlocked() const { return m_IsUnlocked; }
    // The offer's chapter index in the chapter list.
    int32_t StartingChapter() const { return m_StartingChapter; }
    // Levels before the starting chapter: the run's level counter starts here.
    int32_t StartingLevel() const { return m_StartingLevel; }
    float StartingExp() const { return m_StartingExp; }
    float StartingGold() const { return m_StartingGold; }
    bool UseSuperSpeed() const { return m_IsUnlocked && m_UseSuperSpeed; }

    // Menu start-up: the choice of the previous menu visit is dropped.
    void InitializeSuperSpeedSettings(const ProgressionSettings& progression);
    // The offer for starting at the given chapter; StartingLevel sums the chapters before it.
    void SetupSuperSpeedData(const ProgressionSettings& progression, int32_t chapterIndex, float startingExp,
                             float startingGold);
    void ActivateSuperSpeedUsage() { m_UseSuperSpeed = true; }
    void OverrideUnlockedState(bool state) { m_IsUnlocked = state; }

private:
    bool m_IsUnlocked = false;
    bool m_UseSuperSpeed = false;
    int32_t m_StartingChapter = 0;
    int32_t m_StartingLevel = 0;
    float m_StartingExp = 0.0f;
    float m_StartingGold = 0.0f;
};

} // namespace Kav::Metagame::Progression
