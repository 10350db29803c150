// The quests popup in the menu built from the shipped layouts: the quests button opens it on the
// tab with something to claim, rows claim through the reward popup and refresh the badges, the
// achievements stand claimable first and completed last, swipes switch its tabs, the days quest's
// bar steps by days, and a completed quest shows its banner for a while.

#include "metagame/currencies/PlayerData.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/quests/QuestTestContent.h"
#include "support/UiFinger.h"
#include "ui/menu/MenuScreenFixture.h"
#include "ui/quests/GUIQuestCompletedPopup.h"
#include "ui/quests/GUIQuestsPopup.h"
#include "ui/rewards/GUIRewardPopup.h"

#include "engine/GameObject.h"
#include <gtest/gtest.h>

#include <string>

namespace {

using Kav::Metagame::PersistantData;
using Kav::Metagame::GUI::e_QuestsTab;
using Kav::Metagame::GUI::GUIMenuManager;
using Kav::Metagame::GUI::GUIQuestsPopup;
using Kav::Metagame::Quests::e_QuestState;
using Kav::Metagame::Quests::Quest;
using Kav::Metagame::Quests::QuestSettings;

// The popup is driven inside a launched menu, partly by taps on the paths below and partly by
// direct calls, with quest progress fed in through QuestTrigger. The tests then compare the
// popup's rows, badges, chest and banner with the state of the quests and the player's balance.
// The popup, the reward popup and the banner are reached through static pointers on
// GUIMenuManager, and the quests through PersistantData, so a test has to launch the menu before
// it uses the helpers. Two plain tests check the pure functions for the bar value and the progress
// text.
constexpr std::string_view QUESTS_BUTTON = "GUIMenu/MenuViews/PlayView/QuestsButton";
constexpr std::string_view POPUP = "GUIMenu/Popups/QuestsPopup";
constexpr std::string_view CLOSE = "GUIMenu/Popups/QuestsPopup/Window/CloseButton";
constexpr std::string_view FIRST_DAILY_CLAIM = "GUIMenu/Popups/QuestsPopup/Window/Daily/Quest 0/ClaimButton";
constexpr std::string_view FIRST_DAILY_DONE = "GUIMenu/Popups/QuestsPopup/Window/Daily/Quest 0/Completed";
constexpr std::string_view REWARD_CONTINUE = "GUIMenu/Popups/RewardPopup/Window/ContinueButton";
constexpr std::string_view BANNER = "GUIMenu/FloatingTexts/QuestCompleted";

class QuestsPopupTest : public MenuTest::MenuScreenFixture {
protected:
    // Test quests replace the shipped ones before the launch, so the row counts, goals and rewards
    // expected below depend on this content alone.
    QuestsPopupTest() { Content.Quests = KavTest::TestQuests(); }

    static QuestSettings& Quests() { return PersistantData::GetQuestSettings(); }
    // Follows the static pointer without a check, so call it only after LaunchToPlayScreen.
    static GUIQuestsPopup& Popup() { return *GUIMenuManager::QuestsPopup; }
    static void Complete(Quest& quest)
    {
        // Progress goes up by one until the quest is no longer Available, which stops it exactly
        // at its goal. The trigger must be one that advances this quest, or the loop would not
        // end. Other quests listening to the same trigger may advance too.
        while (quest.QuestState == e_QuestState::Available)
            Quests().QuestTrigger(quest.Trigger, 1);
    }
    // Presses through the reward popup that a claim opened.
    void CloseRewards()
    {
        // The limit of ten rounds makes a popup that never closes show up as a failed check later
        // on instead of a hang. Each round lets half a second pass before it presses.
        for (int i = 0; i < 10 && GUIMenuManager::RewardPopup->IsOpen(); ++i) {
            Advance(0.5);
            KavTest::Tap(Engine(), REWARD_CONTINUE);
        }
        Advance(0.5);
    }
};

TEST_F(QuestsPopupTest, TheButtonOpensTheDailyTabWhoseRowClaimsThroughTheRewardPopupAndTheBadgesFollow)
{
    LaunchToPlayScreen();
    ASSERT_NE(GUIMenuManager::QuestsPopup, nullptr);
    EXPECT_EQ(Menu()->QuestsBadge(), 0);
    EXPECT_EQ(Popup().DailyRows().size(), 4u) << "three dailies and the complete-all quest";
    EXPECT_EQ(Popup().AchievementRows().size(), 4u);

    Quest& first = *Quests().CurrentDailyQuests[0];
    Complete(first);
    EXPECT_EQ(Menu()->QuestsBadge(), 1);
    EXPECT_EQ(Menu()->PlayBadge(), 1);
    Advance(0.5);
    EXPECT_TRUE(GroupShown("GUIMenu/MenuViews/PlayView/QuestsButton/QuestsNewInfo"));

    // Leaves the popup on the other tab first, so that opening on Daily shows a real choice and
    // not just the tab it was left on.
    Popup().ShowTab(e_QuestsTab::Achievements);
    ASSERT_TRUE(KavTest::Tap(Engine(), QUESTS_BUTTON));
    Advance(0.5);
    EXPECT_TRUE(Popup().PopupVisible());
    EXPECT_EQ(Popup().CurrentTab(), e_QuestsTab::Daily) << "the tab with something to claim";
    EXPECT_EQ(Popup().DailyWarningCount(), 1);
    EXPECT_EQ(Popup().DailyRows()[0].ProgressText(), std::to_string(first.Goal()) + "/" + std::to_string(first.Goal()));

    // The balance is read before the claim and only the difference is compared, so the player's
    // starting gems do not matter.
    const float gems = PersistantData::GetPlayerData().Gems.Value;
    ASSERT_TRUE(KavTest::Tap(Engine(), FIRST_DAILY_CLAIM));
    EXPECT_EQ(first.QuestState, e_QuestState::Completed);
    EXPECT_EQ(PersistantData::GetPlayerData().Gems.Value - gems, 10.0f);
    EXPECT_TRUE(GUIMenuManager::RewardPopup->IsOpen()) << "the reward shows in the reward popup";
    EXPECT_EQ(GUIMenuManager::RewardPopup->SingleView().Value, "x10");
    // The reward popup has to be stepped away before the close button of the quests popup is
    // tapped further down.
    CloseRewards();
    Advance(0.5);
    EXPECT_EQ(Menu()->QuestsBadge(), 0);
    EXPECT_EQ(Popup().DailyWarningCount(), 0);
    const Eng::GameObject* claim = Engine().Find(FIRST_DAILY_CLAIM);
    ASSERT_NE(claim, nullptr);
    // The claim button still exists after the claim and is only inactive, which is why it must be
    // found first and then checked.
    EXPECT_FALSE(claim->ActiveInHierarchy());
    const Eng::GameObject* done = Engine().Find(FIRST_DAILY_DONE);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->ActiveInHierarchy());

