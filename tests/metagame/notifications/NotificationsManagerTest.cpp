// The local reminders: what the game schedules when it goes to the background, when each one fires,
// that scheduling again moves a reminder instead of adding one, that coming back clears only the
// reminders already shown, and that the ids are the same on every start. The device service is the
// scripted stand-in; the registry and its quests come from a real menu scene.

#include "engine/Content.h"
#include "metagame/notifications/NotificationData.h"
#include "metagame/notifications/NotificationsManager.h"
#include "metagame/quests/QuestContent.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/state/MenuSceneFixture.h"
#include "vendors/notifications/ScriptedNotifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Kav::Metagame::LocalNotificationsManager;
using Kav::Metagame::NotificationData;
using Kav::Metagame::NotificationsSettings;
using Platform::e_NotificationStatus;

// Most tests start a real menu scene with five short reminders, send pause, resume or quit through
// the engine, and read the result from the scripted service. A reminder's text id becomes the
// service's integer id through StableStringHash, which lets tests find an entry and lets a second
// scheduling replace the first. The closing tests need no scene: they cover a missing service, the
// hash itself and the content checks.
NotificationData Reminder(const std::string& id, int32_t seconds) { return {id, id + " title", id + " text", seconds}; }

class NotificationsManagerTest : public KavTest::MenuSceneFixture {
protected:
    NotificationsManagerTest()
    {
        // The values fill the settings by position. Every delay differs, so a fire time tells
        // which reminder it belongs to, and titles and texts derive from the id.
        Content.Notifications = {Reminder("daily", 100), Reminder("achievements", 200), Reminder("free", 300),
                                 Reminder("refreshed", 400), Reminder("comeback", 500)};
        // The service must be in place before a test launches the game, because the channel is
        // registered at the first start. The earlier service is kept for the destructor.
        m_Previous = LocalNotificationsManager::SetService(&Service);
    }
    // The static pointer is restored before the Service member is destroyed, so it never points at
    // a dead object while the base fixture shuts down.
    ~NotificationsManagerTest() override { LocalNotificationsManager::SetService(m_Previous); }

    std::vector<std::string> ScheduledTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& entry : Service.Entries())
            titles.push_back(entry.Notification.Title);
        return titles;
    }
    // Looks an entry up by hashed id, as the service knows no text ids. Gives nullptr when nothing
    // was scheduled under it, so callers assert before using the result.
    const Platform::ScheduledNotification* Find(const std::string& id) const
    {
        const int32_t index = Kav::Metagame::StableStringHash(id);
        for (const auto& entry : Service.Entries())
            if (entry.Notification.Id == index)
                return &entry.Notification;
        return nullptr;
    }

    Vendors::ScriptedNotifications Service;

private:
    Platform::ILocalNotifications* m_Previous = nullptr;
};

TEST_F(NotificationsManagerTest, TheChannelIsRegisteredOnceAtTheFirstStart)
{
    LaunchToMenu();
    ASSERT_EQ(Service.Channels().size(), 1u);
    EXPECT_EQ(Service.Channels()[0].Id, "channel_default");
    EXPECT_EQ(Service.Channels()[0].Name, "Default Channel");
    EXPECT_EQ(Service.Channels()[0].Description, "Generic notifications");
    EXPECT_EQ(Service.Channels()[0].Importance, 3);
    // Entering a run and leaving it passes through scene changes, after which the channel count
    // must still be 1.
    PressPlay();
    LeaveRun();
    EXPECT_EQ(Service.Channels().size(), 1u) << "a scene change registers nothing";
}

