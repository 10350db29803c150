#pragma once
// The saved cards section: every card the player has unlocked, with its level, the number of
// copies owned and its equip slot, and the number of equip slots owned. Lives in its
// PlayerCloudData slot; every change is written through to the preference store at once and marks
// the section for the next cloud push. A card counts as owned exactly when its level key exists.
// Main thread only.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Kav::Metagame {

class CardsData {
public:
    struct Card {
        std::string ID;
        int32_t Level = 0;
        int32_t OwnedCards = 0;
        int32_t EquipSlotIndex = -1; // -1: not equipped
    };

    static constexpr std::string_view OWNED_CARD_SLOTS = "OwnedCardSlots_1";
    // Per-card keys: the card id followed by the suffix.
    static constexpr std::string_view CARD_LEVEL_ADD = "L_1";
    static constexpr std::string_view OWNED_CARDS_ADD = "OC_1";
    static constexpr std::string_view CARD_EQUIP_SLOT_INDEX_ADD = "CES_1";
    // The card's "new" mark, kept by the card collection; cleared with the section's keys.
    static constexpr std::string_view CARD_NEW_ADD = "INC_1";

    CardsData() = default;
    // The lookup map points into the list, so a section is moved, never copied.
    CardsData(const CardsData&) = delete;
    CardsData& operator=(const CardsData&) = delete;
    CardsData(CardsData&&) = default;
    CardsData& operator=(CardsData&&) = default;

    bool HasChanged = false;
    // Lookup over OwnedCards (not persisted); entries point into OwnedCards.
    std::map<std::string, Card*, std::less<>> OwnedCardsDatabase;
    // In registration order; a deque so that records keep their address as cards are added.
    std::deque<Card> OwnedCards;
    int32_t OwnedEquipSlots = 0; // a fresh section has 0; loading without the key gives 1

    // A freshly created section: no cards, 0 equip slots.
    static std::unique_ptr<CardsData> CreateFresh();

    // Registers every catalogue card whose level key exists, then reads the equip slots.
    void InitializeCardsData();
    // Writes every record's keys, then the equip slots.
    void SaveAll();
    // Deletes the keys (level, copies, equip slot, new mark) of every catalogue card.
    void ClearAll();

    // Reads the card's keys and appends it to the list and the lookup; writes nothing. A card that
    // is already registered is returned as it is.
    Card& AddCardToDatabase(std::string_view cardID);
    // The record of an owned card, or nullptr.
    Card* FindCard(std::string_view cardID);
    const Card* FindCard(std::string_view cardID) const;

    // Registers an unknown card first.
    void SaveCardLevel(std::string_view cardID, int32_t newLevel);
    // Unknown card: ignored.
    void SaveOwnedCards(std::string_view cardID, int32_t newOwnedCards);
    // Unknown card: ignored.
    void SaveCardEquipSlotIndex(std::string_view cardID, int32_t newEquipIndex);
    void SaveCardEquipSlots(int32_t ownedSlots);

    // The cloud form: {OwnedCards: [{ID, Level, OwnedCards, EquipSlotIndex}...], OwnedEquipSlots}.
    nlohmann::ordered_json ToCloudJson() const;
    // A new section read from a cloud copy, lookup rebuilt; absent members keep the fresh values.
    // nullptr, with an error logged, when the copy does not fit (including a record without an id
    // or a card listed twice).
    static std::unique_ptr<CardsData> FromCloudJson(const nlohmann::ordered_json& json);

private:
    Card& Register(Card card);
};

} // namespace Kav::Metagame
