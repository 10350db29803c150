#include "metagame/progression/SuperSpeedSettings.h"

#include "metagame/progression/ProgressionSettings.h"

namespace Kav::Metagame::Progression {

void SuperSpeedSettings::InitializeSuperSpeedSettings(const ProgressionSettings& /*progression*/)
{
    m_UseSuperSpeed = false;
}

void SuperSpeedSettings::SetupSuperSpeedData(const ProgressionSettings& progression, int32_t chapterIndex,
                                             float startingExp, float startingGold)
{
    m_StartingChapter = chapterIndex;
    m_StartingLevel = progression.LevelsBefore(chapterIndex);
    m_StartingExp = startingExp;
    m_StartingGold = startingGold;
}

} // namespace Kav::Metagame::Progression
