/*
 * Runs the cycle of advert rewards: restore or draw a set, show an advert, pay the next reward,
 * count it. The count taken doubles as the index of the next reward in the current set, so paying
 * has to come before counting. Each change is written through to the saved monetization section
 * when there is one, and InitializeFreeRewards later decides from that section whether the set
 * still stands. It has to run after the save is loaded.
 */
#include "metagame/shop/FreeRewards.h"

#include "core/systems/TimeSystem.h"
#include "engine/ContentReader.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/shop/ShopSettings.h"

#include <algorithm>
#include <memory>

namespace Kav::Metagame::Shop {

namespace {

// Only the first sets in content order take part in the draw: with five sets the draw is still
// between indices 0 and 1.
constexpr int32_t DRAWN_SETS = 2;

} // namespace

// Returns a reference into FreeRewardsSets, so it holds only while those sets are left alone. An
// index outside the sets, such as 0 when there are none, gives a shared empty list.
const std::vector<SingleFreeReward>& FreeRewards::CurrentFreeRewards() const
{
    static const std::vector<SingleFreeReward> none;
    if (m_CurrentIndex < 0 || m_CurrentIndex >= static_cast<int32_t>(FreeRewardsSets.size()))
        return none;
    return FreeRewardsSets[static_cast<std::size_t>(m_CurrentIndex)].SingleRewards;
}

void FreeRewards::InitializeFreeRewards()
{
    const MonetizationData* saved = PlayerCloudData::Monetization();
    if (!saved) {
        Eng::Log::Error("Free rewards initialised before the save was loaded; none are offered");
        // A full count makes FreeRewardsAvailable false, which keeps ShowFreeRewardsAd from
        // starting an advert.
        m_FreeRewardsCount = c_FreeRewardsCount;
        return;
    }
    // A save without a time counts as zero seconds elapsed, so its index alone decides whether the
    // set is kept.
    const int32_t elapsed = saved->FreeRewardsTime.empty()
                                ? 0
                                : Core::Systems::TimeSystem::GetTimeDifferenceInSecondsByTimeString(saved->FreeRewardsTime);
    // With the default period of 28800, a set is kept at 28799 seconds and replaced at 28800. The
    // index is checked as well, because the content may now hold fewer sets than when it was
    // saved.
    if (elapsed < RefreshAfterSeconds && saved->FreeRewardsIndex >= 0 &&
        saved->FreeRewardsIndex < static_cast<int32_t>(FreeRewardsSets.size())) {
        m_CurrentIndex = saved->FreeRewardsIndex;
        m_FreeRewardsCount = std::clamp(saved->FreeRewardsCount, 0, c_FreeRewardsCount);
    } else {
        RefreshFreeRewards();
    }
}

// Starts a new period: nothing taken, a new index and the present time, all saved together so that
// a restart finds the same set. With a single set or none the index is 0 and no random number is
// used.
void FreeRewards::RefreshFreeRewards()
{
    m_FreeRewardsCount = 0;
    const int32_t sets = std::min<int32_t>(DRAWN_SETS, static_cast<int32_t>(FreeRewardsSets.size()));
    m_CurrentIndex = sets > 1 ? Eng::Services::Random().Range(0, sets) : 0;
    if (MonetizationData* saved = PlayerCloudData::Monetization()) {
        saved->SaveFreeRewardsCount(0);
        saved->SaveFreeRewardsIndex(m_CurrentIndex);
        saved->SaveFreeRewardsTime();
    }
}

int32_t FreeRewards::RemainingRefreshSeconds() const
{
    const MonetizationData* saved = PlayerCloudData::Monetization();
    if (!saved || saved->FreeRewardsTime.empty())
        return 0;
    const int32_t elapsed = Core::Systems::TimeSystem::GetTimeDifferenceInSecondsByTimeString(saved->FreeRewardsTime);
    // After 10000 of 28800 seconds this gives 18800; an overdue period gives 0, not a negative
    // number.
    return std::max(0, RefreshAfterSeconds - elapsed);
}

void FreeRewards::ShowFreeRewardsAd()
{
    if (!FreeRewardsAvailable())
        return;
    // Nothing is paid or counted here; that waits for OnFreeRewardAdFinished, so asking for an
    // advert uses up no reward.
    m_OnAdFinished = Eng::Delegate<>(this, &FreeRewards::OnFreeRewardAdFinished);
    KestrovaAdManager::ShowRewardedVideo(m_OnAdFinished, nullptr);
}

void FreeRewards::OnFreeRewardAdFinished()
{
    const std::vector<SingleFreeReward>& set = CurrentFreeRewards();
    // Checked again because the state may have changed while the advert ran. The second test keeps
    // the index inside a set that is empty or shorter than the count.
    if (!FreeRewardsAvailable() || m_FreeRewardsCount >= static_cast<int32_t>(set.size()))
        return;
    const SingleFreeReward& reward = set[static_cast<std::size_t>(m_FreeRewardsCount)];
    auto record = std::make_shared<Rewards::RewardDataBasic>(reward.RewardType, std::to_string(reward.RewardedValue));
    record->ProcessRewardDataBasic(static_cast<float>(reward.RewardedValue), e_GAItemType::RewardedVideo,
                                   ANALYTICS_PLACEMENT);
    ShopSettings::QueueAndShow({record});
    // Follows the payment because the count chose the reward: at count 2 the third reward is paid,
    // then the count becomes 3.
    AddFreeRewardsCount();
    if (OnChanged)
        OnChanged();
}

void FreeRewards::AddFreeRewardsCount()
{
    m_FreeRewardsCount = std::min(m_FreeRewardsCount + 1, c_FreeRewardsCount);
    if (MonetizationData* saved = PlayerCloudData::Monetization()) {
        saved->SaveFreeRewardsCount(m_FreeRewardsCount);
        saved->SaveFreeRewardsTime();
    }
}

namespace {

const Eng::ContentEnumName<Rewards::e_RewardBasicType> REWARD_TYPE_NAMES[] = {
    {"Gold", Rewards::e_RewardBasicType::Gold},
    {"Gems", Rewards::e_RewardBasicType::Gems},
    {"SmallKey", Rewards::e_RewardBasicType::SmallKey},
    {"BigKey", Rewards::e_RewardBasicType::BigKey},
    {"SuperSpeed", Rewards::e_RewardBasicType::SuperSpeed},
};

} // namespace

void Read(Eng::ContentReader& reader, FreeRewards& rewards)
{
    reader.Optional("RefreshAfterSeconds", rewards.RefreshAfterSeconds, Eng::AtLeast(1));
    reader.Required("FreeRewardsData", rewards.FreeRewardsSets, [](Eng::ContentReader& r, FreeRewardsData& set) {
        r.Required("SingleRewards", set.SingleRewards, [](Eng::ContentReader& e, SingleFreeReward& reward) {
            e.Required("RewardType", reward.RewardType, REWARD_TYPE_NAMES);
            e.Required("RewardedValue", reward.RewardedValue, Eng::AtLeast(1));
        });
        // The count runs up to c_FreeRewardsCount and indexes this list, so a set of another
        // length would leave rewards out of reach or run out early.
        if (set.SingleRewards.size() != static_cast<std::size_t>(FreeRewards::c_FreeRewardsCount))
            r.Field("SingleRewards").Fail("an array of 6 rewards");
    });
    if (rewards.FreeRewardsSets.empty())
        reader.Field("FreeRewardsData").Fail("at least one set");
}

} // namespace Kav::Metagame::Shop
