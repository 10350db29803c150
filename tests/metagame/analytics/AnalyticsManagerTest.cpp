// The game's own analytics events as the back ends receive them: the game-over design events and
// parameters, tutorial steps, chapter ends and currency changes, and their obedience to the
// player's analytics consent (waiting before it is applied, dropped while it is denied).

#include "kit/analytics/AnalyticsHelper.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/privacy/RegionHelper.h"
#include "kit/privacy/ScriptedRegionSource.h"
#include "kit/queue/ExecutionHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/MenuSceneFixture.h"
#include "vendors/analytics/AnalyticsVendors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kav::Analytics::AnalyticsManager;
using Kav::Analytics::e_ProgressionStatus;
using Kav::Metagame::e_GAItemType;
using Kav::Metagame::PersistantData;
using Kav::Metagame::PlayerCloudData;
using KestrovaHelper::AnalyticsHelper;
using Vendors::AnalyticsVendors;

// Tests raise events through AnalyticsManager and read them back from the logs of two back ends:
// design, progression and resource records from GameSdk, custom events from EngineService. Consent
// stands between the two ends, so a test either launches with analytics allowed or calls
// ApplyConsent itself at the moment it wants the waiting events sent or dropped. The kit, the
// vendors and the manager hold static state, which ResetKit clears around a test.
class AnalyticsManagerTest : public KavTest::MenuSceneFixture {
protected:
    // Declared before RegionScope because members are built in order of declaration and the scope
    // takes a reference to this source. Destruction runs the other way round, so the scope ends
    // first.
    KestrovaHelper::ScriptedRegionSource Region{std::string("GB")};
    KestrovaHelper::ScopedRegionSource RegionScope{Region};

    // GoogleTest builds the fixture object before it calls SetUp, so the static state is already
    // clean when any set-up code runs.
    AnalyticsManagerTest()
    {
        ResetKit();
        // Set after the reset so that the reset cannot undo it; with no delay, tests need not wait
        // for the dependency check.
        AnalyticsVendors::AppAnalytics()->SetDependencyDelay(std::chrono::milliseconds(0));
    }
    // Runs after TearDown but before the members are destroyed, so the kit is reset while the
    // scripted region is still in place.
    ~AnalyticsManagerTest() override { ResetKit(); }

    static void ResetKit()
    {
        AnalyticsHelper::ResetForTests();
        AnalyticsVendors::ResetForTests();
        KestrovaHelper::ExecutionHelper::ResetForTests();
        KestrovaHelper::PrivacyHelper::ResetForTests();
        KestrovaHelper::SaveGameHelper::ResetForTests();
        AnalyticsManager::ClearRecorded();
    }

    // The kit applies the player's answer, as the facade does after the consent screen.
    static void ApplyConsent(bool accepted)
    {
        // The answer is only stored by the privacy helper; UpdateConsent is the step that makes
        // the kit act on it. Held events are sent or dropped by the time this returns. A test may
        // call this again with another answer.
        AnalyticsHelper::Initialise();
        KestrovaHelper::PrivacyHelper::SetGdprAcceptedAnalytics(accepted);
        AnalyticsHelper::UpdateConsent();
    }

    // A returning player in the menu who allowed analytics; what the launch sent is forgotten.
    void LaunchWithAnalyticsAllowed()
    {
        LaunchToMenu();
        ApplyConsent(true);
        // The logs are cleared after the consent and not before it, because whatever the launch
        // raised waits for the answer and would otherwise land in a log that had just been
        // emptied.
        GameSdk()->Log().Clear();
        EngineService()->Log().Clear();
    }

    static std::shared_ptr<Vendors::GameAnalyticsSdk> GameSdk() { return AnalyticsVendors::GameAnalytics(); }
    static std::shared_ptr<Vendors::EngineAnalyticsService> EngineService()
    {
        return AnalyticsVendors::EngineAnalytics();
    }
    static Kav::Metagame::PlayerData& Player() { return PersistantData::GetPlayerData(); }

