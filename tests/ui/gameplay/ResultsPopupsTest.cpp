// The run's result popups on the shipped HUD: the revive offer (its countdown, the advert and gem
// answers, the warning that gems are missing) and the results (the share of players beaten, the new
// best, the claim button, the way back to the menu), pressed through the input as a finger would.

#include "ui/gameplay/HudSceneFixture.h"

#include "gameplay/KestrovaAdManagerRunSupport.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "ui/core/GUIGroup.h"
#include "ui/gameplay/results/GUIGameOverPopup.h"
#include "ui/gameplay/results/GUIRevivePopup.h"

#include <algorithm>

namespace HudTest {
namespace {

using Kav::Gameplay::GUI::GUIGameOverPopup;
using Kav::Gameplay::GUI::GUIGameplayManager;
using Kav::Gameplay::GUI::GUIRevivePopup;
using Vendors::MediationSdkStandIn;

constexpr const char* REVIVE_AD = "GUIGameplay/RevivePopup/Window/AdButton";
constexpr const char* REVIVE_GEM = "GUIGameplay/RevivePopup/Window/GemButton";
constexpr const char* REVIVE_CLOSE = "GUIGameplay/RevivePopup/Window/Close";
constexpr const char* REVIVE_PRICE = "GUIGameplay/RevivePopup/Window/GemButton/Price";
constexpr const char* RESULTS_CONTINUE = "GUIGameplay/GameOverPopup/Window/ClaimButtons/Continue";
constexpr const char* RESULTS_CLAIM = "GUIGameplay/GameOverPopup/Window/ClaimButtons/ClaimAd";
constexpr const char* RESULTS_CLAIM_TEXT = "GUIGameplay/GameOverPopup/Window/ClaimButtons/ClaimAd/Label";
constexpr const char* RESULTS_GOLD = "GUIGameplay/GameOverPopup/Window/GoldItem/Text";
constexpr const char* RESULTS_BONUS = "GUIGameplay/GameOverPopup/Window/BonusGoldItem/Text";
constexpr const char* RESULTS_PERCENTAGE = "GUIGameplay/GameOverPopup/Window/Percentage";
constexpr const char* RESULTS_LEVEL = "GUIGameplay/GameOverPopup/Window/LevelFrame/Level";

// The time from the tower's fall to the offer or the results. DieAndWaitForTheOutcome adds one
// fade to it, 2.2 s in all, so that the popup counts as visible when the helper returns.
constexpr double GAME_OVER_DELAY = 2.0;
// The test content's RevivePopupDuration, its price and the half-second delays around it.
constexpr double REVIVE_SECONDS = 5.0;
// The tests stand on both sides of this price: a wallet of 20 can pay, 19 cannot, and 25 leaves 5.
constexpr int GEM_PRICE = 20;
// The pause before the time bar starts to run down. The first 0.2 s of it has already gone by when
// OpenTheReviveOffer returns.
constexpr double COUNTDOWN_DELAY = 0.5;
// The pause between the end of the offer and the results. Tests look just before and just after it
// to tell a closed offer from shown results.
constexpr double CLOSE_DELAY = 0.5;
// Longer than the whole result sequence of a short run and the fades after it.
constexpr double RESULT_SEQUENCE_SECONDS = 4.0;
constexpr double FADE_SECONDS = 0.2;

struct PercentageCase {
    int Level;
    int Percentage;
};

class BeatenPercentageTest : public ::testing::TestWithParam<PercentageCase> {};

// Levels 0 and 1 both land on the lower bound of 5, 200 and 1000 both on the upper bound of 99,
// and 10 and 14 check the curve between them. The functions are static, so no scene is built.
TEST_P(BeatenPercentageTest, FollowsTheLogarithmOfTheLevelWithinItsBounds)
{
    EXPECT_EQ(GUIGameOverPopup::BeatenPercentage(GetParam().Level), GetParam().Percentage);
    // The space in front of the number stands inside the size tag. Level 14 gives "You
    // beat<size=130%> 50% </size>of players!".
    EXPECT_EQ(GUIGameOverPopup::BeatenPercentageText(GetParam().Level),
              "You beat<size=130%> " + std::to_string(GetParam().Percentage) + "% </size>of players!");
}

// 0: a fall before the first wave counts as level 1.
INSTANTIATE_TEST_SUITE_P(Levels, BeatenPercentageTest,
                         ::testing::Values(PercentageCase{0, 5}, PercentageCase{1, 5}, PercentageCase{10, 43},
                                           PercentageCase{14, 50}, PercentageCase{200, 99},
                                           PercentageCase{1000, 99}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.Level); });

class ResultsPopupsTest : public HudSceneFixture {
protected:
    ResultsPopupsTest() { KavTest::UseTestAdvertUnits(); }

