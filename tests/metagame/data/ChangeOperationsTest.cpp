// Every change operation of the saved sections writes its key at once and marks its section for
// the next cloud push; operations on unknown items change nothing.

#include "metagame/data/PlayerDataFixture.h"

#include "core/systems/TimeSystem.h"
#include "metagame/data/BasicSaveData.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/QuestsData.h"
#include "metagame/data/TowerStatsData.h"

#include <functional>
#include <string>
#include <variant>

namespace {

using Kav::Core::Systems::TimeSystem;
using Kav::Metagame::CardsData;
using Kav::Metagame::CurrenciesData;
using Kav::Metagame::GameData;
using Kav::Metagame::MonetizationData;
using Kav::Metagame::PlayerCloudData;
using Kav::Metagame::QuestsData;
using Kav::Metagame::TowerStatsData;
using Kav::Metagame::Towers::e_TowerStats;
using e_CurrencyType = CurrenciesData::e_CurrencyType;

// Drives the live save sections through their change operations and checks three things after each
// call: the value in the key store, the change marks of all six sections, and the records held in
// memory. Two table tests share the marks helper and run a list of closures, one for calls that
// must write and one for calls that must be ignored. The remaining tests take one rule at a time,
// such as card registration, stable lookups, booster countdowns, saturation and the comparison
// with a cloud copy. Tests load the sections first, because operations work on the objects in the
// section slots; the comparison test builds its own.
class ChangeOperationsTest : public KavTest::PlayerDataFixture {
protected:
    // Loaded from an empty store, with every section unmarked.
    void LoadUnmarked()
    {
        // The reload comes first because drawing the chest seeds during it sets the monetization
        // mark, which the next line then clears. The other five sections come out of the load
        // unmarked.
        ReloadFromStore();
        PlayerCloudData::Monetization()->HasChanged = false; // the seeds were just drawn
    }

