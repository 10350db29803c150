/*
 * Makes card records from a few numbers and puts them before the real registry, player data and
 * tower stats. The constructor fills Content and registers the menu scene, whose body runs only
 * when the scene loads, so cards and prices that a derived fixture or a test adds before Launch()
 * still count. The accessors read PersistantData's statics and so need a launch first. Each
 * further Launch() builds the scene again from the same Content and the same saved data.
 */
#pragma once
// A menu scene with the registry over small test content and a card collection the test writes:
// the registry's start-up runs at the scene's creation, so a test sets Cards, then Launch()es, and
// may relaunch (a second scene start) to see what the save brings back.

#include "cards/CardSettings.h"
#include "cards/CardsContent.h"
#include "gameplay/RunSceneFixture.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/state/PersistantData.h"
#include "support/HeadlessEngine.h"

#include <string>

namespace CardTest {

using Kav::Core::Stats::AdvancedStat;
using Kav::Core::Stats::Effects::e_CalculationMethod;
using Kav::Metagame::Cards::Card;
using Kav::Metagame::Cards::CardRecord;
using Kav::Metagame::Cards::CardSettings;
using Kav::Metagame::Cards::CardsContent;
using Kav::Metagame::Cards::e_CardKind;
using Kav::Metagame::Towers::e_TowerStats;

// Level 1 gives the base and each level above it adds perLevel: 1.15 and 0.05 give 1.15 at level 1
// and 1.2 at level 2.
inline AdvancedStat Growth(float base, float perLevel)
{
    AdvancedStat stat;
    stat.BaseValue = base;
    stat.PerLevelValue = perLevel;
    stat.Calculation = AdvancedStat::e_Calculation::Add;
    return stat;
}

// A stat buff that multiplies the stat and shows its amount as a percentage.
inline CardRecord PercentBuff(std::string id, e_TowerStats stat, float base, float perLevel)
{
    CardRecord record;
    record.ID = std::move(id);
    record.Kind = e_CardKind::CardStatBuff;
    record.Name = record.ID;
    // The $ is where the amount goes. With the settings below, a factor of 1.15 reads "Buff 15%",
    // the part above 1, while the stat is multiplied by 1.15.
    record.Description = "Buff $";
    record.AffectedStat = stat;
    record.Amount = Growth(base, perLevel);
    record.CalculationMethod = e_CalculationMethod::Multiply;
    record.Multiply = true;
    record.Unit = "%";
    return record;
}

// The amount is added to the stat and shown as it is, so any plus sign has to be in the
// description: "Health +$" with 10 reads "Health +10".
inline CardRecord AddBuff(std::string id, e_TowerStats stat, float base, float perLevel, std::string description)
{
    CardRecord record;
    record.ID = std::move(id);
    record.Kind = e_CardKind::CardStatBuff;
    record.Name = record.ID;
    record.Description = std::move(description);
    record.AffectedStat = stat;
    record.Amount = Growth(base, perLevel);
    record.CalculationMethod = e_CalculationMethod::Add;
    return record;
}

class CardFixture : public KavTest::EngineFixture {
protected:
    static constexpr int MENU_SCENE = 0;

    Kav::Gameplay::RunContent Content = KavTest::TestRunContent();

    CardFixture()
    {
        // Three steps make four levels, with thresholds at 2, 6 and 16 copies in all.
        Content.Cards.RequiredCardsToUpgrade = {2, 4, 10};
        Content.Cards.UpgradePrice = {100, 200, 300};
        Content.Cards.MaxCardEquipSlots = 3;
        // The first of the three slots is owned from the start, so two prices cover the rest.
        Content.Cards.CardEquipSlotPrice = {50, 80};
        Engine().RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) {
            engine.CreateGameObject("PersistantData")
                ->AddComponent<Kav::Metagame::PersistantData>(Content.TowerStats, Content.Gameplay.Settings,
                                                              Content.Progression)
                ->SetContent(Content.Ads, Content.Cards);
            engine.CreateGameObject("MenuStartUp")->AddComponent<KavTest::MenuStartUp>();
        });
    }

    void Launch() { Engine().LoadScene(MENU_SCENE); }

    static CardSettings& Settings() { return Kav::Metagame::PersistantData::GetCardSettings(); }
    static Kav::Metagame::Towers::TowerStats& Tower() { return Kav::Metagame::PersistantData::GetTowerStats(); }
    static Kav::Metagame::PlayerData& Player() { return Kav::Metagame::PersistantData::GetPlayerData(); }
    static Card& CardOf(const std::string& id)
    {
        Card* card = Settings().FindCard(id);
        EXPECT_NE(card, nullptr) << id;
        return *card;
    }
    static void GiveGold(float gold) { Player().AddGold(gold, Kav::Metagame::e_GAItemType::Debug, "test"); }
    static void GiveGems(float gems) { Player().AddGems(gems, Kav::Metagame::e_GAItemType::Debug, "test"); }
};

} // namespace CardTest
