// The cloud form of the six sections: members in the declared order, a round trip through the
// cloud text and back into the store that loses nothing, and replacing the device's save with
// cloud sections so that the store holds exactly the new cards, capped ads, boosters and rewards.

#include "metagame/data/PlayerDataFixture.h"

#include "core/systems/TimeSystem.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/QuestsData.h"
#include "metagame/data/TowerStatsData.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

using Kav::Core::Systems::TimeSystem;
using Kav::Metagame::PlayerCloudData;
using Kav::Metagame::Towers::e_TowerStats;
using e_CurrencyType = Kav::Metagame::CurrenciesData::e_CurrencyType;
using Json = nlohmann::ordered_json;

// Takes a played save around the whole loop between device and cloud and checks each stage. Store
// keys are loaded into the section slots, ToCloudText turns a slot into JSON text,
// ReadCloudSection puts parsed text back into a slot, and SaveAllLocalData writes the slots to the
// store and empties them. A section must therefore be loaded again before it is read after such a
// save. The tests start from the same device save, then vary what comes back: everything, chosen
// sections, empty slots or objects with members left out.
class CloudFormTest : public KavTest::PlayerDataFixture {
protected:
    // A device save with something in every field, written through the change operations.
    void PlayOnDevice()
    {
        ReloadFromStore();
        auto& currencies = *PlayerCloudData::Currencies();
        currencies.SaveCurrency(e_CurrencyType::Gold, 1200);
        currencies.SaveCurrency(e_CurrencyType::Gems, 35);
        currencies.SaveCurrency(e_CurrencyType::SmallKeys, 2);
        currencies.SaveCurrency(e_CurrencyType::BigKeys, 1);
        currencies.SaveCurrency(e_CurrencyType::SuperSpeeds, 3);
        auto& towerStats = *PlayerCloudData::TowerStats();
        towerStats.SaveLock(Kav::Metagame::TowerStatsData::e_LockType::Money, 2);
        towerStats.SaveTowerStat(e_TowerStats::ExpGain, 4);
        towerStats.SaveTowerStat(e_TowerStats::GoldGain, 6);
        auto& cards = *PlayerCloudData::Cards();
        // Thorns is saved before Fireball on purpose: after the reload the cards stand in
        // catalogue order, with Fireball first, and a later test relies on that. For each card the
        // level comes first, because the other calls ignore a card that is not registered.
        cards.SaveCardLevel("Thorns", 3);
        cards.SaveOwnedCards("Thorns", 5);
        cards.SaveCardEquipSlotIndex("Thorns", 0);
        cards.SaveCardLevel("Fireball", 1);
        cards.SaveCardEquipSlots(2);
        // Written straight to the store. The cloud form of a card has no member for this key, so
        // only the store can show whether a later save cleared it.
        Store().SetInt("FireballINC_1", 1);
        auto& monetization = *PlayerCloudData::Monetization();
        monetization.SaveFreeRewardsCount(2);
        monetization.SaveFreeRewardsIndex(1);
        monetization.AddBigChestsOpenedCount();
        // Two ads get both a count and a time, so replacing the save has four keys to remove.
        monetization.SaveCapCount("SuperSpeed", 1, true);
        monetization.SaveCapCount("DmgBlessingAd", 2, true);
        auto& quests = *PlayerCloudData::Quests();
        quests.SaveQuestLevel("KillEnemies", 4);
        quests.SaveQuestProgress("KillEnemies", 70);
        quests.SaveQuestState("DailyKill", 2);
        quests.SaveQuestDailyQuestIndex("DailyKill", 1);
        quests.SaveDailyQuestsDay(200);
        auto& game = *PlayerCloudData::Game();
        game.SaveTutorialPhase(3);
        game.AddGamesPlayed();
        game.AddTotalGameTime(640);
        game.SaveMaxLevelReachedNew(27);
        game.SaveSelectedLevel(1);
        game.SaveSuperSpeedAsShown();
        game.SaveBoosterTime("ExpBlessing", TimeSystem::GetFutureTimeString(900));
        game.SaveChapterRewardAsClaimed(0, 0);
        game.SaveChapterRewardAsClaimed(0, 2);
        game.ABMode = "Gamma";
        game.SaveABMode();
        // Keys of the old level system, also set directly. They show up in the cloud form as the
        // second unlock flag, a reached level of 9, and entry 19 of the third reward list.
        Store().SetInt("CanyonLU_1", 1);
        Store().SetInt("CanyonLR_1", 9);
        Store().SetInt("GlacierLevel19PR_1", 1);
        // The keys set directly above are not yet in the section objects; this load brings them in
        // and puts the cards into catalogue order.
        ReloadFromStore();
    }

