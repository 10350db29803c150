/*
 * Implements the model behind a card: loading it from the save, levelling, equipping, and building
 * its description texts. InitializeCard must run before the run-time fields mean anything; it
 * reads the save, passes the level down to the child, then lets the kind set up stats and text.
 * Later changes go through RaiseLevel, which repeats the stats and text steps and saves the level.
 * Only the top card of a chain has a save record, pays and talks to a view; children follow it.
 * Descriptions embed the child's finished text, so work on levels and texts runs from the deepest
 * child upwards.
 */
#include "cards/Card.h"

#include "cards/CardSettings.h"
#include "core/systems/Rounding.h"
#include "engine/Log.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/SaveSystem.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/menu/GUIMenuManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Kav::Metagame::Cards {

namespace {

constexpr std::string_view PASSIVE_HEADER = "<size=110%><color=orange>PASSIVE:</color>  </size>";
// The screens' rich text has no line-height tag: the header is the passive one's in green.
constexpr std::string_view ACTIVE_HEADER = "<size=110%><color=green>ACTIVE:</color>  </size>";

// Joins id and suffix without a separator: the id Foo with CARD_NEW_ADD gives FooINC_1. The new
// mark is stored under this key, so another form would no longer find marks already saved.
std::string KeyOf(std::string_view cardID, std::string_view suffix)
{
    std::string key(cardID);
    key += suffix;
    return key;
}

// The general numeric format: shortest form up to seven significant digits, no trailing zeros.
std::string GeneralFormat(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", value);
    std::string text(buffer);
    // A negative zero, as rounding a tiny negative value can give, prints as "-0"; the player
    // should see a plain 0.
    return text == "-0" ? "0" : text;
}

// The menu's card badge counts upgradable cards: every change of copies or level recounts it.
void RecountBadge()
{
    if (GUI::GUIMenuManager::Instance)
        GUI::GUIMenuManager::Instance->CheckCardPanelButtonInfoNumber();
}

// Does nothing without a registry, so the model can change levels outside a running game.
void FireQuest(Quests::e_QuestTrigger trigger)
{
    if (PersistantData::Instance)
        PersistantData::GetQuestSettings().QuestTrigger(trigger, 1);
}

} // namespace

Card::Card(const CardRecord& record, CardSettings& settings)
    : Name(record.Name), Description(record.Description), Rarity(record.Rarity), Icon(record.Icon),
      m_Settings(&settings), m_CardID(record.ID), m_Kind(record.Kind)
{
    // The child goes through the factory to get its own kind, and a child with a child of its own
    // repeats this step. The child mark is set only after construction, so a constructor can't
    // rely on IsChild.
    if (record.ChildCard) {
        m_ChildCard = MakeCard(*record.ChildCard, settings);
        m_ChildCard->m_IsChild = true;
    }
}

Card::~Card() = default;

bool Card::IsMaxed() const { return Level >= CardSettings::MaxCardLevel; }

bool Card::IsCollected() const { return OwnedCards >= CardSettings::MaxOwnedCards; }

Towers::TowerStats* Card::GetTowerStats()
{
    return PersistantData::Instance ? &PersistantData::GetTowerStats() : nullptr;
}

// Fills level, copies, slot and new mark, with the required copies last because they are computed
// from the bounded level. A card without a record starts locked, with no copies and no slot.
void Card::LoadFromSave()
{
    const CardsData* saved = PlayerCloudData::Cards();
    const CardsData::Card* record = saved ? saved->FindCard(m_CardID) : nullptr;
    if (record) {
        Level = std::clamp(record->Level, 0, CardSettings::MaxCardLevel);
        OwnedCards = std::clamp(record->OwnedCards, 0, CardSettings::MaxOwnedCards);
        m_AssignedEquipSlotIndex = std::max(record->EquipSlotIndex, -1);
        // A save edited by hand or written by another build may hold values the collection cannot
        // take: they are read within bounds (the save keeps them) and named once per game, since
        // the cards load again at every scene start.
        std::string problems;
        // Inside this lambda saved is the raw number, hiding the CardsData pointer of the same
        // name. A slot stored as -5, for example, is read as -1 and noted, while equal values add
        // nothing.
        const auto note = [&](std::string_view suffix, int32_t saved, int32_t read) {
            if (saved == read)
                return;
            problems += (problems.empty() ? "" : ", ") + KeyOf(m_CardID, suffix) + " = " + std::to_string(saved) +
                        " read as " + std::to_string(read);
        };
        note(CardsData::CARD_LEVEL_ADD, record->Level, Level);
        note(CardsData::OWNED_CARDS_ADD, record->OwnedCards, OwnedCards);
        note(CardsData::CARD_EQUIP_SLOT_INDEX_ADD, record->EquipSlotIndex, m_AssignedEquipSlotIndex);
        if (!problems.empty() && !m_SaveWarned) {
            m_SaveWarned = true;
            Eng::Log::Warning("Saved card " + m_CardID + " out of bounds (level 0 to " +
                              std::to_string(CardSettings::MaxCardLevel) + ", copies 0 to " +
                              std::to_string(CardSettings::MaxOwnedCards) + ", slot -1 or more): " + problems);
        }
    } else {
        Level = 0;
        OwnedCards = 0;
        m_AssignedEquipSlotIndex = -1;
    }
    // The mark lives in the preferences, not in the card record, so it is read whether or not a
    // record was found. A missing key counts as not new.
    m_IsCardNew = SaveSystem::LoadDataPPInt(KeyOf(m_CardID, CARD_NEW_ADD), 0) == 1;
    // The two flags are shared by the whole collection: a locked card leaves them alone, as
    // another card may have set them.
    if (Level > 0) {
        if (CardType() == e_CardType::Passive)
            CardSettings::HasPassiveCard = true;
        else
            CardSettings::HasActiveCard = true;
    }
    GetRequiredCardStats();
}

