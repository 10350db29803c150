// The cloud synchronisation against a scripted service: the A/B gate, the sign-in with its one
// retry, the conflict check by games played and running time, the six sections fetched in order
// with their error lines, the player's choice (with the backup of the replaced device copy), the
// uploads of changed sections and the requirements a new player must meet first.

#include "cloud/GoogleSignIn.h"
#include "cloud/SaveBackup.h"
#include "cloud/ScriptedCloudService.h"
#include "cloud/ServicesManager.h"
#include "metagame/ab/KestrovaAbManager.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerDataFixture.h"
#include "metagame/state/PersistantData.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace {

using Kav::Metagame::CurrenciesData;
using Kav::Metagame::GameData;
using Kav::Metagame::KestrovaAbManager;
using Kav::Metagame::PlayerCloudData;
using Kav::Metagame::Cloud::e_CloudErrorKind;
using Kav::Metagame::Cloud::GoogleSignIn;
using Kav::Metagame::Cloud::SaveBackup;
using Kav::Metagame::Cloud::ServicesManager;
using KavTest::ScriptedCloudService;
using ::testing::ElementsAreArray;

// Uploads are compared with this list in exact order, each key once, so reordering the sections in
// the upload fails several tests.
const std::vector<std::string> ALL_KEYS = {"currencies", "towerStats", "cards", "monetization", "quests", "gameData"};

// ServicesManager and KestrovaAbManager keep their state in statics, so the fixture resets both
// around each test. A test sets the device progress first, then the cloud copy, and then calls
// StartUp, which runs the sign-in and the conflict check on what it finds.
class ServicesManagerTest : public KavTest::PlayerDataFixture {
protected:
    ServicesManagerTest()
    {
        // Reset comes before Configure and SetSaveConflictPopup, so that what they install belongs
        // to this test alone.
        ServicesManager::ResetState();
        // This state is the gate of the whole feature; under Default the start-up neither
        // initialises the service nor signs in.
        KestrovaAbManager::SetAbState(KestrovaAbManager::e_ABState::CloudSave);
        ServicesManager::Configure(Service, Games, Backups.Path());
        ServicesManager::SetSaveConflictPopup(&Popup);
        Engine().RegisterScene(0, [this](Eng::Engine&) { ++MenuLoads; });
        // The tests write straight into the loaded sections, so these are loaded before any test
        // body runs.
        PlayerCloudData::LoadLocalData();
    }
    ~ServicesManagerTest() override
    {
        // This body runs before the members are destroyed, so the statics are reset while the
        // popup whose address was handed over still exists.
        ServicesManager::ResetState();
        KestrovaAbManager::ResetForTests();
    }

    // The local game section: tutorial finished and level 20 reached unless said otherwise.
    static void SetLocalProgress(int32_t gamesPlayed, int32_t totalGameTime, int32_t tutorialPhase = 3,
                                 int32_t maxLevel = 20)
    {
        // The default phase 3 and level 20 just meet the upload requirements: phase 2 with level 5
        // is refused, and so is phase 3 with level 19. The fields are set on the live object, so
        // the start-up sees them without a reload.
        GameData& game = *PlayerCloudData::Game();
        game.GamesPlayed = gamesPlayed;
        game.TotalGameTime = totalGameTime;
        game.TutorialPhase = tutorialPhase;
        game.MaxLevelReached = maxLevel;
    }

    // A cloud copy of all six sections as a device with this progress and gold would upload it.
    void StoreCloudCopy(int32_t gamesPlayed, int32_t totalGameTime, int32_t gold = 777)
    {
        // Currencies and game data are built from fresh sections, so gold and progress in the
        // cloud are independent of what the device holds.
        auto currencies = CurrenciesData::CreateFresh();
        currencies->Gold = gold;
        auto game = GameData::CreateFresh();
        game->GamesPlayed = gamesPlayed;
        game->TotalGameTime = totalGameTime;
        game->TutorialPhase = 3;
        Service->Stored["currencies"] = currencies->ToCloudJson().dump();
        Service->Stored["gameData"] = game->ToCloudJson().dump();
        // These four are copied from the device as it stands now, so a card given to the device
        // earlier is in the cloud copy too, unless the test erases it.
        for (const char* key : {"towerStats", "cards", "monetization", "quests"})
            Service->Stored[key] = PlayerCloudData::ToCloudText(key);
    }