    // The text of each section under its cloud key, so that two complete states can be compared
    // with one equality check.
    static std::map<std::string, std::string> CloudTexts()
    {
        std::map<std::string, std::string> texts;
        for (auto key : PlayerCloudData::CLOUD_KEYS)
            texts[std::string(key)] = PlayerCloudData::ToCloudText(key);
        return texts;
    }

    // Parsed into ordered_json, which keeps members in the order of the text; the ordinary
    // nlohmann type would sort them by name and hide a wrong order.
    static Json Section(std::string_view key) { return Json::parse(PlayerCloudData::ToCloudText(key)); }
};

// Lists the names in the order the object holds them, which is the order in the text only because
// Json is the ordered type.
std::vector<std::string> MemberNames(const Json& object)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : object.items())
        names.push_back(name);
    return names;
}

using Names = std::vector<std::string>;

// Nested records are checked through their first element, so the device save must have filled each
// of these lists beforehand.
TEST_F(CloudFormTest, MembersAppearInTheDeclaredOrder)
{
    PlayOnDevice();
    struct OrderCase {
        const char* Where;
        Json Object;
        Names Expected;
    };
    const Json cards = Section(PlayerCloudData::CardsKey);
    const Json monetization = Section(PlayerCloudData::MonetizationKey);
    const Json quests = Section(PlayerCloudData::QuestsKey);
    const Json game = Section(PlayerCloudData::GameDataKey);
    // Each row is one object with its full list of names. A missing, added or moved member fails
    // the row, so a change to a section's members has to be repeated here.
    const OrderCase cases[] = {
        {"currencies", Section(PlayerCloudData::CurrenciesKey), {"Gold", "Gems", "SmallKeys", "BigKeys", "SuperSpeeds"}},
        {"towerStats",
         Section(PlayerCloudData::TowerStatsKey),
         {"OffensiveLock", "DefensiveLock", "MoneyLock", "Damage", "AttackSpeed", "CriticalChance",
          "CriticalMultiplier", "Range", "DamageOverRange", "Health", "HealthRegen", "Mana", "ManaRegen", "ExpGain",
          "GoldGain", "ExpPerLevel", "GoldPerLevel"}},
        {"cards", cards, {"OwnedCards", "OwnedEquipSlots"}},
        {"cards.OwnedCards[0]", cards["OwnedCards"][0], {"ID", "Level", "OwnedCards", "EquipSlotIndex"}},
        {"monetization",
         monetization,
         {"CappedAds", "FreeRewardsIndex", "FreeRewardsCount", "FreeRewardsTime", "SmallChestsOpened",
          "BigChestsOpened", "SmallChestSeed", "BigChestSeed"}},
        {"monetization.CappedAds[0]", monetization["CappedAds"][0], {"Placement", "CapCount", "Time"}},
        {"quests", quests, {"AllQuests", "DailyQuestsDay"}},
        {"quests.AllQuests[0]", quests["AllQuests"][0], {"ID", "Level", "Progress", "DailyQuestIndex", "State"}},
        {"gameData",
         game,
         {"TutorialPhase", "GamesPlayed", "SuperSpeedShown", "SelectedLevel", "MaxLevelReached", "BoosterTimes",
          "OldLevelSystem", "TotalGameTime", "ABMode", "ClaimedChapterRewards"}},
        {"gameData.BoosterTimes[0]", game["BoosterTimes"][0], {"BoosterId", "Time"}},
        {"gameData.OldLevelSystem",
         game["OldLevelSystem"],
         {"LevelUnlocked", "ReachedLevel", "ProgressRewards0", "ProgressRewards1", "ProgressRewards2"}},
    };
    for (const auto& [where, object, expected] : cases)
        EXPECT_EQ(MemberNames(object), expected) << where;
}

