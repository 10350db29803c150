// The save-conflict popup and the settings popup in the real menu, pressed through the input as a
// finger would: the conflict offered at the menu's start-up above its loading screen, the choice
// confirmed or taken back, and the settings popup's cloud line, recovery code, switches and
// recovery-code keypad.

#include "cloud/ScriptedCloudService.h"
#include "cloud/ServicesManager.h"
#include "metagame/ab/KestrovaAbManager.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "ui/menu/MenuScreenFixture.h"
#include "support/TempDir.h"
#include "support/UiFinger.h"
#include "ui/cloud/GUISaveConflictPopup.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Kav::Metagame::KestrovaAbManager;
using Kav::Metagame::Cloud::ServicesManager;

// Both prefixes end in a slash, so child names are appended directly.
constexpr const char* CONFLICT = "GUIMenu/SaveConflictPopup/Window/";
constexpr const char* SETTINGS = "GUIMenu/Popups/SettingsPopup/Window/";

class CloudPopupsTest : public MenuTest::MenuScreenFixture {
protected:
    // Runs before any launch, so the menu's start-up already finds the scripted services. Service
    // and Backups are declared further down but are initialised before this body.
    CloudPopupsTest()
    {
        KestrovaAbManager::SetAbState(KestrovaAbManager::e_ABState::CloudSave);
        ServicesManager::Configure(Service, std::make_shared<KavTest::ScriptedGamesService>(), Backups.Path());
    }

    // A cloud copy further on than the fresh device: 9 games, 777 gold.
    void StoreFurtherCloudCopy()
    {
        // Starts from fresh data and changes only what the tests compare, so everything else
        // matches a new player's values.
        auto currencies = Kav::Metagame::CurrenciesData::CreateFresh();
        currencies->Gold = 777;
        auto game = Kav::Metagame::GameData::CreateFresh();
        game->GamesPlayed = 9;
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The popup drops the seconds and shows
        // "1h 2m".
        game->TotalGameTime = 3725;
        game->TutorialPhase = 3;
        // Stored as JSON text under the two names, in the form that ToCloudJson produces.
        Service->Stored["currencies"] = currencies->ToCloudJson().dump();
        Service->Stored["gameData"] = game->ToCloudJson().dump();
    }

    // Looks the popup up anew on each call, because a reload of the menu replaces the object.
    // Returns null when there is none.
    Kav::Metagame::GUI::GUISaveConflictPopup* Popup()
    {
        Eng::GameObject* object = Engine().Find("GUIMenu/SaveConflictPopup");
        return object ? object->GetComponent<Kav::Metagame::GUI::GUISaveConflictPopup>() : nullptr;
    }

    // A missing object fails the test, while an object without a Text component gives an empty
    // string.
    std::string TextAt(const std::string& path)
    {
        Eng::GameObject* object = Engine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        const Eng::Text* text = object ? object->GetComponent<Eng::Text>() : nullptr;
        return text ? text->GetText() : std::string();
    }

    // Shared with the ServicesManager, so the test can fill the cloud before the launch and read
    // afterwards what was called.
    std::shared_ptr<KavTest::ScriptedCloudService> Service = std::make_shared<KavTest::ScriptedCloudService>();
    KavTest::TempDir Backups;
};

TEST_F(CloudPopupsTest, TheConflictIsOfferedAtStartUpAndTheConfirmedCloudChoiceRestartsOnTheCloudCopy)
{
    // The cloud copy has to be in place before Launch, since the conflict is found during
    // start-up.
    StoreFurtherCloudCopy();
    SaveTutorialPhase(TUTORIAL_FINISHED);
    Launch();
    Advance(3.0);
    // ASSERT, because the next line dereferences the popup.
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Popup()->PopupVisible());
    EXPECT_FALSE(Metagame()->IsInitialized()) << "the start-up waits for the choice";
    const std::string server = std::string(CONFLICT) + "SaveConflictGroup/ServerSave/";
    EXPECT_EQ(TextAt(server + "Value 0"), "777");
    EXPECT_EQ(TextAt(server + "Value 2"), "9");
    EXPECT_EQ(TextAt(server + "Value 3"), "1h 2m");
    // Same row as the 9 games of the server side: the device has played none.
    EXPECT_EQ(TextAt(std::string(CONFLICT) + "SaveConflictGroup/DeviceSave/Value 2"), "0");

    // Back first: nothing is chosen.
    ASSERT_TRUE(KavTest::Tap(Engine(), server + "SelectButton"));
    Advance(0.5);
    // Going back from the confirmation must leave the choice open. The second press on
    // SelectButton below shows that the cloud copy can still be picked.
    ASSERT_TRUE(KavTest::Tap(Engine(), std::string(CONFLICT) + "ComfirmationPopup/BackButton"));
    Advance(0.5);
    EXPECT_FALSE(Popup()->UserHasSelected());

    ASSERT_TRUE(KavTest::Tap(Engine(), server + "SelectButton"));
    Advance(0.5);
    ASSERT_TRUE(KavTest::Tap(Engine(), std::string(CONFLICT) + "ComfirmationPopup/ConfirmButton"));
    // Long enough for the cloud data to be written and the menu to load again.
    Advance(3.0);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "User has loaded cloud save"));
    // The manager is tested for null before it is asked, because the reload replaces the menu it
    // belongs to.
    ASSERT_TRUE(Metagame() && Metagame()->IsInitialized()) << "the reloaded menu stands";
    // The store now holds the cloud's 9 games and 777 gold in place of the fresh device's values.
    EXPECT_EQ(Store().GetInt("GamesPlayed_1"), 9);
    EXPECT_EQ(Store().GetInt("Gold_1"), 777);
}

