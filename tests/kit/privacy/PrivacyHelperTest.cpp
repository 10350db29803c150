// The privacy answers and switches: the regime by region, the four switches for the main answer
// combinations, the answers kept in the kit's store across launches, and the set-up's order rules
// and its word to the social SDK.

#include "kit/InvalidOperationError.h"
#include "kit/privacy/PrivacyTestFixture.h"
#include "vendors/social/SocialSdkStandIn.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using KavTest::PrivacyTestFixture;
using KestrovaHelper::PrivacyHelper;
using KestrovaHelper::SaveGameHelper;

// The defaults mean that {} in a case stands for a player who has answered nothing. Cases fill the
// fields by position, so {true, false, true, false} is age confirmed and analytics accepted,
// without tracking or the opt-out.
struct Answers {
    bool AgeConfirmed = false;
    bool AcceptedTracking = false;
    bool AcceptedAnalytics = false;
    bool DoNotSell = false;
};

// Region and Stored are the input and the six flags after them are the expected results. A Region
// of nullopt is a locale that could not be read. All six flags are bool and filled by position, so
// swapping two of them still compiles.
struct SwitchCase {
    const char* Name;
    std::optional<std::string> Region;
    Answers Stored;
    bool GdprApplicable;
    bool CcpaApplicable;
    bool AgeConfirmed;
    bool TrackingAllowed;
    bool AnalyticsAllowed;
    bool DoNotSell;
};

class PrivacySwitchTest : public KavTest::PrivacyTestFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PrivacySwitchTest, SwitchesFollowTheRegimeAndTheStoredAnswers)
{
    const SwitchCase& c = GetParam();
    Region.SetCountryCode(c.Region);
    // The setters write the raw answers whatever the region is. The getters checked below combine
    // those answers with the regime, which is why a stored value and its switch can differ.
    PrivacyHelper::SetGdprAgeConfirmed(c.Stored.AgeConfirmed);
    PrivacyHelper::SetGdprAcceptedTracking(c.Stored.AcceptedTracking);
    PrivacyHelper::SetGdprAcceptedAnalytics(c.Stored.AcceptedAnalytics);
    PrivacyHelper::SetCcpaDoNotSell(c.Stored.DoNotSell);

    EXPECT_EQ(PrivacyHelper::GdprApplicable(), c.GdprApplicable);
    EXPECT_EQ(PrivacyHelper::CcpaApplicable(), c.CcpaApplicable);
    EXPECT_EQ(PrivacyHelper::AgeConfirmed(), c.AgeConfirmed);
    EXPECT_EQ(PrivacyHelper::TrackingAllowed(), c.TrackingAllowed);
    EXPECT_EQ(PrivacyHelper::AnalyticsAllowed(), c.AnalyticsAllowed);
    EXPECT_EQ(PrivacyHelper::DoNotSell(), c.DoNotSell);
}

