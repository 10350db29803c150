// Cloud copies are outside input. A copy that does not fit its section (not JSON, not an object,
// a member of the wrong kind, a number out of range) gives a logged error and a fresh section for
// that section only: the other slots and every stored key stay as they were, and nothing crashes.

#include "metagame/data/PlayerDataFixture.h"

#include "metagame/data/CardsData.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/QuestsData.h"
#include "metagame/data/TowerStatsData.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace {

using Kav::Metagame::PlayerCloudData;
using e_CurrencyType = Kav::Metagame::CurrenciesData::e_CurrencyType;

// Feeds good and bad cloud texts to PlayerCloudData::ReadCloudSection and checks the slots, the
// log and the store afterwards. SetUp first saves at least one value in each of the six sections
// and reloads them, so a section that was reset or overwritten by mistake shows up as a
// difference. The table-driven test compares CloudTexts and StoreSnapshot from before and after a
// rejected read. The remaining tests read copies directly, and those about unknown keys and
// records also call SaveAllLocalData to see what would reach the store.
class CloudInputTest : public KavTest::PlayerDataFixture {
protected:
    // The first reload fills the slots so the save methods have sections to work on. The second
    // empties them and loads again, so the tests start from what the store holds and not from
    // leftover in-memory state.
    void SetUp() override
    {
        ReloadFromStore();
        PlayerCloudData::Currencies()->SaveCurrency(e_CurrencyType::Gold, 500);
        PlayerCloudData::TowerStats()->SaveLock(Kav::Metagame::TowerStatsData::e_LockType::Offensive, 1);
        PlayerCloudData::Cards()->SaveCardLevel("Thorns", 2);
        PlayerCloudData::Monetization()->SaveCapCount("SuperSpeed", 1, true);
        PlayerCloudData::Quests()->SaveQuestProgress("DailyKill", 12);
        PlayerCloudData::Game()->AddGamesPlayed();
        PlayerCloudData::Game()->SaveChapterRewardAsClaimed(1, 0);
        ReloadFromStore();
    }

    // Takes the texts by value, so the result still describes the old sections after a read has
    // replaced one of them.
    static std::map<std::string, std::string> CloudTexts()
    {
        std::map<std::string, std::string> texts;
        for (auto key : PlayerCloudData::CLOUD_KEYS)
            texts[std::string(key)] = PlayerCloudData::ToCloudText(key);
        return texts;
    }

    // Every stored key as the sections read them, and how many keys there are.
    std::string StoreSnapshot()
    {
        using namespace Kav::Metagame;
        // The count catches a stray key that no section reads and that the texts below would
        // therefore miss.
        std::string snapshot = std::to_string(Store().KeyCount());
        // These are local sections beside the ones in the slots, so the snapshot shows the store
        // even when a slot holds something else.
        CurrenciesData currencies;
        currencies.InitializeCurrenciesData();
        TowerStatsData towerStats;
        towerStats.InitializeTowerStatsData();
        CardsData cards;
        cards.InitializeCardsData();
        // Loading this section draws and writes chest seeds when one is missing. SetUp has already
        // loaded it once, so both seeds exist and taking the snapshot does not alter the store.
        MonetizationData monetization;
        monetization.InitializeMonetizationData();
        QuestsData quests;
        quests.InitializeQuestData();
        GameData game;
        game.InitializeGameData();
        for (const auto& json : {currencies.ToCloudJson(), towerStats.ToCloudJson(), cards.ToCloudJson(),
                                 monetization.ToCloudJson(), quests.ToCloudJson(), game.ToCloudJson()})
            snapshot += json.dump();
        return snapshot;
    }
};

