/*
 * Builds live cards and perks from the content records and keeps the values they share: the copy
 * curve, the slot count and the slot price. Construction only makes the objects;
 * InitializeCardSettings then sets the curve, loads the cards and sets the slots, in that order,
 * because equipping saved slots reads both the cards and the slot count. Chest, shop and menu
 * calls work on that state afterwards, and a bought slot is written back to the save. The perk
 * draw uses a separate pool of plain pointers into AllPerks, which must therefore outlive it.
 */
#include "cards/CardSettings.h"

#include "engine/Log.h"
#include "engine/Services.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"

#include <algorithm>
#include <string>

namespace Kav::Metagame::Cards {

namespace {

// Clamps the index into the list, so a short list repeats its last price: {10, 20} at index 5
// gives 20. An empty list is answered first, since its upper bound would be -1.
int32_t PriceAt(const std::vector<int32_t>& prices, int32_t index)
{
    if (prices.empty())
        return 0;
    return prices[static_cast<std::size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(prices.size()) - 1))];
}

} // namespace

CardSettings::CardSettings() : UpgradePrice{0}, CardEquipSlotPrice{0} {}

// The configured lists are filled before the body runs, so MakeCard receives a settings object
// whose curve and prices are in place. The run-time values keep their defaults until
// InitializeCardSettings.
CardSettings::CardSettings(const CardsContent& content)
    : RequiredCardsToUpgrade(content.RequiredCardsToUpgrade), UpgradePrice(content.UpgradePrice),
      MaxCardEquipSlots(content.MaxCardEquipSlots), CardEquipSlotPrice(content.CardEquipSlotPrice)
{
    for (const CardRecord& record : content.Cards)
        AllCards.push_back(MakeCard(record, *this));
    for (const CardRecord& record : content.Perks)
        AllPerks.push_back(MakeCard(record, *this));
}

CardSettings::~CardSettings() = default;

void CardSettings::InitializeCardSettings()
{
    StartUpTrace::Record("CardSettings.InitializeCardSettings");
    // 1-3. The curve.
    RequiredCardsPerLevel.assign(RequiredCardsToUpgrade.size(), 0);
    // These statics survive a scene change, so they start from zero on each run; otherwise
    // MaxOwnedCards would keep growing.
    MaxOwnedCards = 0;
    HasPassiveCard = false;
    HasActiveCard = false;
    UnlockedCards = 0;
    for (std::size_t i = 0; i < RequiredCardsToUpgrade.size(); ++i) {
        // A running sum: steps of {2, 3, 5} give thresholds {2, 5, 10} and a cap of 10 copies.
        MaxOwnedCards += RequiredCardsToUpgrade[i];
        RequiredCardsPerLevel[i] = MaxOwnedCards;
    }
    // Each step leads from one level to the next, starting at level 1, so three steps end at level
    // 4.
    MaxCardLevel = static_cast<int32_t>(RequiredCardsToUpgrade.size()) + 1;

    // 4. The cards from the save.
    for (const auto& card : AllCards) {
        card->InitializeCard();
        if (card->Level > 0)
            ++UnlockedCards;
    }
    // Perks are never saved: level 0, their texts for the perk choice.
    for (const auto& perk : AllPerks) {
        // Stats come first, because the description shows the values they compute.
        perk->SetupStats();
        perk->SetupDescription();
    }

    // 5. The slots.
    const CardsData* saved = PlayerCloudData::Cards();
    const int32_t savedSlots = saved ? saved->OwnedEquipSlots : 1;
    // The inner max keeps the upper bound from falling below 1, as std::clamp requires. With four
    // slots configured, a saved 0 becomes 1 and a saved 9 becomes 4.
    OwnedCardEquipSlots = std::clamp(savedSlots, 1, std::max(MaxCardEquipSlots, 1));
    if (OwnedCardEquipSlots != savedSlots && !m_SlotsWarned) {
        m_SlotsWarned = true;
        Eng::Log::Warning("Saved " + std::string(CardsData::OWNED_CARD_SLOTS) + " = " + std::to_string(savedSlots) +
                          " out of bounds (1 to " + std::to_string(std::max(MaxCardEquipSlots, 1)) + "): read as " +
                          std::to_string(OwnedCardEquipSlots));
    }
    // The first price is for the purchase made while one slot is owned, hence the minus one.
    CurrentEquipSlotPrice = PriceAt(CardEquipSlotPrice, OwnedCardEquipSlots - 1);

    // 6. In the menu the tower stats were just cleared: the saved slots are equipped again, so their
    // effects hold whether or not a card screen is built. A slot this device does not own, or a slot
    // already taken (a cloud copy from another device), leaves the card unequipped.
    if (PersistantData::GameState() == e_GameState::Menu)
        EquipSavedSlots();
}

// Cards are taken in collection order, so when two claim the same slot the earlier one keeps it.
// OwnedCardEquipSlots must be set before the call, as it sizes the table of taken slots.
void CardSettings::EquipSavedSlots()
{
    std::vector<const Card*> taken(static_cast<std::size_t>(OwnedCardEquipSlots), nullptr);
    for (const auto& card : AllCards) {
        const int32_t slot = card->AssignedEquipSlotIndex();
        if (slot < 0 || card->IsEquipped())
            continue;
        std::string refused;
        // The range test has to come before the holder lookup, which indexes the table by slot.
        // With two slots owned, slot 2 is refused instead of being read past the end.
        if (!card->IsUnlocked())
            refused = "the card is locked";
        else if (slot >= OwnedCardEquipSlots)
            refused = std::to_string(OwnedCardEquipSlots) + (OwnedCardEquipSlots == 1 ? " slot is" : " slots are") +
                      " owned (" + std::string(CardsData::OWNED_CARD_SLOTS) + ")";
        else if (const Card* holder = taken[static_cast<std::size_t>(slot)])
            refused = "the slot holds " + holder->GetCardID();
        if (!refused.empty()) {
            // Cleared in the save, so that the next start does not refuse (and log) it again.
            Eng::Log::Warning("Saved card slot " + card->GetCardID() + std::string(CardsData::CARD_EQUIP_SLOT_INDEX_ADD) +
                              " = " + std::to_string(slot) + " not taken: " + refused + "; " + card->GetCardID() +
                              " is left unequipped");
            card->ForgetEquipSlot();
            continue;
        }
        taken[static_cast<std::size_t>(slot)] = card.get();
        card->EquipCard(slot);
    }
}