    ASSERT_TRUE(KavTest::Tap(Engine(), CLOSE));
    Advance(0.5);
    EXPECT_FALSE(Popup().PopupVisible());
}

TEST_F(QuestsPopupTest, AchievementsStandClaimableFirstThenByProgressThenCompleted)
{
    LaunchToPlayScreen();
    // Levels 10/25 (continued), Spending 10/25, Bosses 1, Games 2/4.
    Quests().QuestTrigger(Kav::Metagame::Quests::e_QuestTrigger::KillBosses, 1);
    // Claiming at once makes this quest Completed, so it must come last although it was the first
    // to reach its goal.
    Quests().FindQuest("Bosses")->ClaimQuestReward();                           // completed
    Quests().QuestTrigger(Kav::Metagame::Quests::e_QuestTrigger::SpendGold, 3);  // 30 %
    Quests().QuestTrigger(Kav::Metagame::Quests::e_QuestTrigger::StartGameplay, 2); // claimable
    Quests().QuestTrigger(Kav::Metagame::Quests::e_QuestTrigger::ReachLevel, 5);  // 50 %
    Popup().ShowPopupWindow();
    std::vector<std::string> order;
    // AchievementOrder holds indexes into AchievementRows, so each one is turned into a quest ID
    // to compare.
    for (std::size_t index : Popup().AchievementOrder())
        order.push_back(Popup().AchievementRows()[index].BoundQuest()->ID);
    // Games is claimable at 2 of 2, Levels stands at 5 of 10, Spending at 3 of 10 and Bosses is
    // done. The triggers were fired in another order, so this one can only come from sorting.
    // Games alone counts for the warning below.
    EXPECT_EQ(order, (std::vector<std::string>{"Games", "Levels", "Spending", "Bosses"}));
    EXPECT_EQ(Popup().AchievementWarningCount(), 1);
}

TEST_F(QuestsPopupTest, SwipesSwitchTheTabsWhileItIsOpenAndTheMenuStays)
{
    LaunchToPlayScreen();
    Popup().ShowPopupWindow();
    Advance(0.5);
    const auto view = Menu()->CurrentView();
    // The swipe goes to the menu and not to the popup: while the popup is open the menu has to
    // pass it on and keep its own view.
    Menu()->OnSwipeLeft();
    EXPECT_EQ(Popup().CurrentTab(), e_QuestsTab::Achievements);
    Menu()->OnSwipeRight();
    EXPECT_EQ(Popup().CurrentTab(), e_QuestsTab::Daily);
    EXPECT_EQ(Menu()->CurrentView(), view);
}

TEST(QuestsDaysBarTest, StepsAQuarterADayFromTheFirstDay)
{
    // From the first day on, the value is (progress - 1) / 4, so day 3 gives 0.5 and day 5 fills
    // the bar; zero or less gives -1. Quarters are exact in a float, so comparing with EXPECT_EQ
    // is sound.
    const std::pair<int, float> cases[] = {{-1, -1.0f}, {0, -1.0f}, {1, 0.0f}, {2, 0.25f}, {3, 0.5f}, {5, 1.0f}};
    for (const auto& [progress, value] : cases)
        EXPECT_EQ(GUIQuestsPopup::DaysBarValue(progress), value) << progress;
}

