// The consent regions by country code, and where the device's region comes from: the installed
// reading, the desktop's environment (override first, then the effective message locale) and the
// fallback for a locale that cannot be read.

#include "kit/privacy/EnvironmentRegionSource.h"
#include "kit/privacy/RegionHelper.h"
#include "kit/privacy/ScriptedRegionSource.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using KestrovaHelper::EnvironmentRegionSource;
using KestrovaHelper::RegionHelper;
using KestrovaHelper::ScopedRegionSource;
using KestrovaHelper::ScriptedRegionSource;

// Checks two links of one chain. Country codes are tested against the consent lists, and a country
// code is read from a scripted source or from environment variables. The list tests are driven by
// a table in which each row fixes the expected answer of every region check for one code. The
// reading tests install a source through a scope object, or hand the environment source a lookup
// function, so the outcome does not depend on the machine running them. Upper-casing and the
// fallback country are checked on RegionHelper, while the environment source is expected to report
// the text as found.
struct CountryCase {
    const char* Code;
    bool Eu;
    bool Eea;
    bool Dpa18;
    bool Gdpr;
    bool Ccpa;
};

class RegionListTest : public ::testing::TestWithParam<CountryCase> {};

TEST_P(RegionListTest, EachCountryFallsUnderItsRegime)
{
    const CountryCase& c = GetParam();
    // All five checks run on every row with EXPECT, so one wrong list still shows the results of
    // the others. A GB row expects false, false, true, true, false.
    EXPECT_EQ(RegionHelper::IsEuRegion(c.Code), c.Eu);
    EXPECT_EQ(RegionHelper::IsEeaRegion(c.Code), c.Eea);
    EXPECT_EQ(RegionHelper::IsDpa18Region(c.Code), c.Dpa18);
    EXPECT_EQ(RegionHelper::IsGdprRegion(c.Code), c.Gdpr);
    EXPECT_EQ(RegionHelper::IsCcpaRegion(c.Code), c.Ccpa);
}

INSTANTIATE_TEST_SUITE_P(
    Countries, RegionListTest,
    ::testing::Values(
        // The United Kingdom: data protection without being in the EU or EEA.
        CountryCase{"GB", false, false, true, true, false},
        CountryCase{"DE", true, true, false, true, false}, CountryCase{"FR", true, true, false, true, false},
        CountryCase{"IE", true, true, false, true, false}, CountryCase{"HR", true, true, false, true, false},
        CountryCase{"SE", true, true, false, true, false}, CountryCase{"CY", true, true, false, true, false},
        // EEA members outside the EU.
        CountryCase{"NO", false, true, false, true, false}, CountryCase{"IS", false, true, false, true, false},
        CountryCase{"LI", false, true, false, true, false},
        // Lower case compares as upper case.
        CountryCase{"de", true, true, false, true, false}, CountryCase{"gb", false, false, true, true, false},
        CountryCase{"us", false, false, false, false, true},
        CountryCase{"US", false, false, false, false, true},
        // Neither regime.
        CountryCase{"CH", false, false, false, false, false}, CountryCase{"CA", false, false, false, false, false},
        CountryCase{"JP", false, false, false, false, false}, CountryCase{"UK", false, false, false, false, false},
        CountryCase{"", false, false, false, false, false}, CountryCase{"DEU", false, false, false, false, false}),
    [](const auto& info) {
        // googletest requires unique names of letters, digits and underscores. The index keeps
        // them unique even if a code is listed twice, and GB in the first row becomes GB_0.
        const std::string code = info.param.Code;
        return (code.empty() ? std::string("Empty") : code) + "_" + std::to_string(info.index);
    });

// A plain TEST, run once without a parameter. The table-driven cases register under the Countries/
// prefix, so the shared name does not clash.
TEST(RegionListTest, ListsHoldTheTwentySevenMemberStatesAndTheirExtensions)
{
    EXPECT_EQ(RegionHelper::EuRegion().size(), 27u);
    // Data protection: the EEA (the EU and three more) and the United Kingdom, each once.
    EXPECT_EQ(RegionHelper::GdprRegion().size(), 31u);
    // The sizes alone would not notice a member state swapped for another country, so membership
    // is checked code by code.
    for (const std::string& code : RegionHelper::EuRegion())
        EXPECT_TRUE(RegionHelper::IsGdprRegion(code)) << code;
    for (const std::string& code : RegionHelper::GdprRegion())
        EXPECT_FALSE(RegionHelper::IsCcpaRegion(code)) << code;
    EXPECT_EQ(RegionHelper::CcpaRegion(), std::vector<std::string>{"US"});
}