    // The start-up's two awaited calls, with time for the 500 ms polls.
    void StartUp()
    {
        Eng::Task<void> init = ServicesManager::InitializeServicesManager();
        Advance(0.1);
        // A fatal assertion in a helper ends only the helper: the test body goes on, but without a
        // login having been started.
        ASSERT_TRUE(init.IsCompleted());
        // The task is kept in a member because it may still be waiting when StartUp returns; tests
        // read from it whether the player's choice is outstanding.
        LoginTask = ServicesManager::InitializePlatformLogin(false);
        // Two seconds leave room for four polls of 500 ms.
        Advance(2.0);
    }

    // The service outlives a simulated restart, so its counters run on over several start-ups of
    // one test.
    std::shared_ptr<ScriptedCloudService> Service = std::make_shared<ScriptedCloudService>();
    std::shared_ptr<KavTest::ScriptedGamesService> Games = std::make_shared<KavTest::ScriptedGamesService>();
    KavTest::ScriptedConflictPopup Popup;
    // Serves as the data directory: it holds the backup folder and also the kept recovery code.
    KavTest::TempDir Backups;
    // Declared after the doubles and so destroyed before them, which matters in tests that end
    // while the popup is still open.
    Eng::Task<void> LoginTask;
    int MenuLoads = 0;
};

// With the gate closed the login task still has to complete, otherwise the game would hang at
// start-up.
TEST_F(ServicesManagerTest, WithoutTheCloudSaveStateNothingSignsInAndPushesAreRefused)
{
    KestrovaAbManager::SetAbState(KestrovaAbManager::e_ABState::Default);
    StartUp();
    EXPECT_FALSE(ServicesManager::CloudEnabled);
    EXPECT_TRUE(LoginTask.IsCompleted());
    // Both counters stay at zero, so the gate is checked before the service is initialised and
    // before the games login.
    EXPECT_EQ(Service->Initializations, 0);
    EXPECT_EQ(Games->Authentications, 0);

    // A push is refused for want of a sign-in and not by a separate gate message, and it saves
    // nothing.
    ServicesManager::PushDataToCloud();
    Advance(0.1);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "Saving failed, user not signed in"));
    EXPECT_TRUE(Service->SavedKeys.empty());
}

// One comparison of cloud and device progress; CloudFurther is the expected verdict, on which
// every later check of the test depends.
struct ConflictCase {
    const char* Name;
    int32_t CloudGames, CloudTime, LocalGames, LocalTime;
    bool CloudFurther;
};

class ConflictCheckTest : public ServicesManagerTest, public ::testing::WithParamInterface<ConflictCase> {};