    void DieAndWaitForTheOutcome()
    {
        KillTower();
        Advance(GAME_OVER_DELAY + FADE_SECONDS);
    }
    // A run whose fall is offered a revive: enough games played and some exp collected.
    void OpenTheReviveOffer(int gems = 0)
    {
        Store().SetInt("GamesPlayed_1", 5);
        Store().SetInt(std::string(Kav::Metagame::CurrenciesData::GEMS_KEY), gems);
        PlayToLevel(3);
        DieAndWaitForTheOutcome();
        // A failed ASSERT leaves only this helper, not the test that called it. The test goes on
        // with the failure already recorded.
        ASSERT_TRUE(Revive().PopupVisible());
    }
    // Follows a static pointer to the window, so it may be called only after the HUD has been
    // built.
    GUIRevivePopup& Revive() { return *GUIGameplayManager::RevivePopupWindow; }
    GUIGameOverPopup& Results() { return *GUIGameplayManager::GameOverPopupWindow; }
    // Counts matches in the HUD's list of floating texts, where earlier entries stay. A second
    // warning therefore raises the result from 1 to 2.
    int NotEnoughGemsTexts()
    {
        const auto& texts = Hud().FloatingTexts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), GUIRevivePopup::NOT_ENOUGH_GEMS_TEXT));
    }
};

class ReviveWalletTest : public ResultsPopupsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReviveWalletTest, TheOfferShowsTheBonusesAndAPriceColouredByTheWallet)
{
    const int gems = GetParam();
    OpenTheReviveOffer(gems);
    // Collected exp 10: 30 % for the advert, 60 % for gems.
    EXPECT_EQ(TextAt("GUIGameplay/RevivePopup/Window/AdButton/Exp"), "3 Exp");
    EXPECT_EQ(TextAt("GUIGameplay/RevivePopup/Window/GemButton/Exp"), "6 Exp");
    // The whole string is compared, markup included: the sprite tag stands for the gem icon in
    // front of the price.
    EXPECT_EQ(TextAt(REVIVE_PRICE), "<sprite=3><size=70%><voffset=0.2em>20");
    const Eng::Color price = Widget<Eng::Text>(REVIVE_PRICE)->GetColor();
    EXPECT_EQ(Revive().HasGems(), gems >= GEM_PRICE);
    if (gems >= GEM_PRICE)
        EXPECT_EQ(price, Eng::Color::White());
    else
        EXPECT_TRUE(price.r == 1.0f && price.g < 0.5f && price.b < 0.5f) << "the price is red";
}

// The two wallets are the price itself and one gem less, so a comparison that wrongly used
// "greater than" would fail the first case.
INSTANTIATE_TEST_SUITE_P(Gems, ReviveWalletTest, ::testing::Values(GEM_PRICE, GEM_PRICE - 1),
                         [](const auto& info) { return info.param >= GEM_PRICE ? std::string("Enough") : std::string("TooFew"); });

// The saved games match those of OpenTheReviveOffer, but the run stays at level 1 and collects no
// exp. That difference alone keeps the offer away.
TEST_F(ResultsPopupsTest, NoExpCollectedMeansNoOfferAndTheResultsAtOnce)
{
    Store().SetInt("GamesPlayed_1", 5);
    StartRunAtLevelOne();
    DieAndWaitForTheOutcome();
    EXPECT_FALSE(Revive().PopupVisible());
    EXPECT_TRUE(Results().PopupVisible());
}

TEST_F(ResultsPopupsTest, TheCountdownRunsTheBarDownAndEndsInTheResults)
{
    OpenTheReviveOffer();
    const auto* bar = Widget<Eng::Slider>("GUIGameplay/RevivePopup/Window/TimeBar");
    ASSERT_NE(bar, nullptr);
    // 0.5 - 0.2 + 2.5 = 2.8 s. With the 0.2 s spent while opening, the delay is over and exactly
    // half of the 5 s countdown has run, so the bar stands near 0.5.
    Advance(COUNTDOWN_DELAY - FADE_SECONDS + REVIVE_SECONDS / 2.0);
    EXPECT_NEAR(bar->NormalizedValue(), 0.5f, 0.02f);
    EXPECT_FALSE(Hud().GameOverPopup().Shown);

    // The extra 0.05 s carries the clock past the end of the countdown but stays well inside the
    // closing delay. The offer is closed here and the results are not yet up.
    Advance(REVIVE_SECONDS / 2.0 + 0.05);
    EXPECT_TRUE(Revive().PopupClosed());
    EXPECT_FALSE(Hud().GameOverPopup().Shown);
    Advance(CLOSE_DELAY);
    EXPECT_TRUE(Hud().GameOverPopup().Shown);
    EXPECT_FALSE(Run().Revived());
}

