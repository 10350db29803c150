// The reward popup's queue as the player steps through it: one record at a time with the count of
// those left, then a summary of the currency and card records, then closed; and the popup built
// from the shipped layout.

#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiObjects.h"
#include "metagame/rewards/RewardData.h"
#include "support/ContentEdit.h"
#include "support/HeadlessEngine.h"
#include "ui/rewards/GUIRewardPopup.h"
#include "ui/rewards/RewardPopupBuilder.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

using Kav::Metagame::GUI::GUIRewardPopup;
using Kav::Metagame::Rewards::e_RewardBasicType;
using Kav::Metagame::Rewards::RewardDataBasic;
using Kav::Metagame::Rewards::RewardDataCard;
using Kav::Metagame::Rewards::RewardDataChest;

// Most of these tests run the popup's logic on a bare component: reward records are queued with
// AddRewardToStack, ShowRewardsInStack opens the first, and each OnButtonContinue moves one step
// on. The state is read through getters for the single view, the remaining count and the summary.
// One test builds the popup from the shipped layout on a canvas to check the real objects, and the
// rest cover the labels and the errors for a bad layout.
class RewardPopupTest : public KavTest::EngineFixture {
protected:
    GUIRewardPopup& Popup()
    {
        // The component is made on first use, so the test that builds its own popup gets no second
        // one. GoogleTest makes a new fixture for every test, so the pointer starts out null each
        // time.
        if (!m_Popup)
            m_Popup = Engine().CreateGameObject("Popup")->AddComponent<GUIRewardPopup>();
        return *m_Popup;
    }

private:
    GUIRewardPopup* m_Popup = nullptr;
};

TEST_F(RewardPopupTest, ThreeRecordsStepWithRemainingCountsThenASummaryOfBasicAndCardRecords)
{
    auto card = std::make_shared<RewardDataCard>(nullptr, "Unlocked", true);
    // The record is given no card, so the name, icon and rarity are filled in by hand.
    card->CardName = "Fire Arrow";
    card->CardIcon = "FireArrowIcon";
    card->CardRarity = 2;
    // The queue order matters below: chest, gold and card become places 0, 1 and 2 of the summary.
    Popup().AddRewardToStack(std::make_shared<RewardDataChest>("ChapterChestIcon", "Small Chest"));
    Popup().AddRewardToStack(std::make_shared<RewardDataBasic>(e_RewardBasicType::Gold, "1,500"));
    Popup().AddRewardToStack(card);
    Popup().ShowRewardsInStack();

    EXPECT_TRUE(Popup().IsOpen());
    EXPECT_EQ(Popup().SingleView().Label, "Small Chest");
    EXPECT_EQ(Popup().SingleView().Value, "");
    EXPECT_FALSE(Popup().SingleView().FrameShown);
    // The count leaves out the record on show, so with three queued it starts at 2 and ends at 0
    // on the last one.
    EXPECT_EQ(Popup().RemainingText(), "Remaining Items:  <size=120%><color=green>2");

    Popup().OnButtonContinue();
    EXPECT_EQ(Popup().SingleView().Icon, "GoldIcon");
    // The record holds "1,500" and the popup puts the "x" in front.
    EXPECT_EQ(Popup().SingleView().Value, "x1,500");
    EXPECT_EQ(Popup().RemainingText(), "Remaining Items:  <size=120%><color=green>1");

    Popup().OnButtonContinue();
    EXPECT_EQ(Popup().SingleView().Label, "Fire Arrow");
    EXPECT_TRUE(Popup().SingleView().FrameShown);
    EXPECT_EQ(Popup().SingleView().ValueColor, (Eng::Color{1.0f, 0.92f, 0.016f, 1.0f}));
    EXPECT_EQ(Popup().RemainingText(), "Remaining Items:  <size=120%><color=green>0");
    EXPECT_FALSE(Popup().SummaryShown());

    // The last record has been seen, but with several in the queue this step opens the summary
    // instead of closing the popup.
    Popup().OnButtonContinue();
    EXPECT_TRUE(Popup().SummaryShown());
    EXPECT_FALSE(Popup().SingleViewShown());
    EXPECT_FALSE(Popup().RemainingShown());
    EXPECT_TRUE(Popup().IsOpen());
    const auto& summary = Popup().SummaryViews();
    // There is a view for each record, even for the chest that is not displayed, so summary places
    // match queue places.
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_FALSE(summary[0].Shown) << "the chest is left out";
    EXPECT_TRUE(summary[1].Shown);
    EXPECT_EQ(summary[1].Value, "x1,500");
    EXPECT_TRUE(summary[2].Shown);
    EXPECT_EQ(summary[2].Icon, "FireArrowIcon");

    // The step after the summary closes the popup and puts it back to its starting state: an empty
    // queue, index 0 and the single view ready for the next reward.
    Popup().OnButtonContinue();
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_FALSE(Popup().HasRewards());
    EXPECT_FALSE(Popup().SummaryShown());
    EXPECT_TRUE(Popup().SingleViewShown());
    EXPECT_EQ(Popup().CurrentStackIndex(), 0);
    // The summary's views are not removed on closing; they stay in the list and are only hidden.
    for (const auto& view : Popup().SummaryViews())
        EXPECT_FALSE(view.Shown);
}

TEST_F(RewardPopupTest, TheSameRecordQueuedTwiceShowsOnceAndASingleRecordClosesOnContinue)
{
    auto gems = std::make_shared<RewardDataBasic>(e_RewardBasicType::Gems, "25");
    Popup().AddRewardToStack(gems);
    Popup().AddRewardToStack(gems);
    Popup().ShowRewardsInStack();
    // The second call adds nothing, so the queue counts as a single reward: no remaining text is
    // shown, and the next step closes the popup without ever building a summary.
    EXPECT_EQ(Popup().QueuedRewards(), 1u);
    EXPECT_FALSE(Popup().Multiple());
    EXPECT_FALSE(Popup().RemainingShown());
    Popup().OnButtonContinue();
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_FALSE(Popup().HasRewards());
    EXPECT_TRUE(Popup().SummaryViews().empty());
}