    // The order of the six marks must match the enumerators of e_Section, since the table test
    // compares position i with the section's number.
    static std::array<bool, 6> Marks()
    {
        // The marks are copied out, so the array is a snapshot and does not follow later changes.
        return {PlayerCloudData::Currencies()->HasChanged, PlayerCloudData::TowerStats()->HasChanged,
                PlayerCloudData::Cards()->HasChanged,      PlayerCloudData::Monetization()->HasChanged,
                PlayerCloudData::Quests()->HasChanged,     PlayerCloudData::Game()->HasChanged};
    }
};

// Positions in the array from Marks(), counted from 0, so e_Quests is 4. The enumerator
// e_TowerStats shares its name with the enum imported above: before :: the name means the enum, on
// its own it means index 1.
enum e_Section { e_Currencies, e_TowerStats, e_Cards, e_Monetization, e_Quests, e_Game };

// One expected write: the call, the section it must mark, and the key with the value it must leave
// in the store.
struct WriteCase {
    const char* Operation;
    std::function<void()> Change;
    e_Section Section;
    const char* Key;
    // The alternative held here also picks the getter: a number is read back with GetInt, a string
    // with GetString.
    std::variant<int32_t, std::string> Written;
};

// The table calls this while it is being built, before the operation runs, so the comparison needs
// a clock that still gives the same string at the time of the call.
std::string Now() { return TimeSystem::GetCurrentTimeString(); }

TEST_F(ChangeOperationsTest, EachOperationWritesItsKeyAtOnceAndMarksOnlyItsSection)
{
    // The section pointers below are taken after this load. The closures keep using them, so the
    // sections must not be reloaded before the loop ends.
    ReloadFromStore();
    // The end of the ad cap window as seen from now, expected from the SaveCapCount call that
    // passes true and so stores a time as well as a count.
    const std::string capWindowEnd = TimeSystem::GetFutureTimeString(KavTest::TEST_AD_CAP_TIME);
    const std::string boosterEnd = TimeSystem::GetFutureTimeString(3600);
    auto* currencies = PlayerCloudData::Currencies();
    auto* towerStats = PlayerCloudData::TowerStats();
    auto* cards = PlayerCloudData::Cards();
    auto* monetization = PlayerCloudData::Monetization();
    auto* quests = PlayerCloudData::Quests();
    auto* game = PlayerCloudData::Game();

    // The rows run in order on the same sections, and some depend on earlier ones: SaveCardLevel
    // registers Fireball, and without it the owned count and equip slot calls would be ignored.
    // The Add rows expect 1 because their counters start at 0 in an empty store. In the chapter
    // row, index 1 is Desert and 2 is the reward, which gives the key Desert_Reward_2 with the
    // value 1.
    const WriteCase cases[] = {
        {"SaveCurrency(Gold)", [&] { currencies->SaveCurrency(e_CurrencyType::Gold, 150); }, e_Currencies, "Gold_1", 150},
        {"SaveCurrency(Gems)", [&] { currencies->SaveCurrency(e_CurrencyType::Gems, 12); }, e_Currencies, "Gems_1", 12},
        {"SaveCurrency(SmallKeys)", [&] { currencies->SaveCurrency(e_CurrencyType::SmallKeys, 3); }, e_Currencies,
         "SmallKeys_1", 3},
        {"SaveCurrency(BigKeys)", [&] { currencies->SaveCurrency(e_CurrencyType::BigKeys, 2); }, e_Currencies,
         "BigKeys_1", 2},
        {"SaveCurrency(SuperSpeeds)", [&] { currencies->SaveCurrency(e_CurrencyType::SuperSpeeds, 4); }, e_Currencies,
         "SuperSpeed_1", 4},
        {"SaveLock(Defensive)", [&] { towerStats->SaveLock(TowerStatsData::e_LockType::Defensive, 2); }, e_TowerStats,
         "DefensiveLock_1", 2},
        {"SaveTowerStat(DamageOverRange)", [&] { towerStats->SaveTowerStat(e_TowerStats::DamageOverRange, 5); },
         e_TowerStats, "DamageOverRange_1", 5},
        {"SaveCardLevel(new card)", [&] { cards->SaveCardLevel("Fireball", 2); }, e_Cards, "FireballL_1", 2},
        {"SaveOwnedCards", [&] { cards->SaveOwnedCards("Fireball", 9); }, e_Cards, "FireballOC_1", 9},
        {"SaveCardEquipSlotIndex", [&] { cards->SaveCardEquipSlotIndex("Fireball", 1); }, e_Cards, "FireballCES_1", 1},
        {"SaveCardEquipSlots", [&] { cards->SaveCardEquipSlots(3); }, e_Cards, "OwnedCardSlots_1", 3},
        {"SaveFreeRewardsCount", [&] { monetization->SaveFreeRewardsCount(2); }, e_Monetization, "FreeRewards_1", 2},
        {"SaveFreeRewardsIndex", [&] { monetization->SaveFreeRewardsIndex(4); }, e_Monetization,
         "FreeRewardsIndex_1", 4},
        {"SaveFreeRewardsTime", [&] { monetization->SaveFreeRewardsTime(); }, e_Monetization, "FreeRewardsTime_1",
         Now()},
        {"AddSmallChestsOpenedCount", [&] { monetization->AddSmallChestsOpenedCount(); }, e_Monetization,
         "SmallChestsOpened_1", 1},
        {"AddBigChestsOpenedCount", [&] { monetization->AddBigChestsOpenedCount(); }, e_Monetization,
         "BigChestsOpened_1", 1},
        {"SaveCapCount", [&] { monetization->SaveCapCount("ExpBlessingAd", 2, false); }, e_Monetization,
         "ExpBlessingAdCap", 2},
        {"SaveCapCount(setTime)", [&] { monetization->SaveCapCount("SuperSpeed", 1, true); }, e_Monetization,
         "SuperSpeedCapTime", capWindowEnd},
        {"SaveQuestLevel", [&] { quests->SaveQuestLevel("KillEnemies", 3); }, e_Quests, "KillEnemiesQL_1", 3},
        {"SaveQuestState", [&] { quests->SaveQuestState("DailyKill", 1); }, e_Quests, "DailyKillQS_1", 1},
        {"SaveQuestProgress", [&] { quests->SaveQuestProgress("DailyGold", 250); }, e_Quests, "DailyGoldQCV_1", 250},
        {"SaveQuestDailyQuestIndex", [&] { quests->SaveQuestDailyQuestIndex("DailyGold", 0); }, e_Quests,
         "DailyGoldDQI_1", 0},
        {"SaveDailyQuestsDay", [&] { quests->SaveDailyQuestsDay(33); }, e_Quests, "DailyQuestDay_1", 33},
        {"SaveTutorialPhase", [&] { game->SaveTutorialPhase(1); }, e_Game, "Tutorial_1", 1},
        {"SaveSelectedLevel", [&] { game->SaveSelectedLevel(4); }, e_Game, "SelectedLevel_1", 4},
        {"SaveMaxLevelReachedNew", [&] { game->SaveMaxLevelReachedNew(31); }, e_Game, "maxReachedLevel", 31},
        {"AddGamesPlayed", [&] { game->AddGamesPlayed(); }, e_Game, "GamesPlayed_1", 1},
        {"AddTotalGameTime", [&] { game->AddTotalGameTime(45); }, e_Game, "TotalGameTime", 45},
        {"SaveSuperSpeedAsShown", [&] { game->SaveSuperSpeedAsShown(); }, e_Game, "SuperSpeedP_1", 1},
        {"SaveBoosterTime", [&] { game->SaveBoosterTime("DmgBlessing", boosterEnd); }, e_Game, "DmgBlessingBT_1",
         boosterEnd},
        {"SaveChapterRewardAsClaimed", [&] { game->SaveChapterRewardAsClaimed(1, 2); }, e_Game, "Desert_Reward_2", 1},
        {"SaveABMode", [&] { game->ABMode = "Beta"; game->SaveABMode(); }, e_Game, "CurrentABMode",
         std::string("Beta")},
    };
    for (const auto& [operation, change, section, key, written] : cases) {
        SCOPED_TRACE(operation);
        // All six marks are cleared before each operation, so a mark found afterwards can only
        // come from this row and not from an earlier one.
        for (bool* mark : {&currencies->HasChanged, &towerStats->HasChanged, &cards->HasChanged,
                           &monetization->HasChanged, &quests->HasChanged, &game->HasChanged})
            *mark = false;
        change();
        // The fallback -12345 is a value no row writes. With 0 as the fallback, a missing
        // DailyGoldDQI_1 would pass, because 0 is the value expected there. The text "(absent)"
        // does the same for strings.
        if (const auto* number = std::get_if<int32_t>(&written))
            EXPECT_EQ(Store().GetInt(key, -12345), *number) << key;
        else
            EXPECT_EQ(Store().GetString(key, "(absent)"), std::get<std::string>(written)) << key;
        const auto marks = Marks();
        // Checks both directions: the row's own section must be marked and the other five must
        // not. For a quest row only i = 4 may be true.
        for (std::size_t i = 0; i < marks.size(); ++i)
            EXPECT_EQ(marks[i], i == static_cast<std::size_t>(section)) << "section " << i;
    }
}

// A call that must be ignored, with the key it would have written had it been accepted.
struct IgnoredCase {
    const char* Operation;
    std::function<void()> Change;
    const char* AbsentKey;
};

TEST_F(ChangeOperationsTest, OperationsOnUnknownItemsWriteNothing)
{
    LoadUnmarked();
    // Counted after the load, because loading may itself write keys; only growth from here on is
    // the fault of an operation.
    const std::size_t keysBefore = Store().KeyCount();
    // Fireball is unknown here because no level was saved for it in this test. Chapter 2 lies just
    // past Forest and Desert, and _Reward_0 is the key that an empty chapter name would produce.
    // Currency 9 matches no case, and checking Gold_1 shows that it does not fall back to the
    // first currency.
    const IgnoredCase cases[] = {
        {"SaveOwnedCards", [] { PlayerCloudData::Cards()->SaveOwnedCards("Fireball", 3); }, "FireballOC_1"},
        {"SaveCardEquipSlotIndex", [] { PlayerCloudData::Cards()->SaveCardEquipSlotIndex("Thorns", 0); },
         "ThornsCES_1"},
        {"SaveCapCount", [] { PlayerCloudData::Monetization()->SaveCapCount("ShopAd", 1, true); }, "ShopAdCap"},
        {"SaveQuestLevel", [] { PlayerCloudData::Quests()->SaveQuestLevel("Unknown", 2); }, "UnknownQL_1"},
        {"SaveQuestState", [] { PlayerCloudData::Quests()->SaveQuestState("Unknown", 2); }, "UnknownQS_1"},
        {"SaveQuestProgress", [] { PlayerCloudData::Quests()->SaveQuestProgress("Unknown", 2); }, "UnknownQCV_1"},
        {"SaveQuestDailyQuestIndex", [] { PlayerCloudData::Quests()->SaveQuestDailyQuestIndex("Unknown", 2); },
         "UnknownDQI_1"},
        {"SaveBoosterTime", [] { PlayerCloudData::Game()->SaveBoosterTime("SpeedBoost", Now()); }, "SpeedBoostBT_1"},
        {"SaveChapterRewardAsClaimed(no chapter)", [] { PlayerCloudData::Game()->SaveChapterRewardAsClaimed(2, 0); },
         "_Reward_0"},
        {"SaveCurrency(unknown currency)",
         [] { PlayerCloudData::Currencies()->SaveCurrency(static_cast<e_CurrencyType>(9), 5); }, "Gold_1"},
    };
    for (const auto& [operation, change, absentKey] : cases) {
        SCOPED_TRACE(operation);
        change();
        EXPECT_FALSE(Store().HasKey(absentKey));
    }
    // The named keys cover only the expected spelling; the total also catches a write under some
    // other key.
    EXPECT_EQ(Store().KeyCount(), keysBefore);
    for (bool mark : Marks())
        EXPECT_FALSE(mark);
    // Saving an owned count or a slot must not register a card as a side effect; only saving a
    // level does that.
    EXPECT_TRUE(PlayerCloudData::Cards()->OwnedCards.empty());
}

// Saving a level is what brings a card into the list. The new record has no copies counted, and -1
// stands for no equip slot, since 0 is a real slot.
TEST_F(ChangeOperationsTest, LevellingACardNeverOwnedRegistersItUnequipped)
{
    LoadUnmarked();
    auto& cards = *PlayerCloudData::Cards();
    cards.SaveCardLevel("IceShard", 1);
    ASSERT_EQ(cards.OwnedCards.size(), 1u);
    const CardsData::Card& card = cards.OwnedCards.front();
    EXPECT_EQ(card.ID, "IceShard");
    EXPECT_EQ(card.Level, 1);
    EXPECT_EQ(card.OwnedCards, 0);
    EXPECT_EQ(card.EquipSlotIndex, -1);
    // Compares addresses: the lookup must return the record in the list itself, not a second copy
    // that could drift from it.
    EXPECT_EQ(cards.FindCard("IceShard"), &card);

    // Owned from now on: the next load finds it by its level key.
    ReloadFromStore();
    // A null lookup must stop the test here, because the next line dereferences the result.
    ASSERT_NE(PlayerCloudData::Cards()->FindCard("IceShard"), nullptr);
    EXPECT_EQ(PlayerCloudData::Cards()->FindCard("IceShard")->Level, 1);
}

// Callers may hold a pointer from FindCard while more cards are registered, so records must not
// move when the list grows.
TEST_F(ChangeOperationsTest, LookupsStayValidWhileCardsAreAdded)
{
    LoadUnmarked();
    auto& cards = *PlayerCloudData::Cards();
    cards.SaveCardLevel("Fireball", 1);
    const CardsData::Card* first = cards.FindCard("Fireball");
    // Two hundred additions are enough to make a container that relocates its elements do so
    // several times, which would change the address of the first card.
    for (int i = 0; i < 200; ++i)
        cards.SaveCardLevel("Extra" + std::to_string(i), 1);
    EXPECT_EQ(cards.FindCard("Fireball"), first);
    // The lookup and the list must still agree, so a lookup pointing at a stale copy would fail
    // here.
    EXPECT_EQ(&cards.OwnedCards.front(), first);
}

TEST_F(ChangeOperationsTest, ClaimingAChapterRewardTwiceKeepsOneKeyAndMarksBothTimes)
{
    LoadUnmarked();
    auto& game = *PlayerCloudData::Game();
    EXPECT_EQ(GameData::GetChapterRewardKey(0, 1), "Forest_Reward_1");
    EXPECT_FALSE(game.IsChapterRewardClaimed(0, 1));
    game.SaveChapterRewardAsClaimed(0, 1);
    // Cleared between the two claims so that the mark checked below belongs to the second one.
    game.HasChanged = false;
    game.SaveChapterRewardAsClaimed(0, 1);
    EXPECT_TRUE(game.HasChanged);
    // The repeated claim must not add a second entry, as this list is also what goes into the
    // cloud form.
    EXPECT_EQ(game.ClaimedChapterRewards, std::vector<std::string>{"Forest_Reward_1"});
    EXPECT_TRUE(game.IsChapterRewardClaimed(0, 1));
    // Same reward index, other chapter: the key holds the chapter's name, so Desert_Reward_1 is
    // still unclaimed.
    EXPECT_FALSE(game.IsChapterRewardClaimed(1, 1));
    EXPECT_EQ(Store().GetInt("Forest_Reward_1"), 1);

    ReloadFromStore();
    EXPECT_TRUE(PlayerCloudData::Game()->IsChapterRewardClaimed(0, 1));
}

TEST_F(ChangeOperationsTest, ChapterIndicesOutsideTheListHaveNoKey)
{
    LoadUnmarked();
    // The list has two chapters, so -1 and 2 are the nearest invalid indices on either side, and
    // 1000 is far outside.
    for (int32_t chapter : {-1, 2, 1000}) {
        // An empty key means there is no such chapter, and a claim query on such an index answers
        // false instead of failing.
        EXPECT_EQ(GameData::GetChapterRewardKey(chapter, 0), "") << chapter;
        EXPECT_FALSE(PlayerCloudData::Game()->IsChapterRewardClaimed(chapter, 0)) << chapter;
    }
}

// Clearing touches the store only. The record in memory keeps its count of 2 until the next load,
// and the section is not marked, so clearing by itself does not call for a cloud push.
TEST_F(ChangeOperationsTest, ClearingACappedAdDeletesItsKeysButKeepsTheRecord)
{
    LoadUnmarked();
    auto& monetization = *PlayerCloudData::Monetization();
    // Passing true stores the time key as well, so that both deletions below have something to
    // delete.
    monetization.SaveCapCount("SuperSpeed", 2, true);
    monetization.HasChanged = false;
    monetization.ClearCappedAd("SuperSpeed");
    EXPECT_FALSE(Store().HasKey("SuperSpeedCap"));
    EXPECT_FALSE(Store().HasKey("SuperSpeedCapTime"));
    EXPECT_EQ(monetization.FindCappedAd("SuperSpeed")->CapCount, 2);
    EXPECT_FALSE(monetization.HasChanged);
}

// An end time given as an offset from now, and the whole seconds that must be reported for it.
struct BoosterCase {
    const char* Name;
    double SecondsAhead;
    int32_t SecondsLeft;
};

// Fractions are cut off, not rounded, so 90.6 gives 90 and 0.4 gives 0, and a time already past
// gives 0 instead of a negative count. A century is 100 * 365 * 86400 = 3,153,600,000 seconds,
// above the int32_t limit, so the result stays at 2,147,483,647.
TEST_F(ChangeOperationsTest, BoosterSecondsCountWholeSecondsToTheEnd)
{
    LoadUnmarked();
    auto& game = *PlayerCloudData::Game();
    const BoosterCase cases[] = {
        {"90.6 s ahead", 90.6, 90},
        {"0.4 s ahead", 0.4, 0},
        {"now", 0.0, 0},
        {"in the past", -30.0, 0},
        {"a day ahead", 86400.0, 86400},
        // Beyond the 32-bit range of seconds: still time left, never a negative count.
        {"a century ahead", 100.0 * 365 * 86400, 2147483647},
    };
    for (const auto& [name, secondsAhead, secondsLeft] : cases) {
        SCOPED_TRACE(name);
        // The offset is a double to allow fractions, and the cast brings it to the clock's own
        // tick before it is added.
        const auto end = TimeSystem::CurrentTime() +
                         std::chrono::duration_cast<Platform::UtcTime::duration>(std::chrono::duration<double>(secondsAhead));
        game.SaveBoosterTime("ExpBlessing", TimeSystem::ToTimeString(end));
        EXPECT_EQ(game.GetBoosterSeconds("ExpBlessing"), secondsLeft);
    }
    // A booster name without a record reads as no time left.
    EXPECT_EQ(game.GetBoosterSeconds("SpeedBoost"), 0);
}

TEST_F(ChangeOperationsTest, RunningTimeSaturatesInsteadOfWrapping)
{
    LoadUnmarked();
    auto& game = *PlayerCloudData::Game();
    // 2,147,483,000 + 1,000 would be 353 above the largest int32_t. The sum must stop at that
    // limit, both in memory and in the stored key, or the play time would turn negative and lose
    // every comparison with a cloud copy.
    game.AddTotalGameTime(2147483000);
    game.AddTotalGameTime(1000);
    EXPECT_EQ(game.TotalGameTime, 2147483647);
    EXPECT_EQ(Store().GetInt("TotalGameTime"), 2147483647);
}

// Games and play time on both sides, with the answer expected from the comparison.
struct ProgressCase {
    const char* Name;
    int32_t LocalGames, LocalTime, CloudGames, CloudTime;
    bool CloudFurther;
};

TEST_F(ChangeOperationsTest, TheCloudCopyIsFurtherOnWithMoreGamesOrMoreRunningTime)
{
    // One larger number is enough, even when the other is smaller: 2 games with 500 seconds in the
    // cloud beat 5 games with 100 on the device. Two saves can therefore each count as further on
    // than the other, depending on which side is the cloud. Equal numbers give false.
    const ProgressCase cases[] = {
        {"more games", 3, 100, 4, 100, true},
        {"more time", 3, 100, 3, 101, true},
        {"fewer games but more time", 5, 100, 2, 500, true},
        {"more games but less time", 2, 500, 5, 100, true},
        {"equal", 3, 100, 3, 100, false},
        {"behind on both", 5, 500, 4, 400, false},
    };
    for (const auto& c : cases) {
        // Both objects are built here and never put into a slot, so the result depends on the two
        // arguments alone.
        GameData local;
        GameData cloud;
        local.GamesPlayed = c.LocalGames;
        local.TotalGameTime = c.LocalTime;
        cloud.GamesPlayed = c.CloudGames;
        cloud.TotalGameTime = c.CloudTime;
        EXPECT_EQ(GameData::IsCloudFurther(local, cloud), c.CloudFurther) << c.Name;
    }
}

TEST_F(ChangeOperationsTest, TheSaveSummaryShowsBalancesGamesAndPlayTime)
{
    LoadUnmarked();
    PlayerCloudData::Currencies()->SaveCurrency(e_CurrencyType::Gold, 900);
    PlayerCloudData::Currencies()->SaveCurrency(e_CurrencyType::Gems, 40);
    PlayerCloudData::Game()->AddGamesPlayed();
    PlayerCloudData::Game()->AddTotalGameTime(75);
    // The summary is drawn from two live sections: the balances from currencies, the games and
    // play time from the game section, where TotalGameTime appears as PlayTime.
    const auto summary = PlayerCloudData::GetBasicSaveData();
    EXPECT_EQ(summary.Gold, 900);
    EXPECT_EQ(summary.Gems, 40);
    EXPECT_EQ(summary.PlayedGames, 1);
    EXPECT_EQ(summary.PlayTime, 75);
}

} // namespace
