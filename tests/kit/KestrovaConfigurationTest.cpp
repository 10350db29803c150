// The kit configuration asset: the shipped file loads, a bare file gives a fresh asset's values,
// each bad value is refused with the file and the field named, and secrets left out of the file
// come from the environment without overriding an authored value.

#include "kit/facade/KestrovaConfiguration.h"
#include "support/ContentEdit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using Kestrova::KestrovaConfiguration;

// The loader is given only a directory, so this has to be the name it looks for there. The refusal
// tests also search the error text for it.
constexpr const char* FILE_NAME = "kestrova_configuration.json";

TEST(KestrovaConfigurationTest, TheShippedFileLoads)
{
    auto loaded = Kestrova::LoadKestrovaConfiguration(KAV_CONTENT_DIR);
    ASSERT_TRUE(loaded) << loaded.Error();
    const KestrovaConfiguration configuration = std::move(loaded).Value();
    EXPECT_GT(configuration.RavelkitConfiguration.advertRequestInterval, 0.0f);
    // Only the order of the two limits is checked, not their values, so the shipped durations can
    // be tuned without touching this test.
    EXPECT_LE(configuration.RavelkitConfiguration.minimumOfflineDuration,
              configuration.RavelkitConfiguration.maximumOfflineDuration);
    // The tests run as Android, so the current id set has to be the Android one.
    EXPECT_EQ(configuration.AdvertConfiguration.CurrentIdSet().rewardedId,
              configuration.AdvertConfiguration.androidIdSet.rewardedId);
}

// The section itself must be present, even if empty: the NoFacadeSection case below shows that a
// file without it is refused.
TEST(KestrovaConfigurationTest, AFileWithOnlyTheFacadeSectionHasTheValuesOfAFreshAsset)
{
    KavTest::TempDir dir;
    dir.WriteFile(FILE_NAME, R"({"RavelkitConfiguration": {}})");
    auto loaded = Kestrova::LoadKestrovaConfiguration(dir.Path());
    ASSERT_TRUE(loaded) << loaded.Error();
    const KestrovaConfiguration configuration = std::move(loaded).Value();
    const auto& section = configuration.RavelkitConfiguration;
    EXPECT_EQ(section.advertRequestInterval, 10.0f);
    EXPECT_EQ(section.interstitialBlockTime, 30.0f);
    EXPECT_EQ(section.initialInterstitialBlockTime, 60.0f);
    // Both durations are in seconds: 600 is ten minutes and 28800 is eight hours.
    EXPECT_EQ(section.minimumOfflineDuration, 600.0);
    EXPECT_EQ(section.maximumOfflineDuration, 28800.0);
    EXPECT_EQ(section.bannerPosition, Kestrova::BannerPosition::Bottom);
    EXPECT_TRUE(section.privacyScreen.empty());
    EXPECT_TRUE(section.surveyUrl.empty());
    EXPECT_EQ(configuration.AbConfiguration.abPhase, Kestrova::Phase::Alpha);
    EXPECT_EQ(configuration.AbConfiguration.individualPercentage, 5);
    EXPECT_TRUE(configuration.AbConfiguration.modeList.empty());
}

// One edit to the shipped file and the field its refusal must name. From has to match the shipped
// text character for character, spacing included, so changing a shipped value means updating its
// case too. Name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores.
struct BadValueCase {
    const char* Name;
    std::string From;
    std::string To;
    // The field path the message must name.
    const char* Field;
};

class BadConfigurationTest : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(BadConfigurationTest, IsRefusedNamingTheFileAndTheField)
{
    const BadValueCase& bad = GetParam();
    // Starting from the shipped text, which loads as it stands, leaves the one replaced value as
    // the reason for the refusal.
    const std::string text = KavTest::ReplacedOnce(KavTest::ShippedContentText(FILE_NAME), bad.From, bad.To);
    KavTest::TempDir dir;
    dir.WriteFile(FILE_NAME, text);

    auto loaded = Kestrova::LoadKestrovaConfiguration(dir.Path());

    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.Error().find(FILE_NAME), std::string::npos) << loaded.Error();
    EXPECT_NE(loaded.Error().find(bad.Field), std::string::npos) << loaded.Error();
}

