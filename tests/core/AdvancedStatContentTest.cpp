/*
 * Runs JSON texts through the content loader and checks the AdvancedStat that comes back, or the
 * error in its place. Accepted texts show which fields are read and what absent ones default to,
 * while rejected ones must give a message with file, field and expected value. Unknown fields only
 * cause a warning, so that case captures the log around the load.
 */
#include "core/stats/AdvancedStatContent.h"

#include "engine/Content.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Kav::Core::Stats::AdvancedStat;

// The path is only a label here: the text comes from the argument, and the path returns at the
// start of each message.
Eng::ContentResult<AdvancedStat> Load(const std::string& text)
{
    return Eng::LoadContentText<AdvancedStat>(text, "content/tower_stats.json");
}

TEST(AdvancedStatContent, ReadsEveryConfiguredField)
{
    // 0.5 and 1.5 are exact in binary, so the floats can be compared without tolerance.
    const auto loaded = Load(R"({"BaseValue": 10, "PerLevelValue": 0.5, "Exponent": 1.5,
        "Calculation": "Exponentional", "Rounded": true, "MinValue": 2, "MaxLevel": 30})");
    ASSERT_TRUE(loaded) << loaded.Error();
    const AdvancedStat& stat = loaded.Value();
    EXPECT_EQ(stat.BaseValue, 10);
    EXPECT_EQ(stat.PerLevelValue, 0.5f);
    EXPECT_EQ(stat.Exponent, 1.5f);
    EXPECT_EQ(stat.Calculation, AdvancedStat::e_Calculation::Exponentional);
    EXPECT_TRUE(stat.Rounded);
    EXPECT_EQ(stat.MinValue, 2);
    EXPECT_EQ(stat.MaxLevel, 30);
    // Loading sets the configuration only; no level has been calculated yet.
    EXPECT_EQ(stat.Level(), 0);
}

TEST(AdvancedStatContent, AbsentFieldsKeepTheirDefaults)
{
    const auto loaded = Load(R"({"BaseValue": 3, "Calculation": "Add"})");
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value().BaseValue, 3);
    EXPECT_EQ(loaded.Value().Calculation, AdvancedStat::e_Calculation::Add);
    EXPECT_EQ(loaded.Value().PerLevelValue, 0);
    EXPECT_FALSE(loaded.Value().Rounded);
    // Zero means no cap. It is the default, but a file may not state it.
    EXPECT_EQ(loaded.Value().MaxLevel, 0);
}

struct ErrorCase {
    const char* Json;
    const char* Message;
};

// Without this, GoogleTest would show a failing parameter as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.Json; }

class AdvancedStatContentErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(AdvancedStatContentErrors, NamesTheFileThePathAndWhatWasExpected)
{
    const auto loaded = Load(GetParam().Json);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.Error(), GetParam().Message);
}

// A macro, because only adjacent string literals are joined by the compiler.
#define FILE_NAME "content/tower_stats.json: "

INSTANTIATE_TEST_SUITE_P(
    Cases, AdvancedStatContentErrors,
    testing::Values(ErrorCase{R"({"BaseValue": "ten"})",
                              FILE_NAME "BaseValue: expected a number from -1000000000 to 1000000000"},
                    ErrorCase{R"({"Calculation": "Multiply"})",
                              FILE_NAME "Calculation: expected Percentage, Add or Exponentional"},
                    ErrorCase{R"({"Calculation": 1})", FILE_NAME "Calculation: expected Percentage, Add or Exponentional"},
                    ErrorCase{R"({"Rounded": 1})", FILE_NAME "Rounded: expected true or false"},
                    ErrorCase{R"({"MaxLevel": 2.5})", FILE_NAME "MaxLevel: expected a whole number from 1 to 1000000"},
                    ErrorCase{R"({"MaxLevel": null})", FILE_NAME "MaxLevel: expected a whole number from 1 to 1000000"},
                    // A cap of 0 would read as no cap at all.
                    ErrorCase{R"({"MaxLevel": 0})", FILE_NAME "MaxLevel: expected a whole number from 1 to 1000000"},
                    ErrorCase{R"({"PerLevelValue": 1e12})",
                              FILE_NAME "PerLevelValue: expected a number from -1000000000 to 1000000000"},
                    ErrorCase{R"({"Exponent": -1})", FILE_NAME "Exponent: expected a number from 0 to 5"}));

TEST(AdvancedStatContent, UnknownFieldsAreWarnedAboutAndIgnored)
{
    // The sink has to be in place before the load, and it is declared before the scope that refers
    // to it.
    Eng::CaptureLogSink log;
    Eng::ScopedLogSink scope(log);
    const auto loaded = Load(R"({"BaseValue": 1, "BaseValu": 2})");
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value().BaseValue, 1);
    EXPECT_EQ(log.Lines(Eng::e_LogLevel::Warning),
              std::vector<std::string>{"content/tower_stats.json: BaseValu: unknown field (ignored)"});
}

} // namespace
