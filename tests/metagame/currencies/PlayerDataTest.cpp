// The five currencies: whole-number changes that round halves to even, the saved balances, the
// analytics resource event of every change, the spent-gold quest report, the menu's status bar and
// the one-time super-speed announcement.

#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/state/MenuSceneFixture.h"

#include <functional>
#include <string>

namespace {

using Kav::Analytics::AnalyticsManager;
using Kav::Analytics::e_ResourceFlow;
using Kav::Metagame::e_GAItemType;
using Kav::Metagame::PersistantData;
using Kav::Metagame::PlayerData;
using Kav::Metagame::Quests::e_QuestTrigger;

// A change made through PlayerData shows up in several places, and the tests read them side by
// side: the live counter, the saved balance in the store, the recorded analytics event, the quest
// report and the menu's status bar. Saved balances are taken up at launch, so a test that needs a
// starting balance writes it to the store before LaunchToMenu.
class PlayerDataTest : public KavTest::MenuSceneFixture {
protected:
    PlayerData& Player() { return PersistantData::GetPlayerData(); }
    Kav::Metagame::Quests::QuestSettings& Quests() { return PersistantData::GetQuestSettings(); }
    // Needs at least one recorded event, since back() on an empty container is undefined.
    const AnalyticsManager::ResourceRecord& LastResourceEvent() { return AnalyticsManager::ResourceEvents().back(); }
};

struct RoundingCase {
    float Amount;
    float Added;
};

TEST_F(PlayerDataTest, GoldAndGemsAddTheAmountRoundedHalfToEven)
{
    // 2.5 and 3.5 go to the even neighbours 2 and 4, where rounding halves up would give 3 and 4.
    // -2.5 goes to -2, and 0.4 changes nothing.
    const RoundingCase cases[] = {{2.5f, 2.0f}, {3.5f, 4.0f}, {-2.5f, -2.0f}, {0.4f, 0.0f}, {0.6f, 1.0f}, {7.0f, 7.0f}};
    LaunchToMenu();
    for (const auto& [amount, added] : cases) {
        SCOPED_TRACE(amount);
        // Balances carry on from case to case, so only the difference is compared.
        const float gold = Player().Gold.Value;
        const float gems = Player().Gems.Value;
        Player().AddGold(amount, e_GAItemType::Debug, "Test");
        Player().AddGems(amount, e_GAItemType::Debug, "Test");
        EXPECT_EQ(Player().Gold.Value - gold, added);
        EXPECT_EQ(Player().Gems.Value - gems, added);
        EXPECT_EQ(Store().GetInt("Gold_1"), static_cast<int>(Player().Gold.Value));
        EXPECT_EQ(Store().GetInt("Gems_1"), static_cast<int>(Player().Gems.Value));
        // The event carries the amount as passed in.
        EXPECT_EQ(LastResourceEvent().Amount, amount);
    }
}

struct ChangeCase {
    const char* Name;
    std::function<void(PlayerData&)> Change;
    const char* Currency;
    e_ResourceFlow Flow;
    float Amount;
    const char* ItemType;
    const char* ItemId;
    const char* SavedKey;
    // The balance after this change and the ones before it, not the change alone.
    int SavedBalance;
};

TEST_F(PlayerDataTest, EveryChangeIsSavedAndReportedWithItsItemTypeAndId)
{
    // The order of the rows matters because the balances add up: gold runs 120, 100, 100, gems 30
    // then 10, golden keys 3 then 2, and super speed 5 then 4. Moving or dropping a row means
    // working out the later balances of that currency again.
    const ChangeCase cases[] = {
        {"run gold", [](PlayerData& p) { p.AddGold(120.0f, e_GAItemType::Gameplay, "GameplayOver"); }, "Gold",
         e_ResourceFlow::Source, 120.0f, "Gameplay", "GameplayOver", "Gold_1", 120},
        {"card upgrade", [](PlayerData& p) { p.AddGold(-20.0f, e_GAItemType::Card, "CardUpgrade"); }, "Gold",
         e_ResourceFlow::Sink, -20.0f, "Card", "CardUpgrade", "Gold_1", 100},
        {"nothing", [](PlayerData& p) { p.AddGold(0.0f, e_GAItemType::Debug, "Zero"); }, "Gold", e_ResourceFlow::Sink,
         0.0f, "Debug", "Zero", "Gold_1", 100},
        {"quest gems", [](PlayerData& p) { p.AddGems(30.0f, e_GAItemType::Quest, "QuestReward"); }, "Gems",
         e_ResourceFlow::Source, 30.0f, "Quest", "QuestReward", "Gems_1", 30},
        {"revive", [](PlayerData& p) { p.AddGems(-20.0f, e_GAItemType::Gameplay, "ReviveForGems"); }, "Gems",
         e_ResourceFlow::Sink, -20.0f, "Gameplay", "ReviveForGems", "Gems_1", 10},
        {"silver key", [](PlayerData& p) { p.AddSmallKey(2, e_GAItemType::LevelProgression, "Chapter Reward 1"); },
         "SmallKeys", e_ResourceFlow::Source, 2.0f, "LevelProgression", "Chapter Reward 1", "SmallKeys_1", 2},
        {"golden key", [](PlayerData& p) { p.AddBigKey(3, e_GAItemType::Chest, "Big"); }, "BigKeys",
         e_ResourceFlow::Source, 3.0f, "Chest", "Big", "BigKeys_1", 3},
        {"key spent", [](PlayerData& p) { p.AddBigKey(-1, e_GAItemType::Store, "BigChestItem"); }, "BigKeys",
         e_ResourceFlow::Sink, -1.0f, "Store", "BigChestItem", "BigKeys_1", 2},
        {"super speed pack", [](PlayerData& p) { p.AddSuperSpeed(5, e_GAItemType::Store, "SuperSpeedPack"); },
         "SuperSpeed", e_ResourceFlow::Source, 5.0f, "Store", "SuperSpeedPack", "SuperSpeed_1", 5},
        {"super speed used", [](PlayerData& p) { p.AddSuperSpeed(-1, e_GAItemType::Gameplay, "UseSuperSpeed"); },
         "SuperSpeed", e_ResourceFlow::Sink, -1.0f, "Gameplay", "UseSuperSpeed", "SuperSpeed_1", 4},
    };
    LaunchToMenu();
    for (const ChangeCase& change : cases) {
        SCOPED_TRACE(change.Name);
        const std::size_t events = AnalyticsManager::ResourceEvents().size();
        change.Change(Player());
        // Exactly one event per change, the zero change included.
        ASSERT_EQ(AnalyticsManager::ResourceEvents().size(), events + 1);
        const auto& event = LastResourceEvent();
        EXPECT_EQ(event.Currency, change.Currency);
        EXPECT_EQ(event.Flow, change.Flow);
        EXPECT_EQ(event.Amount, change.Amount);
        EXPECT_EQ(event.ItemType, change.ItemType);
        EXPECT_EQ(event.ItemId, change.ItemId);
        // The default of -1 tells a missing key apart from a saved balance of 0.
        EXPECT_EQ(Store().GetInt(change.SavedKey, -1), change.SavedBalance);
    }
}

// Reports is the number of quest reports the change should cause, SpentGold the progress they add.
struct SpendCase {
    float Amount;
    int Reports;
    int SpentGold;
};

TEST_F(PlayerDataTest, SpendingGoldReportsTheRoundedAmountToTheQuests)
{
    // Progress is the positive, rounded amount: -2.5 reports 2 and -3.5 reports 4. A change of
    // zero or a gain makes no report at all, rather than one with zero progress.
    const SpendCase cases[] = {{-120.0f, 1, 120}, {-2.5f, 1, 2}, {-3.5f, 1, 4}, {0.0f, 0, 0}, {50.0f, 0, 0}};
    LaunchToMenu();
    for (const auto& [amount, reports, spent] : cases) {
        SCOPED_TRACE(amount);
        const int64_t before = Quests().ReportCount(e_QuestTrigger::SpendGold);
        const int spentBefore = Quests().ReportedProgress(e_QuestTrigger::SpendGold);
        Player().AddGold(amount, e_GAItemType::Debug, "Test");
        EXPECT_EQ(Quests().ReportCount(e_QuestTrigger::SpendGold) - before, reports);
        EXPECT_EQ(Quests().ReportedProgress(e_QuestTrigger::SpendGold) - spentBefore, spent);
    }
    // The sum over all cases: 120 + 2 + 4.
    EXPECT_EQ(Quests().ReportedProgress(e_QuestTrigger::SpendGold), 126);
}

TEST_F(PlayerDataTest, ExactlyEnoughIsEnough)
{
    Store().SetInt("Gold_1", 100);
    Store().SetInt("Gems_1", 50);
    LaunchToMenu();
    EXPECT_TRUE(Player().HasEnoughGold(100.0f));
    // The price is compared as given. Rounded like a change, 100.5 would become 100 and pass.
    EXPECT_FALSE(Player().HasEnoughGold(100.5f));
    EXPECT_TRUE(Player().HasEnoughGem(50.0f));
    EXPECT_FALSE(Player().HasEnoughGem(51.0f));
}

TEST_F(PlayerDataTest, TheCountersStartFromTheSavedBalancesAndTheMenuShowsThem)
{
    Store().SetInt("Gold_1", 12345);
    Store().SetInt("Gems_1", 7);
    Store().SetInt("SmallKeys_1", 2);
    Store().SetInt("BigKeys_1", 1);
    Store().SetInt("SuperSpeed_1", 3);
    LaunchToMenu();
    EXPECT_EQ(Player().Gold.Value, 12345.0f);
    EXPECT_EQ(Player().SuperSpeed.Value, 3.0f);
    // The status text groups thousands with a comma; the counter itself holds the plain number.
    EXPECT_EQ(Menu()->StatusGoldText(), "12,345");
    EXPECT_EQ(Menu()->StatusGemText(), "7");
    EXPECT_EQ(Menu()->StatusSuperSpeedText(), "3");
    // The badge adds up the keys of both kinds, 2 small and 1 big, so spending the big one below
    // brings it to 2.
    EXPECT_EQ(Menu()->StoreBadge(), 3);

    Player().AddBigKey(-1, e_GAItemType::Store, "BigChestItem");
    EXPECT_EQ(Menu()->StoreBadge(), 2);
    Player().AddGems(100.0f, e_GAItemType::Debug, "Test");
    EXPECT_EQ(Menu()->StatusGemText(), "107");
}

TEST_F(PlayerDataTest, TheInstallDayIsWrittenOnTheFirstStartOnly)
{
    LaunchToMenu();
    const std::string installDay = Store().GetString("InstallDay");
    // Guards the comparison at the end, which two missing values would also pass.
    EXPECT_FALSE(installDay.empty());
    // Playing and leaving passes through further scene starts, any of which could write the day
    // again.
    PressPlay();
    Advance(5.0);
    LeaveRun();
    EXPECT_EQ(Store().GetString("InstallDay"), installDay);
}

TEST_F(PlayerDataTest, AnEarlierInstallDayIsKept)
{
    Store().SetString("InstallDay", "5249000000000000000");
    LaunchToMenu();
    // Compared as text, so the stored value must stay exactly as it was.
    EXPECT_EQ(Store().GetString("InstallDay"), "5249000000000000000");
}

TEST_F(PlayerDataTest, TheFirstChargeInTheMenuAnnouncesUnlockedSuperSpeedOnce)
{
    LaunchToMenu();
    // Forces the unlocked state, so the test needs no progress through the chapters.
    PersistantData::GetProgressionSettings().SuperSpeedSettings.OverrideUnlockedState(true);
    Player().AddSuperSpeed(1, e_GAItemType::LevelProgression, "Chapter Reward 2");
    // The same charge again: the counter grows, but the popup count below must stay at one.
    Player().AddSuperSpeed(1, e_GAItemType::LevelProgression, "Chapter Reward 2");
    EXPECT_EQ(Menu()->SuperSpeedUnlockPopupsShown(), 1);
    // The flag is saved, so the announcement is remembered in the store and not just by the open
    // menu.
    EXPECT_EQ(Store().GetInt("SuperSpeedP_1"), 1);
}

TEST_F(PlayerDataTest, ChargesReceivedInARunAnnounceNothing)
{
    LaunchToMenu();
    PressPlay();
    // Super speed is unlocked here as well, so being in a run is the only thing that holds the
    // announcement back.
    PersistantData::GetProgressionSettings().SuperSpeedSettings.OverrideUnlockedState(true);
    Player().AddSuperSpeed(1, e_GAItemType::Gameplay, "Test");
    // The key must be absent, meaning that nothing has been marked as announced.
    EXPECT_FALSE(Store().HasKey("SuperSpeedP_1"));
}

TEST_F(PlayerDataTest, ListenersOfTheMenuAreDroppedAtTheNextSceneStart)
{
    LaunchToMenu();
    // Shows that the menu did register listeners; without this, the zero below would prove
    // nothing.
    ASSERT_TRUE(Player().Gold.GetValueChangedCallback().Count() > 0);
    PressPlay();
    EXPECT_EQ(Player().Gold.GetValueChangedCallback().Count(), 0u);
    Player().AddGold(10.0f, e_GAItemType::Gameplay, "Test");
    // The balance is still saved with no listener left, so saving does not depend on the menu
    // being there.
    EXPECT_EQ(Store().GetInt("Gold_1"), 10);
}

} // namespace