// The cloud counts as further when either games played or running time is strictly greater. With
// 10 games against 12 but 5000 seconds against 4000 the popup opens; 12 and 4000 on both sides
// does not open it.
TEST_P(ConflictCheckTest, EitherFieldAheadOffersTheChoiceAndEqualProgressDoesNot)
{
    const ConflictCase& c = GetParam();
    SetLocalProgress(c.LocalGames, c.LocalTime);
    StoreCloudCopy(c.CloudGames, c.CloudTime);
    StartUp();

    // The sign-in itself is finished in either case; only the choice of the copy can be open.
    ASSERT_TRUE(ServicesManager::IsSignedIn);
    EXPECT_EQ(ServicesManager::UserID, "player-1");
    EXPECT_EQ(Popup.ConflictShows, c.CloudFurther ? 1 : 0);
    EXPECT_EQ(Log().Contains(Eng::e_LogLevel::Info, "Received cloud data has higher game progress"), c.CloudFurther);
    // The two log lines exclude each other, so a case that took both paths would fail here.
    EXPECT_EQ(Log().Contains(Eng::e_LogLevel::Info, "Received cloud data valid"), !c.CloudFurther);
    // The start-up waits while the player chooses.
    EXPECT_EQ(LoginTask.IsCompleted(), !c.CloudFurther);
    if (c.CloudFurther) {
        EXPECT_EQ(Popup.Server.PlayedGames, c.CloudGames);
        EXPECT_EQ(Popup.Server.PlayTime, c.CloudTime);
        // 777 is the default gold of StoreCloudCopy and shows that the popup gets its server side
        // from the fetched currencies.
        EXPECT_EQ(Popup.Server.Gold, 777);
        EXPECT_EQ(Popup.Device.PlayedGames, c.LocalGames);
        // Saving stays off until the choice, so that the device copy cannot overwrite the cloud
        // copy being offered.
        EXPECT_FALSE(ServicesManager::SavingEnabled());
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Progress, ConflictCheckTest,
                         ::testing::Values(ConflictCase{"FewerGamesButMoreTime", 10, 5000, 12, 4000, true},
                                           ConflictCase{"MoreGamesLessTime", 13, 100, 12, 4000, true},
                                           ConflictCase{"Equal", 12, 4000, 12, 4000, false},
                                           ConflictCase{"BothBehind", 11, 3999, 12, 4000, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// With nothing stored there is nothing to compare, so the sign-in goes straight to a forced upload
// without showing the popup.
TEST_F(ServicesManagerTest, NoCloudGameDataUploadsAllSixSectionsRightAfterSignIn)
{
    SetLocalProgress(5, 600);
    StartUp();
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "No cloud data found"));
    EXPECT_THAT(Service->SavedKeys, ElementsAreArray(ALL_KEYS));
    EXPECT_TRUE(LoginTask.IsCompleted());
    EXPECT_EQ(Popup.ConflictShows, 0);
    // The stored text is compared with a new conversion of each live section, so an upload of
    // outdated data would show.
    for (const std::string& key : ALL_KEYS)
        EXPECT_EQ(Service->Stored[key], PlayerCloudData::ToCloudText(key)) << key;
    EXPECT_FALSE(PlayerCloudData::Game()->HasChanged) << "flags cleared after the upload";
}

// The requirements are followed from unmet to met: a refused upload must not clear its flags, or
// the sections would never reach the cloud once the player qualifies.
TEST_F(ServicesManagerTest, ANewPlayersPushesAreRefusedUntilTheRequirementsAreMet)
{
    SetLocalProgress(1, 60, /*tutorialPhase=*/2, /*maxLevel=*/5);
    StartUp();
    // This line comes from the upload the sign-in itself attempts, since the cloud is empty.
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "Saving failed, requirements not met"));
    EXPECT_TRUE(Service->SavedKeys.empty());

    // Tutorial done but below level 20: still refused; the old level system's first level counts.
    SetLocalProgress(2, 120, 3, 19);
    ServicesManager::PushDataToCloud();
    Advance(0.1);
    EXPECT_TRUE(Service->SavedKeys.empty());
    EXPECT_FALSE(ServicesManager::RequirementsMet());
    // MaxLevelReached is still 19, so only the old system's level 20 can satisfy the check here.
    PlayerCloudData::Game()->OldLevelSystem.ReachedLevel[0] = 20;
    EXPECT_TRUE(ServicesManager::RequirementsMet());
    // Taken back so that the next push depends on MaxLevelReached alone.
    PlayerCloudData::Game()->OldLevelSystem.ReachedLevel[0] = 0;

    // The forced upload of the sign-in waited for the requirements; its flags are still set.
    SetLocalProgress(3, 200, 3, 20);
    ServicesManager::PushDataToCloud();
    Advance(0.1);
    // All six go although the test saved no section itself: the flags date from the refused upload
    // at sign-in.
    EXPECT_THAT(Service->SavedKeys, ElementsAreArray(ALL_KEYS));
    Service->SavedKeys.clear();
    // After the full upload the flags are clear, so this single change decides what the next push
    // sends.
    PlayerCloudData::Currencies()->SaveCurrency(CurrenciesData::e_CurrencyType::Gold, 50);
    ServicesManager::PushDataToCloud();
    Advance(0.1);
    EXPECT_THAT(Service->SavedKeys, ElementsAreArray(std::vector<std::string>{"currencies"}))
        << "only the changed section goes";
    // A push that went through has to leave the save interval counter at zero.
    EXPECT_EQ(Kav::Metagame::PersistantData::CloudSaveSecondsCounter, 0);
}