TEST_F(ResultsPopupsTest, TheCloseButtonLeadsToTheResultsOnce)
{
    OpenTheReviveOffer();
    ASSERT_TRUE(Tap(REVIVE_CLOSE));
    Advance(CLOSE_DELAY + 0.05);
    EXPECT_TRUE(Hud().GameOverPopup().Shown);
    // The countdown's own end does nothing more: the results were shown once.
    Advance(REVIVE_SECONDS + 1.0);
    // The log is searched because the Shown flag reads the same after one showing or two.
    EXPECT_FALSE(Log().Contains(Eng::e_LogLevel::Warning, "already shown"));
}

TEST_F(ResultsPopupsTest, TheCountdownEndingDuringTheAdvertDoesNothingMore)
{
    OpenTheReviveOffer();
    KavTest::ReadyRewardedAdvert(Headless);
    // Hold leaves the advert open until FinishHeldShow. That lets the countdown's full time pass
    // while the answer is still outstanding.
    KavTest::AdvertStandIn().SetShowOutcome(MediationSdkStandIn::e_ShowOutcome::Hold);
    ASSERT_TRUE(Tap(REVIVE_AD));
    KavTest::SettleAdverts(Headless);
    // 0.5 + 5 + 0.5 + 1 = 7 s, longer than the countdown and the closing delay together. Results
    // started by the countdown would be up by now.
    Advance(COUNTDOWN_DELAY + REVIVE_SECONDS + CLOSE_DELAY + 1.0);
    EXPECT_FALSE(Hud().GameOverPopup().Shown);
    EXPECT_FALSE(Revive().PopupVisible());

    KavTest::AdvertStandIn().FinishHeldShow(true);
    KavTest::SettleAdverts(Headless);
    EXPECT_TRUE(Run().Revived());
    // An advert gives back half of the maximum health, where the gem revive further down restores
    // the full value.
    EXPECT_EQ(Tower().CurrentHealth(), Stats().Health.Value() * 0.5f);
    Advance(2.0);
    EXPECT_FALSE(Hud().GameOverPopup().Shown);
}

class ReviveAdvertFailureTest : public ResultsPopupsTest,
                                public ::testing::WithParamInterface<MediationSdkStandIn::e_ShowOutcome> {};

// An advert that never appears and one closed too early must end alike: a warning, then the
// results after the usual closing delay, with no revive granted.
TEST_P(ReviveAdvertFailureTest, AFailedAdvertLogsAndGoesToTheResults)
{
    OpenTheReviveOffer();
    KavTest::ReadyRewardedAdvert(Headless);
    KavTest::AdvertStandIn().SetShowOutcome(GetParam());
    ASSERT_TRUE(Tap(REVIVE_AD));
    KavTest::SettleAdverts(Headless);
    // Only the fixed start of the message is matched, since the rest may differ between the two
    // outcomes.
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "Revive Rewarded Ad Failed: "));
    EXPECT_FALSE(Hud().GameOverPopup().Shown);
    Advance(CLOSE_DELAY + 0.05);
    EXPECT_TRUE(Hud().GameOverPopup().Shown);
    EXPECT_FALSE(Run().Revived());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ReviveAdvertFailureTest,
                         ::testing::Values(MediationSdkStandIn::e_ShowOutcome::FailToDisplay,
                                           MediationSdkStandIn::e_ShowOutcome::CloseEarly),
                         [](const auto& info) {
                             return info.param == MediationSdkStandIn::e_ShowOutcome::CloseEarly ? std::string("ClosedEarly")
                                                                                                : std::string("NotDisplayed");
                         });

TEST_F(ResultsPopupsTest, AGemReviveCostsThePriceAndRestoresFullHealth)
{
    OpenTheReviveOffer(GEM_PRICE + 5);
    ASSERT_TRUE(Tap(REVIVE_GEM));
    // 25 gems less the price of 20 leave 5. The store is read straight after the tap, so the
    // payment must be saved at once.
    EXPECT_EQ(Store().GetInt(std::string(Kav::Metagame::CurrenciesData::GEMS_KEY)), 5);
    EXPECT_TRUE(Run().Revived());
    EXPECT_EQ(Tower().CurrentHealth(), Stats().Health.Value());
    EXPECT_FALSE(Hud().RevivePopup().Shown);
    // The countdown no longer leads anywhere.
    Advance(COUNTDOWN_DELAY + REVIVE_SECONDS + CLOSE_DELAY + 0.5);
    EXPECT_FALSE(Hud().GameOverPopup().Shown);
}

