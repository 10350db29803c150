#pragma once
// The card collection: every card and perk of content/cards.json as live Card objects, the level
// curve (cumulative copy thresholds), the upgrade and equip-slot prices, the equip slots owned, the
// perk draw and the chest helpers. Owned by the registry (PersistantData), which builds it from the
// content and calls InitializeCardSettings at every scene start, after the save is loaded and the
// tower stat set is initialised. The card screen, chests, quests and the skills read it. Main thread
// only.

#include "cards/Card.h"
#include "cards/CardsContent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kav::Metagame::Cards {

// What granting copies of a card did, as a reward shows it.
struct CardGrantResult {
    // The copies in decimal, "Maxed" when they reached the cap, or "Unlocked".
    std::string Value;
    // Unlocked or maxed: the reward shows its value in yellow.
    bool Highlight = false;
    bool Unlocked = false;
};

class CardSettings {
public:
    // The process-wide values, recomputed by InitializeCardSettings.
    static inline int32_t MaxOwnedCards = 0;
    static inline int32_t MaxCardLevel = 1;
    static inline std::vector<int32_t> RequiredCardsPerLevel;
    static inline bool HasPassiveCard = false;
    static inline bool HasActiveCard = false;
    static inline int32_t UnlockedCards = 0;

    static constexpr std::string_view UPGRADE_ITEM_ID = "CardUpgrade";
    static constexpr std::string_view BUY_SLOT_ITEM_ID = "BuyCardEquipSlot";
    static constexpr std::string_view MAXED_TEXT = "Maxed";
    static constexpr std::string_view UNLOCKED_TEXT = "Unlocked";

    // No cards, one slot (the tests' small content and a build without cards.json).
    CardSettings();
    explicit CardSettings(const CardsContent& content);
    ~CardSettings();
    CardSettings(const CardSettings&) = delete;
    CardSettings& operator=(const CardSettings&) = delete;

    // Configured.
    std::vector<std::unique_ptr<Card>> AllCards; // display and iteration order
    std::vector<int32_t> RequiredCardsToUpgrade;
    std::vector<int32_t> UpgradePrice;
    int32_t MaxCardEquipSlots = 1;
    std::vector<int32_t> CardEquipSlotPrice;
    std::vector<std::unique_ptr<Card>> AllPerks;

    // Run-time.
    int32_t OwnedCardEquipSlots = 1;
    int32_t CurrentEquipSlotPrice = 0;

    // Curve, then every card from the save, then the slots.
    void InitializeCardSettings();

    // Spends the gems and adds a slot; silent when refused.
    void AddCardEquipSlot();
    bool CanBuyNewCardEquipSlot() const { return OwnedCardEquipSlots < MaxCardEquipSlots; }
    // New cards plus unlocked cards that can be upgraded (the menu's card badge).
    int32_t GetAvailableUpgrades() const;

    // Which cards roll tables may draw now: all, only unlocked, only locked.
    void UnlimitedRoll();
    void LimitRollToUnlockedCards();
    void LimitRollToLockedCards();
    Card* GetFirstUnlockedCard() const;

    // A card of AllCards by id (children and perks are not looked up); nullptr when unknown.
    Card* FindCard(std::string_view cardID) const;
    // A perk of AllPerks by id; nullptr when unknown.
    Card* FindPerk(std::string_view perkID) const;
    // The equipped cards of AllCards in collection order (children not listed).
    std::vector<Card*> GetEquippedCards() const;
    // The equipped cards of a type.
    std::vector<Card*> GetEquippedCards(e_CardType type) const;

    // A chest's or shop's card reward: a locked card is unlocked (no copies added); an unlocked one
    // gets the copies.
    CardGrantResult GrantCardCopies(Card& card, int32_t count);

    // A fresh perk pool; GetRandomPerks draws distinct perks from it while it lasts, then any perk.
    void SetupPerkList();
    std::vector<Card*> GetRandomPerks(int32_t count);

    // Ids of AllCards, in order (the save catalogue).
    std::vector<std::string> GetCardIds() const;

private:
    void EquipSavedSlots();

    std::vector<Card*> m_PerkList;
    // A saved slot count out of bounds has been logged (once per game).
    bool m_SlotsWarned = false;
};

} // namespace Kav::Metagame::Cards