TEST_F(NotificationsManagerTest, WithNothingToClaimOnlyTheComeBackAndRefreshedRemindersAreScheduled)
{
    LaunchToMenu();
    // This is the precondition of the test: a claimable quest would add the daily reminder and
    // change the list below.
    ASSERT_FALSE(Kav::Metagame::PersistantData::GetQuestSettings().HasClaimableDailyQuests());
    Engine().NotifyApplicationPause(true);
    // Comparing the whole list also proves that the achievements and free reminders stay out, and
    // fixes the order.
    EXPECT_EQ(ScheduledTitles(), (std::vector<std::string>{"comeback title", "refreshed title"}));
    const auto* comeBack = Find("comeback");
    ASSERT_NE(comeBack, nullptr);
    EXPECT_EQ(comeBack->ChannelId, "channel_default");
    EXPECT_EQ(comeBack->Text, "comeback text");
    EXPECT_EQ(comeBack->SmallIcon, "icon_small");
    EXPECT_EQ(comeBack->LargeIcon, "icon_large");
    EXPECT_FLOAT_EQ(comeBack->AccentColor[1], 0.74f);
}

TEST_F(NotificationsManagerTest, AClaimableDailyQuestAddsItsReminder)
{
    // During the menu tutorial the shipped tutorial quest is a claimable daily quest.
    auto quests = Eng::LoadContentFile<Kav::Metagame::Quests::QuestContent>(KAV_CONTENT_DIR, Kav::Metagame::Quests::QUESTS_FILE);
    ASSERT_TRUE(quests) << quests.Error();
    // The quests and the saved tutorial phase must both be set before Launch, so that the game
    // starts with them.
    Content.Quests = std::move(quests).Value();
    SaveTutorialPhase(1);
    Launch();
    Advance(MENU_READY_SECONDS);
    ASSERT_TRUE(Kav::Metagame::PersistantData::GetQuestSettings().HasClaimableDailyQuests());
    Engine().NotifyApplicationPause(true);
    const std::vector<std::string> titles = ScheduledTitles();
    // Only the daily reminder's position is fixed; the other two may stand anywhere after it.
    EXPECT_EQ(titles.front(), "daily title");
    EXPECT_NE(std::find(titles.begin(), titles.end(), "comeback title"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "refreshed title"), titles.end());
}

TEST_F(NotificationsManagerTest, PausingTwiceSchedulesEachReminderOnceFromTheSecondPause)
{
    LaunchToMenu();
    Engine().NotifyApplicationPause(true);
    const Platform::UtcTime firstPause = Headless.Clock().UtcNow();
    Engine().NotifyApplicationPause(false);
    Advance(30.0);
    Engine().NotifyApplicationPause(true);
    const Platform::UtcTime secondPause = Headless.Clock().UtcNow();
    // Without this, a clock that stood still would let the fire time checks pass even if the
    // reminders still counted from the first pause.
    ASSERT_GT(secondPause, firstPause);

    EXPECT_EQ(Service.Entries().size(), 2u) << "moved, not added";
    const auto* comeBack = Find("comeback");
    ASSERT_NE(comeBack, nullptr);
    // The 500 seconds run from the second pause; a reminder left from the first would fire too
    // early.
    EXPECT_EQ(comeBack->FireTime, secondPause + std::chrono::seconds(500));
    const auto* refreshed = Find("refreshed");
    ASSERT_NE(refreshed, nullptr);
    EXPECT_EQ(refreshed->FireTime, secondPause + std::chrono::seconds(400));
}

TEST_F(NotificationsManagerTest, ResumingClearsTheShownRemindersAndKeepsTheScheduledOnes)
{
    LaunchToMenu();
    Engine().NotifyApplicationPause(true);
    // Away long enough for the quests-refreshed reminder (400 s), not the come-back one (500 s).
    Service.Deliver(Headless.Clock().UtcNow() + std::chrono::seconds(450));
    // Confirms that the reminder was really shown, since otherwise its absence after the resume
    // would prove nothing about clearing.
    ASSERT_EQ(Service.Status(Kav::Metagame::StableStringHash("refreshed")), e_NotificationStatus::Delivered);
    Engine().NotifyApplicationPause(false);
    EXPECT_EQ(Service.Status(Kav::Metagame::StableStringHash("refreshed")), e_NotificationStatus::Unknown);
    // At 450 seconds this one had not fired, so a resume that cancelled everything would fail
    // here.
    EXPECT_EQ(Service.Status(Kav::Metagame::StableStringHash("comeback")), e_NotificationStatus::Scheduled);
}

