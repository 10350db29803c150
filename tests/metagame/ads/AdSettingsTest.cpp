// The advert cap settings as shipped and as bad content would have them.

#include "metagame/ads/AdSettings.h"
#include "support/ContentEdit.h"

#include <gtest/gtest.h>

namespace {

using Kav::Metagame::AdSettings;

// The shipped settings must load with a count and a window of at least 1, and each damaged variant
// must be refused with an error that names the file and the field. The variants are made by
// editing the shipped text in memory, so the content on disk stays as it is.
TEST(AdSettingsTest, ShippedSettingsLoad)
{
    const auto settings = Kav::Metagame::LoadAdSettings(KAV_CONTENT_DIR);
    ASSERT_TRUE(settings.Ok()) << settings.Error();
    EXPECT_GE(settings.Value().DefaultAdCapCount, 1);
    EXPECT_GE(settings.Value().DefualtAdCapTime, 1);
}

struct BadSettingsCase {
    const char* Name;
    const char* From;
    const char* To;
    const char* Message;
};

class AdSettingsBadContentTest : public ::testing::TestWithParam<BadSettingsCase> {};

TEST_P(AdSettingsBadContentTest, BadSettingsNameTheFileAndField)
{
    // From quotes the shipped values 3 and 3600, so changing either in the content means changing
    // these cases too.
    const std::string text =
        KavTest::ReplacedOnce(KavTest::ShippedContentText("ad_settings.json"), GetParam().From, GetParam().To);
    // The path passed here is the one the expected messages begin with.
    const auto settings = Eng::LoadContentText<AdSettings>(text, "content/ad_settings.json");
    ASSERT_FALSE(settings.Ok());
    EXPECT_NE(settings.Error().find(GetParam().Message), std::string::npos) << settings.Error();
}

// NoCapCount removes the trailing comma along with the field, which keeps the JSON well formed, so
// the missing field is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Fields, AdSettingsBadContentTest,
    ::testing::Values(
        BadSettingsCase{"NoCapCount", "\"DefaultAdCapCount\": 3,", "", "content/ad_settings.json: DefaultAdCapCount"},
        BadSettingsCase{"ZeroCapCount", "\"DefaultAdCapCount\": 3", "\"DefaultAdCapCount\": 0",
                        "content/ad_settings.json: DefaultAdCapCount"},
        BadSettingsCase{"NegativeWindow", "\"DefualtAdCapTime\": 3600", "\"DefualtAdCapTime\": -5",
                        "content/ad_settings.json: DefualtAdCapTime"},
        BadSettingsCase{"TextWindow", "\"DefualtAdCapTime\": 3600", "\"DefualtAdCapTime\": \"1h\"",
                        "content/ad_settings.json: DefualtAdCapTime"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
