/*
 * Checks that log lines go to the sink installed last, that leaving a scope brings the earlier
 * sink back, and that the file sink writes bare lines.
 */
#include "engine/Log.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(LogTest, LinesReachTheInstalledSinkAsWrittenAndTheScopeRestoresThePreviousOne)
{
    Eng::CaptureLogSink outer;
    Eng::ScopedLogSink outerScope(outer);
    {
        Eng::CaptureLogSink inner;
        Eng::ScopedLogSink innerScope(inner);
        Eng::Log::Warning("No items suitable");
        Eng::Log::Exception("boom");
        EXPECT_EQ(inner.Lines(Eng::e_LogLevel::Warning), std::vector<std::string>{"No items suitable"});
        EXPECT_EQ(inner.Count(Eng::e_LogLevel::Exception), 1u);
    }
    Eng::Log::Info("after");
    EXPECT_EQ(outer.Lines(Eng::e_LogLevel::Info), std::vector<std::string>{"after"});
    // Zero warnings here shows that the inner sink did not pass its lines on to the outer one.
    EXPECT_EQ(outer.Count(Eng::e_LogLevel::Warning), 0u);
}

TEST(LogTest, TheFileSinkAppendsPlainLines)
{
    KavTest::TempDir dir;
    const auto path = dir / "kav.log";
    {
        Eng::FileLogSink sink(path.string());
        ASSERT_TRUE(sink.IsOpen());
        Eng::ScopedLogSink scope(sink);
        Eng::Log::Info("first");
        Eng::Log::Error("second");
    }
    // Read after the block has destroyed the sink, so its file is no longer being written.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "first\nsecond\n");
}

} // namespace