// The expected text of a slot after a rejected copy, built from CreateFresh and independent of
// what the slots hold.
std::string FreshText(std::string_view key)
{
    using namespace Kav::Metagame;
    if (key == PlayerCloudData::CurrenciesKey)
        return CurrenciesData::CreateFresh()->ToCloudJson().dump();
    if (key == PlayerCloudData::TowerStatsKey)
        return TowerStatsData::CreateFresh()->ToCloudJson().dump();
    if (key == PlayerCloudData::CardsKey)
        return CardsData::CreateFresh()->ToCloudJson().dump();
    if (key == PlayerCloudData::MonetizationKey)
        return MonetizationData::CreateFresh()->ToCloudJson().dump();
    if (key == PlayerCloudData::QuestsKey)
        return QuestsData::CreateFresh()->ToCloudJson().dump();
    // Reached for the game key, but also for any key not matched above, so a new section needs its
    // own branch here.
    return GameData::CreateFresh()->ToCloudJson().dump();
}

// Name becomes part of the generated test name, so it must be unique and made of characters
// GoogleTest accepts there, such as letters and digits.
struct BadCopyCase {
    const char* Name;
    std::string_view Key;
    const char* Text;
};

constexpr std::string_view CURRENCIES = PlayerCloudData::CurrenciesKey;
constexpr std::string_view TOWER_STATS = PlayerCloudData::TowerStatsKey;
constexpr std::string_view CARDS = PlayerCloudData::CardsKey;
constexpr std::string_view MONETIZATION = PlayerCloudData::MonetizationKey;
constexpr std::string_view QUESTS = PlayerCloudData::QuestsKey;
constexpr std::string_view GAME = PlayerCloudData::GameDataKey;

// One bad member or record spoils the whole copy. The numeric cases sit just past a limit where
// they can: 2147483648 is one above the largest int32 and -2147483649 one below the smallest.
// Duplicates are refused too, so a second Thorns record with Level 9 neither wins nor merges.
// Records with an unknown but well-formed ID are another matter: they are dropped and the rest of
// the copy is kept.
const BadCopyCase BAD_COPIES[] = {
    // Not JSON.
    {"EmptyText", CURRENCIES, ""},
    {"TruncatedObject", CARDS, R"({"OwnedCards":[{"ID":"Thorns","Level":)"},
    {"TrailingGarbage", QUESTS, R"({"DailyQuestsDay":3} x)"},
    {"InvalidUtf8", GAME, "{\"ABMode\":\"\xff\xfe\"}"},
    // Not an object.
    {"Array", TOWER_STATS, "[1,2,3]"},
    {"Number", MONETIZATION, "42"},
    {"Null", GAME, "null"},
    // Wrong member kinds.
    {"GoldAsText", CURRENCIES, R"({"Gold":"100"})"},
    {"GemsAsBool", CURRENCIES, R"({"Gems":true})"},
    {"LockAsNull", TOWER_STATS, R"({"MoneyLock":null})"},
    {"CardsAsObject", CARDS, R"({"OwnedCards":{"ID":"Thorns"}})"},
    {"CardRecordAsText", CARDS, R"({"OwnedCards":["Thorns"]})"},
    {"CardIdAsNumber", CARDS, R"({"OwnedCards":[{"ID":7}]})"},
    {"CapTimeNotATime", MONETIZATION, R"({"CappedAds":[{"Placement":"SuperSpeed","Time":"tomorrow"}]})"},
    {"FreeRewardsTimeAsNumber", MONETIZATION, R"({"FreeRewardsTime":5})"},
    {"QuestStateAsText", QUESTS, R"({"AllQuests":[{"ID":"DailyKill","State":"Claimable"}]})"},
    {"SuperSpeedShownAsNumber", GAME, R"({"SuperSpeedShown":1})"},
    {"RewardKeyAsNumber", GAME, R"({"ClaimedChapterRewards":[3]})"},
    {"OldLevelSystemAsArray", GAME, R"({"OldLevelSystem":[]})"},
    {"UnlockedAsNumbers", GAME, R"({"OldLevelSystem":{"LevelUnlocked":[1,0,0]}})"},
    // Numbers out of range.
    {"GoldAboveInt32", CURRENCIES, R"({"Gold":2147483648})"},
    {"GemsBelowInt32", CURRENCIES, R"({"Gems":-2147483649})"},
    {"HugeSuperSpeeds", CURRENCIES, R"({"SuperSpeeds":1e300})"},
    {"FractionalLevel", TOWER_STATS, R"({"Damage":2.5})"},
    {"NegativeCardCopies", CARDS, R"({"OwnedCards":[{"ID":"Thorns","OwnedCards":-1}]})"},
    {"EquipSlotBelowNone", CARDS, R"({"OwnedCards":[{"ID":"Thorns","EquipSlotIndex":-2}]})"},
    {"QuestStateBeyondCompleted", QUESTS, R"({"AllQuests":[{"ID":"DailyKill","State":3}]})"},
    {"DayOfYear400", QUESTS, R"({"DailyQuestsDay":400})"},
    {"NegativeGamesPlayed", GAME, R"({"GamesPlayed":-5})"},
    {"ShortReachedLevels", GAME, R"({"OldLevelSystem":{"ReachedLevel":[1,2]}})"},
    {"LongProgressRewards", GAME, R"({"OldLevelSystem":{"ProgressRewards1":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}})"},
    // Records that would have no keys, or clash.
    {"CardWithoutId", CARDS, R"({"OwnedCards":[{"Level":3}]})"},
    {"CardListedTwice", CARDS, R"({"OwnedCards":[{"ID":"Thorns"},{"ID":"Thorns","Level":9}]})"},
    {"PlacementListedTwice", MONETIZATION, R"({"CappedAds":[{"Placement":"SuperSpeed"},{"Placement":"SuperSpeed"}]})"},
    {"QuestWithoutId", QUESTS, R"({"AllQuests":[{"ID":""}]})"},
    {"BoosterListedTwice", GAME, R"({"BoosterTimes":[{"BoosterId":"ExpBlessing"},{"BoosterId":"ExpBlessing"}]})"},
    {"EmptyRewardKey", GAME, R"({"ClaimedChapterRewards":[""]})"},
};

