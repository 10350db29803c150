// The rating prompt: shown once per request until the player accepts the review, pressed as a
// player presses it, handing over to the platform's review dialog.

#include "kit/rate/RatePopup.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "kit/adverts/AdvertHelper.h"
#include "kit/queue/ExecutionHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "kit/ui/KestrovaUiText.h"
#include "kit/util/KitUtilFixture.h"
#include "support/UiFinger.h"
#include "vendors/review/ReviewDialogStandIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using KestrovaHelper::AdvertHelper;
using KestrovaHelper::SaveGameHelper;
using KestrovaUi::RatePopup;
using KestrovaUi::RatePopupText;

namespace {

// Object paths from the popup's root down; they must match the names the popup gives its children,
// or the taps below fail.
constexpr const char* REVIEW_BUTTON = "RatePopup/Content/Panel/ReviewButton";
constexpr const char* CLOSE_BUTTON = "RatePopup/Content/Panel/CloseButton";

// A mediation platform whose banner the test shows and hides.
class BannerPlatform final : public AdvertHelper::IPlatform {
public:
    // The flag is shared because AdvertHelper takes ownership of the platform; the test keeps its
    // own pointer to flip the banner afterwards.
    explicit BannerPlatform(std::shared_ptr<bool> visible) : m_Visible(std::move(visible)) {}

    bool IsInitialised() const override { return false; }
    bool HasRewarded() const override { return false; }
    bool HasInterstitial() const override { return false; }
    bool HasBanner() const override { return *m_Visible; }
    bool BannerVisible() const override { return *m_Visible; }
    std::optional<bool> GdprApplicable() const override { return std::nullopt; }
    void DoNotSell(bool) override {}
    void AgeConfirmed(bool) override {}
    void TrackingAllowed(bool) override {}
    uint64_t SubscribeRewardedAvailabilityHasChanged(std::function<void()>) override { return 0; }
    void UnsubscribeRewardedAvailabilityHasChanged(uint64_t) override {}
    uint64_t SubscribeInterstitialAvailabilityHasChanged(std::function<void()>) override { return 0; }
    void UnsubscribeInterstitialAvailabilityHasChanged(uint64_t) override {}
    uint64_t SubscribeAdvertRevenueHasPaid(std::function<void(const KestrovaHelper::RevenueData&)>) override
    {
        return 0;
    }
    void UnsubscribeAdvertRevenueHasPaid(uint64_t) override {}
    // Requests report failure by returning false and call none of their callbacks, so no advert
    // activity reaches the tests.
    bool Initialise(const std::string&, const std::string&, const std::string&, AdvertHelper::CompleteCallback) override
    {
        return false;
    }
    bool RequestRewarded(AdvertHelper::CompleteCallback, AdvertHelper::FailedCallback) override { return false; }
    bool ShowRewarded(AdvertHelper::CompleteCallback, AdvertHelper::FailedCallback, AdvertHelper::RewardCallback) override
    {
        return false;
    }
    bool RequestInterstitial(AdvertHelper::CompleteCallback, AdvertHelper::FailedCallback) override { return false; }
    bool ShowInterstitial(AdvertHelper::CompleteCallback, AdvertHelper::FailedCallback) override { return false; }
    bool RequestBanner(Kestrova::BannerPosition, AdvertHelper::CompleteCallback, AdvertHelper::FailedCallback) override
    {
        return false;
    }
    bool ShowBanner() override { return false; }
    bool HideBanner() override { return false; }
    bool SetBannerPosition(Kestrova::BannerPosition) override { return false; }
    void ShowDebugger() override {}

private:
    std::shared_ptr<bool> m_Visible;
};

class RatePopupTest : public KitTest::KitUtilFixture {
protected:
    // The base class goes first so the engine is set up before the popup is made in it. The advert
    // platform and the dialog are in place before Create, and one frame runs before the test body
    // begins.
    void SetUp() override
    {
        KitUtilFixture::SetUp();
        ResetServices();
        AdvertHelper::SetPlatform(std::make_unique<BannerPlatform>(BannerShown));
        // The previous dialog is kept so TearDown can put it back; Dialog is a member of this
        // fixture and must not stay registered after it is destroyed.
        m_PreviousDialog = RatePopup::SetReviewDialog(&Dialog);
        Popup = RatePopup::Create(Engine(), "RatePopup");
        ASSERT_NE(Popup, nullptr);
        Frames(1);
    }
    void TearDown() override
    {
        // The dialog's thread must be done posting before the queue it posts to is reset.
        EXPECT_TRUE(Dialog.WaitForIdle());
        ResetServices();
        RatePopup::SetReviewDialog(m_PreviousDialog);
        KitUtilFixture::TearDown();
    }
    // These helpers keep static state that would carry over from test to test, so this runs both
    // before and after each one. The product name is restored too, since one test changes it.
    static void ResetServices()
    {
        RatePopup::ResetForTests();
        AdvertHelper::ResetForTests();
        KestrovaHelper::ExecutionHelper::ResetForTests();
        KestrovaUi::KestrovaUiText::ResetForTests();
        KestrovaUi::KestrovaUiText::RestoreDefaultProductName();
    }