    // Event ids in the order they were sent, without their values, so that a whole sequence can be
    // compared at once.
    static std::vector<std::string> DesignIds()
    {
        std::vector<std::string> ids;
        for (const auto& record : GameSdk()->Log().Records("design"))
            ids.push_back(record["eventId"]);
        return ids;
    }
};

TEST_F(AnalyticsManagerTest, GameOverSendsItsDesignEventsThenTheParametersInTheirOrderAndTypes)
{
    LaunchWithAnalyticsAllowed();
    Store().SetInt("Sounds_1", 1); // stored inverted: sounds off
    PlayerCloudData::Game()->GamesPlayed = 7;
    Kav::Metagame::CardsData& cards = *PlayerCloudData::Cards();
    // Three entries are added but two are expected as unlocked, so the event cannot simply be
    // reporting the length of the list.
    cards.OwnedCards.push_back({"CardA", 2, 3, 0});
    cards.OwnedCards.push_back({"CardB", 0, 1, -1});
    cards.OwnedCards.push_back({"CardC", 1, 0, -1});
    cards.OwnedEquipSlots = 2;
    // The balances are read from the player instead of being written as fixed numbers, so the test
    // does not depend on what a launch gives.
    const float gold = Player().Gold.Value;
    const float gems = Player().Gems.Value;

    // In order: gameplay time 95, level reached 12, bosses killed 2, gold from this game 340,
    // super speed used, revive not used.
    AnalyticsManager::GameOverEvent(95, 12, 2, 340, true, false);

    const auto design = GameSdk()->Log().Records("design");
    ASSERT_EQ(design.size(), 3u);
    EXPECT_EQ(design[0]["eventId"], "Gameplay:Games_Played:7");
    // The numbered event carries the count in its id and so has no value, while the plain one that
    // follows has a fixed id and the count as its value.
    EXPECT_FALSE(design[0].contains("value"));
    EXPECT_EQ(design[1]["eventId"], "Gameplay:Games_Played");
    EXPECT_EQ(design[1]["value"], 7.0f);
    EXPECT_EQ(design[2]["eventId"], "Gameplay:Current_Level_Reached");
    EXPECT_EQ(design[2]["value"], 12.0f);

    const auto custom = EngineService()->Log().Records("customEvent");
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0]["name"], "gameOver");
    // ordered_json keeps the order of insertion, where plain nlohmann::json sorts its keys, so the
    // assignments below also fix the order in which the parameters must be sent.
    nlohmann::ordered_json expected = nlohmann::ordered_json::object();
    expected["gold"] = gold;
    expected["gems"] = gems;
    expected["goldPerGame"] = 340;
    expected["unlockedCards"] = 2;
    expected["cardEquipSlots"] = 2;
    expected["sounds"] = false;
    expected["music"] = true;
    expected["fps60"] = true;
    expected["levelReached"] = 12;
    expected["gamesPlayed"] = 7;
    expected["gameplayTime"] = 95;
    expected["killedBosses"] = 2;
    expected["superSpeedUsed"] = true;
    expected["reviveUsed"] = false;
    // The text form shows order and number kinds (floats carry a decimal point).
    EXPECT_EQ(custom[0]["parameters"].dump(), expected.dump());
    EXPECT_TRUE(custom[0]["parameters"]["gold"].is_number_float());
    EXPECT_TRUE(custom[0]["parameters"]["goldPerGame"].is_number_integer());
}

