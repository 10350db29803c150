#pragma once
// One card of the collection (or one perk): its configured texts, rarity and icon, its run-time
// level, copies, equip state and new mark, and the finished descriptions its screen shows. A card
// is either passive (the subclasses in this folder write into the tower stat set while equipped) or
// active (ActiveCard, a skill button in a run). A card may carry a child card that is levelled,
// equipped and upgraded with it.
//
// Cards are owned by CardSettings (children by their parent) and live for the whole process; their
// run-time fields are rebuilt from the save at every scene start (InitializeCard). The card screen
// calls EquipCard, UnequipCard and UpgradeCard; chests and the menu tutorial call AddCardLevel and
// AddOwnedCards; roll tables draw cards through IRollable. Main thread only.

#include "cards/CardRecord.h"
#include "cards/e_CardRarity.h"
#include "cards/e_CardType.h"
#include "core/rolltables/IRollable.h"
#include "core/stats/AdvancedStat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kav::Metagame::Towers {
class TowerStats;
}

namespace Kav::Metagame::Cards {

class CardSettings;

// What a card's view offers the model: the card screen's GUICard implements it.
class ICardView {
public:
    virtual ~ICardView() = default;
    // Level, copies or equip state changed.
    virtual void UpdateGUICard() = 0;
    // The card's first level arrived: new mark, unlocked look, collection re-sorted.
    virtual void CardUnlocked() = 0;
    // Put the card into this saved slot (at the view's build).
    virtual void EquipCardOnSpecificSlot(int32_t slotIndex) = 0;
};

class Card : public Core::RollTables::IRollable {
public:
    // Preference suffix of the new mark: the card id followed by it holds 1 while the card is new.
    static constexpr std::string_view CARD_NEW_ADD = "INC_1";

    // The child, if the record has one, is made with the same settings.
    Card(const CardRecord& record, CardSettings& settings);
    ~Card() override;
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    // Configured.
    std::string Name;
    std::string Description;
    e_CardRarity Rarity = e_CardRarity::Uncommon;
    std::string Icon;

    // Run-time.
    int32_t Level = 0;      // 0 locked, 1 .. CardSettings::MaxCardLevel
    int32_t OwnedCards = 0; // copies collected in total (never reduced by upgrades), capped
    int32_t RequiredCards = 0; // cumulative copies for the next level; 0 when locked or maxed
    int32_t Price = 0;         // gold of the next upgrade
    bool CanRoll = true;

    const std::string& GetCardID() const { return m_CardID; }
    e_CardKind GetKind() const { return m_Kind; }
    Card* GetChildCard() const { return m_ChildCard.get(); }
    bool HasChild() const { return m_ChildCard != nullptr; }
    bool IsChild() const { return m_IsChild; }

    const std::string& GUIDescription() const { return m_GUIDescription; }
    const std::string& GUIDescriptionUpgrade() const { return m_GUIDescriptionUpgrade; }
    int32_t OwnedCardsOnLevel() const { return m_OwnedCardsOnLevel; }
    int32_t RequiredCardsOnLevel() const { return m_RequiredCardsOnLevel; }
    int32_t AssignedEquipSlotIndex() const { return m_AssignedEquipSlotIndex; }
    bool IsCardNew() const { return m_IsCardNew; }
    bool IsEquipped() const { return m_IsEquipped; }

    bool UpgradeAvailable() const { return OwnedCards >= RequiredCards; }
    bool IsMaxed() const;
    bool IsCollected() const;
    bool IsUnlocked() const { return Level > 0; }

    // Rebuilds the run-time fields from the save (children take the parent's level).
    void InitializeCard();
    // Pays the price and raises the whole chain one level; silent when refused (not enough copies
    // or gold, maxed, a child). Copies are not consumed.
    void UpgradeCard();
    // Raises the chain by levels; the first level marks the card new and reports the unlock.
    void AddCardLevel(int32_t levels);
    // Adds copies up to CardSettings::MaxOwnedCards and saves the total.
    void AddOwnedCards(int32_t count);
    // Equips the chain (stops at the first card already equipped) and saves the slot.
    void EquipCard(int32_t slotIndex);
    void UnequipCard();
    // Drops a saved slot that the card cannot take (not owned here, or taken by another card).
    void ForgetEquipSlot();
    // Asks the view to put the card into its saved slot, if it has one.
    void CheckAssignedEquipSlot();
    // Stores the mark under the id followed by CARD_NEW_ADD and recounts the menu's card badge.
    void MarkCardAsNew(bool state);
    void AssingGUICard(ICardView* view) { m_AssignedGUICard = view; }
    ICardView* GetAssignedGUICard() const { return m_AssignedGUICard; }
    void CardRolled() { CanRoll = false; }

