/*
 * Answers a chest's questions about cards by looking the id up in the registry's CardSettings, and
 * passes grants on to the card found. Nothing is kept between calls. Without a registry or a
 * matching card, a lookup falls back to false, 0 or a plain look, and a grant does nothing.
 */
#include "metagame/chests/CardCollectionAdapter.h"

#include "cards/Card.h"
#include "cards/CardSettings.h"
#include "metagame/state/PersistantData.h"

namespace Kav::Metagame::Chests {

Cards::Card* CardCollectionAdapter::Find(std::string_view cardId)
{
    return PersistantData::Instance ? PersistantData::GetCardSettings().FindCard(cardId) : nullptr;
}

bool CardCollectionAdapter::HasCard(std::string_view cardId) const { return Find(cardId) != nullptr; }

bool CardCollectionAdapter::IsUnlocked(std::string_view cardId) const
{
    const Cards::Card* card = Find(cardId);
    return card && card->IsUnlocked();
}

int32_t CardCollectionAdapter::OwnedCopies(std::string_view cardId) const
{
    const Cards::Card* card = Find(cardId);
    return card ? card->OwnedCards : 0;
}

// One cap holds for all cards, so the id is not looked up and an unknown one gets the same number.
int32_t CardCollectionAdapter::MaxOwnedCards(std::string_view) const { return Cards::CardSettings::MaxOwnedCards; }

ChestCardLook CardCollectionAdapter::Look(std::string_view cardId) const
{
    const Cards::Card* card = Find(cardId);
    // The id stands in as the name, and rarity 0 reads as common in the popup.
    if (!card)
        return {std::string(cardId), {}, 0};
    // The reward popup counts rarities from 1 (uncommon).
    return {card->Name, card->Icon, static_cast<int32_t>(card->Rarity) + 1};
}

void CardCollectionAdapter::AddOwnedCards(std::string_view cardId, int32_t count)
{
    if (Cards::Card* card = Find(cardId))
        card->AddOwnedCards(count);
}

void CardCollectionAdapter::Unlock(std::string_view cardId)
{
    if (Cards::Card* card = Find(cardId))
        card->AddCardLevel(1);
}

} // namespace Kav::Metagame::Chests