// A missing section must not abort the fetch: it is replaced by an empty one, and that empty one
// really replaces the device's cards if the player takes the cloud copy.
TEST_F(ServicesManagerTest, ACloudCopyLackingCardsGetsAnEmptySectionAndItsErrorLineBeforeTheChoice)
{
    // Gives the device a card the cloud lacks; without it the check at the end could not tell
    // which side won.
    Store().SetInt("FireballL_1", 2);
    ReloadFromStore();
    ASSERT_NE(PlayerCloudData::Cards()->FindCard("Fireball"), nullptr);
    SetLocalProgress(2, 100);
    StoreCloudCopy(9, 9000);
    // Erased after StoreCloudCopy, which has just copied the device's cards into the service.
    Service->Stored.erase("cards");
    StartUp();

    ASSERT_EQ(Popup.ConflictShows, 1);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Error, "Cloud cards data null, creating new"));
    // gameData appears twice: once for the progress check and again as the last of the six
    // sections.
    EXPECT_THAT(Service->LoadedKeys, ElementsAreArray(std::vector<std::string>{
                                         "gameData", "currencies", "towerStats", "cards", "monetization", "quests",
                                         "gameData"}))
        << "the check's load, then the six in order";

    // True takes the cloud copy, false keeps the device copy.
    Popup.Choose(true);
    Advance(1.0);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "User has loaded cloud save"));
    EXPECT_EQ(MenuLoads, 1) << "the menu scene reloads on the new data";
    // Loaded again so that the checks see what the choice has stored locally.
    PlayerCloudData::LoadLocalData();
    EXPECT_EQ(PlayerCloudData::Game()->GamesPlayed, 9);
    EXPECT_EQ(PlayerCloudData::Currencies()->Gold, 777);
    EXPECT_EQ(PlayerCloudData::Cards()->FindCard("Fireball"), nullptr) << "the empty cloud card section won";
    // The answer ends the pause in saving that began with the popup.
    EXPECT_TRUE(ServicesManager::SavingEnabled());
}

// Follows the replaced copy all the way round: backed up when the cloud copy is taken, marked for
// restore, applied and loaded again.
TEST_F(ServicesManagerTest, TakingTheCloudCopyBacksUpTheDeviceCopyAndTheBackupRestoresIt)
{
    SetLocalProgress(2, 100);
    PlayerCloudData::Currencies()->SaveCurrency(CurrenciesData::e_CurrencyType::Gold, 1234);
    // Gold 5 here against 1234 on the device makes it plain at each step which copy is in place.
    StoreCloudCopy(9, 9000, 5);
    StartUp();
    Popup.Choose(true);
    Advance(1.0);

    const auto backups = SaveBackup::ListBackups(Backups.Path() / SaveBackup::FOLDER_NAME);
    ASSERT_EQ(backups.size(), 1u);
    // Confirms that the cloud copy is in place first; otherwise the restored 1234 would prove
    // nothing.
    PlayerCloudData::LoadLocalData();
    ASSERT_EQ(PlayerCloudData::Currencies()->Gold, 5);

    // Restoring takes two steps: the file is only marked here, and ApplyPendingRestore does the
    // work. The sections have to be loaded again before the restored values show.
    SaveBackup::SetPendingRestore(backups.front());
    ASSERT_TRUE(SaveBackup::ApplyPendingRestore());
    PlayerCloudData::LoadLocalData();
    EXPECT_EQ(PlayerCloudData::Currencies()->Gold, 1234);
    EXPECT_EQ(PlayerCloudData::Game()->GamesPlayed, 2);
    // Applying uses up the mark, so the same backup is not restored a second time.
    EXPECT_FALSE(SaveBackup::HasPendingRestore());
}