TEST(QuestProgressTextTest, NeverReadsMoreThanTheGoalNorLessThanNothing)
{
    struct Case {
        int64_t Progress;
        int64_t Goal;
        const char* Shown;
    };
    // Progress is held between zero and the goal before it is written: 55 of 50 reads "50/50" and
    // -2 of 5 reads "0/5". A goal of zero gives "0/0", and both numbers get thousands separators.
    const Case cases[] = {{3, 50, "3/50"},     {50, 50, "50/50"}, {55, 50, "50/50"},
                          {-2, 5, "0/5"},      {0, 0, "0/0"},     {1500, 1000, "1,000/1,000"}};
    for (const Case& c : cases)
        EXPECT_EQ(Kav::Metagame::GUI::QuestProgressText(c.Progress, c.Goal), c.Shown) << c.Progress << "/" << c.Goal;
}

TEST_F(QuestsPopupTest, RowsAndTheDaysChestShowTheirGoalOnceProgressWentPastIt)
{
    LaunchToPlayScreen();
    Quest& daily = *Quests().CurrentDailyQuests[0];
    Quests().QuestTrigger(daily.Trigger, daily.Goal() + 7);
    Quests().QuestTrigger(Kav::Metagame::Quests::e_QuestTrigger::StartGameplay, 9); // the achievement "Games"
    Quests().QuestTrigger(Kav::Metagame::Quests::e_QuestTrigger::CompleteAllDailyQuests, 8);
    Popup().ShowPopupWindow();
    Advance(0.5);

    const auto full = [](const Quest& quest) { return std::to_string(quest.Goal()) + "/" + std::to_string(quest.Goal()); };
    const Quest& games = *Quests().FindQuest("Games");
    // Makes sure the stored progress really did run past the goal; were it capped there, the text
    // checks below would prove nothing about the display.
    ASSERT_GT(games.CurrentProgress, games.Goal());
    // Counts the matching rows so that the loop cannot pass by finding none. The daily quest and
    // "Games" must each be bound to one row, which makes two.
    int rowsSeen = 0;
    for (const auto& rows : {&Popup().DailyRows(), &Popup().AchievementRows()})
        for (const auto& row : *rows)
            if (row.BoundQuest() == &daily || row.BoundQuest() == &games) {
                ++rowsSeen;
                EXPECT_EQ(row.ProgressText(), full(*row.BoundQuest())) << row.BoundQuest()->ID;
            }
    EXPECT_EQ(rowsSeen, 2);
    EXPECT_EQ(Popup().ChestBarText(), full(*Quests().CompleteAllDailyQuestDays));
}

TEST_F(QuestsPopupTest, TheDaysChestClaimsWhenItGlowsAndElseUnfoldsItsInformationForThreeSeconds)
{
    LaunchToPlayScreen();
    Popup().ShowPopupWindow();
    Popup().OnChestButton();
    EXPECT_TRUE(Popup().InfoUnfolded());
    // Slightly more than the three seconds the information stays open.
    Advance(3.2);
    EXPECT_FALSE(Popup().InfoUnfolded());

    Quests().QuestTrigger(Kav::Metagame::Quests::e_QuestTrigger::CompleteAllDailyQuests, 5);
    // The popup was already open when the progress came in, so it is refreshed by hand before the
    // chest is read. Five days give (5 - 1) / 4 = 1, a full bar.
    Popup().Refresh();
    EXPECT_TRUE(Popup().ChestGlowing());
    EXPECT_EQ(Popup().ChestBarValue(), 1.0f);
    const float gems = PersistantData::GetPlayerData().Gems.Value;
    // The same button that unfolded the information earlier now claims, because the chest glows.
    Popup().OnChestButton();
    EXPECT_EQ(Quests().CompleteAllDailyQuestDays->QuestState, e_QuestState::Completed);
    EXPECT_EQ(PersistantData::GetPlayerData().Gems.Value - gems, 10.0f) << "the days quest's own reward";
    EXPECT_FALSE(Popup().ChestGlowing());
    EXPECT_FALSE(Popup().InfoUnfolded());
}

TEST_F(QuestsPopupTest, ACompletedQuestShowsItsBannerOnceForTwoAndAHalfSeconds)
{
    LaunchToPlayScreen();
    auto* banner = GUIMenuManager::QuestCompletedPopup;
    ASSERT_NE(banner, nullptr);
    Quest& daily = *Quests().CurrentDailyQuests[0];
    Complete(daily);
    Quests().QuestTrigger(daily.Trigger, 1); // still claimable: no second notice
    Advance(0.8);
    EXPECT_EQ(banner->NoticesShown(), 1);
    EXPECT_EQ(banner->ShownTitle(), "Daily Quest Completed");
    EXPECT_EQ(banner->ShownDescription(), daily.GUIDescription);
    EXPECT_TRUE(GroupShown(BANNER));
    // With the 0.8 seconds above this makes 3.3 in all, enough for the banner to have come and
    // gone.
    Advance(2.5);
    EXPECT_FALSE(GroupShown(BANNER));
    EXPECT_EQ(banner->QueuedQuests(), 0u);
    // The count is read again at the end, since a second notice that had been queued would only
    // have shown after the first.
    EXPECT_EQ(banner->NoticesShown(), 1);
}

} // namespace