// The fixture already derives from the GoogleTest base, so the parameter comes in through
// WithParamInterface. SetUp runs anew for each case, so no case sees the section another one
// reset.
class BadCloudCopyTest : public CloudInputTest, public ::testing::WithParamInterface<BadCopyCase> {};

TEST_P(BadCloudCopyTest, GivesAFreshSectionForThatSectionOnly)
{
    const auto& [name, key, text] = GetParam();
    const auto textsBefore = CloudTexts();
    const std::string storeBefore = StoreSnapshot();
    // SetUp's loading and saving may have logged, and the exact count below must cover this read
    // alone.
    Log().Clear();

    EXPECT_FALSE(PlayerCloudData::ReadCloudSection(key, text));

    // Exactly one error per copy, however many members are wrong.
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Error), 1u);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Error, "Cloud " + std::string(key) + " data invalid"))
        << "errors: " << ::testing::PrintToString(Log().Lines(Eng::e_LogLevel::Error));
    const auto textsAfter = CloudTexts();
    for (const auto& [slot, before] : textsBefore) {
        // The rejected slot must equal a fresh section and not its old text: the values from SetUp
        // are gone from memory there, while every other slot keeps them.
        if (slot == key)
            EXPECT_EQ(textsAfter.at(slot), FreshText(slot));
        else
            EXPECT_EQ(textsAfter.at(slot), before) << slot;
    }
    // The fresh section replaces only the slot. The read itself saves nothing, so the player's
    // stored values survive a bad copy.
    EXPECT_EQ(StoreSnapshot(), storeBefore);
}