TEST_F(ServicesManagerTest, OnlyTheNewestBackupsAreKept)
{
    const auto folder = Backups.Path() / "kept";
    // Three more than the limit are written in quick succession. Each has to get a file of its
    // own, since backups overwriting each other would leave too few to reach the limit.
    for (std::size_t i = 0; i < SaveBackup::MAX_BACKUPS + 3; ++i)
        ASSERT_TRUE(SaveBackup::WriteBackup(folder).has_value());
    EXPECT_EQ(SaveBackup::ListBackups(folder).size(), SaveBackup::MAX_BACKUPS);
}

TEST_F(ServicesManagerTest, ARestoreOfAFileThatIsNoBackupChangesNothing)
{
    PlayerCloudData::Currencies()->SaveCurrency(CurrenciesData::e_CurrencyType::Gold, 42);
    const auto file = Backups.Path() / "not-a-backup.json";
    // This is valid JSON with a sections object, yet that is not enough to pass as a backup;
    // accepting it would replace the currencies with an empty section.
    std::ofstream(file) << R"({"sections": {"currencies": "{}"}})";
    EXPECT_FALSE(SaveBackup::RestoreNow(file));
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Error, "is not a device copy backup"));
    // Reading from the store again shows that the stored data, and not only the object in memory,
    // was left alone.
    ReloadFromStore();
    EXPECT_EQ(PlayerCloudData::Currencies()->Gold, 42);
}

TEST_F(ServicesManagerTest, ChoosingTheDeviceCopyResolvesFalseRemembersItAndOverwritesTheCloud)
{
    // Phase 1 and level 0 are below the upload requirements, so the upload checked later can only
    // come from the player's explicit choice.
    SetLocalProgress(2, 100, /*tutorialPhase=*/1, /*maxLevel=*/0);
    StoreCloudCopy(9, 9000);
    StartUp();
    // Cleared so that the later check sees only saves made after the choice.
    Service->SavedKeys.clear();
    Popup.Choose(false);
    Advance(1.0);

    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "User has selected device local save"));
    // The data in play stays the same, so there is no reason to reload the menu scene.
    EXPECT_EQ(MenuLoads, 0);
    EXPECT_TRUE(ServicesManager::LocalSaveSelected());
    // The choice is also written to the store as 1, where it can outlast the process.
    EXPECT_EQ(Store().GetInt(ServicesManager::LOCAL_SAVE_SELECTED), 1);
    EXPECT_THAT(Service->SavedKeys, ElementsAreArray(ALL_KEYS)) << "a chosen device copy is uploaded regardless";
    EXPECT_EQ(PlayerCloudData::Game()->GamesPlayed, 2);
    EXPECT_TRUE(LoginTask.IsCompleted());
    // A backup is made only when the device copy is replaced, which does not happen here.
    EXPECT_TRUE(SaveBackup::ListBackups(Backups.Path() / SaveBackup::FOLDER_NAME).empty());
}

TEST_F(ServicesManagerTest, AStaleSignInIsRetriedOnceAfterClearingTheStoredToken)
{
    // One queued failure is used up by the first attempt, so the second meets a working service:
    // two sign-ins with one clearing of the session between them.
    Service->SignInFailures.push_back(ScriptedCloudService::Failure(e_CloudErrorKind::Other, "stale"));
    StartUp();
    EXPECT_EQ(Service->SignIns, 2);
    EXPECT_EQ(Service->SessionClears, 1);
    EXPECT_TRUE(GoogleSignIn::SignedIn);
    EXPECT_TRUE(ServicesManager::IsSignedIn);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "SignIn is successful, PlayerID: player-1"));
}