    std::string TextAt(const std::string& path)
    {
        const auto* text = Eng::FindComponent<Eng::Text>(Headless.Engine(), path);
        // A missing object gives a text with its path, so a failed comparison says what was not
        // found instead of crashing on null.
        return text ? text->GetText() : "<no text at " + path + ">";
    }

    Vendors::ReviewDialogStandIn Dialog;
    std::shared_ptr<bool> BannerShown = std::make_shared<bool>(false);
    RatePopup* Popup = nullptr;

private:
    Platform::IReviewDialog* m_PreviousDialog = nullptr;
};

TEST_F(RatePopupTest, ItStartsHiddenWithItsTexts)
{
    EXPECT_FALSE(Popup->ShowingReview());
    EXPECT_FALSE(Popup->Content()->ActiveSelf());
    EXPECT_EQ(TextAt("RatePopup/Content/Panel/Title"), "High Five!");
    EXPECT_EQ(TextAt("RatePopup/Content/Panel/Description"), "Loving Kav? Leave us a review!");
    EXPECT_EQ(TextAt("RatePopup/Content/Panel/ReviewButton/Label"), "Review");
}

// The product name is read when the text is asked for: setting it after the popup was built still
// changes the description, while title and button stay the same.
TEST_F(RatePopupTest, TheTextsNameTheProduct)
{
    KestrovaUi::KestrovaUiText::SetProductName("Kav Defence");
    const struct {
        RatePopupText::Entry Entry;
        const char* Expected;
    } CASES[] = {
        {RatePopupText::Entry::Title, "High Five!"},
        {RatePopupText::Entry::Description, "Loving Kav Defence? Leave us a review!"},
        {RatePopupText::Entry::Button, "Review"},
    };
    for (const auto& entry : CASES)
        EXPECT_EQ(RatePopup::GetRatePopupText(entry.Entry), entry.Expected);
}

TEST_F(RatePopupTest, AnUnknownTemplateMakesNoPopup)
{
    EXPECT_EQ(RatePopup::Create(Engine(), "NoSuchPopup"), nullptr);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Error, "NoSuchPopup"));
}

TEST_F(RatePopupTest, ClosingHidesItAndCallsTheCompletionOnce)
{
    int completed = 0;
    ASSERT_TRUE(Popup->Show([&] { ++completed; }));
    EXPECT_TRUE(Popup->ShowingReview());
    // A refused Show must not replace the first completion: had it done so, closing would give 100
    // and not 1.
    EXPECT_FALSE(Popup->Show([&] { completed += 100; })) << "already showing";

    ASSERT_TRUE(KavTest::Tap(Engine(), CLOSE_BUTTON));
    EXPECT_FALSE(Popup->ShowingReview());
    EXPECT_EQ(completed, 1);
    Popup->Hide();
    EXPECT_EQ(completed, 1) << "the completion is forgotten once called";
    EXPECT_EQ(Dialog.RequestCount(), 0);
    EXPECT_FALSE(RatePopup::AcceptedReview());

    EXPECT_TRUE(Popup->Show(nullptr)) << "closing without a review allows another showing";
}

