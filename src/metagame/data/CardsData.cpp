/*
 * Keeps the owned cards in a list with a lookup by id, and mirrors them in per-card preference
 * keys. InitializeCardsData builds the records from those keys; after that the Save methods for
 * single values change the record and its key together and set HasChanged. Records are appended
 * here through Register, which keeps the list and the lookup in step. ToCloudJson and
 * FromCloudJson convert the section to and from its cloud form without touching the keys, so a
 * section read from the cloud needs SaveAll to reach the store.
 */
#include "metagame/data/CardsData.h"

#include "engine/Log.h"
#include "metagame/data/CloudJsonReader.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/SaveSystem.h"

#include <string>

namespace Kav::Metagame {

namespace {

// Bounds of a cloud copy's card records, far above what play reaches.
constexpr int32_t MAX_CLOUD_LEVEL = 10'000;
constexpr int32_t MAX_CLOUD_COPIES = 100'000'000;
// Slot indices start at 0, so 64 slots allow indices up to 63.
constexpr int32_t MAX_CLOUD_SLOTS = 64;

std::string KeyOf(std::string_view cardID, std::string_view suffix)
{
    std::string key(cardID);
    key += suffix;
    return key;
}

} // namespace

std::unique_ptr<CardsData> CardsData::CreateFresh() { return std::make_unique<CardsData>(); }

void CardsData::InitializeCardsData()
{
    for (const std::string& cardID : PlayerCloudData::Catalogue().CardIds) {
        // AddCardToDatabase registers whatever id it gets, with defaults for missing keys, so
        // ownership has to be tested here first.
        if (SaveSystem::HasKey(KeyOf(cardID, CARD_LEVEL_ADD))) {
            AddCardToDatabase(cardID);
            continue;
        }
        // The game writes a card's other keys only once it owns the card: these were set by hand
        // or left by another build, and mean nothing without the level.
        for (std::string_view suffix : {OWNED_CARDS_ADD, CARD_EQUIP_SLOT_INDEX_ADD})
            if (SaveSystem::HasKey(KeyOf(cardID, suffix)))
                Eng::Log::Warning("Saved " + KeyOf(cardID, suffix) + " ignored: without " + KeyOf(cardID, CARD_LEVEL_ADD) +
                                  " the card " + cardID + " is not owned");
    }
    OwnedEquipSlots = SaveSystem::LoadDataPPInt(OWNED_CARD_SLOTS, 1);
}

// Writes but never deletes: keys of cards outside the list stay in the store, and a leftover level
// key would make such a card owned at the next load. Replacing a whole collection therefore needs
// ClearAll before this.
void CardsData::SaveAll()
{
    for (const Card& card : OwnedCards) {
        SaveSystem::SaveDataPP(KeyOf(card.ID, CARD_EQUIP_SLOT_INDEX_ADD), card.EquipSlotIndex);
        SaveSystem::SaveDataPP(KeyOf(card.ID, CARD_LEVEL_ADD), card.Level);
        SaveSystem::SaveDataPP(KeyOf(card.ID, OWNED_CARDS_ADD), card.OwnedCards);
    }
    SaveSystem::SaveDataPP(OWNED_CARD_SLOTS, OwnedEquipSlots);
}

// Goes through the catalogue and not the list, so it also removes keys of cards that have no
// record. The equip slot total and the records in memory stay.
void CardsData::ClearAll()
{
    for (const std::string& cardID : PlayerCloudData::Catalogue().CardIds) {
        SaveSystem::DeleteKey(KeyOf(cardID, CARD_EQUIP_SLOT_INDEX_ADD));
        SaveSystem::DeleteKey(KeyOf(cardID, CARD_LEVEL_ADD));
        SaveSystem::DeleteKey(KeyOf(cardID, OWNED_CARDS_ADD));
        SaveSystem::DeleteKey(KeyOf(cardID, CARD_NEW_ADD));
    }
}

// The pointer is taken after the move, from the record's final place in the deque. The map's
// emplace leaves an existing entry alone, so the id must be new; both callers look it up first.
CardsData::Card& CardsData::Register(Card card)
{
    Card& stored = OwnedCards.emplace_back(std::move(card));
    OwnedCardsDatabase.emplace(stored.ID, &stored);
    return stored;
}

CardsData::Card& CardsData::AddCardToDatabase(std::string_view cardID)
{
    if (Card* known = FindCard(cardID))
        return *known;
    Card card;
    card.ID = std::string(cardID);
    card.Level = SaveSystem::LoadDataPPInt(KeyOf(cardID, CARD_LEVEL_ADD), 0);
    card.OwnedCards = SaveSystem::LoadDataPPInt(KeyOf(cardID, OWNED_CARDS_ADD), 0);
    card.EquipSlotIndex = SaveSystem::LoadDataPPInt(KeyOf(cardID, CARD_EQUIP_SLOT_INDEX_ADD), -1);
    return Register(std::move(card));
}

CardsData::Card* CardsData::FindCard(std::string_view cardID)
{
    const auto found = OwnedCardsDatabase.find(cardID);
    return found == OwnedCardsDatabase.end() ? nullptr : found->second;
}

const CardsData::Card* CardsData::FindCard(std::string_view cardID) const
{
    const auto found = OwnedCardsDatabase.find(cardID);
    return found == OwnedCardsDatabase.end() ? nullptr : found->second;
}

// For a card without a record this is the unlocking step: the level key written here makes the
// card owned at the next load.
void CardsData::SaveCardLevel(std::string_view cardID, int32_t newLevel)
{
    Card& card = AddCardToDatabase(cardID);
    card.Level = newLevel;
    SaveSystem::SaveDataPP(KeyOf(cardID, CARD_LEVEL_ADD), newLevel);
    HasChanged = true;
}

// Stops before the write for an unowned card, because a copies key without a level key would only
// be ignored, with a warning, at the next load.
void CardsData::SaveOwnedCards(std::string_view cardID, int32_t newOwnedCards)
{
    Card* card = FindCard(cardID);
    if (!card)
        return;
    card->OwnedCards = newOwnedCards;
    SaveSystem::SaveDataPP(KeyOf(cardID, OWNED_CARDS_ADD), newOwnedCards);
    HasChanged = true;
}

void CardsData::SaveCardEquipSlotIndex(std::string_view cardID, int32_t newEquipIndex)
{
    Card* card = FindCard(cardID);
    if (!card)
        return;
    card->EquipSlotIndex = newEquipIndex;
    SaveSystem::SaveDataPP(KeyOf(cardID, CARD_EQUIP_SLOT_INDEX_ADD), newEquipIndex);
    HasChanged = true;
}

void CardsData::SaveCardEquipSlots(int32_t ownedSlots)
{
    OwnedEquipSlots = ownedSlots;
    SaveSystem::SaveDataPP(OWNED_CARD_SLOTS, ownedSlots);
    HasChanged = true;
}

nlohmann::ordered_json CardsData::ToCloudJson() const
{
    nlohmann::ordered_json cards = nlohmann::ordered_json::array();
    for (const Card& card : OwnedCards) {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        record["ID"] = card.ID;
        record["Level"] = card.Level;
        record["OwnedCards"] = card.OwnedCards;
        record["EquipSlotIndex"] = card.EquipSlotIndex;
        cards.push_back(std::move(record));
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["OwnedCards"] = std::move(cards);
    json["OwnedEquipSlots"] = OwnedEquipSlots;
    return json;
}

std::unique_ptr<CardsData> CardsData::FromCloudJson(const nlohmann::ordered_json& json)
{
    auto section = CreateFresh();
    CloudJsonReader reader(json, "cards");
    if (const auto* cards = reader.Array("OwnedCards")) {
        // Stops at the first bad record, since one error rejects the whole copy.
        for (std::size_t i = 0; i < cards->size() && reader.Ok(); ++i) {
            CloudJsonReader element = reader.Element("OwnedCards", i, (*cards)[i]);
            Card card;
            element.String("ID", card.ID);
            element.Int("Level", card.Level, 0, MAX_CLOUD_LEVEL);
            element.Int("OwnedCards", card.OwnedCards, 0, MAX_CLOUD_COPIES);
            element.Int("EquipSlotIndex", card.EquipSlotIndex, -1, MAX_CLOUD_SLOTS - 1);
            // The id is the key prefix of every stored field: without one the record has no keys.
            if (card.ID.empty())
                element.Fail("ID", "expected a card id");
            else if (section->FindCard(card.ID))
                element.Fail("ID", "card " + card.ID + " listed twice");
            reader.Adopt(element);
            // A card that is not in the catalogue is dropped with a warning and does not fail the
            // copy. Dropped cards are not registered, so the duplicate test above does not see
            // them.
            if (element.Ok() && CloudJsonReader::IsKnown(PlayerCloudData::Catalogue().CardIds, card.ID, "cards", "card"))
                section->Register(std::move(card));
        }
    }
    reader.Int("OwnedEquipSlots", section->OwnedEquipSlots, 0, MAX_CLOUD_SLOTS);
    if (!reader.Ok()) {
        Eng::Log::Error("Cloud cards data invalid: " + reader.Error());
        return nullptr;
    }
    return section;
}

} // namespace Kav::Metagame