// The source is changed while installed and the next Region() call must follow it, so a reading
// kept from the first call would fail here. The source is declared before the scope and therefore
// outlives it.
TEST(RegionReadingTest, TheInstalledReadingIsUpperCasedAndAnUnreadableOneIsGreatBritain)
{
    ScriptedRegionSource source(std::string("fr"));
    ScopedRegionSource scope(source);
    EXPECT_EQ(RegionHelper::Region(), "FR");
    source.SetCountryCode(std::nullopt);
    EXPECT_EQ(RegionHelper::Region(), "GB");
    source.SetCountryCode(std::string());
    EXPECT_EQ(RegionHelper::Region(), RegionHelper::DefaultRegion());
}

// Name becomes the test's suffix, so it must be unique and free of punctuation. An Expected of
// nullopt means that no country could be read, which differs from any fallback country.
struct EnvironmentCase {
    const char* Name;
    std::map<std::string, std::string> Variables;
    std::optional<std::string> Expected;
};

class EnvironmentRegionTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(EnvironmentRegionTest, ReadsTheOverrideElseTheEffectiveMessageLocale)
{
    const EnvironmentCase& c = GetParam();
    // Stands in for the process environment, so no real variable is read or changed. A name
    // missing from the map gives nullopt, which keeps an unset variable distinct from one set to
    // some text.
    EnvironmentRegionSource source([&](const char* name) -> std::optional<std::string> {
        const auto found = c.Variables.find(name);
        if (found == c.Variables.end())
            return std::nullopt;
        return found->second;
    });
    EXPECT_EQ(source.CountryCode(), c.Expected);
}

// The expected code keeps the case it was written in: an override of us stays us. In
// sr_Latn_RS.UTF-8 the script part is passed over and RS is taken, while the digits in es_419 give
// no country at all.
INSTANTIATE_TEST_SUITE_P(
    Environments, EnvironmentRegionTest,
    ::testing::Values(
        EnvironmentCase{"LangWithCodeset", {{"LANG", "de_DE.UTF-8"}}, "DE"},
        EnvironmentCase{"LangWithModifier", {{"LANG", "fr_BE@euro"}}, "BE"},
        EnvironmentCase{"LcAllWinsOverLang", {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "US"},
        EnvironmentCase{"LcMessagesWinsOverLang", {{"LC_MESSAGES", "sv_SE"}, {"LANG", "en_GB"}}, "SE"},
        EnvironmentCase{"EmptyLcAllIsSkipped", {{"LC_ALL", ""}, {"LANG", "nb_NO.UTF-8"}}, "NO"},
        // The effective locale decides alone: a C locale has no country even when LANG has one.
        EnvironmentCase{"CLocaleHasNoCountry", {{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, std::nullopt},
        EnvironmentCase{"PosixHasNoCountry", {{"LANG", "POSIX"}}, std::nullopt},
        EnvironmentCase{"LanguageOnly", {{"LANG", "de"}}, std::nullopt},
        EnvironmentCase{"ScriptBeforeTerritory", {{"LANG", "sr_Latn_RS.UTF-8"}}, "RS"},
        EnvironmentCase{"NumericTerritoryIsNotACountry", {{"LANG", "es_419.UTF-8"}}, std::nullopt},
        EnvironmentCase{"NothingSet", {}, std::nullopt},
        EnvironmentCase{"OverrideCode", {{"KAV_REGION", "us"}, {"LANG", "de_DE.UTF-8"}}, "us"},
        EnvironmentCase{"OverrideLocaleTag", {{"KAV_REGION", "pt-BR"}, {"LANG", "de_DE.UTF-8"}}, "BR"},
        // An override that names no country leaves the decision to the locale.
        EnvironmentCase{"UnreadableOverrideFallsBack", {{"KAV_REGION", "nowhere"}, {"LANG", "it_IT"}}, "IT"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(EnvironmentRegionTest, TheOverrideSettingBeatsTheEnvironment)
{
    // Only LANG is answered, so US can come from nowhere else. The name is wrapped in std::string
    // because comparing two char pointers would compare addresses.
    EnvironmentRegionSource source([](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "LANG")
            return "en_US.UTF-8";
        return std::nullopt;
    });
    source.SetOverride("CH");
    EXPECT_EQ(source.CountryCode(), "CH");
    // Clearing the override must bring the locale reading back, so the same source goes from CH to
    // US.
    source.SetOverride(std::nullopt);
    EXPECT_EQ(source.CountryCode(), "US");
}

} // namespace