// One gem is missing. The two taps fall within the same second, so the second adds no text, and
// neither tap may charge the wallet or close the offer.
TEST_F(ResultsPopupsTest, MissingGemsWarnAtMostOnceASecondAndKeepTheOfferOpen)
{
    OpenTheReviveOffer(GEM_PRICE - 1);
    ASSERT_TRUE(Tap(REVIVE_GEM));
    ASSERT_TRUE(Tap(REVIVE_GEM));
    EXPECT_EQ(NotEnoughGemsTexts(), 1);
    EXPECT_TRUE(Hud().GlobalFloatingTexts());
    EXPECT_FALSE(Run().Revived());
    EXPECT_FALSE(Revive().PopupClosed());
    EXPECT_EQ(Store().GetInt(std::string(Kav::Metagame::CurrenciesData::GEMS_KEY)), GEM_PRICE - 1);

    // Just over the one-second limit, yet far inside the 5 s countdown, so the button is still
    // there to be pressed.
    Advance(1.05);
    ASSERT_TRUE(Tap(REVIVE_GEM));
    EXPECT_EQ(NotEnoughGemsTexts(), 2);
}

TEST_F(ResultsPopupsTest, TheRunControllerAnsweringDirectlyEndsTheOffer)
{
    // The simulator's player answers the run controller, not the popup.
    OpenTheReviveOffer();
    Run().Revive(true);
    // The popup was never pressed, so it has to follow the run's state by itself. The wait after
    // this shows that its countdown was stopped too.
    EXPECT_FALSE(Hud().RevivePopup().Shown);
    Advance(COUNTDOWN_DELAY + REVIVE_SECONDS + CLOSE_DELAY + 0.5);
    EXPECT_FALSE(Hud().GameOverPopup().Shown);
    EXPECT_FALSE(Log().Contains(Eng::e_LogLevel::Warning, "already shown"));
}

struct BestCase {
    const char* Name;
    int PreviousBest;
    bool NewBest;
    int SavedBest;
};

class ResultsBestTest : public ResultsPopupsTest, public ::testing::WithParamInterface<BestCase> {};