TEST_F(CloudFormTest, ValuesHaveTheirJsonKinds)
{
    PlayOnDevice();
    const Json game = Section(PlayerCloudData::GameDataKey);
    EXPECT_EQ(game["SuperSpeedShown"], true);
    EXPECT_EQ(game["ClaimedChapterRewards"], Json::array({"Forest_Reward_0", "Forest_Reward_2"}));
    // Only the second level had its unlock key stored. The first is true all the same, which is
    // what a load gives it without a key.
    EXPECT_EQ(game["OldLevelSystem"]["LevelUnlocked"], Json::array({true, true, false}));
    EXPECT_EQ(game["OldLevelSystem"]["ReachedLevel"], Json::array({0, 9, 0}));
    // Each reward list has 20 entries, so the index 19 taken from the key GlacierLevel19PR_1 is
    // the last one.
    EXPECT_EQ(game["OldLevelSystem"]["ProgressRewards2"].size(), 20u);
    EXPECT_EQ(game["OldLevelSystem"]["ProgressRewards2"][19], 1);
    EXPECT_TRUE(game["BoosterTimes"][0]["Time"].is_string());
    EXPECT_EQ(game["ABMode"], "Gamma");
    const Json quests = Section(PlayerCloudData::QuestsKey);
    // The list also holds quests that were never changed: only two were saved on the device, yet
    // DailyKill stands third.
    EXPECT_EQ(quests["AllQuests"][2]["ID"], "DailyKill");
    EXPECT_EQ(quests["AllQuests"][2]["State"], 2);
    // Cards in registration order: the catalogue order at load.
    const Json cards = Section(PlayerCloudData::CardsKey);
    EXPECT_EQ(cards["OwnedCards"][0]["ID"], "Fireball");
    EXPECT_EQ(cards["OwnedCards"][1]["ID"], "Thorns");
    EXPECT_EQ(cards["OwnedCards"][1]["EquipSlotIndex"], 0);
}

TEST_F(CloudFormTest, LocalToCloudToStoreAndBackGivesTheSameSections)
{
    PlayOnDevice();
    // Taken before the store is wiped, as the reference for the state after the round trip.
    const auto texts = CloudTexts();

    // A new device: nothing stored but what comes from the cloud.
    Store().DeleteAll();
    // Emptying the store leaves the loaded sections in their slots. Without this reset the old
    // objects could hide a section that failed to arrive from the cloud.
    ResetSlots();
    for (const auto& [key, text] : texts)
        ASSERT_TRUE(PlayerCloudData::ReadCloudSection(key, text)) << key;
    // Writes the six sections to the empty store and clears the slots, which the two null checks
    // confirm; the sections read next can only have come from the store.
    PlayerCloudData::SaveAllLocalData();
    EXPECT_EQ(PlayerCloudData::Currencies(), nullptr);
    EXPECT_EQ(PlayerCloudData::Game(), nullptr);

    PlayerCloudData::LoadLocalData();
    // Comparing the texts covers each member of the cloud form at once, including the chest seeds.
    // Had those been lost, the load would have drawn new ones.
    EXPECT_EQ(CloudTexts(), texts);
    EXPECT_FALSE(PlayerCloudData::Monetization()->HasChanged); // the seeds came along
}