void Card::InitializeCard()
{
    // In the menu the card screen re-equips the saved slots onto the freshly cleared tower stats; a
    // run keeps what the menu left.
    if (PersistantData::GameState() == e_GameState::Menu)
        m_IsEquipped = false;
    CanRoll = true;
    if (!m_IsChild)
        LoadFromSave();
    // The child skips LoadFromSave, so its level must be set before its own initialisation. It
    // must also finish before SetupDescription below, which embeds the child's text.
    if (m_ChildCard) {
        m_ChildCard->Level = Level;
        m_ChildCard->InitializeCard();
    }
    SetupStats();
    SetupDescription();
}

// Derives the copies and gold needed for the next level from Level and OwnedCards, so it has to
// run again whenever either changes.
void Card::GetRequiredCardStats()
{
    const int32_t level = Level;
    // RequiredCards of 0 makes UpgradeAvailable true for a locked or maxed card, so callers must
    // also check IsUnlocked and IsMaxed.
    if (level < 1 || level >= CardSettings::MaxCardLevel) {
        RequiredCards = 0;
    } else {
        // Thresholds are cumulative and indexed by level - 1, so the list must hold at least
        // MaxCardLevel - 1 entries. With thresholds 2 and 6, a level 2 card owning 5 copies has
        // RequiredCards 6, and its on-level counts become 5 - 2 = 3 of 6 - 2 = 4.
        const std::vector<int32_t>& perLevel = CardSettings::RequiredCardsPerLevel;
        RequiredCards = perLevel[static_cast<std::size_t>(level - 1)];
        m_OwnedCardsOnLevel = OwnedCards;
        m_RequiredCardsOnLevel = RequiredCards;
        if (level >= 2) {
            const int32_t below = perLevel[static_cast<std::size_t>(level - 2)];
            m_OwnedCardsOnLevel -= below;
            m_RequiredCardsOnLevel -= below;
        }
    }
    // Level 1 takes the first price; a locked card is clamped to that one too, and levels past the
    // end of the list keep the last price.
    const std::vector<int32_t>& prices = Settings().UpgradePrice;
    Price = prices.empty() ? 0
                           : prices[static_cast<std::size_t>(
                                 std::clamp<int32_t>(level - 1, 0, static_cast<int32_t>(prices.size()) - 1))];
}

void Card::UpgradeCard()
{
    // A locked card has nothing to upgrade (its required copies are 0, so the copy check alone
    // would let the first upgrade price unlock it); it comes from chests and the tutorial only.
    if (m_IsChild || !IsUnlocked() || IsMaxed() || OwnedCards < RequiredCards)
        return;
    if (!PersistantData::Instance)
        return;
    PlayerData& player = PersistantData::GetPlayerData();
    if (!player.HasEnoughGold(static_cast<float>(Price)))
        return;
    player.AddGold(-static_cast<float>(Price), e_GAItemType::Card, std::string(CardSettings::UPGRADE_ITEM_ID));
    FireQuest(Quests::e_QuestTrigger::UpgradeCard);

    // Deepest child first, the card itself last.
    std::vector<Card*> chain;
    for (Card* card = this; card; card = card->m_ChildCard.get())
        chain.push_back(card);
    // Each card gets its new level and stats before its hook runs, so OnUpgradeCard can apply the
    // new values. The view is refreshed only after the whole chain is done.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->RaiseLevel(1);
        (*it)->OnUpgradeCard();
    }
    if (m_AssignedGUICard)
        m_AssignedGUICard->UpdateGUICard();
    RecountBadge();
}