INSTANTIATE_TEST_SUITE_P(Copies, BadCloudCopyTest, ::testing::ValuesIn(BAD_COPIES),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CloudInputTest, NestingTooDeepForAnySectionIsRejectedWithoutACrash)
{
    // The brackets balance, so the text is well-formed JSON of 200000 characters and must be
    // refused for its depth or kind, not for its syntax. Code that recursed once per level could
    // run out of stack here.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(PlayerCloudData::ReadCloudSection(CARDS, R"({"OwnedCards":)" + deep + "}"));
    // SetUp saved a level for Thorns, so an empty list shows that the slot was replaced and not
    // merely left alone.
    EXPECT_TRUE(PlayerCloudData::Cards()->OwnedCards.empty());
}

TEST_F(CloudInputTest, AnUnknownEntryChangesNothing)
{
    const auto textsBefore = CloudTexts();
    // The text would be a valid currencies copy. If an unknown entry fell through to that section,
    // Gold would change from 500 to 1 and the comparison below would fail. With no section to
    // reset, no slot gets a fresh one either.
    EXPECT_FALSE(PlayerCloudData::ReadCloudSection("inventory", R"({"Gold":1})"));
    EXPECT_EQ(CloudTexts(), textsBefore);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Error, "inventory"));
}

struct GoodCopyCase {
    const char* Name;
    const char* Text;
    int32_t Gold;
};

TEST_F(CloudInputTest, WholeNumbersAreReadWhateverTheirSpelling)
{
    // What counts is the value, not the notation: 1e3 and 12.0 are whole and give 1000 and 12,
    // whereas 2.5 is refused in the table above. The smallest int32 is written as -2147483647 - 1
    // because the literal 2147483648 does not fit a 32-bit int.
    const GoodCopyCase cases[] = {
        {"Plain", R"({"Gold":7})", 7},
        {"Negative", R"({"Gold":-20})", -20}, // a balance may go negative
        {"Int32Max", R"({"Gold":2147483647})", 2147483647},
        {"Int32Min", R"({"Gold":-2147483648})", -2147483647 - 1},
        {"IntegralFloat", R"({"Gold":12.0})", 12},
        {"Exponent", R"({"Gold":1e3})", 1000},
        {"UnknownMembersIgnored", R"({"Gold":5,"Rubies":9})", 5},
    };
    for (const auto& [name, text, gold] : cases) {
        SCOPED_TRACE(name);
        // Cases share one slot without a reset in between, so each successful read must replace
        // the Gold left by the case before.
        ASSERT_TRUE(PlayerCloudData::ReadCloudSection(CURRENCIES, text));
        EXPECT_EQ(PlayerCloudData::Currencies()->Gold, gold);
    }
}

// A cloud game section names the keys it claims rewards under, and SaveAllLocalData writes 1 under
// each: only the reward keys of known chapters may come in.
TEST_F(CloudInputTest, ClaimedRewardKeysOtherThanThoseOfKnownChaptersAreDropped)
{
    // Both keys hold something other than 1, so a claim written over them would be visible.
    Store().SetInt("Music_1", 0);
    Store().SetString("SaveGameHelperSaveGame", R"({"kept":true})");
    // The test catalogue knows the chapters Forest and Desert. Forest_Reward_2 and Desert_Reward_0
    // fit; Forest_Reward_3 has a known chapter but an index too high, Jungle is no chapter, and
    // the rest are keys that belong to other data.
    const std::string copy = R"({"ClaimedChapterRewards":["Forest_Reward_2","Gold_1","Music_1",)"
                             R"("SaveGameHelperSaveGame","Forest_Reward_3","Jungle_Reward_0","Desert_Reward_0"]})";
    // Unknown keys do not fail the copy, unlike an empty key or a number in the list.
    ASSERT_TRUE(PlayerCloudData::ReadCloudSection("gameData", copy));
    EXPECT_EQ(PlayerCloudData::Game()->ClaimedChapterRewards,
              (std::vector<std::string>{"Forest_Reward_2", "Desert_Reward_0"}));
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "unknown chapter reward key Gold_1 dropped"));

    PlayerCloudData::SaveAllLocalData();
    // 500 is the balance saved in SetUp; a claim under this key would have left 1.
    EXPECT_EQ(Store().GetInt("Gold_1"), 500);
    EXPECT_EQ(Store().GetInt("Music_1"), 0);
    EXPECT_EQ(Store().GetString("SaveGameHelperSaveGame"), R"({"kept":true})");
    EXPECT_FALSE(Store().HasKey("Forest_Reward_3"));
    // The accepted key is written, which also proves that the save above really stored the claims.
    EXPECT_EQ(Store().GetInt("Forest_Reward_2"), 1);
}