void CardSettings::AddCardEquipSlot()
{
    if (!CanBuyNewCardEquipSlot() || !PersistantData::Instance)
        return;
    PlayerData& player = PersistantData::GetPlayerData();
    if (!player.HasEnoughGem(static_cast<float>(CurrentEquipSlotPrice)))
        return;
    // Charged before the price moves on, so the player pays for the slot being bought and not for
    // the next one.
    player.AddGems(-static_cast<float>(CurrentEquipSlotPrice), e_GAItemType::Card, std::string(BUY_SLOT_ITEM_ID));
    ++OwnedCardEquipSlots;
    CurrentEquipSlotPrice = PriceAt(CardEquipSlotPrice, OwnedCardEquipSlots - 1);
    if (CardsData* saved = PlayerCloudData::Cards())
        saved->SaveCardEquipSlots(OwnedCardEquipSlots);
}

// A card that is both new and upgradable counts once.
int32_t CardSettings::GetAvailableUpgrades() const
{
    int32_t count = 0;
    for (const auto& card : AllCards)
        if (card->IsCardNew() || (card->IsUnlocked() && card->UpgradeAvailable() && !card->IsMaxed()))
            ++count;
    return count;
}

void CardSettings::UnlimitedRoll()
{
    for (const auto& card : AllCards)
        card->CanRoll = true;
}

// Writes the flag on every card, so the latest of the three roll calls replaces the earlier ones;
// they do not combine.
void CardSettings::LimitRollToUnlockedCards()
{
    for (const auto& card : AllCards)
        card->CanRoll = card->Level > 0;
}

void CardSettings::LimitRollToLockedCards()
{
    for (const auto& card : AllCards)
        card->CanRoll = card->Level <= 0;
}

Card* CardSettings::GetFirstUnlockedCard() const
{
    for (const auto& card : AllCards)
        if (card->Level > 0)
            return card.get();
    return nullptr;
}

Card* CardSettings::FindCard(std::string_view cardID) const
{
    for (const auto& card : AllCards)
        if (card->GetCardID() == cardID)
            return card.get();
    return nullptr;
}

Card* CardSettings::FindPerk(std::string_view perkID) const
{
    for (const auto& perk : AllPerks)
        if (perk->GetCardID() == perkID)
            return perk.get();
    return nullptr;
}

std::vector<Card*> CardSettings::GetEquippedCards() const
{
    std::vector<Card*> equipped;
    for (const auto& card : AllCards)
        if (card->IsEquipped())
            equipped.push_back(card.get());
    return equipped;
}

std::vector<Card*> CardSettings::GetEquippedCards(e_CardType type) const
{
    std::vector<Card*> equipped;
    for (const auto& card : AllCards)
        if (card->IsEquipped() && card->CardType() == type)
            equipped.push_back(card.get());
    return equipped;
}

CardGrantResult CardSettings::GrantCardCopies(Card& card, int32_t count)
{
    CardGrantResult result;
    if (!card.IsUnlocked()) {
        card.AddCardLevel(1);
        result.Value = std::string(UNLOCKED_TEXT);
        result.Highlight = true;
        result.Unlocked = true;
        return result;
    }
    // Judged from the copies owned before the grant. With a cap of 10 and 7 owned, granting 3
    // shows the maxed text and granting 2 shows "2".
    const bool maxed = card.OwnedCards + count >= MaxOwnedCards;
    result.Value = maxed ? std::string(MAXED_TEXT) : std::to_string(count);
    result.Highlight = maxed;
    card.AddOwnedCards(count);
    return result;
}

void CardSettings::SetupPerkList()
{
    m_PerkList.clear();
    for (const auto& perk : AllPerks)
        m_PerkList.push_back(perk.get());
}

std::vector<Card*> CardSettings::GetRandomPerks(int32_t count)
{
    std::vector<Card*> perks;
    if (AllPerks.empty())
        return perks;
    for (int32_t i = 0; i < count; ++i) {
        // The pool is used up or was never set up. Repeats are allowed from here on, so the caller
        // still gets count perks.
        if (m_PerkList.empty()) {
            const int32_t at = Eng::Services::Random().Range(0, static_cast<int32_t>(AllPerks.size()));
            perks.push_back(AllPerks[static_cast<std::size_t>(at)].get());
            continue;
        }
        const int32_t at = Eng::Services::Random().Range(0, static_cast<int32_t>(m_PerkList.size()));
        perks.push_back(m_PerkList[static_cast<std::size_t>(at)]);
        // Keeps this perk out of later draws, including those of later calls, until SetupPerkList
        // refills the pool.
        m_PerkList.erase(m_PerkList.begin() + at);
    }
    return perks;
}

std::vector<std::string> CardSettings::GetCardIds() const
{
    std::vector<std::string> ids;
    for (const auto& card : AllCards)
        ids.push_back(card->GetCardID());
    return ids;
}

} // namespace Kav::Metagame::Cards