    // IRollable: the card itself; drawable while not collected and CanRoll.
    Core::RollTables::IRollable* Roll(int32_t currentRank, std::vector<int32_t>* seed) override;
    Core::RollTables::IRollable* RollWithSeed(int32_t currentRank, const std::vector<int32_t>& seed,
                                              int32_t positionInSeed) override;
    bool CanBeRolled() const override;

    virtual e_CardType CardType() const { return e_CardType::Passive; }
    // Applies the card once as a perk for the rest of the run (stat buffs only).
    virtual void ApplyCardAsPerk() {}
    // Levels the configured stats to Level (and Level + 1 into the next-level fields).
    virtual void SetupStats() {}
    // Fills GUIDescription and GUIDescriptionUpgrade (the kind's values, then the base part).
    virtual void SetupDescription();
    virtual void OnEquipCard() {}
    virtual void OnUnequipCard() {}
    virtual void OnUpgradeCard() {}
    // The mana a use costs; 0 for a passive card (active cards override).
    virtual float GetManaCostValue() const { return 0.0f; }

    // Text helpers of the descriptions.
    static std::string ParseNumber(float number, bool multiply, bool removeOne);
    static std::string ReplaceSign(std::string source, std::string_view sign, std::string_view replaceWith);
    static std::string ReplaceDollarSign(std::string source, std::string_view replaceWith);
    static std::string ReplaceAndSign(std::string source, std::string_view replaceWith);
    static std::string ReplaceUnderscoreSign(std::string source, std::string_view replaceWith);
    static std::string AddArrowIcon();
    static std::string AddUpgradeAvailableText(std::string_view value, bool addPlus);

protected:
    // One placeholder of the description: value now and at the next level, each formatted by
    // format; the increase by increaseFormat (same as format when empty).
    struct DescriptionValue {
        float Value = 0.0f;
        float NextValue = 0.0f;
        bool Multiply = false;
        bool RemoveOne = false;
        std::string Unit;
        bool AddPlus = true;
        // The increase is formatted with multiply but without removeOne (percentage stat buffs).
        bool IncreaseWithoutRemoveOne = false;
    };
    // Fills "$" (first) and "&" (second, if any) from the values, then runs the base part.
    void ApplyDescriptionValues(const DescriptionValue* first, const DescriptionValue* second);
    // Header, child text; called last by every SetupDescription.
    void FinishDescription();

    CardSettings& Settings() const { return *m_Settings; }
    // The registry's tower stat set; nullptr outside a running game (unit tests of the model).
    static Towers::TowerStats* GetTowerStats();

    std::string m_GUIDescription;
    std::string m_GUIDescriptionUpgrade;

private:
    void GetRequiredCardStats();
    void LoadFromSave();
    void RaiseLevel(int32_t levels);

    CardSettings* m_Settings;
    std::string m_CardID;
    e_CardKind m_Kind;
    std::unique_ptr<Card> m_ChildCard;
    bool m_IsChild = false;
    bool m_IsEquipped = false;
    bool m_IsCardNew = false;
    int32_t m_AssignedEquipSlotIndex = -1;
    int32_t m_OwnedCardsOnLevel = 0;
    int32_t m_RequiredCardsOnLevel = 0;
    ICardView* m_AssignedGUICard = nullptr;
    // The save's out-of-bounds values have been logged (once per game: the card lives as long).
    bool m_SaveWarned = false;
};

// A live card of the record's kind; the active kinds come from MakeActiveCard.
std::unique_ptr<Card> MakeCard(const CardRecord& record, CardSettings& settings);
// The card of an active kind (ActiveCardFactory.cpp).
std::unique_ptr<Card> MakeActiveCard(const CardRecord& record, CardSettings& settings);

} // namespace Kav::Metagame::Cards