// Both cases reach level 3 and end with 3 saved, so the saved value cannot tell them apart. The
// flag and the new-best display can: a previous best of 3 is only equalled, one of 2 is beaten.
TEST_P(ResultsBestTest, OnlyARunAboveThePreviousBestIsANewBest)
{
    Store().SetInt("maxReachedLevel", GetParam().PreviousBest);
    PlayToLevel(3);
    DieAndWaitForTheOutcome();
    Advance(RESULT_SEQUENCE_SECONDS);
    EXPECT_EQ(Hud().GameOverPopup().ReachedMaxLevel, GetParam().NewBest);
    EXPECT_EQ(Results().NewBestShown(), GetParam().NewBest);
    EXPECT_EQ(Store().GetInt("maxReachedLevel"), GetParam().SavedBest);
    EXPECT_EQ(TextAt(RESULTS_LEVEL), "3");
    // The expected text comes from the popup's own function, so this checks that the label
    // receives the right level. The numbers themselves are checked by BeatenPercentageTest.
    EXPECT_EQ(TextAt(RESULTS_PERCENTAGE), GUIGameOverPopup::BeatenPercentageText(3));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultsBestTest,
                         ::testing::Values(BestCase{"AtThePreviousBest", 3, false, 3},
                                           BestCase{"AboveThePreviousBest", 2, true, 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

class ResultsTutorialTest : public ResultsPopupsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ResultsTutorialTest, TheClaimButtonWaitsForTheTutorialsEnd)
{
    const int phase = GetParam();
    Store().SetInt(Kav::Metagame::GameData::TUTORIAL_PHASE_KEY, phase);
    PlayToLevel(3);
    DieAndWaitForTheOutcome();
    Advance(RESULT_SEQUENCE_SECONDS);
    // Asserted first, because a missing claim button would prove nothing if the results were not
    // on the screen.
    ASSERT_TRUE(Hud().GameOverPopup().Shown);
    EXPECT_EQ(Results().ClaimAdButtonShown(), phase > 1);
}

INSTANTIATE_TEST_SUITE_P(Phases, ResultsTutorialTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "Phase" + std::to_string(info.param); });

// Stored phase 0 becomes 1 when the tower falls, and 1 is still too early for the claim button, as
// in the phase 1 case above.
TEST_F(ResultsPopupsTest, TheFirstRunsResultsHaveNoClaimButton)
{
    // The tower's fall in the first run moves the tutorial to phase 1 before the results.
    Store().SetInt(Kav::Metagame::GameData::TUTORIAL_PHASE_KEY, 0);
    PlayToLevel(2);
    DieAndWaitForTheOutcome();
    Advance(RESULT_SEQUENCE_SECONDS);
    ASSERT_TRUE(Hud().GameOverPopup().Shown);
    EXPECT_FALSE(Results().ClaimAdButtonShown());
}

TEST_F(ResultsPopupsTest, NoCollectedGoldLeavesTheBonusAndTheClaimTextAsTheyAre)
{
    StartRunAtLevelOne();
    DieAndWaitForTheOutcome();
    Advance(RESULT_SEQUENCE_SECONDS);
    EXPECT_EQ(Hud().GameOverPopup().AdditionalGold, 0);
    EXPECT_EQ(TextAt(RESULTS_GOLD), "0");
    EXPECT_EQ(TextAt(RESULTS_BONUS), "0");
    // Compared with the text of the loaded layout: without gold there is nothing to multiply, and
    // the label keeps what it was built with.
    EXPECT_EQ(TextAt(RESULTS_CLAIM_TEXT), Layout.Results.GameOver.ClaimAdButton.Text);
}

TEST_F(ResultsPopupsTest, TheResultsShowTheBankedGoldAndContinueReturnsToTheMenu)
{
    Store().SetInt("Gold_1", 100);
    PlayToLevel(3); // collected gold 4
    DieAndWaitForTheOutcome();
    Advance(RESULT_SEQUENCE_SECONDS);
    EXPECT_EQ(TextAt(RESULTS_GOLD), "4");
    EXPECT_EQ(TextAt(RESULTS_CLAIM_TEXT), "x2.5 Claim");
    // 100 saved + 4 collected = 104. The gold is banked before either button is pressed, so
    // leaving through Continue must not add it again.
    EXPECT_EQ(Store().GetInt("Gold_1"), 104);

    ASSERT_TRUE(Tap(RESULTS_CONTINUE));
    Advance(FADE_SECONDS);
    // The group that holds both buttons is switched off while the scene change is pending, so the
    // claim button goes with it.
    EXPECT_FALSE(Widget<Kav::Core::GUI::GUIGroup>("GUIGameplay/GameOverPopup/Window/ClaimButtons")->IsEnabled());
    EXPECT_EQ(Engine().ActiveScene(), Kav::Gameplay::RUN_SCENE_INDEX);
    Advance(GUIGameOverPopup::CONTINUE_DELAY_SECONDS + 0.5);
    EXPECT_EQ(Engine().ActiveScene(), MENU_SCENE);
    EXPECT_EQ(Store().GetInt("Gold_1"), 104);
}

TEST_F(ResultsPopupsTest, ContinueIsNotOfferedBeforeTheResultSequenceEnds)
{
    PlayToLevel(3);
    DieAndWaitForTheOutcome();
    // The result of the tap is ignored on purpose. Whether the press finds a button does not
    // matter, only that the run scene stays.
    Tap(RESULTS_CONTINUE);
    Advance(1.0);
    EXPECT_EQ(Engine().ActiveScene(), Kav::Gameplay::RUN_SCENE_INDEX);
}

TEST_F(ResultsPopupsTest, ClaimingTheBonusPaysItShowsItAndLeaves)
{
    Store().SetInt("Gold_1", 100);
    PlayToLevel(3);
    DieAndWaitForTheOutcome();
    Advance(RESULT_SEQUENCE_SECONDS);
    KavTest::ReadyRewardedAdvert(Headless);
    KavTest::AdvertStandIn().SetShowOutcome(MediationSdkStandIn::e_ShowOutcome::Watch);
    ASSERT_TRUE(Tap(RESULTS_CLAIM));
    KavTest::SettleAdverts(Headless);
    // 2.5 times the collected 4 is 10. Since 4 are already banked, the advert pays the remaining
    // 6: 100 + 4 + 6 = 110.
    EXPECT_EQ(Store().GetInt("Gold_1"), 110);
    EXPECT_EQ(TextAt(RESULTS_BONUS), "6");
    EXPECT_EQ(Engine().ActiveScene(), Kav::Gameplay::RUN_SCENE_INDEX);
    // Leaving after an advert has its own delay, which keeps the bonus on screen for a while. The
    // half second on top covers the scene change.
    Advance(GUIGameOverPopup::AFTER_AD_CONTINUE_DELAY_SECONDS + 0.5);
    EXPECT_EQ(Engine().ActiveScene(), MENU_SCENE);
}

} // namespace
} // namespace HudTest