TEST_F(CloudPopupsTest, ChoosingTheDeviceSaveKeepsItAndTheMenuGoesOn)
{
    StoreFurtherCloudCopy();
    SaveTutorialPhase(TUTORIAL_FINISHED);
    Launch();
    Advance(3.0);
    ASSERT_TRUE(KavTest::Tap(Engine(), std::string(CONFLICT) + "SaveConflictGroup/DeviceSave/SelectButton"));
    Advance(0.5);
    ASSERT_TRUE(KavTest::Tap(Engine(), std::string(CONFLICT) + "ComfirmationPopup/ConfirmButton"));
    Advance(3.0);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "User has selected device local save"));
    EXPECT_TRUE(Metagame()->IsInitialized());
    // Still 0, so nothing of the cloud's 9 games was written over the device save.
    EXPECT_EQ(Store().GetInt("GamesPlayed_1"), 0);
    // The choice is saved as well, not just acted on.
    EXPECT_EQ(Store().GetInt(ServicesManager::LOCAL_SAVE_SELECTED), 1);
}

TEST_F(CloudPopupsTest, TheSettingsPopupShowsTheAccountAndItsSwitchesActAtOnce)
{
    // Signed in; the empty cloud gets the device copy (the polls take their half seconds).
    SaveTutorialPhase(TUTORIAL_FINISHED);
    Launch();
    Advance(3.0);
    // With nothing stored in the cloud there is no conflict, so the start-up finishes without
    // asking.
    ASSERT_TRUE(Metagame()->IsInitialized());
    ASSERT_TRUE(KavTest::Tap(Engine(), "GUIMenu/StatusBar/SettingsButton"));
    Advance(0.5);
    EXPECT_NE(TextAt(std::string(SETTINGS) + "Version").find("\nUser: player-1"), std::string::npos);
    EXPECT_EQ(TextAt(std::string(SETTINGS) + "CloudSaveButton/Label"), "Load Cloud Save");
    EXPECT_EQ(TextAt(std::string(SETTINGS) + "Recovery"), "Recovery code: RECOVER-1");

    ASSERT_TRUE(KavTest::Tap(Engine(), std::string(SETTINGS) + "MusicSwitch"));
    Advance(0.2);
    // The stored value is inverted: 1 means that the music is off.
    EXPECT_EQ(Store().GetInt("Music_1"), 1) << "switched off and saved at once";

    // A recovery code typed on the keypad joins that account.
    ASSERT_TRUE(KavTest::Tap(Engine(), std::string(SETTINGS) + "EnterCodeButton"));
    // Types "A7-B". The delete key then removes the B, so "A7-" is what gets submitted.
    for (const char* key : {"Key A", "Key 7", "Key -", "Key B"})
        ASSERT_TRUE(KavTest::Tap(Engine(), std::string(SETTINGS) + "Keypad/" + key));
    ASSERT_TRUE(KavTest::Tap(Engine(), std::string(SETTINGS) + "Keypad/DeleteKey"));
    ASSERT_TRUE(KavTest::Tap(Engine(), std::string(SETTINGS) + "Keypad/SubmitKey"));
    Advance(2.0);
    // One press on submit makes exactly one request.
    EXPECT_EQ(Service->Recoveries, 1);
    EXPECT_EQ(Service->LastRecoveryCode, "A7-");

    ASSERT_TRUE(KavTest::Tap(Engine(), std::string(SETTINGS) + "CloseButton"));
    Advance(0.5);
}

TEST_F(CloudPopupsTest, WithoutAServerTheSettingsPopupOffersToSetOneAndHidesTheCloudButton)
{
    // Replaces the state set in the constructor. It has to happen before the launch, which decides
    // whether the cloud is enabled.
    KestrovaAbManager::SetAbState(KestrovaAbManager::e_ABState::Default);
    LaunchToMenu();
    ASSERT_FALSE(ServicesManager::CloudEnabled);
    Advance(1.0); // the loading screen fades out
    ASSERT_TRUE(KavTest::Tap(Engine(), "GUIMenu/StatusBar/SettingsButton"));
    Advance(0.5);
    EXPECT_EQ(TextAt(std::string(SETTINGS) + "Version").find("User:"), std::string::npos);
    // The button exists in the scene but is inactive, so the test first makes sure it is there and
    // then that it is hidden.
    Eng::GameObject* cloudButton = Engine().Find(std::string(SETTINGS) + "CloudSaveButton");
    ASSERT_NE(cloudButton, nullptr);
    EXPECT_FALSE(cloudButton->ActiveInHierarchy());

    ASSERT_TRUE(KavTest::Tap(Engine(), std::string(SETTINGS) + "ServerButton"));
    // The slash key is named by a word because "/" separates objects in a path. The typed letters
    // are saved in lower case here, unlike the recovery code, which keeps its capitals.
    for (const char* key : {"Key H", "Key T", "Key T", "Key P", "Key :", "Key Slash", "Key Slash", "Key A", "Key :", "Key 8"})
        ASSERT_TRUE(KavTest::Tap(Engine(), std::string(SETTINGS) + "Keypad/" + key));
    ASSERT_TRUE(KavTest::Tap(Engine(), std::string(SETTINGS) + "Keypad/SubmitKey"));
    EXPECT_EQ(Store().GetString(ServicesManager::CLOUD_SERVER_URL_KEY), "http://a:8");
}

} // namespace