// Tapping review records the acceptance, hides the popup and calls the completion at once; only
// the dialog's result comes later. From then on Show returns false and does not call its
// completion, so completed stays at 1.
TEST_F(RatePopupTest, ReviewingOpensTheDialogAndThePopupNeverShowsAgain)
{
    int completed = 0;
    ASSERT_TRUE(Popup->Show([&] { ++completed; }));
    ASSERT_TRUE(KavTest::Tap(Engine(), REVIEW_BUTTON));
    EXPECT_EQ(Dialog.RequestCount(), 1);
    EXPECT_TRUE(RatePopup::AcceptedReview());
    EXPECT_FALSE(Popup->ShowingReview());
    EXPECT_EQ(completed, 1);

    // The dialog works on its own thread and posts its result to a queue, so the test waits for
    // the thread and then runs a frame before it looks for the log line.
    ASSERT_TRUE(Dialog.WaitForIdle());
    Frames(1);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "RatePopup: the review dialog was shown"));

    EXPECT_FALSE(Popup->Show([&] { ++completed; }));
    EXPECT_FALSE(Popup->ShowingReview());

    // Also in a later launch.
    SaveGameHelper::Save();
    // Forgets the values held in memory; the next read loads what Save just wrote, which is how a
    // new launch is played out here.
    SaveGameHelper::ResetForTests();
    EXPECT_FALSE(Popup->Show(nullptr));
    EXPECT_EQ(completed, 1);
}

// Acceptance is recorded whatever the dialog answers, so a dialog that could not be shown does not
// lead to the player being asked again.
TEST_F(RatePopupTest, ADialogThePlatformCouldNotShowStillCountsAsAccepted)
{
    Dialog.SetAnswer(false);
    ASSERT_TRUE(Popup->Show(nullptr));
    Popup->OnReview();
    ASSERT_TRUE(Dialog.WaitForIdle());
    Frames(1);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "could not show the review dialog"));
    EXPECT_TRUE(RatePopup::AcceptedReview());
}

TEST_F(RatePopupTest, ACompletionMayShowThePopupAgain)
{
    int shows = 0;
    std::function<void()> again;
    again = [&] {
        if (++shows < 3) {
            EXPECT_TRUE(Popup->Show(again));
        }
    };
    // Three closes end it: the first two completions, with shows at 1 and 2, open the popup again,
    // and the third finds 3 < 3 false. For Show to succeed inside a completion, the popup must
    // already count as hidden when it calls it.
    ASSERT_TRUE(Popup->Show(again));
    Popup->OnClose();
    EXPECT_TRUE(Popup->ShowingReview()) << "shown again from its completion";
    Popup->OnClose();
    Popup->OnClose();
    EXPECT_FALSE(Popup->ShowingReview());
    EXPECT_EQ(shows, 3);
}

TEST_F(RatePopupTest, TheBannerSpacerFollowsTheBanner)
{
    Popup->Show(nullptr);
    Frames(1);
    EXPECT_FALSE(Popup->BannerSpacer()->ActiveSelf());
    *BannerShown = true;
    // The spacer is brought in line with the banner during a frame, so each flip of the flag needs
    // one before the check.
    Frames(1);
    EXPECT_TRUE(Popup->BannerSpacer()->ActiveSelf());
    *BannerShown = false;
    Frames(1);
    EXPECT_FALSE(Popup->BannerSpacer()->ActiveSelf());
}

} // namespace