// Four sections come from the cloud while currencies and tower stats stay as loaded. Lists such as
// cards are replaced as a whole, so keys of items absent from the cloud must be deleted, not just
// left unwritten.
TEST_F(CloudFormTest, ReplacingTheDeviceSaveLeavesExactlyTheCloudItems)
{
    PlayOnDevice();
    // Despite its name, this is the progress placed in the DailyGold record below.
    const std::string bossQuestProgress = "250";
    // End times are computed from the test's clock and spliced into the JSON. Each raw literal
    // ends just after the opening quote of the Time value, and the next one begins with the
    // closing quote.
    const std::string capEnd = TimeSystem::GetFutureTimeString(120);
    const std::string boosterEnd = TimeSystem::GetFutureTimeString(300);

    PlayerCloudData::ReadCloudSection(PlayerCloudData::CardsKey,
                                      R"({"OwnedCards":[{"ID":"IceShard","Level":2,"OwnedCards":1,"EquipSlotIndex":0}],
                                          "OwnedEquipSlots":2})");
    // Both seeds are given, so the later load finds them in the store and does not draw others;
    // the check for 123456 depends on it.
    PlayerCloudData::ReadCloudSection(PlayerCloudData::MonetizationKey,
                                      R"({"CappedAds":[{"Placement":"ExpBlessingAd","CapCount":1,"Time":")" + capEnd +
                                          R"("}],"SmallChestSeed":123456,"BigChestSeed":654321})");
    PlayerCloudData::ReadCloudSection(PlayerCloudData::QuestsKey,
                                      R"({"AllQuests":[{"ID":"DailyGold","Level":2,"Progress":)" + bossQuestProgress +
                                          R"(,"DailyQuestIndex":0,"State":1}],"DailyQuestsDay":201})");
    PlayerCloudData::ReadCloudSection(PlayerCloudData::GameDataKey,
                                      R"({"TutorialPhase":3,"GamesPlayed":9,"BoosterTimes":[{"BoosterId":"DmgBlessing","Time":")" +
                                          boosterEnd + R"("}],"ClaimedChapterRewards":["Desert_Reward_1"]})");
    // Removes the keys of items that are gone and writes the new ones. It also empties the slots,
    // so up to the next load only the store can be checked.
    PlayerCloudData::SaveAllLocalData();

    // Cards: only the cloud's, none marked new.
    for (const char* key : {"ThornsL_1", "ThornsOC_1", "ThornsCES_1", "FireballL_1", "FireballINC_1"})
        EXPECT_FALSE(Store().HasKey(key)) << key;
    EXPECT_EQ(Store().GetInt("IceShardL_1"), 2);
    // Capped ads, booster times and chapter rewards: only the cloud's.
    for (const char* key : {"SuperSpeedCap", "SuperSpeedCapTime", "DmgBlessingAdCap", "DmgBlessingAdCapTime",
                            "ExpBlessingBT_1", "Forest_Reward_0", "Forest_Reward_2"})
        EXPECT_FALSE(Store().HasKey(key)) << key;
    EXPECT_EQ(Store().GetInt("ExpBlessingAdCap"), 1);
    EXPECT_EQ(Store().GetString("ExpBlessingAdCapTime"), capEnd);
    EXPECT_EQ(Store().GetString("DmgBlessingBT_1"), boosterEnd);
    EXPECT_EQ(Store().GetInt("Desert_Reward_1"), 1);

    PlayerCloudData::LoadLocalData();
    const auto& cards = *PlayerCloudData::Cards();
    ASSERT_EQ(cards.OwnedCards.size(), 1u);
    EXPECT_EQ(cards.OwnedCards[0].ID, "IceShard");
    EXPECT_EQ(cards.FindCard("Thorns"), nullptr);
    const auto& monetization = *PlayerCloudData::Monetization();
    // Each known ad has a record after a load, even one without keys, whose count is then 0.
    // SuperSpeed had 1 and DmgBlessingAd had 2 before the replacement.
    EXPECT_EQ(monetization.CappedAdsDatabase.at("ExpBlessingAd")->CapCount, 1);
    EXPECT_EQ(monetization.CappedAdsDatabase.at("SuperSpeed")->CapCount, 0);
    EXPECT_EQ(monetization.CappedAdsDatabase.at("DmgBlessingAd")->CapCount, 0);
    EXPECT_EQ(monetization.SmallChestSeed, 123456);
    const auto& game = *PlayerCloudData::Game();
    EXPECT_EQ(game.ClaimedChapterRewards, std::vector<std::string>{"Desert_Reward_1"});
    // The full 300 seconds are left only if the clock has not moved since the end time was
    // computed.
    EXPECT_EQ(game.GetBoosterSeconds("DmgBlessing"), 300);
    EXPECT_EQ(game.GetBoosterSeconds("ExpBlessing"), 0);
    EXPECT_EQ(game.GamesPlayed, 9);
    // Quests: those in the cloud section are overwritten, the others keep their stored values.
    const auto& quests = *PlayerCloudData::Quests();
    // Quests are merged by id, unlike cards. DailyGold takes the 250 from the cloud, while
    // KillEnemies, absent from the cloud list, still has level 4 from the device.
    EXPECT_EQ(quests.AllQuestsDatabase.at("DailyGold")->Progress, 250);
    EXPECT_EQ(quests.AllQuestsDatabase.at("KillEnemies")->Level, 4);
    EXPECT_EQ(quests.DailyQuestsDay, 201);
    // Sections not replaced were written back as loaded.
    EXPECT_EQ(PlayerCloudData::Currencies()->Gold, 1200);
}

