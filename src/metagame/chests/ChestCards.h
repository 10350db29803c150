#pragma once
// What a chest needs of the card collection: which cards exist, which are unlocked, how many copies
// are owned and the cap on copies, and the two ways a chest grants a card (copies, or the unlock).
// The card catalogue implements it (CardCollectionAdapter over CardSettings); tests give their own.
// Chests, the shop and the reward records use it on the main thread while the menu runs.

#include <cstdint>
#include <string>
#include <string_view>

namespace Kav::Metagame::Chests {

// What the reward popup shows of a card.
struct ChestCardLook {
    std::string Name;
    std::string Icon;
    int32_t Rarity = 0; // 1 uncommon, 2 rare, 3 epic, 4 legendary, anything else common
};

class IChestCards {
public:
    virtual ~IChestCards() = default;

    virtual bool HasCard(std::string_view cardId) const = 0;
    virtual bool IsUnlocked(std::string_view cardId) const = 0;
    virtual int32_t OwnedCopies(std::string_view cardId) const = 0;
    // Copies owned at which the card counts as maxed.
    virtual int32_t MaxOwnedCards(std::string_view cardId) const = 0;
    virtual ChestCardLook Look(std::string_view cardId) const = 0;
    virtual void AddOwnedCards(std::string_view cardId, int32_t count) = 0;
    // Level 1: the card joins the collection.
    virtual void Unlock(std::string_view cardId) = 0;
};

// The collection of a game without cards: every roll yields nothing, so card draws become gold.
class NoChestCards final : public IChestCards {
public:
    bool HasCard(std::string_view) const override { return false; }
    bool IsUnlocked(std::string_view) const override { return false; }
    int32_t OwnedCopies(std::string_view) const override { return 0; }
    int32_t MaxOwnedCards(std::string_view) const override { return 0; }
    ChestCardLook Look(std::string_view cardId) const override { return {std::string(cardId), {}, 0}; }
    void AddOwnedCards(std::string_view, int32_t) override {}
    void Unlock(std::string_view) override {}
};

} // namespace Kav::Metagame::Chests
