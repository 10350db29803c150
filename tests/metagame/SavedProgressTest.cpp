// The saved sections the run writes: every key exactly as players' saves hold it, the defaults of
// absent keys, and gold changes that round halves to even and report to analytics.

#include "gameplay/RunSceneFixture.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/TowerStatsData.h"
#include "metagame/quests/QuestSettings.h"

namespace {

using Kav::Analytics::AnalyticsManager;
using Kav::Analytics::e_ResourceFlow;
using Kav::Metagame::GameData;
using Kav::Metagame::PersistantData;
using Kav::Metagame::PlayerCloudData;
using Kav::Metagame::TowerStatsData;
using Kav::Metagame::Towers::e_TowerStats;

// The tests write through the saved sections and read the raw store, or fill the store and let a
// scene load it, so both directions are tied to the literal keys. Changing a key here means that
// existing saves no longer match. The gold cases follow one change through balance, store,
// analytics event and quest progress, and the last test follows the registry from the menu into a
// run.
class SavedProgressTest : public KavTest::RunSceneFixture {};

struct StatKeyCase {
    e_TowerStats Stat;
    const char* Key;
};

TEST_F(SavedProgressTest, TowerStatLevelsUseTheirFixedKeys)
{
    const StatKeyCase cases[] = {
        {e_TowerStats::Damage, "Damage_1"},
        {e_TowerStats::AttackSpeed, "AttackSpeed_1"},
        {e_TowerStats::CriticalChance, "CriticalChance_1"},
        {e_TowerStats::CriticalMultiplier, "CriticalMultiplier_1"},
        {e_TowerStats::Range, "Range_1"},
        {e_TowerStats::DamageOverRange, "DamageOverRange_1"},
        {e_TowerStats::Health, "Health_1"},
        {e_TowerStats::HealthRegen, "HealthRegen_1"},
        {e_TowerStats::Mana, "Mana_1"},
        {e_TowerStats::ManaRegen, "ManaRegen_1"},
        {e_TowerStats::GoldGain, "GoldGain_1"},
        {e_TowerStats::ExpGain, "ExpGain_1"},
        {e_TowerStats::ExpPerLevel, "ExpPerLevel_1"},
        {e_TowerStats::GoldPerLevel, "GoldPerLevel_1"},
    };
    TowerStatsData section;
    for (const auto& [stat, key] : cases) {
        SCOPED_TRACE(key);
        section.SaveTowerStat(stat, 6);
        // The fallback of -1 differs from the saved 6, so a level written under another key cannot
        // pass as present.
        EXPECT_EQ(Store().GetInt(key, -1), 6);
        EXPECT_EQ(section.GetTowerStatLevel(stat), 6);
    }
    EXPECT_TRUE(section.HasChanged);

    // The second section has saved nothing itself, so the sixes it returns must have come from the
    // store during initialisation.
    TowerStatsData reloaded;
    reloaded.InitializeTowerStatsData();
    for (const auto& [stat, key] : cases)
        EXPECT_EQ(reloaded.GetTowerStatLevel(stat), 6) << key;
}

// For these stats a save is dropped without an error: the level still reads 0 and the section is
// not marked as changed.
TEST_F(SavedProgressTest, StatsWithoutALevelSlotAreNeverSaved)
{
    TowerStatsData section;
    for (auto stat : {e_TowerStats::RicochetChance, e_TowerStats::RicochetCount, e_TowerStats::ReflectDamage,
                      e_TowerStats::AbsorbDamage}) {
        section.SaveTowerStat(stat, 3);
        EXPECT_EQ(section.GetTowerStatLevel(stat), 0);
    }
    EXPECT_FALSE(section.HasChanged);
}

TEST_F(SavedProgressTest, LockCountersUseTheirFixedKeys)
{
    TowerStatsData section;
    // Three different values make a mix-up of two lock keys visible.
    section.SaveLock(TowerStatsData::e_LockType::Offensive, 1);
    section.SaveLock(TowerStatsData::e_LockType::Defensive, 2);
    section.SaveLock(TowerStatsData::e_LockType::Money, 3);
    EXPECT_EQ(Store().GetInt("OffensiveLock_1"), 1);
    EXPECT_EQ(Store().GetInt("DefensiveLock_1"), 2);
    EXPECT_EQ(Store().GetInt("MoneyLock_1"), 3);
}

TEST_F(SavedProgressTest, SavedLocksAreLoadedIntoTheStatSet)
{
    // The key must be in the store before the run starts, because the stat set takes its locks
    // over while loading. The offensive lock has no key here and so reads 0.
    Store().SetInt("MoneyLock_1", 2);
    StartRun();
    EXPECT_EQ(Stats().CurrentMoneyLock, 2);
    EXPECT_EQ(Stats().CurrentOffensiveLock, 0);
}

TEST_F(SavedProgressTest, GameDataUsesItsFixedKeysAndDefaults)
{
    GameData fresh;
    fresh.InitializeGameData();
    EXPECT_EQ(fresh.TutorialPhase, 0);
    EXPECT_EQ(fresh.GamesPlayed, 0);
    EXPECT_EQ(fresh.MaxLevelReached, 0);

    fresh.SaveTutorialPhase(2);
    // Each call adds one to the count, so two calls take it from 0 to 2 in the store.
    fresh.AddGamesPlayed();
    fresh.AddGamesPlayed();
    fresh.SaveMaxLevelReachedNew(17);
    EXPECT_EQ(Store().GetInt("Tutorial_1"), 2);
    EXPECT_EQ(Store().GetInt("GamesPlayed_1"), 2);
    // This key has no "_1" ending, unlike the other two; adding one for uniformity would miss the
    // value in existing saves.
    EXPECT_EQ(Store().GetInt("maxReachedLevel"), 17);
    EXPECT_TRUE(fresh.HasChanged);
}

TEST_F(SavedProgressTest, GameSpeedIsSavedAsAFloat)
{
    Kav::Metagame::PlayerData::SetCurrentTimeSpeed(3.0f);
    EXPECT_EQ(Store().GetFloat("CurrentTimeSpeed_1", -1.0f), 3.0f);
    EXPECT_EQ(Kav::Metagame::PlayerData::CurrentTimeSpeed(), 3.0f);
}

// Amount is signed and is applied to a starting balance of 100; Balance is the result after
// rounding. SpendGoldReported is a positive quantity even though spending is a negative amount.
struct GoldCase {
    const char* Name;
    float Amount;
    int32_t Balance;
    e_ResourceFlow Flow;
    int32_t SpendGoldReported;
};

class GoldChangeTest : public SavedProgressTest, public ::testing::WithParamInterface<GoldCase> {};

// Adding 2.5 to 100 gives 102.5, halfway between 102 and 104's odd neighbour 103, and ends at the
// even 102; 3.5 gives 103.5 and ends at 104. Rounding halves upwards would give 103 in the first
// case.
TEST_P(GoldChangeTest, GoldChangesRoundHalvesToEvenAndAreReported)
{
    // The balance has to be stored before the menu loads, since the player data picks it up from
    // there.
    Store().SetInt("Gold_1", 100);
    LoadMenu();
    auto& player = PersistantData::GetPlayerData();
    player.AddGold(GetParam().Amount, Kav::Metagame::e_GAItemType::Store, "Pack");
    EXPECT_EQ(player.Gold.Value, static_cast<float>(GetParam().Balance));
    EXPECT_EQ(Store().GetInt("Gold_1"), GetParam().Balance);
    // Exactly one event also means that loading the menu reports no gold change of its own.
    ASSERT_EQ(AnalyticsManager::ResourceEvents().size(), 1u);
    const auto& event = AnalyticsManager::ResourceEvents()[0];
    // Only an amount above zero counts as Source; zero is reported as Sink.
    EXPECT_EQ(event.Flow, GetParam().Flow);
    EXPECT_EQ(event.Currency, "Gold");
    // The event carries the unrounded amount: 2.5 is reported although the balance moves by 2.
    EXPECT_EQ(event.Amount, GetParam().Amount);
    EXPECT_EQ(event.ItemType, "Store");
    EXPECT_EQ(event.ItemId, "Pack");
    // Only spending advances the quest: -40 reports 40, while income and zero report 0.
    EXPECT_EQ(PersistantData::GetQuestSettings().ReportedProgress(Kav::Metagame::Quests::e_QuestTrigger::SpendGold),
              GetParam().SpendGoldReported);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldChangeTest,
                         ::testing::Values(GoldCase{"HalfDown", 2.5f, 102, e_ResourceFlow::Source, 0},
                                           GoldCase{"HalfUp", 3.5f, 104, e_ResourceFlow::Source, 0},
                                           GoldCase{"Zero", 0.0f, 100, e_ResourceFlow::Sink, 0},
                                           GoldCase{"Spending", -40.0f, 60, e_ResourceFlow::Sink, 40}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SavedProgressTest, RegistrySurvivesSceneLoadsAndKeepsOneInstance)
{
    LoadMenu();
    PersistantData* first = PersistantData::Instance;
    ASSERT_NE(first, nullptr);
    // FirstStart holds only for the first scene of the process; once the run has loaded it is
    // false, while the instance stays the same.
    EXPECT_TRUE(PersistantData::FirstStart());
    EXPECT_EQ(PersistantData::GameState(), Kav::Metagame::e_GameState::Menu);

    StartRun();
    Frames(1);
    EXPECT_EQ(PersistantData::Instance, first);
    EXPECT_FALSE(PersistantData::FirstStart());
    EXPECT_EQ(PersistantData::GameState(), Kav::Metagame::e_GameState::Gameplay);
    EXPECT_NE(PlayerCloudData::Game(), nullptr);
}

} // namespace