struct UnknownRecordCase {
    const char* Entry;
    const char* Text;
    const char* DroppedKey; // what the unknown record would have written
};

TEST_F(CloudInputTest, RecordsOfUnknownIdsAreDroppedAndWriteNoKeys)
{
    // Each text pairs a known record with an unknown one, so a copy that is kept while only its
    // stranger goes can be told from one refused outright.
    const UnknownRecordCase cases[] = {
        {"cards", R"({"OwnedCards":[{"ID":"Thorns","Level":3},{"ID":"Meteor","Level":9}]})", "MeteorL_1"},
        {"quests", R"({"AllQuests":[{"ID":"DailyKill","Progress":4},{"ID":"Bogus","Progress":9}]})", "BogusQCV_1"},
        {"monetization", R"({"CappedAds":[{"Placement":"SuperSpeed","CapCount":1},{"Placement":"Evil","CapCount":2}]})",
         "EvilCap"},
        {"gameData", R"({"BoosterTimes":[{"BoosterId":"ExpBlessing"},{"BoosterId":"Nope"}]})", "NopeBT_1"},
    };
    for (const UnknownRecordCase& c : cases) {
        SCOPED_TRACE(c.Entry);
        ASSERT_TRUE(PlayerCloudData::ReadCloudSection(c.Entry, c.Text));
        EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "dropped"));
    }
    EXPECT_NE(PlayerCloudData::Cards()->FindCard("Thorns"), nullptr);
    EXPECT_EQ(PlayerCloudData::Cards()->FindCard("Meteor"), nullptr);
    EXPECT_EQ(PlayerCloudData::Quests()->FindQuest("Bogus"), nullptr);
    EXPECT_EQ(PlayerCloudData::Monetization()->FindCappedAd("Evil"), nullptr);
    // The four reads went to four different slots, so a single save covers every case.
    PlayerCloudData::SaveAllLocalData();
    for (const UnknownRecordCase& c : cases)
        EXPECT_FALSE(Store().HasKey(c.DroppedKey)) << c.DroppedKey;
}

TEST_F(CloudInputTest, OversizeListsAndTextsMakeTheCopyUnreadable)
{
    nlohmann::json rewards = nlohmann::json::array();
    for (int i = 0; i < 2000; ++i)
        rewards.push_back("Forest_Reward_0");
    // A braced pair whose first element is a string makes nlohmann::json build an object, here
    // with one member. The key repeated 2000 times is itself a known one, so it is not dropped as
    // unknown.
    EXPECT_FALSE(PlayerCloudData::ReadCloudSection("gameData", nlohmann::json{{"ClaimedChapterRewards", rewards}}.dump()));
    EXPECT_FALSE(
        PlayerCloudData::ReadCloudSection("gameData", nlohmann::json{{"ABMode", std::string(10000, 'x')}}.dump()));
    // 99999999 fits an int32 easily, so card levels have a tighter limit of their own.
    EXPECT_FALSE(PlayerCloudData::ReadCloudSection(CARDS, R"({"OwnedCards":[{"ID":"Thorns","Level":99999999}]})"));
    EXPECT_TRUE(PlayerCloudData::Cards()->OwnedCards.empty()) << "a fresh section instead";
}

} // namespace
