#pragma once
// The free rewards: a set of six rewards that the player takes one by one, each for a rewarded
// advert. Every reward taken restarts the refresh period; RefreshAfterSeconds after the last one
// (or after the set was drawn) the next menu start draws a new set. The set's index, the count
// taken and the instant of the last change live in the saved monetization section, so the set
// survives restarts. Content (content/shop.json, "FreeRewards"); MonetizationManager owns the live
// copy in the menu, the free-rewards popup and the menu player take rewards through it. Main thread.

#include "engine/Delegate.h"
#include "metagame/rewards/RewardData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Shop {

struct SingleFreeReward {
    Rewards::e_RewardBasicType RewardType = Rewards::e_RewardBasicType::Gold;
    int32_t RewardedValue = 0;
};

struct FreeRewardsData {
    std::vector<SingleFreeReward> SingleRewards;
};

class FreeRewards {
public:
    static constexpr int32_t c_FreeRewardsCount = 6;
    static constexpr const char* ANALYTICS_PLACEMENT = "FreeRewards";

    std::vector<FreeRewardsData> FreeRewardsSets;
    int32_t RefreshAfterSeconds = 28800;

    // Restores the saved set while its period runs, else draws a new one.
    void InitializeFreeRewards();
    void RefreshFreeRewards();
    // Shows a rewarded advert for the next reward; nothing when six were taken.
    void ShowFreeRewardsAd();
    // Pays the next reward, queues and shows it, counts it and tells the listener.
    void OnFreeRewardAdFinished();
    void AddFreeRewardsCount();

    bool FreeRewardsAvailable() const { return m_FreeRewardsCount < c_FreeRewardsCount; }
    int32_t GetRemainingFreeRewards() const { return c_FreeRewardsCount - m_FreeRewardsCount; }
    int32_t FreeRewardsCount() const { return m_FreeRewardsCount; }
    int32_t CurrentIndex() const { return m_CurrentIndex; }
    const std::vector<SingleFreeReward>& CurrentFreeRewards() const;
    // Seconds until a new set may be drawn (0 when due).
    int32_t RemainingRefreshSeconds() const;

    // Told after every reward taken (the popup and the badges refresh).
    std::function<void()> OnChanged;

private:
    int32_t m_FreeRewardsCount = 0;
    int32_t m_CurrentIndex = 0;
    Eng::Delegate<> m_OnAdFinished;
};

void Read(Eng::ContentReader& reader, FreeRewards& rewards);

} // namespace Kav::Metagame::Shop
