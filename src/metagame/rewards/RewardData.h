#pragma once
// The reward records that every reward source queues on the reward popup: a basic currency amount,
// a card, a chest, a booster. Payment happens where a record is made, never when it is shown, so
// closing the game during the popup loses nothing. Plain data; pictures are sprite names.

#include "metagame/currencies/e_GAItemType.h"

#include <cstdint>
#include <string>

namespace Kav::Metagame::Rewards {

enum class e_RewardType : int32_t { Basic = 0, Card = 1, Chest = 2, Booster = 3 };
enum class e_RewardBasicType : int32_t { Gold = 0, Gems = 1, SmallKey = 2, BigKey = 3, SuperSpeed = 4 };

class RewardData {
public:
    explicit RewardData(std::string rewardValue = {}) : RewardValue(std::move(rewardValue)) {}
    virtual ~RewardData() = default;
    virtual e_RewardType GetRewardType() const { return e_RewardType::Basic; }

    // The display value.
    std::string RewardValue;
};

class RewardDataBasic : public RewardData {
public:
    RewardDataBasic(e_RewardBasicType rewardType, std::string rewardValue)
        : RewardData(std::move(rewardValue)), RewardBasicType(rewardType)
    {
    }

    // Pays value of this record's currency; keys and super speed round halves to even.
    void ProcessRewardDataBasic(float value, e_GAItemType analyticsType, const std::string& analyticsPlacement) const;

    e_RewardBasicType RewardBasicType;
};

} // namespace Kav::Metagame::Rewards