TEST_F(ServicesManagerTest, TwoSignInFailuresEndTheAttemptAndTheGameGoesOn)
{
    // Both attempts fail, and the count of two below shows that there is no third. Each failure
    // leaves one exception line.
    for (int i = 0; i < 2; ++i)
        Service->SignInFailures.push_back(ScriptedCloudService::Failure(e_CloudErrorKind::Validation));
    StartUp();
    EXPECT_EQ(Service->SignIns, 2);
    // If this stayed set, the attempt would look as if it were still running.
    EXPECT_FALSE(GoogleSignIn::IsProcessing);
    EXPECT_FALSE(GoogleSignIn::SignedIn);
    EXPECT_FALSE(ServicesManager::IsSignedIn);
    EXPECT_TRUE(LoginTask.IsCompleted());
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Exception), 2u);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "Platform Login: Unable to sign in"));
}

TEST_F(ServicesManagerTest, ARefusedGamesServiceLoginEndsWithoutAnExchange)
{
    // The games login comes first and supplies what the exchange needs, so its refusal must stop
    // the sequence before the service sees a sign-in.
    Games->Succeeds = false;
    StartUp();
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Error, "Unsuccessful Google Play Games login."));
    EXPECT_EQ(Service->SignIns, 0);
    EXPECT_TRUE(LoginTask.IsCompleted());
}

// Three of the six saves fail as unreachable, but only one error line may appear, or a player
// without a connection would fill the log on every push.
TEST_F(ServicesManagerTest, AnUnreachableServiceIsLoggedOnceAndTheFlagsAreClearedAnyway)
{
    SetLocalProgress(5, 600);
    // This start-up uploads everything itself because the cloud is empty; its saves are cleared
    // before the failures are queued.
    StartUp();
    Service->SavedKeys.clear();
    for (int i = 0; i < 3; ++i) {
        auto failure = ScriptedCloudService::Failure(e_CloudErrorKind::Other, "no answer");
        failure.Unreachable = true;
        Service->SaveFailures.push_back(failure);
    }
    // Emptied so that the single error counted below belongs to the forced save.
    Log().Clear();
    ServicesManager::ForceSaveAllCloudData();
    Advance(0.5);
    // The scripted service records a key even when its save fails, so six keys mean that the
    // failures did not stop the later sections.
    EXPECT_EQ(Service->SavedKeys.size(), 6u);
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Error), 1u);
    // Currencies is the first section sent and therefore among the failed ones; its flag is
    // cleared all the same.
    EXPECT_FALSE(PlayerCloudData::Currencies()->HasChanged);
}

TEST_F(ServicesManagerTest, ARecoveryCodeJoinsThatAccountAndChecksItsCopy)
{
    // Below the requirements, so the first sign-in uploads nothing.
    SetLocalProgress(1, 10, 0, 0);
    StartUp();
    ASSERT_TRUE(ServicesManager::IsSignedIn);
    EXPECT_EQ(ServicesManager::RecoveryCode(), "RECOVER-1");
    // Stored only after the first sign-in, so the popup can come only from the check that follows
    // the recovery.
    StoreCloudCopy(9, 9000);
    Service->AccountId = "player-2";

    ServicesManager::SignInWithRecoveryCode("RECOVER-2");
    Advance(2.0);
    EXPECT_EQ(Service->Recoveries, 1);
    EXPECT_EQ(Service->LastRecoveryCode, "RECOVER-2");
    // The device's own identity token goes along with the code.
    EXPECT_EQ(Service->LastIdentityToken, "device-secret");
    EXPECT_EQ(ServicesManager::UserID, "player-2");
    EXPECT_EQ(Popup.ConflictShows, 1);
    // The code opens the account, so it must not turn up in a log line of any level.
    for (const auto& entry : Log().Entries())
        EXPECT_EQ(entry.Line.find("RECOVER-2"), std::string::npos) << "never logged: " << entry.Line;
}