// CcpaOptedOut shows the difference between answer and switch: it stores age, tracking and
// analytics as false, yet expects all three switches to be true, because in the US the opt-out
// alone is taken from the store. GdprIgnoresDoNotSell is the reverse, with a stored opt-out that
// must read as false in FR. The lower-case "no" and "us" check that the case of the country code
// does not matter.
INSTANTIATE_TEST_SUITE_P(
    Answers, PrivacySwitchTest,
    ::testing::Values(
        // Data protection: every switch is the player's answer, and do-not-sell does not apply.
        SwitchCase{"GdprNothingAnswered", "DE", {}, true, false, false, false, false, false},
        SwitchCase{"GdprAllAccepted", "DE", {true, true, true, false}, true, false, true, true, true, false},
        SwitchCase{"GdprAnalyticsOnly", "GB", {true, false, true, false}, true, false, true, false, true, false},
        SwitchCase{"GdprTrackingOnly", "no", {false, true, false, false}, true, false, false, true, false, false},
        SwitchCase{"GdprIgnoresDoNotSell", "FR", {true, true, true, true}, true, false, true, true, true, false},
        // An unreadable locale counts as Great Britain.
        SwitchCase{"UnreadableIsGdpr", std::nullopt, {}, true, false, false, false, false, false},
        // Do-not-sell: permissive except the opt-out.
        SwitchCase{"CcpaOptedOut", "US", {false, false, false, true}, false, true, true, true, true, true},
        SwitchCase{"CcpaNotOptedOut", "us", {}, false, true, true, true, true, false},
        // Neither regime: everything permitted whatever is stored.
        SwitchCase{"NeitherNothingStored", "CH", {}, false, false, true, true, true, false},
        SwitchCase{"NeitherIgnoresDoNotSell", "JP", {false, false, false, true}, false, false, true, true, true,
                   false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrivacyTestFixture, AnswersStartFalseAndLastAcrossARestartUnderTheirKeys)
{
    EXPECT_FALSE(PrivacyHelper::GdprComplete());
    EXPECT_FALSE(PrivacyHelper::GdprAgeConfirmed());
    EXPECT_FALSE(PrivacyHelper::GdprAcceptedTracking());
    EXPECT_FALSE(PrivacyHelper::GdprAcceptedAnalytics());
    EXPECT_FALSE(PrivacyHelper::CcpaDoNotSell());

    // Tracking is left unanswered on purpose. It must still read false after the restart, which
    // would fail if two answers shared a key.
    PrivacyHelper::SetGdprComplete(true);
    PrivacyHelper::SetGdprAgeConfirmed(true);
    PrivacyHelper::SetGdprAcceptedAnalytics(true);
    PrivacyHelper::SetCcpaDoNotSell(true);
    Restart();

    EXPECT_TRUE(PrivacyHelper::GdprComplete());
    EXPECT_TRUE(PrivacyHelper::GdprAgeConfirmed());
    EXPECT_FALSE(PrivacyHelper::GdprAcceptedTracking());
    EXPECT_TRUE(PrivacyHelper::GdprAcceptedAnalytics());
    EXPECT_TRUE(PrivacyHelper::CcpaDoNotSell());
    // Other kit code reads the same entries of the store by these names.
    EXPECT_TRUE(SaveGameHelper::GetBoolean("KestrovaPrivacyHelperGdprComplete"));
    EXPECT_TRUE(SaveGameHelper::GetBoolean("KestrovaPrivacyHelperAgeConfirmed"));
    EXPECT_FALSE(SaveGameHelper::GetBoolean("KestrovaPrivacyHelperAcceptedTracking"));
    EXPECT_TRUE(SaveGameHelper::GetBoolean("KestrovaPrivacyHelperAcceptedAnalytics"));
    EXPECT_TRUE(SaveGameHelper::GetBoolean("KestrovaPrivacyHelperDoNotSell"));
    // The kit keeps its entries inside one string of the platform's store. Looking for the quoted
    // key in that string proves that the answer was written out and is not just held in memory.
    const std::string persisted = Headless.Store().GetString(std::string(SaveGameHelper::SAVE_GAME_KEY), "");
    EXPECT_NE(persisted.find("\"KestrovaPrivacyHelperGdprComplete\""), std::string::npos) << persisted;
}

TEST_F(PrivacyTestFixture, InitialisingTwiceRaisesItsFixedError)
{
    EXPECT_FALSE(PrivacyHelper::IsInitialised());
    PrivacyHelper::Initialise();
    EXPECT_TRUE(PrivacyHelper::IsInitialised());
    // The second call must raise and leave the state as it was, so the helper still counts as
    // initialised afterwards.
    EXPECT_EQ(InvalidOperationMessage([] { PrivacyHelper::Initialise(); }), "Already initialised");
    EXPECT_TRUE(PrivacyHelper::IsInitialised());
}

TEST_F(PrivacyTestFixture, InitialisingAfterTheAdvertFacadeStartedRaisesItsFixedError)
{
    // This first call is in the right order and has to succeed. It shows that the later error
    // comes from the adverts having started, not from the set-up itself.
    PrivacyHelper::Initialise();
    KestrovaHelper::AdvertHelper::Initialise("", "", "", {});
    // Either state will do, since the facade may still be starting or may already have finished.
    ASSERT_TRUE(KestrovaHelper::AdvertHelper::IsInitialising() || KestrovaHelper::AdvertHelper::IsInitialised());
    // A later launch's set-up in the wrong order.
    PrivacyHelper::ResetForTests();
    EXPECT_EQ(InvalidOperationMessage([] { PrivacyHelper::Initialise(); }),
              "Initialise must be called before the AdvertHelper is initialised");
    // The refused call must not mark the helper as initialised, so the order is checked before the
    // flag is set.
    EXPECT_FALSE(PrivacyHelper::IsInitialised());
}

struct SocialCase {
    const char* Name;
    const char* Region;
    bool AcceptedTracking;
    bool ExpectedFlag;
};

class PrivacySocialTest : public KavTest::PrivacyTestFixture, public ::testing::WithParamInterface<SocialCase> {
protected:
    // The platform is handed a plain pointer to this object. As a fixture member it lives through
    // the test body and TearDown.
    Vendors::SocialSdkStandIn Social;
};

TEST_P(PrivacySocialTest, InitialiseTellsTheSocialSdkWhetherTrackingIsAllowed)
{
    const SocialCase& c = GetParam();
    Region.SetCountryCode(std::string(c.Region));
    PrivacyHelper::SetGdprAcceptedTracking(c.AcceptedTracking);
    // The order matters: the SDK is registered and started before PrivacyHelper::Initialise, which
    // passes the flag on during its own call and logs an error if the SDK has not started.
    KestrovaHelper::SocialPlatform::SetSocialSdk(&Social);
    Social.Initialize({});
    PrivacyHelper::Initialise();
    // The flag is an optional that is empty until the SDK is told something. An empty optional
    // does not equal false, so GdprDeclined also proves that the refusal was really passed on.
    EXPECT_EQ(Social.AdvertiserTrackingEnabled(), c.ExpectedFlag);
    EXPECT_FALSE(Log().Contains(Eng::e_LogLevel::Error, "Facebook is not yet initialised"));
}

// OutsideGdpr stores no consent and still expects true, because the SDK receives the resulting
// switch and not the stored answer.
INSTANTIATE_TEST_SUITE_P(Regions, PrivacySocialTest,
                         ::testing::Values(SocialCase{"GdprDeclined", "DE", false, false},
                                           SocialCase{"GdprAccepted", "DE", true, true},
                                           SocialCase{"OutsideGdpr", "US", false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrivacyTestFixture, InitialiseBeforeTheSocialSdkStartedLogsAndStillInitialises)
{
    Vendors::SocialSdkStandIn social;
    // Held keeps the SDK's start unanswered, so it is registered but not yet started when the
    // privacy set-up runs.
    social.SetAnswer(Vendors::e_SocialAnswer::Held);
    KestrovaHelper::SocialPlatform::SetSocialSdk(&social);
    social.Initialize({});
    PrivacyHelper::Initialise();
    EXPECT_TRUE(PrivacyHelper::IsInitialised());
    // No value at all, rather than false: the flag must not be passed to an SDK that has not
    // started.
    EXPECT_EQ(social.AdvertiserTrackingEnabled(), std::nullopt);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Error,
                               "Facebook is not yet initialised. If this isn't done at all then ignore, otherwise "
                               "move the initialisation to before PrivacyHelper.Initialise()"));
}

} // namespace
