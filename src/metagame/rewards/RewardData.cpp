/*
 * Pays a basic reward by routing the caller's amount to the PlayerData method for the record's
 * currency; the display text in RewardValue plays no part.
 */
#include "metagame/rewards/RewardData.h"

#include "core/systems/Rounding.h"
#include "core/systems/Saturating.h"
#include "engine/Log.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/state/PersistantData.h"

namespace Kav::Metagame::Rewards {

void RewardDataBasic::ProcessRewardDataBasic(float value, e_GAItemType analyticsType,
                                             const std::string& analyticsPlacement) const
{
    // The balances are reached through the registry, so this check has to come before
    // GetPlayerData.
    if (!PersistantData::Instance) {
        Eng::Log::Error("Reward of " + analyticsPlacement + " paid before the registry exists; not paid");
        return;
    }
    PlayerData& player = PersistantData::GetPlayerData();
    // Keys and super speed are whole counts: 2.5 pays 2 and 3.5 pays 4. Gold and gems skip this
    // and pass the fraction on.
    const auto whole = [value] { return Core::Systems::RoundToInt32(value); };
    switch (RewardBasicType) {
    case e_RewardBasicType::Gold: player.AddGold(value, analyticsType, analyticsPlacement); break;
    case e_RewardBasicType::Gems: player.AddGems(value, analyticsType, analyticsPlacement); break;
    case e_RewardBasicType::SmallKey: player.AddSmallKey(whole(), analyticsType, analyticsPlacement); break;
    case e_RewardBasicType::BigKey: player.AddBigKey(whole(), analyticsType, analyticsPlacement); break;
    case e_RewardBasicType::SuperSpeed: player.AddSuperSpeed(whole(), analyticsType, analyticsPlacement); break;
    }
}

} // namespace Kav::Metagame::Rewards