void Card::RaiseLevel(int32_t levels)
{
    Level += levels;
    SetupStats();
    SetupDescription();
    // A child has no copies, price or save record of its own; it takes its level from the parent
    // at the next initialisation.
    if (m_IsChild)
        return;
    GetRequiredCardStats();
    if (CardsData* saved = PlayerCloudData::Cards())
        saved->SaveCardLevel(m_CardID, Level);
}

void Card::AddCardLevel(int32_t levels)
{
    if (levels <= 0)
        return;
    // Taken before RaiseLevel changes Level, as the unlock test below needs the old value. Going
    // from 0 to 3 in one call still counts as a single unlock.
    const int32_t before = Level;
    // The children first (deepest first), so that this card's description embeds their new text.
    std::vector<Card*> children;
    for (Card* child = m_ChildCard.get(); child; child = child->m_ChildCard.get())
        children.push_back(child);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (*it)->RaiseLevel(levels);
    RaiseLevel(levels);
    if (m_IsChild)
        return;
    if (m_AssignedGUICard)
        m_AssignedGUICard->UpdateGUICard();
    if (before <= 0) {
        MarkCardAsNew(true);
        ++CardSettings::UnlockedCards;
        if (CardType() == e_CardType::Passive)
            CardSettings::HasPassiveCard = true;
        else
            CardSettings::HasActiveCard = true;
        if (m_AssignedGUICard)
            m_AssignedGUICard->CardUnlocked();
        FireQuest(Quests::e_QuestTrigger::UnlockCard);
    }
}

void Card::AddOwnedCards(int32_t count)
{
    if (count <= 0 || m_IsChild)
        return;
    // Reaching the cap makes IsCollected true, which also keeps the card out of further rolls.
    OwnedCards = std::min(OwnedCards + count, CardSettings::MaxOwnedCards);
    GetRequiredCardStats();
    if (CardsData* saved = PlayerCloudData::Cards())
        saved->SaveOwnedCards(m_CardID, OwnedCards);
    if (m_AssignedGUICard)
        m_AssignedGUICard->UpdateGUICard();
    RecountBadge();
}

// Walks from this card down to its children, setting the flag before each hook runs. The flag also
// guards against applying the effects twice: equipping an equipped card changes nothing, not even
// its slot, so moving it needs UnequipCard first.
void Card::EquipCard(int32_t slotIndex)
{
    for (Card* card = this; card && !card->m_IsEquipped; card = card->m_ChildCard.get()) {
        card->m_IsEquipped = true;
        if (!card->m_IsChild) {
            card->m_AssignedEquipSlotIndex = slotIndex;
            if (CardsData* saved = PlayerCloudData::Cards())
                saved->SaveCardEquipSlotIndex(card->m_CardID, slotIndex);
        }
        card->OnEquipCard();
    }
}

// Mirrors EquipCard and stops at the first card that is not equipped, so no hook takes off effects
// that were never put on.
void Card::UnequipCard()
{
    for (Card* card = this; card && card->m_IsEquipped; card = card->m_ChildCard.get()) {
        card->m_IsEquipped = false;
        if (!card->m_IsChild) {
            card->m_AssignedEquipSlotIndex = -1;
            if (CardsData* saved = PlayerCloudData::Cards())
                saved->SaveCardEquipSlotIndex(card->m_CardID, -1);
        }
        card->OnUnequipCard();
    }
}

// Clears only the remembered slot; the equipped flag and the equip hooks are not touched. Without
// a slot it returns early and spares a save.
void Card::ForgetEquipSlot()
{
    if (m_AssignedEquipSlotIndex < 0)
        return;
    m_AssignedEquipSlotIndex = -1;
    if (CardsData* saved = PlayerCloudData::Cards())
        saved->SaveCardEquipSlotIndex(m_CardID, -1);
}

void Card::CheckAssignedEquipSlot()
{
    if (m_AssignedEquipSlotIndex >= 0 && m_AssignedGUICard)
        m_AssignedGUICard->EquipCardOnSpecificSlot(m_AssignedEquipSlotIndex);
}

void Card::MarkCardAsNew(bool state)
{
    m_IsCardNew = state;
    SaveSystem::SaveDataPP(KeyOf(m_CardID, CARD_NEW_ADD), state ? 1 : 0);
    RecountBadge();
}