TEST_F(ServicesManagerTest, PushesWaitWhileThePlayerChooses)
{
    SetLocalProgress(2, 100);
    StoreCloudCopy(9, 9000);
    StartUp();
    Service->SavedKeys.clear();
    // Nobody has answered the popup, so this push meets the pause in saving. Its message differs
    // from the one for a missing sign-in.
    ServicesManager::PushDataToCloud();
    Advance(0.1);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "Saving failed, saving temporarily disabled"));
    EXPECT_TRUE(Service->SavedKeys.empty());
}

// If the flag were cleared when the save completes, the change to 20 made in the meantime would be
// lost; it has to survive until the next push.
TEST_F(ServicesManagerTest, AChangeMadeWhileItsSaveWaitsGoesWithTheNextPush)
{
    SetLocalProgress(5, 600);
    StartUp();
    Service->SavedKeys.clear();
    // From here the service keeps saves waiting until Release, which opens a gap between sending
    // and answer.
    Service->Hold = true;
    PlayerCloudData::Currencies()->SaveCurrency(CurrenciesData::e_CurrencyType::Gold, 10);
    ServicesManager::PushDataToCloud();
    Advance(0.1);
    ASSERT_EQ(Service->HeldCount(), 1u);
    PlayerCloudData::Currencies()->SaveCurrency(CurrenciesData::e_CurrencyType::Gold, 20);
    // Hold is lifted before Release so that saves made from now on are answered at once.
    Service->Hold = false;
    Service->Release();
    Advance(0.1);
    ServicesManager::PushDataToCloud();
    Advance(0.1);
    // (The running time saved by each push changes the game section too.)
    EXPECT_EQ(std::count(Service->SavedKeys.begin(), Service->SavedKeys.end(), "currencies"), 2);
    EXPECT_NE(Service->Stored["currencies"].find("20"), std::string::npos);
}


// ---- The account's recovery code, kept in the data directory ---------------------------------

class RecoveryCodeKeptTest : public ServicesManagerTest {
protected:
    // The process ends and starts again on the same data directory and service.
    void Restart()
    {
        // Only the in-memory state is dropped. The directory and the service remain, so a code
        // that reappears after this comes from the file or from a new request.
        ServicesManager::ResetState();
        KestrovaAbManager::SetAbState(KestrovaAbManager::e_ABState::CloudSave);
        ServicesManager::Configure(Service, Games, Backups.Path());
        ServicesManager::SetSaveConflictPopup(&Popup);
        StartUp();
    }
    std::string KeptLine() const
    {
        // A missing file gives an empty string, because reading from an unopened stream leaves the
        // line empty.
        std::ifstream in(Backups.Path() / "cloud-recovery-code");
        std::string line;
        std::getline(in, line);
        return line;
    }
};

TEST_F(RecoveryCodeKeptTest, TheCodeOfTheAnswerIsKeptAndShownAgainAfterARestart)
{
    SetLocalProgress(1, 10);
    StartUp();
    ASSERT_TRUE(ServicesManager::IsSignedIn);
    EXPECT_EQ(ServicesManager::RecoveryCode(), "RECOVER-1");
    // The account id stands before the code, which lets a later start tell whose code it is.
    EXPECT_EQ(KeptLine(), "player-1 RECOVER-1");
    struct stat info {};
    ASSERT_EQ(::stat((Backups.Path() / "cloud-recovery-code").c_str(), &info), 0);
    // The mask keeps the permission bits, and 0600 lets only the owner read and write the file.
    EXPECT_EQ(info.st_mode & 0777, 0600);

    // Later sign-ins answer without the code (the server keeps only its hash).
    Service->AccountRecoveryCode.clear();
    Restart();
    ASSERT_TRUE(ServicesManager::IsSignedIn);
    EXPECT_EQ(ServicesManager::RecoveryCode(), "RECOVER-1");
    // Zero requests show that the code came from the file.
    EXPECT_EQ(Service->FreshCodes, 0);
    for (const auto& entry : Log().Entries())
        EXPECT_EQ(entry.Line.find("RECOVER-1"), std::string::npos) << "never logged: " << entry.Line;
}

