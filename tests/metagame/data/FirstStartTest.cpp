// The first start on an empty store: every saved field at the default players' saves assume, the
// only keys written being the two freshly drawn chest seeds.

#include "metagame/data/PlayerDataFixture.h"

#include "core/systems/TimeSystem.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/QuestsData.h"
#include "metagame/data/TowerStatsData.h"

#include <string>

namespace {

using Kav::Core::Systems::TimeSystem;
using Kav::Metagame::PlayerCloudData;
using Kav::Metagame::Quests::e_QuestState;
using Kav::Metagame::Towers::e_TowerStats;

// Loads the sections from a store that starts empty, or holds only the few keys a test puts there,
// and checks the resulting fields, HasChanged marks and stored keys. The fixture leaves the slots
// empty, so tests prepare the store or catalogue first and then call LoadLocalData. That order
// matters because a load keeps sections already in their slots and would not see keys set later.
// The chest seeds are the exception to plain defaults: they are drawn at random and stored during
// the load.
class FirstStartTest : public KavTest::PlayerDataFixture {};

// Flags and list sizes are widened to int32_t so that a single loop can check every kind of field.
struct DefaultCase {
    const char* Field;
    int32_t Loaded;
    int32_t Expected;
};

TEST_F(FirstStartTest, EveryFieldStartsAtItsDefault)
{
    PlayerCloudData::LoadLocalData();
    // Taken after the load, since the slots are empty before it, and valid for the whole test
    // because nothing clears them again.
    const auto& currencies = *PlayerCloudData::Currencies();
    const auto& towerStats = *PlayerCloudData::TowerStats();
    const auto& cards = *PlayerCloudData::Cards();
    const auto& monetization = *PlayerCloudData::Monetization();
    const auto& quests = *PlayerCloudData::Quests();
    const auto& game = *PlayerCloudData::Game();

    // Most defaults are 0. The exceptions are one equip slot and the first old level, which starts
    // unlocked, plus the list sizes 3, 6 and 2, which follow the test catalogue's placements,
    // quests and boosters.
    const DefaultCase cases[] = {
        {"Gold", currencies.Gold, 0},
        {"Gems", currencies.Gems, 0},
        {"SmallKeys", currencies.SmallKeys, 0},
        {"BigKeys", currencies.BigKeys, 0},
        {"SuperSpeeds", currencies.SuperSpeeds, 0},
        {"OffensiveLock", towerStats.OffensiveLock, 0},
        {"DefensiveLock", towerStats.DefensiveLock, 0},
        {"MoneyLock", towerStats.MoneyLock, 0},
        {"Damage", towerStats.GetTowerStatLevel(e_TowerStats::Damage), 0},
        {"GoldPerLevel", towerStats.GetTowerStatLevel(e_TowerStats::GoldPerLevel), 0},
        {"OwnedCards", static_cast<int32_t>(cards.OwnedCards.size()), 0},
        {"OwnedEquipSlots", cards.OwnedEquipSlots, 1},
        {"FreeRewardsIndex", monetization.FreeRewardsIndex, 0},
        {"FreeRewardsCount", monetization.FreeRewardsCount, 0},
        {"SmallChestsOpened", monetization.SmallChestsOpened, 0},
        {"BigChestsOpened", monetization.BigChestsOpened, 0},
        {"CappedAds", static_cast<int32_t>(monetization.CappedAds.size()), 3},
        {"AllQuests", static_cast<int32_t>(quests.AllQuests.size()), 6},
        {"DailyQuestsDay", quests.DailyQuestsDay, 0},
        {"TutorialPhase", game.TutorialPhase, 0},
        {"GamesPlayed", game.GamesPlayed, 0},
        {"SuperSpeedShown", game.SuperSpeedShown, 0},
        {"SelectedLevel", game.SelectedLevel, 0},
        {"MaxLevelReached", game.MaxLevelReached, 0},
        {"TotalGameTime", game.TotalGameTime, 0},
        {"BoosterTimes", static_cast<int32_t>(game.BoosterTimes.size()), 2},
        {"ClaimedChapterRewards", static_cast<int32_t>(game.ClaimedChapterRewards.size()), 0},
        {"OldLevelSystem.LevelUnlocked[0]", game.OldLevelSystem.LevelUnlocked[0], 1},
        {"OldLevelSystem.LevelUnlocked[1]", game.OldLevelSystem.LevelUnlocked[1], 0},
        {"OldLevelSystem.ReachedLevel[2]", game.OldLevelSystem.ReachedLevel[2], 0},
        {"OldLevelSystem.ProgressRewards2[19]", game.OldLevelSystem.ProgressRewards2[19], 0},
    };
    for (const auto& [field, loaded, expected] : cases)
        EXPECT_EQ(loaded, expected) << field;

    // Read after the load, yet equal to the times stored during it, because this test does not
    // advance the clock.
    const std::string now = TimeSystem::GetCurrentTimeString();
    EXPECT_EQ(monetization.FreeRewardsTime, now);
    EXPECT_EQ(game.ABMode, "");

    const char* placements[] = {"SuperSpeed", "ExpBlessingAd", "DmgBlessingAd"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& cappedAd = monetization.CappedAds[i];
        EXPECT_EQ(cappedAd.Placement, placements[i]);
        EXPECT_EQ(cappedAd.CapCount, 0) << placements[i];
        EXPECT_EQ(cappedAd.Time, now) << placements[i];
        // The lookup must point at the element inside CappedAds, not at a copy, so that a change
        // through either is seen by both. Adding to the vector could move its elements and leave
        // these pointers dangling.
        EXPECT_EQ(monetization.CappedAdsDatabase.at(placements[i]), &cappedAd);
    }
    // Stops here on a wrong size, before the indexing below could go out of bounds.
    ASSERT_EQ(game.BoosterTimes.size(), 2u);
    EXPECT_EQ(game.BoosterTimes[0].BoosterId, "ExpBlessing");
    EXPECT_EQ(game.BoosterTimes[1].BoosterId, "DmgBlessing");
    for (const auto& booster : game.BoosterTimes) {
        EXPECT_EQ(booster.Time, now) << booster.BoosterId;
        // A booster whose time is the present moment has nothing left to run, so a new player
        // starts with no active booster.
        EXPECT_EQ(game.GetBoosterSeconds(booster.BoosterId), 0);
    }

    // Walks AllQuests in step with the catalogue, so the order of the quests is checked as well as
    // their values.
    std::size_t index = 0;
    for (const auto& questID : KavTest::TestCatalogue().QuestIds) {
        SCOPED_TRACE(questID);
        const auto& quest = quests.AllQuests[index++];
        EXPECT_EQ(quest.ID, questID);
        EXPECT_EQ(quest.Level, 1);
        EXPECT_EQ(quest.Progress, 0);
        EXPECT_EQ(quest.DailyQuestIndex, -1);
        EXPECT_EQ(quest.State, e_QuestState::Available);
    }
}

TEST_F(FirstStartTest, OnlyTheChestSeedsAreWrittenAndOnlyMonetizationIsMarked)
{
    PlayerCloudData::LoadLocalData();
    const auto& monetization = *PlayerCloudData::Monetization();
    // Default values are not written back: apart from the two seeds, a first load leaves the store
    // empty.
    EXPECT_EQ(Store().KeyCount(), 2u);
    // Seeds are never negative, so the fallback of -1 makes a missing key fail the comparison.
    EXPECT_EQ(Store().GetInt("SmallChestSeed", -1), monetization.SmallChestSeed);
    EXPECT_EQ(Store().GetInt("BigChestSeed", -1), monetization.BigChestSeed);
    EXPECT_NE(monetization.SmallChestSeed, 0);
    EXPECT_NE(monetization.BigChestSeed, 0);
    // The new seeds differ from anything saved before, so this section counts as changed; filling
    // in defaults does not mark the other five.
    EXPECT_TRUE(monetization.HasChanged);

    EXPECT_FALSE(PlayerCloudData::Currencies()->HasChanged);
    EXPECT_FALSE(PlayerCloudData::TowerStats()->HasChanged);
    EXPECT_FALSE(PlayerCloudData::Cards()->HasChanged);
    EXPECT_FALSE(PlayerCloudData::Quests()->HasChanged);
    EXPECT_FALSE(PlayerCloudData::Game()->HasChanged);
}

TEST_F(FirstStartTest, ChestSeedsHaveSixToEightDigitsNoneANine)
{
    // Works on a section of its own without loading one, since drawing a seed needs no stored
    // state.
    Kav::Metagame::MonetizationData monetization;
    bool sawEightDigits = false;
    bool sawSixOrFewer = false;
    for (int i = 0; i < 3000; ++i) {
        const int32_t seed = monetization.GenerateChestSeed();
        const std::string digits = std::to_string(seed);
        ASSERT_GE(seed, 0);
        // Below 100000000 means eight digits at most.
        ASSERT_LT(seed, 100000000);
        ASSERT_EQ(digits.find('9'), std::string::npos) << seed;
        sawEightDigits |= digits.size() == 8;
        // A printed number has no leading zeros, so small seeds come out shorter: 123456 counts
        // here, and so would 4242. Over 3000 draws both the long and the short kind must turn up.
        sawSixOrFewer |= digits.size() <= 6;
    }
    EXPECT_TRUE(sawEightDigits);
    EXPECT_TRUE(sawSixOrFewer);
    // Drawing a seed marks the section by itself, without any save call.
    EXPECT_TRUE(monetization.HasChanged);
}

TEST_F(FirstStartTest, OneMissingSeedRedrawsBoth)
{
    // Only one of the pair is stored. The load then treats both as missing and also replaces the
    // good 4242, so the two seeds always come from the same draw.
    Store().SetInt("SmallChestSeed", 4242);
    PlayerCloudData::LoadLocalData();
    const auto& monetization = *PlayerCloudData::Monetization();
    EXPECT_NE(monetization.SmallChestSeed, 4242);
    // The redrawn value overwrites the stored one, so memory and store agree and the next load
    // finds a complete pair.
    EXPECT_EQ(Store().GetInt("SmallChestSeed"), monetization.SmallChestSeed);
    EXPECT_EQ(Store().GetInt("BigChestSeed"), monetization.BigChestSeed);
}

TEST_F(FirstStartTest, StoredSeedsAreKeptAndTheSectionStaysUnmarked)
{
    Store().SetInt("SmallChestSeed", 4242);
    Store().SetInt("BigChestSeed", 8080);
    PlayerCloudData::LoadLocalData();
    EXPECT_EQ(PlayerCloudData::Monetization()->SmallChestSeed, 4242);
    EXPECT_EQ(PlayerCloudData::Monetization()->BigChestSeed, 8080);
    // With both seeds present nothing is drawn, so the load leaves no mark.
    EXPECT_FALSE(PlayerCloudData::Monetization()->HasChanged);
}

TEST_F(FirstStartTest, InstallDayIsStoredOnceAtTheFirstStart)
{
    PlayerCloudData::LoadLocalData();
    Kav::Metagame::PlayerData player;
    player.InitialDataLoad();
    const std::string installDay = Store().GetString("InstallDay");
    EXPECT_EQ(installDay, TimeSystem::GetCurrentTimeString());

    // 30 hours is more than a full day, so the date has changed whatever the starting hour, and a
    // second write would leave a different day in the store.
    Headless.Clock().Advance(30 * 3600.0);
    player.InitialDataLoad();
    EXPECT_EQ(Store().GetString("InstallDay"), installDay);
}

TEST_F(FirstStartTest, LoadingKeepsSectionsAlreadyInTheirSlots)
{
    PlayerCloudData::LoadLocalData();
    auto* currencies = PlayerCloudData::Currencies();
    currencies->Gold = 77; // an unsaved in-memory value shows the section was not rebuilt
    // 5 differs from both the in-memory 77 and the default 0, so a section read again from the
    // store would give itself away.
    Store().SetInt("Gold_1", 5);
    PlayerCloudData::LoadLocalData();
    // The same object, not just an equal one: pointers to a section stay good across a repeated
    // load.
    EXPECT_EQ(PlayerCloudData::Currencies(), currencies);
    EXPECT_EQ(PlayerCloudData::Currencies()->Gold, 77);
}

TEST_F(FirstStartTest, StoredBooleansAreTrueOnlyForOne)
{
    // Old levels follow the catalogue order Meadow, Canyon, Glacier. Meadow has no key and is
    // unlocked by default, Canyon's 1 unlocks it, and Glacier's 7 reads as locked, just as the 2
    // here reads as not shown. A plain non-zero test would turn both into true.
    Store().SetInt("SuperSpeedP_1", 2);
    Store().SetInt("CanyonLU_1", 1);
    Store().SetInt("GlacierLU_1", 7);
    PlayerCloudData::LoadLocalData();
    const auto& game = *PlayerCloudData::Game();
    EXPECT_FALSE(game.SuperSpeedShown);
    EXPECT_TRUE(game.OldLevelSystem.LevelUnlocked[0]);
    EXPECT_TRUE(game.OldLevelSystem.LevelUnlocked[1]);
    EXPECT_FALSE(game.OldLevelSystem.LevelUnlocked[2]);
}

// Valid is what the catalogue's check answers; WrittenBack is whether the game section must be
// marked as changed after the load.
struct AbModeCase {
    const char* Name;
    bool Valid;
    bool WrittenBack;
};

class AbModeAtLoadTest : public KavTest::PlayerDataFixture, public ::testing::WithParamInterface<AbModeCase> {};

TEST_P(AbModeAtLoadTest, AModeThatNoLongerMatchesIsWrittenBackForTheNextPush)
{
    Store().SetString("CurrentABMode", "Delta cloud_save");
    auto catalogue = KavTest::TestCatalogue();
    std::string checked;
    // The lambda holds references to locals of this test, so it must not be called after the body
    // ends. The next fixture installs a plain test catalogue before it loads anything.
    catalogue.IsABModeValid = [&](std::string_view mode) {
        checked = mode;
        return GetParam().Valid;
    };
    // Must come before the load, which is when the stored mode is checked.
    PlayerCloudData::SetCatalogue(catalogue);
    PlayerCloudData::LoadLocalData();
    EXPECT_EQ(checked, "Delta cloud_save");
    // A mode that fails the check is still kept as it is, in memory and in the store. Only the
    // mark differs between the two cases.
    EXPECT_EQ(PlayerCloudData::Game()->ABMode, "Delta cloud_save");
    EXPECT_EQ(PlayerCloudData::Game()->HasChanged, GetParam().WrittenBack);
    EXPECT_EQ(Store().GetString("CurrentABMode"), "Delta cloud_save");
}

INSTANTIATE_TEST_SUITE_P(Cases, AbModeAtLoadTest,
                         ::testing::Values(AbModeCase{"Matching", true, false}, AbModeCase{"Stale", false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