TEST_F(RewardPopupTest, ClearingResetsTheQueueSoTheNextSourceStartsAfresh)
{
    Popup().AddRewardToStack(std::make_shared<RewardDataBasic>(e_RewardBasicType::Gold, "1"));
    Popup().AddRewardToStack(std::make_shared<RewardDataBasic>(e_RewardBasicType::Gold, "2"));
    Popup().ShowRewardsInStack();
    Popup().OnButtonContinue();
    // Cleared halfway through, with the second of two records on show, so the index and the flag
    // for several records both have something to reset.
    Popup().ClearRewardPopup();
    EXPECT_FALSE(Popup().HasRewards());
    EXPECT_EQ(Popup().CurrentStackIndex(), 0);
    EXPECT_FALSE(Popup().Multiple());

    Popup().AddRewardToStack(std::make_shared<RewardDataBasic>(e_RewardBasicType::BigKey, "1"));
    Popup().ShowRewardsInStack();
    EXPECT_EQ(Popup().SingleView().Label, "Golden Key<br><size=70%><color=yellow>Unlocks chest in Store");
    // A single record after the clear must be shown without a remaining count, which would appear
    // if the flag from the earlier pair were left over.
    EXPECT_FALSE(Popup().RemainingShown());
}

TEST(RewardPopupLabelTest, EveryCurrencyHasItsLabel)
{
    EXPECT_EQ(GUIRewardPopup::GetBasicRewardLabel(e_RewardBasicType::Gold), "Gold");
    EXPECT_EQ(GUIRewardPopup::GetBasicRewardLabel(e_RewardBasicType::Gems), "Gems");
    // The label of a key carries rich text markup, which is compared as plain characters. The one
    // for BigKey is checked in the clearing test above.
    EXPECT_EQ(GUIRewardPopup::GetBasicRewardLabel(e_RewardBasicType::SmallKey),
              "Silver Key<br><size=70%><color=yellow>Unlocks chest in Store");
    EXPECT_EQ(GUIRewardPopup::GetBasicRewardLabel(e_RewardBasicType::SuperSpeed), "Super Speed");
}

TEST_F(RewardPopupTest, TheShippedLayoutBuildsAHiddenPopupWhoseContinueButtonSteps)
{
    Kav::Metagame::GUI::RewardPopupLayout layout;
    ASSERT_EQ(Kav::Metagame::GUI::LoadRewardPopupLayout(KAV_CONTENT_DIR, layout), "");
    Eng::Canvas& canvas = Eng::CreateCanvasObject(Engine(), "Canvas");
    GUIRewardPopup* popup = Kav::Metagame::GUI::BuildRewardPopup(Engine(), canvas.GetGameObject(), layout);
    ASSERT_NE(popup, nullptr);
    // Called before anything is queued; the popup must be hidden after it and appear only once its
    // rewards are shown.
    popup->InitializeRewardPopup();
    EXPECT_FALSE(popup->PopupVisible());
    popup->AddRewardToStack(std::make_shared<RewardDataBasic>(e_RewardBasicType::Gold, "5"));
    popup->AddRewardToStack(std::make_shared<RewardDataBasic>(e_RewardBasicType::Gems, "5"));
    popup->ShowRewardsInStack();
    // Gives the opening half a second to finish, after which the single view must stand at its
    // full height.
    Advance(0.5);
    EXPECT_TRUE(popup->PopupVisible());
    EXPECT_EQ(Engine().Find("Canvas/RewardPopup/Window/Single")->GetTransform().LocalScale().y, 1.0f);
    popup->OnButtonContinue();
    popup->OnButtonContinue();
    // The first step went from gold to gems and the second opened the summary. Its objects are
    // numbered from zero, so "Reward 1" is the gems entry.
    EXPECT_NE(Engine().Find("Canvas/RewardPopup/Window/Summary/Reward 1"), nullptr);
}

using BadLayoutCase = KavTest::ContentEditCase;

// Runs one edit of the shipped popup layout per case and expects a load error made of the file
// name, the field and the reason.
class BadRewardPopupLayoutTest : public ::testing::TestWithParam<BadLayoutCase> {};

TEST_P(BadRewardPopupLayoutTest, FailsWithOneLineNamingTheField)
{
    EXPECT_EQ(KavTest::LoadErrorOfEdit<Kav::Metagame::GUI::RewardPopupLayout>(
                  std::string(Kav::Metagame::GUI::REWARD_POPUP_LAYOUT_FILE), GetParam()),
              "content/layouts/reward_popup.json: " + GetParam().Error);
}

// The case for the missing icon also removes the comma after the field, so the text stays valid
// JSON and the error is about the field and not the syntax.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadRewardPopupLayoutTest,
    ::testing::Values(BadLayoutCase{"NoColumns", R"("Columns": 3)", R"("Columns": 0)",
                                    "Columns: expected a whole number of 1 or more"},
                      BadLayoutCase{"ContinueLabelNotText", R"("Text": "Continue")", R"("Text": 2)",
                                    "ContinueButton.Text: expected a string"},
                      BadLayoutCase{"MissingGemsIcon", R"("GemsIcon": "GemIcon",)", "",
                                    "Sprites.GemsIcon: expected a string (missing)"}),
    [](const ::testing::TestParamInfo<BadLayoutCase>& info) { return std::string(info.param.Name); });

} // namespace
