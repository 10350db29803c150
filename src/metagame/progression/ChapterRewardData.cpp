#include "metagame/progression/ChapterRewardData.h"

namespace Kav::Metagame::Progression {

void ChapterRewardData::InitializeChapterReward(int32_t chapterIndex, int32_t index)
{
    m_ChapterIndex = chapterIndex;
    m_Index = index;
}

void ChapterRewardData::ClaimChapterReward() {}

std::string ChapterRewardData::GetAnalyticsEventName() const { return "Chapter Reward " + std::to_string(m_Index); }

} // namespace Kav::Metagame::Progression
