#pragma once
// The reward records that every reward source queues on the reward popup: a basic currency amount,
// a card, a chest, a booster. Payment happens where a record is made, never when it is shown, so
// closing the game during the popup loses nothing. Plain data; pictures are sprite names. The
// popup tells the kinds apart by GetRewardType. Main thread only.

#include "metagame/currencies/e_GAItemType.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Kav::Metagame::Cards {
class Card;
}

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

// A card granted (copies or its unlock). The popup shows the card's name, icon and rarity frame,
// which the record carries so that the popup needs no card internals.
class RewardDataCard : public RewardData {
public:
    RewardDataCard(const Cards::Card* card, std::string rewardValue, bool unlocked)
        : RewardData(std::move(rewardValue)), Card(card), Unlocked(unlocked)
    {
    }
    e_RewardType GetRewardType() const override { return e_RewardType::Card; }

    const Cards::Card* Card = nullptr; // not owned; the card catalogue outlives the popup
    bool Unlocked = false;             // the value shows in yellow
    std::string CardName;
    std::string CardIcon;
    int32_t CardRarity = 0; // 1 uncommon, 2 rare, 3 epic, 4 legendary, anything else common
};

// A chest opened: its picture and name, no value.
class RewardDataChest : public RewardData {
public:
    RewardDataChest(std::string icon, std::string name) : ChestIcon(std::move(icon)), Name(std::move(name)) {}
    e_RewardType GetRewardType() const override { return e_RewardType::Chest; }

    std::string ChestIcon;
    std::string Name;
};

// A booster started: its picture, name and a small description line.
class RewardDataBooster : public RewardData {
public:
    RewardDataBooster(std::string icon, std::string name, const std::string& description)
        : BoosterIcon(std::move(icon)), Name(std::move(name)), Description("<size=60%>" + description)
    {
    }
    e_RewardType GetRewardType() const override { return e_RewardType::Booster; }

    std::string BoosterIcon;
    std::string Name;
    std::string Description;
};

} // namespace Kav::Metagame::Rewards
