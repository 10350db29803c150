/*
 * Derives a chapter reward's state from the save and pays out a claimable one.
 * InitializeChapterReward has to run first, as it stores the indices under which the claim is
 * saved. A claim marks itself, moves the progression on to the next open reward, then pays each
 * amount; the popup only displays them and may be absent.
 */
#include "metagame/progression/ChapterRewardData.h"

#include "core/systems/FormatNumber.h"
#include "engine/Log.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/rewards/RewardData.h"
#include "metagame/state/PersistantData.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/rewards/GUIRewardPopup.h"

#include <memory>
#include <utility>

namespace Kav::Metagame::Progression {

void ChapterRewardData::InitializeChapterReward(int32_t chapterIndex, int32_t index)
{
    m_ChapterIndex = chapterIndex;
    m_Index = index;
    const GameData* game = PlayerCloudData::Game();
    const int32_t maxLevelReached = game ? game->MaxLevelReached : 0;
    // A saved claim wins over the level test. With RequiredLevel 10, a best level of 10 is still
    // Locked and 11 is Claimable.
    if (game && game->IsChapterRewardClaimed(chapterIndex, index))
        m_State = e_ChapterRewardState::Claimed;
    else if (RequiredLevel >= maxLevelReached)
        m_State = e_ChapterRewardState::Locked;
    else
        m_State = e_ChapterRewardState::Claimable;
}

void ChapterRewardData::ClaimChapterReward()
{
    // This guards against paying twice: the state turns to Claimed before any payment, so a second
    // call ends here. The early change also keeps FindCurrentRewardData from picking this reward
    // again.
    if (m_State != e_ChapterRewardState::Claimable)
        return;
    if (!PersistantData::Instance) {
        Eng::Log::Error(GetAnalyticsEventName() + " claimed without the registry; not claimed");
        return;
    }

    // 1.
    m_State = e_ChapterRewardState::Claimed;
    if (GameData* game = PlayerCloudData::Game())
        game->SaveChapterRewardAsClaimed(m_ChapterIndex, m_Index);
    else
        Eng::Log::Error(GetAnalyticsEventName() + " claimed before the save was loaded; the claim is not saved");

    // 2. The play screen moves on to the next reward before the popup covers it.
    PersistantData::GetProgressionSettings().FindCurrentRewardData(true);

    // 3.
    GUI::GUIRewardPopup* popup = GUI::GUIMenuManager::RewardPopup;
    const std::string placement = GetAnalyticsEventName();
    const std::pair<Rewards::e_RewardBasicType, int32_t> amounts[] = {
        {Rewards::e_RewardBasicType::Gold, Gold},
        {Rewards::e_RewardBasicType::Gems, Gems},
        {Rewards::e_RewardBasicType::SmallKey, SmallKeys},
        {Rewards::e_RewardBasicType::BigKey, BigKeys},
        {Rewards::e_RewardBasicType::SuperSpeed, SuperSpeed},
    };
    for (const auto& [type, amount] : amounts) {
        if (amount <= 0)
            continue;
        auto reward = std::make_shared<Rewards::RewardDataBasic>(
            type, Core::Systems::FormatNumber::NormalFormat(static_cast<float>(amount)));
        // Pays before the pointer is moved into the popup's stack, since it may be empty
        // afterwards.
        reward->ProcessRewardDataBasic(static_cast<float>(amount), e_GAItemType::LevelProgression, placement);
        if (popup)
            popup->AddRewardToStack(std::move(reward));
    }

    // 4.
    if (popup)
        popup->ShowRewardsInStack();
}

// The index counts within the chapter, so the first reward of every chapter is "Chapter Reward 0".
std::string ChapterRewardData::GetAnalyticsEventName() const { return "Chapter Reward " + std::to_string(m_Index); }

} // namespace Kav::Metagame::Progression