TEST_F(AnalyticsManagerTest, LeavingARunReportsTheGameOverAndTheFailedChapterToTheBackEnds)
{
    LaunchWithAnalyticsAllowed();
    PressPlay();
    // Some time must pass in the run, or the gameplay time checked below could be zero.
    Advance(5.0);
    // Read while the run is still going, so the check does not depend on what leaving does to the
    // current chapter.
    const std::string chapter = PersistantData::GetProgressionSettings().CurrentChapter().LevelID;
    LeaveRun();

    const auto custom = EngineService()->Log().Records("customEvent");
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0]["name"], "gameOver");
    // Compared with the saved count after leaving, so the event must carry the number as it stands
    // once this run has been dealt with.
    EXPECT_EQ(custom[0]["parameters"]["gamesPlayed"], PlayerCloudData::Game()->GamesPlayed);
    EXPECT_GT(custom[0]["parameters"]["gameplayTime"].get<int>(), 0);
    EXPECT_GE(custom[0]["parameters"]["levelReached"].get<int>(), 1);
    const auto progression = GameSdk()->Log().Records("progression");
    ASSERT_FALSE(progression.empty());
    // Only the last record matters here; the run may have sent other progression events before it.
    EXPECT_EQ(progression.back()["status"], "Fail");
    EXPECT_EQ(progression.back()["progression01"], chapter);
}

struct GamesPlayedCase {
    int32_t GamesPlayed;
    bool Numbered;
};

TEST_F(AnalyticsManagerTest, TheNumberedGamesPlayedEventStopsAfterTheFiftiethGame)
{
    // 50 and 51 sit on either side of the limit, and 0 shows that the numbered event has no lower
    // bound at the first game.
    const GamesPlayedCase cases[] = {{0, true}, {1, true}, {50, true}, {51, false}, {300, false}};
    LaunchWithAnalyticsAllowed();
    for (const auto& [gamesPlayed, numbered] : cases) {
        SCOPED_TRACE(gamesPlayed);
        // The log gathers records over the whole test, so without this the second case would also
        // see the events of the first.
        GameSdk()->Log().Clear();
        PlayerCloudData::Game()->GamesPlayed = gamesPlayed;
        AnalyticsManager::GameOverEvent(10, 3, 0, 5, false, true);
        std::vector<std::string> ids = {"Gameplay:Games_Played", "Gameplay:Current_Level_Reached"};
        if (numbered)
            ids.insert(ids.begin(), "Gameplay:Games_Played:" + std::to_string(gamesPlayed));
        EXPECT_EQ(DesignIds(), ids);
        // The plain event comes second when the numbered one is sent and first when it is not: for
        // 50 games it is at index 1, for 51 at index 0.
        EXPECT_EQ(GameSdk()->Log().Records("design")[numbered ? 1 : 0]["value"], static_cast<float>(gamesPlayed));
    }
}

// One placement id with the step name expected for it. An empty name stands for an id that has no
// step.
struct TutorialCase {
    int32_t PlacementId;
    std::string StepName;
};

TEST_F(AnalyticsManagerTest, TutorialStepsSendAProgressionStartAndTheStepEvent)
{
    // 0 and 12 are the ends of the named steps, 13 and -1 lie just outside them. Ids without a
    // name still send both events, only with an empty name.
    const TutorialCase cases[] = {{0, "0.Started"},          {4, "4.Game_Over"}, {9, "9.Card_Info_Selected"},
                                  {12, "12.Gameplay_Completed"}, {13, ""},          {-1, ""}};
    LaunchWithAnalyticsAllowed();
    for (const auto& [placementId, stepName] : cases) {
        SCOPED_TRACE(placementId);
        GameSdk()->Log().Clear();
        EngineService()->Log().Clear();
        AnalyticsManager::TutorialEvent(placementId);

        const auto progression = GameSdk()->Log().Records("progression");
        ASSERT_EQ(progression.size(), 1u);
        EXPECT_EQ(progression[0]["status"], "Start");
        EXPECT_EQ(progression[0]["progression01"], "Tutorial");
        EXPECT_EQ(progression[0]["progression02"], stepName);
        const auto custom = EngineService()->Log().Records("customEvent");
        ASSERT_EQ(custom.size(), 1u);
        EXPECT_EQ(custom[0]["name"], "tutorialStep");
        // Both sides are compared as text, so the phase must come before the name and must be sent
        // as a number, not as a string.
        EXPECT_EQ(custom[0]["parameters"].dump(),
                  nlohmann::ordered_json({{"tutorialPhase", placementId}, {"tutorialName", stepName}}).dump());
    }
}

