// Version texts: the player-facing version with build number and A/B hash, the OS release, and
// what is read once and cached.

#include "KitUtilFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using KestrovaHelper::AbHelper;
using KestrovaHelper::ApplicationHelper;
using KestrovaHelper::Version;
using KestrovaHelper::VersionHelper;

namespace {

// Each test scripts what the operating system reports through the fixture's Os and then asks the
// helpers for text. The helpers keep their first reading in static state, so a later change to Os
// shows only after ResetForTests, and the read counters tell how often the system was really
// asked. The remaining tests cover how the parts are joined, how a release text becomes numbers
// and how versions are ordered.
class VersionHelperTest : public KitTest::KitUtilFixture {};

struct VersionStringCase {
    const char* Name;
    std::optional<int64_t> BuildNumber;
    std::optional<std::string> AbMode;
    const char* Expected;
};

void PrintTo(const VersionStringCase& entry, std::ostream* out) { *out << entry.Name; }

class VersionStringTest : public VersionHelperTest, public ::testing::WithParamInterface<VersionStringCase> {};

// "cloud_save" has the MD5 digest 2cc89dec31421472de77aaf1020e1e91 (md5sum).
const VersionStringCase VERSION_STRING_CASES[] = {
    {"BuildAndHash", 212, "cloud_save", "v1.4.0.212.2CC89D"},
    {"BuildOnly", 212, std::nullopt, "v1.4.0.212"},
    {"HashOnly", std::nullopt, "cloud_save", "v1.4.0.2CC89D"},
    {"Neither", std::nullopt, std::nullopt, "v1.4.0"},
    {"BuildNumberZero", 0, std::nullopt, "v1.4.0.0"},
};

TEST_P(VersionStringTest, JoinsVersionBuildNumberAndModeHash)
{
    const VersionStringCase& entry = GetParam();
    Os.SetApplicationVersion("1.4.0");
    Os.SetPackageBuildNumber(entry.BuildNumber);
    // A case without a mode makes no call at all, so it relies on no mode being active when the
    // test begins.
    if (entry.AbMode)
        AbHelper::SetActiveModeForTests(*entry.AbMode);
    EXPECT_EQ(VersionHelper::VersionString(), entry.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionStringTest, ::testing::ValuesIn(VERSION_STRING_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

// A failed read counts as the one read: its empty result is kept, so the 99 set afterwards stays
// unseen until the reset. Five queries thus cost two reads.
TEST_F(VersionHelperTest, TheBuildNumberIsReadOnceAlsoWhenTheReadFails)
{
    Os.SetPackageBuildNumber(std::nullopt);
    EXPECT_EQ(ApplicationHelper::BuildNumber(), "");
    EXPECT_EQ(ApplicationHelper::BuildNumberSuffix(), "");
    Os.SetPackageBuildNumber(99);
    EXPECT_EQ(ApplicationHelper::BuildNumber(), "");
    EXPECT_EQ(Os.BuildNumberReads(), 1);

    ApplicationHelper::ResetForTests();
    EXPECT_EQ(ApplicationHelper::BuildNumberSuffix(), ".99");
    EXPECT_EQ(ApplicationHelper::BuildNumber(), "99");
    EXPECT_EQ(Os.BuildNumberReads(), 2);
}

TEST_F(VersionHelperTest, TheOsReleaseIsReadOnceAlsoWhenTheReadFails)
{
    Os.SetOsReleaseText(std::nullopt);
    EXPECT_EQ(VersionHelper::OsVersionString(), "");
    EXPECT_EQ(VersionHelper::OsVersion(), Version{});
    Os.SetOsReleaseText("14");
    EXPECT_EQ(VersionHelper::OsVersionString(), "");
    EXPECT_EQ(Os.OsReleaseReads(), 1);
}

TEST_F(VersionHelperTest, TheOsVersionIsTheReleaseReadAsADottedVersionElseZero)
{
    // Only one to four whole numbers joined by single dots are accepted; anything else becomes the
    // single component 0. The text 99999999999 has the right form but is too large for a 32-bit
    // int.
    const struct {
        const char* Release;
        std::vector<int> Components;
    } CASES[] = {
        {"14", {14}},
        {"13.0.1", {13, 0, 1}},
        {"1.2.3.4", {1, 2, 3, 4}},
        {"6.1.0-18-amd64", {0}},
        {"1.2.3.4.5", {0}},
        {"1..2", {0}},
        {".1", {0}},
        {"1.", {0}},
        {"-1", {0}},
        {"99999999999", {0}},
        {"", {0}},
    };
    for (const auto& entry : CASES) {
        // Without this reset every round after the first would still be answered with "14".
        VersionHelper::ResetForTests();
        Os.SetOsReleaseText(std::string(entry.Release));
        EXPECT_EQ(VersionHelper::OsVersionString(), entry.Release);
        EXPECT_EQ(VersionHelper::OsVersion().Components, entry.Components) << entry.Release;
    }
}

TEST(VersionTest, ComparesComponentByComponent)
{
    const auto parse = [](const char* text) { return Version::Parse(text).value(); };
    // Components compare as numbers, so 9 is below 10, although as text "9.9" would sort after
    // "10.0".
    EXPECT_LT(parse("9.9"), parse("10.0"));
    // A missing component is not taken as zero: the shorter version sorts below the longer one.
    EXPECT_LT(parse("13"), parse("13.0"));
    EXPECT_EQ(parse("13.0.1"), parse("13.0.1"));
    EXPECT_EQ(parse("013.2").ToString(), "13.2");
}

TEST_F(VersionHelperTest, TheModeHashSuffixIsEmptyWithoutAnActiveMode)
{
    EXPECT_EQ(AbHelper::ModeHash(), std::nullopt);
    EXPECT_EQ(AbHelper::ModeHashSuffix(), "");
    // The suffix is a dot and the first six digest digits in upper case, so 378c2e becomes
    // .378C2E.
    AbHelper::SetActiveModeForTests("chapters"); // 378c2e65b576318b7f785b537c424464
    EXPECT_EQ(AbHelper::ModeHashSuffix(), ".378C2E");
}

} // namespace
