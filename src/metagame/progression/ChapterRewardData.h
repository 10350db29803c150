#pragma once
// One of a chapter's three rewards: the level it needs and what it pays. Only the claimed mark is
// saved (the chapter reward key); the other states are derived at every menu start from the best
// level. Held by its ChapterSettings. Main thread only.

#include <cstdint>
#include <string>

namespace Kav::Metagame::Progression {

enum class e_ChapterRewardState : int32_t { Locked = 0, Claimable = 1, Claimed = 2 };

class ChapterRewardData {
public:
    // Claimable once the best level is greater than this.
    int32_t RequiredLevel = 0;
    int32_t Gold = 0;
    int32_t Gems = 0;
    int32_t SmallKeys = 0;
    int32_t BigKeys = 0;
    int32_t SuperSpeed = 0;

    e_ChapterRewardState State() const { return m_State; }
    int32_t ChapterIndex() const { return m_ChapterIndex; }
    int32_t Index() const { return m_Index; }

    // Derives the state from the saved claims and the best level.
    void InitializeChapterReward(int32_t chapterIndex, int32_t index);
    // Only when claimable: marks and saves the claim, pays, and shows the reward popup.
    void ClaimChapterReward();
    // "Chapter Reward " + Index.
    std::string GetAnalyticsEventName() const;

private:
    e_ChapterRewardState m_State = e_ChapterRewardState::Locked;
    int32_t m_ChapterIndex = 0;
    int32_t m_Index = 0;
};

} // namespace Kav::Metagame::Progression