// Several cases sit right at a limit. A maximum of 599 is a valid number by itself but one below
// the shipped minimum of 600, so it fails only in comparison, and 101 is one past a full
// percentage. The quoted "10" has the right digits but the wrong type, which shows that text isn't
// converted to a number.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadConfigurationTest,
    ::testing::Values(
        BadValueCase{"NoFacadeSection", R"("RavelkitConfiguration")", R"("Renamed")", "RavelkitConfiguration"},
        BadValueCase{"IntervalNotANumber", R"("advertRequestInterval": 10)", R"("advertRequestInterval": "10")",
                     "advertRequestInterval"},
        BadValueCase{"NegativeBlock", R"("interstitialBlockTime": 30)", R"("interstitialBlockTime": -1)",
                     "interstitialBlockTime"},
        BadValueCase{"NegativeInitialBlock", R"("initialInterstitialBlockTime": 60)",
                     R"("initialInterstitialBlockTime": -60)", "initialInterstitialBlockTime"},
        BadValueCase{"NegativeMinimumOffline", R"("minimumOfflineDuration": 600)", R"("minimumOfflineDuration": -1)",
                     "minimumOfflineDuration"},
        BadValueCase{"MaximumBelowMinimum", R"("maximumOfflineDuration": 28800)", R"("maximumOfflineDuration": 599)",
                     "maximumOfflineDuration"},
        BadValueCase{"UnknownBannerPosition", R"("bannerPosition": "Bottom")", R"("bannerPosition": "Middle")",
                     "bannerPosition"},
        BadValueCase{"UnknownPhase", R"("abPhase": "Alpha")", R"("abPhase": "Omega")", "abPhase"},
        BadValueCase{"PercentageAboveAll", R"("individualPercentage": 5)", R"("individualPercentage": 101)",
                     "individualPercentage"},
        BadValueCase{"ModeListNotAList", R"("modeList": [])", R"("modeList": "chapters")", "modeList"},
        BadValueCase{"SupportAddressNotText", R"("supportEmailAddress": "support@kav.example")",
                     R"("supportEmailAddress": 7)", "supportEmailAddress"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(KestrovaConfigurationTest, PhasesAreNamedAsText)
{
    struct PhaseCase {
        Kestrova::Phase Phase;
        const char* Name;
    };
    const PhaseCase cases[] = {{Kestrova::Phase::Alpha, "Alpha"},
                               {Kestrova::Phase::Delta, "Delta"},
                               {Kestrova::Phase::Juliett, "Juliett"},
                               {Kestrova::Phase::XRay, "XRay"},
                               {Kestrova::Phase::Zulu, "Zulu"}};
    for (const auto& [phase, name] : cases)
        EXPECT_EQ(Kestrova::PhaseName(phase), name);
    // Zulu is the last phase, and with values counted from 0 the 26 phases end at 25. So 26 is the
    // first value outside, and it gives an empty name instead of a failure.
    EXPECT_EQ(Kestrova::PhaseName(static_cast<Kestrova::Phase>(26)), "") << "no name past the last phase";
}

// Environment variables belong to the whole process, so a value left set would reach the tests
// that run later. Clearing them in the destructor also covers a test that ends early on a failed
// assertion.
class EnvironmentSettingsTest : public ::testing::Test {
protected:
    ~EnvironmentSettingsTest() override
    {
        unsetenv(Kestrova::SURVEY_KEY_ENVIRONMENT_VARIABLE);
        unsetenv(Kestrova::MEDIATION_SDK_KEY_ENVIRONMENT_VARIABLE);
        unsetenv(Kestrova::GAME_ANALYTICS_GAME_KEY_ENVIRONMENT_VARIABLE);
        unsetenv(Kestrova::GAME_ANALYTICS_SECRET_KEY_ENVIRONMENT_VARIABLE);
    }
};

TEST_F(EnvironmentSettingsTest, FillsOnlyTheSecretsTheFileLeftEmpty)
{
    // The last argument, 1, makes setenv replace a value the process already has, so the expected
    // strings don't depend on the machine.
    setenv(Kestrova::SURVEY_KEY_ENVIRONMENT_VARIABLE, "from-environment-survey", 1);
    setenv(Kestrova::MEDIATION_SDK_KEY_ENVIRONMENT_VARIABLE, "from-environment-sdk", 1);
    setenv(Kestrova::GAME_ANALYTICS_GAME_KEY_ENVIRONMENT_VARIABLE, "from-environment-game", 1);
    setenv(Kestrova::GAME_ANALYTICS_SECRET_KEY_ENVIRONMENT_VARIABLE, "from-environment-secret", 1);
    KestrovaConfiguration configuration;
    // Two of the four secrets are authored and two stay empty, so one call shows both outcomes:
    // the authored ones are kept although their variables are set, and the empty ones are filled.
    configuration.AdvertConfiguration.mediationSdkKey = "authored-sdk";
    configuration.GameAnalyticsConfiguration.androidSecretKey = "authored-secret";

    Kestrova::ApplyEnvironmentSettings(configuration);

    EXPECT_EQ(configuration.RavelkitConfiguration.surveyKey, "from-environment-survey");
    EXPECT_EQ(configuration.AdvertConfiguration.mediationSdkKey, "authored-sdk");
    EXPECT_EQ(configuration.GameAnalyticsConfiguration.androidGameKey, "from-environment-game");
    EXPECT_EQ(configuration.GameAnalyticsConfiguration.androidSecretKey, "authored-secret");
    EXPECT_TRUE(configuration.GameAnalyticsConfiguration.iosGameKey.empty()) << "this build runs as the other platform";
}

// With no variable set, applying the environment must leave the fields as they were and not fail.
TEST_F(EnvironmentSettingsTest, LeavesSecretsEmptyWhenTheEnvironmentHasNone)
{
    KestrovaConfiguration configuration;
    Kestrova::ApplyEnvironmentSettings(configuration);
    EXPECT_TRUE(configuration.RavelkitConfiguration.surveyKey.empty());
    EXPECT_TRUE(configuration.AdvertConfiguration.mediationSdkKey.empty());
}

} // namespace