TEST_F(NotificationsManagerTest, QuittingSchedulesTheRemindersToo)
{
    LaunchToMenu();
    // No pause comes first, so the quit alone must schedule the same two reminders.
    Engine().NotifyApplicationQuit();
    EXPECT_EQ(ScheduledTitles(), (std::vector<std::string>{"comeback title", "refreshed title"}));
}

TEST(NotificationsServiceTest, WithoutAServiceTheGameLogsOneLineAndGoesOn)
{
    KavTest::HeadlessEngine headless;
    // The service is taken away before the manager starts, so initialising, scheduling and
    // resuming all meet a null service.
    Platform::ILocalNotifications* previous = LocalNotificationsManager::SetService(nullptr);
    LocalNotificationsManager manager;
    manager.InitializeLocalNotificationsManager();
    manager.ScheduleNotification(Reminder("comeback", 10));
    manager.OnApplicationResume();
    // Restored before the checks, so a failure cannot leave later tests without a service.
    LocalNotificationsManager::SetService(previous);
    const auto entries = headless.Log().Entries();
    // Three calls without a service must give a single line in total, not one each.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& entry) { return entry.Line.find("Notifications") != std::string::npos; }),
              1);
}

TEST(StableStringHashTest, GivesTheSameNonNegativeIdOnEveryStart)
{
    // Fixed values: a reminder scheduled by one build is moved by the next.
    EXPECT_EQ(Kav::Metagame::StableStringHash(""), static_cast<int32_t>(2166136261u & 0x7fffffffu));
    // Clearing the top bit keeps the id from being negative: 0xe40c292c becomes 0x640c292c.
    EXPECT_EQ(Kav::Metagame::StableStringHash("a"), static_cast<int32_t>(0xe40c292cu & 0x7fffffffu));
    // Two reminders with equal hashes would share one id, and scheduling one would replace the
    // other.
    EXPECT_NE(Kav::Metagame::StableStringHash("come_back_to_game"), Kav::Metagame::StableStringHash("daily_quests_refreshed"));
    EXPECT_GE(Kav::Metagame::StableStringHash("come_back_to_game"), 0);
}

TEST(NotificationsContentTest, TheShippedRemindersLoadAndTwoRemindersUnderOneIdAreRefused)
{
    auto shipped = Eng::LoadContentFile<NotificationsSettings>(KAV_CONTENT_DIR, Kav::Metagame::NOTIFICATIONS_FILE);
    ASSERT_TRUE(shipped) << shipped.Error();
    EXPECT_GT(shipped.Value().ComeBackToGame.FireTime, 0);

    // This object is used for both DailyQuestsAvailable and ComeBackToGame, while the other three
    // have ids of their own, so the repeated id is the only mistake.
    const std::string one = R"({"Id": "same", "Title": "t", "Text": "x", "FireTime": 5})";
    const std::string other = R"({"Id": "other", "Title": "t", "Text": "x", "FireTime": 5})";
    const std::string text = R"({"DailyQuestsAvailable": )" + one + R"(, "AchievementsAvailable": )" + other +
                             R"(, "FreeRewardsAvailable": )" + R"({"Id": "free", "Title": "t", "Text": "x", "FireTime": 5})" +
                             R"(, "DailyQuestsRefreshed": )" + R"({"Id": "new", "Title": "t", "Text": "x", "FireTime": 5})" +
                             R"(, "ComeBackToGame": )" + one + "}";
    auto loaded = Eng::LoadContentText<NotificationsSettings>(text, "content/notifications.json");
    ASSERT_FALSE(loaded);
    // The message blames the later field and names the earlier one that already holds the id.
    EXPECT_EQ(loaded.Error(), "content/notifications.json: ComeBackToGame.Id: expected an id other than DailyQuestsAvailable's");
}

} // namespace