TEST_F(AnalyticsManagerTest, AChapterEndIsAProgressionEventWithItsStatusAndOnlyTheChapterName)
{
    LaunchWithAnalyticsAllowed();
    AnalyticsManager::ChapterOverEvent("Ch_A", e_ProgressionStatus::Complete);
    AnalyticsManager::ChapterOverEvent("Ch_B", e_ProgressionStatus::Fail);
    const auto progression = GameSdk()->Log().Records("progression");
    ASSERT_EQ(progression.size(), 2u);
    EXPECT_EQ(progression[0]["status"], "Complete");
    EXPECT_EQ(progression[0]["progression01"], "Ch_A");
    // The field is left out altogether, unlike a nameless tutorial step, which sends progression02
    // as an empty string.
    EXPECT_FALSE(progression[0].contains("progression02"));
    EXPECT_EQ(progression[1]["status"], "Fail");
    EXPECT_EQ(progression[1]["progression01"], "Ch_B");
}

TEST_F(AnalyticsManagerTest, CurrencyChangesReachTheSdkAsResourceEventsWithTheirFlow)
{
    LaunchWithAnalyticsAllowed();
    Player().AddGold(40.0f, e_GAItemType::Chest, "ChestReward");
    Player().AddGems(-5.0f, e_GAItemType::Store, "BuyGold");
    // A change of zero is still reported, and it counts as a sink: only amounts above zero are a
    // source.
    Player().AddBigKey(0, e_GAItemType::Debug, "Nothing");

    const auto resources = GameSdk()->Log().Records("resource");
    ASSERT_EQ(resources.size(), 3u);
    // Amounts keep their sign, so spending 5 gems is sent as -5 and not as 5 with the flow alone
    // telling the direction.
    const nlohmann::ordered_json expected[] = {
        {{"flow", "Source"}, {"currency", "Gold"}, {"amount", 40.0f}, {"itemType", "Chest"}, {"itemId", "ChestReward"}},
        {{"flow", "Sink"}, {"currency", "Gems"}, {"amount", -5.0f}, {"itemType", "Store"}, {"itemId", "BuyGold"}},
        {{"flow", "Sink"}, {"currency", "BigKeys"}, {"amount", 0.0f}, {"itemType", "Debug"}, {"itemId", "Nothing"}},
    };
    for (std::size_t i = 0; i < resources.size(); ++i) {
        SCOPED_TRACE(i);
        // Walks the expected fields only, so a record may hold further fields, such as its type,
        // without failing.
        for (const auto& [field, value] : expected[i].items())
            EXPECT_EQ(resources[i][field], value) << field;
    }
}

TEST_F(AnalyticsManagerTest, EventsBeforeTheConsentWaitAndGoOutInOrderWhenItAllows)
{
    AnalyticsManager::InitializeAnalyticsManager();
    AnalyticsManager::ResourceEvent("Gold", 10.0f, "Gameplay", "GameplayOver");
    AnalyticsManager::ChapterOverEvent("Ch_A", e_ProgressionStatus::Complete);
    AnalyticsManager::TutorialEvent(5);

    // Three calls make four waiting events, because a tutorial step is two: a progression event
    // for one back end and a custom event for the other.
    EXPECT_EQ(AnalyticsManager::PendingEventCount(), 4u);
    EXPECT_TRUE(GameSdk()->Log().Records("resource").empty());
    EXPECT_TRUE(GameSdk()->Log().Records("progression").empty());
    EXPECT_TRUE(EngineService()->Log().Records("customEvent").empty());
    // The records that the game's own tests read are kept at once.
    EXPECT_EQ(AnalyticsManager::ResourceEvents().size(), 1u);

    ApplyConsent(true);

    EXPECT_EQ(AnalyticsManager::PendingEventCount(), 0u);
    std::vector<std::string> order;
    // The log also holds records of other kinds, so they are filtered out first. Progression
    // records are named by progression01 and resource records, which lack it, by their item id,
    // which gives one list showing the order across both kinds.
    for (const auto& record : GameSdk()->Log().Records())
        if (record["type"] == "resource" || record["type"] == "progression")
            order.push_back(record.value("progression01", record.value("itemId", std::string())));
    EXPECT_EQ(order, (std::vector<std::string>{"GameplayOver", "Ch_A", "Tutorial"}));
    EXPECT_EQ(EngineService()->Log().Records("customEvent").size(), 1u);
}

