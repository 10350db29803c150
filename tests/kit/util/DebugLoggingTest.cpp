// The kit's log calls reach the engine log at their level with the message unchanged.

#include "engine/Log.h"
#include "kit/util/DebugLogging.h"

#include <gtest/gtest.h>

#include <stdexcept>

using KestrovaHelper::DebugLogging;

namespace {

// Sends one message through each kind of log call and compares what reaches the engine log. The
// calls take their category either as a string or as an object of a type like this empty one, and
// both forms must give the same result: the category is gone and the level and text remain. A
// capturing sink stands in for the engine's log while the test runs.
class AdvertsCategory final : public KestrovaHelper::IDebugLogType {};

TEST(DebugLoggingTest, DropsTheCategoryAndLogsTheMessageAtItsLevel)
{
    Eng::CaptureLogSink log;
    // Declared after the sink it points to, so it is destroyed first and the sink outlives its
    // use.
    Eng::ScopedLogSink scope(log);
    const AdvertsCategory adverts;

    DebugLogging::Log("Ads", "info line");
    DebugLogging::LogWarning("Ads", "warning line");
    DebugLogging::LogError("Ads", "error line");
    DebugLogging::LogException(std::runtime_error("exception line"));
    DebugLogging::Log(adverts, "typed info");
    DebugLogging::LogWarning(adverts, "typed warning");
    DebugLogging::LogError(adverts, "typed error");

    const std::vector<Eng::LogEntry> entries = log.Entries();
    const std::vector<std::pair<Eng::e_LogLevel, std::string>> expected = {
        {Eng::e_LogLevel::Info, "info line"},        {Eng::e_LogLevel::Warning, "warning line"},
        {Eng::e_LogLevel::Error, "error line"},      {Eng::e_LogLevel::Exception, "exception line"},
        {Eng::e_LogLevel::Info, "typed info"},       {Eng::e_LogLevel::Warning, "typed warning"},
        {Eng::e_LogLevel::Error, "typed error"},
    };
    // An assertion that stops the test, because the loop indexes both lists by the expected size.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].Level, expected[i].first) << i;
        EXPECT_EQ(entries[i].Line, expected[i].second) << i;
    }
}

} // namespace