TEST_F(RecoveryCodeKeptTest, WithoutAKeptCodeAFreshOneIsAskedForOnceAndKept)
{
    SetLocalProgress(1, 10);
    // With no code in the answer and none on disk, the only way left is to ask the service for a
    // fresh one.
    Service->AccountRecoveryCode.clear();
    StartUp();
    ASSERT_TRUE(ServicesManager::IsSignedIn);
    EXPECT_EQ(Service->FreshCodes, 1);
    EXPECT_EQ(ServicesManager::RecoveryCode(), "FRESH-1");
    EXPECT_EQ(KeptLine(), "player-1 FRESH-1");

    Restart();
    // The counter runs on over the restart, so 1 means that no second request was made.
    EXPECT_EQ(Service->FreshCodes, 1) << "the kept code serves";
    EXPECT_EQ(ServicesManager::RecoveryCode(), "FRESH-1");
}

TEST_F(RecoveryCodeKeptTest, AFailedRequestForACodeLeavesItEmptyAndIsNotRepeatedInTheRun)
{
    SetLocalProgress(1, 10);
    Service->AccountRecoveryCode.clear();
    Service->FreshCodeFailures.push_back(ScriptedCloudService::Failure(e_CloudErrorKind::Other, "no answer"));
    StartUp();
    ASSERT_TRUE(ServicesManager::IsSignedIn) << "the sign-in stands without a code";
    EXPECT_EQ(ServicesManager::RecoveryCode(), "");
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "No recovery code for this account"));

    // A second sign-in of the run (a stale token, say) does not ask again; the next start does.
    GoogleSignIn::RequestSignIn();
    Advance(1.0);
    EXPECT_TRUE(GoogleSignIn::SignedIn);
    EXPECT_EQ(Service->FreshCodes, 1);
    Restart();
    // Restart drops the mark that a code was asked for. The failed request was counted too, which
    // is why the new code is FRESH-2.
    EXPECT_EQ(Service->FreshCodes, 2);
    EXPECT_EQ(ServicesManager::RecoveryCode(), "FRESH-2");
}

TEST_F(RecoveryCodeKeptTest, ACodeKeptForAnotherAccountIsNotShown)
{
    SetLocalProgress(1, 10);
    // The kept line names player-9 while the service signs in player-1, so it must be passed over
    // and then replaced.
    Backups.WriteFile("cloud-recovery-code", "player-9 OTHER-CODE\n");
    Service->AccountRecoveryCode.clear();
    StartUp();
    EXPECT_EQ(Service->FreshCodes, 1);
    EXPECT_EQ(ServicesManager::RecoveryCode(), "FRESH-1");
    EXPECT_EQ(KeptLine(), "player-1 FRESH-1");
}

TEST_F(RecoveryCodeKeptTest, AfterJoiningAnAccountItsCodeIsTheOneKept)
{
    SetLocalProgress(1, 10, 0, 0);
    StartUp();
    // The answer to the joining sign-in carries no code, so the one the player typed has to be
    // kept.
    Service->AccountRecoveryCode.clear();
    Service->AccountId = "player-2";
    ServicesManager::SignInWithRecoveryCode("JOINED-CODE");
    Advance(2.0);
    EXPECT_EQ(ServicesManager::UserID, "player-2");
    EXPECT_EQ(ServicesManager::RecoveryCode(), "JOINED-CODE");
    // The line of player-1 from the first sign-in is replaced; the file holds the code of the
    // current account.
    EXPECT_EQ(KeptLine(), "player-2 JOINED-CODE");

    Restart();
    EXPECT_EQ(ServicesManager::RecoveryCode(), "JOINED-CODE");
    EXPECT_EQ(Service->FreshCodes, 0);
}

} // namespace