TEST_F(AnalyticsManagerTest, DeniedAnalyticsDropWhatWaitedAndEveryLaterEvent)
{
    AnalyticsManager::InitializeAnalyticsManager();
    AnalyticsManager::ResourceEvent("Gold", 10.0f, "Gameplay", "BeforeConsent");
    ApplyConsent(false);
    // Raised after the refusal, these must be dropped at once; the pending count of zero below
    // shows that they are not put back in the queue.
    AnalyticsManager::GameOverEvent(10, 3, 0, 5, false, false);
    AnalyticsManager::TutorialEvent(4);

    EXPECT_EQ(AnalyticsManager::PendingEventCount(), 0u);
    EXPECT_TRUE(GameSdk()->Log().Records("resource").empty());
    EXPECT_TRUE(GameSdk()->Log().Records("design").empty());
    EXPECT_TRUE(GameSdk()->Log().Records("progression").empty());
    EXPECT_TRUE(EngineService()->Log().Records().empty());

    // Allowing later sends from then on, not what was dropped.
    ApplyConsent(true);
    AnalyticsManager::ResourceEvent("Gems", 1.0f, "Quest", "AfterConsent");
    const auto resources = GameSdk()->Log().Records("resource");
    // A single record proves that the event from before the refusal was discarded and not merely
    // held back until consent came.
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0]["itemId"], "AfterConsent");
}

TEST_F(AnalyticsManagerTest, WaitingEventsBeyondTheLimitDropTheOldestWithOneWarning)
{
    AnalyticsManager::InitializeAnalyticsManager();
    // Two more than the queue holds. Every resource event takes one place and is named by its
    // index, so the ids tell exactly which ones were lost.
    const std::size_t raised = AnalyticsManager::PENDING_EVENT_LIMIT + 2;
    for (std::size_t i = 0; i < raised; ++i)
        AnalyticsManager::ResourceEvent("Gold", 1.0f, "Gameplay", std::to_string(i));
    EXPECT_EQ(AnalyticsManager::PendingEventCount(), AnalyticsManager::PENDING_EVENT_LIMIT);
    // Two events were dropped but the log has one warning, so a long wait for consent does not
    // fill the log.
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Warning), 1u);

    ApplyConsent(true);
    const auto resources = GameSdk()->Log().Records("resource");
    ASSERT_EQ(resources.size(), AnalyticsManager::PENDING_EVENT_LIMIT);
    // Ids "0" and "1" made room for the last two, so the oldest survivor is "2" and the newest is
    // the last one raised.
    EXPECT_EQ(resources.front()["itemId"], "2");
    EXPECT_EQ(resources.back()["itemId"], std::to_string(raised - 1));
}

TEST_F(AnalyticsManagerTest, InitialisingStartsTheGameSdkWithTheKitsKeysWithoutRecordingThem)
{
    AnalyticsHelper::Configure({"", "", "the-game-key", "the-secret-key"});
    AnalyticsManager::InitializeAnalyticsManager();
    // The keys are taken out again as soon as the SDK has started, ahead of the checks, so a
    // failing ASSERT cannot leave them behind for later tests.
    AnalyticsHelper::Configure({});
    EXPECT_TRUE(GameSdk()->IsInitialised());
    const auto initialise = GameSdk()->Log().Records("initialise");
    ASSERT_EQ(initialise.size(), 1u);
    EXPECT_TRUE(initialise[0]["keysSet"].get<bool>());
    // The whole record is searched as text, so the key may not turn up under any field; the record
    // says only that keys were set.
    EXPECT_EQ(initialise[0].dump().find("the-secret-key"), std::string::npos);
}

} // namespace