// A null slot means there is nothing to save, which differs from a section with empty lists:
// saving the latter would delete the stored cards, boosters and rewards.
TEST_F(CloudFormTest, AnEmptySlotIsSkippedAndItsKeysKept)
{
    PlayOnDevice();
    // Cards and game are emptied because saving them also deletes keys, so skipping them has a
    // visible effect.
    PlayerCloudData::SetCards(nullptr);
    PlayerCloudData::SetGame(nullptr);
    PlayerCloudData::SaveAllLocalData();
    EXPECT_EQ(Store().GetInt("ThornsL_1"), 3);
    EXPECT_EQ(Store().GetInt("FireballINC_1"), 1);
    // If a null game section were handled like an empty one, this booster key and the reward key
    // below would be gone.
    EXPECT_TRUE(Store().HasKey("ExpBlessingBT_1"));
    EXPECT_EQ(Store().GetInt("Forest_Reward_2"), 1);
}

TEST_F(CloudFormTest, AbsentMembersKeepTheFreshValues)
{
    PlayOnDevice();
    // An empty object is valid input. It puts a fresh section into the slot in place of the played
    // one, so no value from the device save may show through below.
    for (auto key : PlayerCloudData::CLOUD_KEYS)
        ASSERT_TRUE(PlayerCloudData::ReadCloudSection(key, "{}")) << key;
    EXPECT_EQ(PlayerCloudData::Currencies()->Gold, 0);
    EXPECT_EQ(PlayerCloudData::TowerStats()->GetTowerStatLevel(e_TowerStats::ExpGain), 0);
    EXPECT_EQ(PlayerCloudData::Cards()->OwnedEquipSlots, 0); // fresh, unlike a load without the key
    EXPECT_TRUE(PlayerCloudData::Cards()->OwnedCards.empty());
    // The fresh value for this member is the current time, not an empty string.
    EXPECT_EQ(PlayerCloudData::Monetization()->FreeRewardsTime, TimeSystem::GetCurrentTimeString());
    EXPECT_TRUE(PlayerCloudData::Quests()->AllQuests.empty());
    const auto& game = *PlayerCloudData::Game();
    EXPECT_EQ(game.ABMode, "");
    // False here, although a load from the store reports the first level as unlocked without a
    // key: that default belongs to loading, not to a fresh section.
    EXPECT_FALSE(game.OldLevelSystem.LevelUnlocked[0]);
    // The reward lists keep their 20 entries even when the text has no member for them, so code
    // that indexes by level stays in range.
    EXPECT_EQ(game.OldLevelSystem.ProgressRewards1.size(), 20u);

    // Records with only their id take the defaults of a record loaded without its keys.
    ASSERT_TRUE(PlayerCloudData::ReadCloudSection(PlayerCloudData::QuestsKey, R"({"AllQuests":[{"ID":"DailyKill"}]})"));
    const auto& quest = PlayerCloudData::Quests()->AllQuests.at(0);
    // The lowest quest level is 1, not 0, and -1 marks a quest with no daily slot, as 0 is a valid
    // index there.
    EXPECT_EQ(quest.Level, 1);
    EXPECT_EQ(quest.DailyQuestIndex, -1);
    // A member that is present but null is accepted and treated like an absent one, leaving the
    // fresh empty string in place.
    ASSERT_TRUE(PlayerCloudData::ReadCloudSection(PlayerCloudData::GameDataKey, R"({"ABMode":null})"));
    EXPECT_EQ(PlayerCloudData::Game()->ABMode, "");
}

} // namespace