Core::RollTables::IRollable* Card::Roll(int32_t, std::vector<int32_t>*) { return this; }

Core::RollTables::IRollable* Card::RollWithSeed(int32_t, const std::vector<int32_t>&, int32_t) { return this; }

// CardRolled clears CanRoll, which keeps a drawn card from being drawn again until InitializeCard
// sets it back.
bool Card::CanBeRolled() const { return !IsCollected() && CanRoll; }

void Card::SetupDescription()
{
    m_GUIDescription = Description;
    m_GUIDescriptionUpgrade = Description;
    FinishDescription();
}

// Starts again from the configured Description each time, because the previous result no longer
// holds the placeholders.
void Card::ApplyDescriptionValues(const DescriptionValue* first, const DescriptionValue* second)
{
    m_GUIDescription = Description;
    m_GUIDescriptionUpgrade = Description;
    // For 1.5 rising to 1.75 with Multiply, RemoveOne and the unit %, the current text is 50% and
    // the upgrade text shows 50%, the arrow and 75%. An unchanged value gets neither arrow nor
    // increase.
    const auto fill = [this](const DescriptionValue& value, std::string_view sign) {
        std::string current = ParseNumber(value.Value, value.Multiply, value.RemoveOne) + value.Unit;
        std::string upgrade = current;
        if (value.NextValue != value.Value) {
            upgrade = current + AddArrowIcon() + ParseNumber(value.NextValue, value.Multiply, value.RemoveOne) + value.Unit;
            if (!IsMaxed()) {
                // An increase is already a difference, so taking one off again would be wrong for
                // such values: 1.75 - 1.5 = 0.25 must show as 25, not -75.
                const bool removeOne = value.IncreaseWithoutRemoveOne ? false : value.RemoveOne;
                current += AddUpgradeAvailableText(
                    ParseNumber(value.NextValue - value.Value, value.Multiply, removeOne) + value.Unit, value.AddPlus);
            }
        }
        m_GUIDescription = ReplaceSign(m_GUIDescription, sign, current);
        m_GUIDescriptionUpgrade = ReplaceSign(m_GUIDescriptionUpgrade, sign, upgrade);
    };
    if (first)
        fill(*first, "$");
    if (second)
        fill(*second, "&");
    FinishDescription();
}

void Card::FinishDescription()
{
    if (m_ChildCard)
        m_GUIDescription = ReplaceUnderscoreSign(m_GUIDescription, m_ChildCard->GUIDescription());
    // A child's text is placed inside its parent's, so only the top card carries a header.
    if (!m_IsChild)
        m_GUIDescription.insert(0, CardType() == e_CardType::Passive ? PASSIVE_HEADER : ACTIVE_HEADER);
}

// With both flags a factor becomes a percentage: 1.15 turns into about 0.15, then 15. Without
// multiply the number is printed as it is and removeOne has no effect.
std::string Card::ParseNumber(float number, bool multiply, bool removeOne)
{
    if (!multiply)
        return GeneralFormat(static_cast<double>(number));
    float value = number;
    if (removeOne)
        value -= 1.0f;
    value *= 100.0f; // single precision first, as the value is stored
    return GeneralFormat(Core::Systems::RoundHalfEvenTwoDecimals(static_cast<double>(value)));
}

std::string Card::ReplaceSign(std::string source, std::string_view sign, std::string_view replaceWith)
{
    if (sign.empty())
        return source;
    std::size_t at = 0;
    while ((at = source.find(sign, at)) != std::string::npos) {
        source.replace(at, sign.size(), replaceWith);
        // Continues behind the inserted text, so a replacement that contains the sign itself is
        // not replaced again and the loop ends.
        at += replaceWith.size();
    }
    return source;
}

std::string Card::ReplaceDollarSign(std::string source, std::string_view replaceWith)
{
    return ReplaceSign(std::move(source), "$", replaceWith);
}

std::string Card::ReplaceAndSign(std::string source, std::string_view replaceWith)
{
    return ReplaceSign(std::move(source), "&", replaceWith);
}

// The underscore marks the place in a parent's description where the child's text goes.
std::string Card::ReplaceUnderscoreSign(std::string source, std::string_view replaceWith)
{
    return ReplaceSign(std::move(source), "_", replaceWith);
}

std::string Card::AddArrowIcon() { return "<color=white> <sprite=2> <color=green>"; }

std::string Card::AddUpgradeAvailableText(std::string_view value, bool addPlus)
{
    return "<color=green> (" + std::string(addPlus ? "+" : "") + std::string(value) + ")</color>";
}

} // namespace Kav::Metagame::Cards
