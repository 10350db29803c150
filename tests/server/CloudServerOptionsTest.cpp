// The kav-cloud command line: the defaults, each option reaching its setting, and every bad value
// refused with the option named.

#include "server/CloudServerOptions.h"

#include <gtest/gtest.h>

namespace {

using namespace Kav::Server;

// An empty argument list is valid and must leave the limits usable: 262144 bytes for a value,
// 2097152 for a request, and 16 entries or keys per call.
TEST(CloudServerOptionsTest, NoArgumentsGiveTheDefaults)
{
    CloudServerOptions options;
    std::string error;
    ASSERT_TRUE(ParseCloudServerOptions({}, options, error)) << error;
    EXPECT_EQ(options.Host, "127.0.0.1");
    EXPECT_EQ(options.Database, "sqlite:kav-cloud.db");
    EXPECT_EQ(options.Limits.MaxValueBytes, 256u * 1024u);
    EXPECT_EQ(options.Limits.MaxRequestBytes, 2u * 1024u * 1024u);
    EXPECT_EQ(options.Limits.MaxEntriesPerSave, 16u);
    EXPECT_EQ(options.Limits.MaxKeysPerLoad, 16u);
    EXPECT_FALSE(options.Help);
}

TEST(CloudServerOptionsTest, EachOptionSetsItsValue)
{
    CloudServerOptions options;
    std::string error;
    // Neighbouring options get different numbers, so a value stored in the wrong field shows. The
    // zeros for the port and the sign-in rate are accepted values, and --help stands last because
    // it takes no value.
    ASSERT_TRUE(ParseCloudServerOptions({"--host", "0.0.0.0", "--port", "0", "--db", "postgresql://u@h:5/d",
                                         "--threads", "4", "--max-value-bytes", "10", "--max-request-bytes", "20",
                                         "--max-entries", "3", "--max-load-keys", "5", "--max-account-keys", "7",
                                         "--account-rate", "1.5", "--account-burst", "9", "--signin-rate", "0",
                                         "--signin-burst", "2", "--session-days", "2", "--help"},
                                        options, error))
        << error;
    EXPECT_EQ(options.Host, "0.0.0.0");
    EXPECT_EQ(options.Port, 0);
    EXPECT_EQ(options.Database, "postgresql://u@h:5/d");
    EXPECT_EQ(options.Threads, 4u);
    EXPECT_EQ(options.Limits.MaxValueBytes, 10u);
    EXPECT_EQ(options.Limits.MaxRequestBytes, 20u);
    EXPECT_EQ(options.Limits.MaxEntriesPerSave, 3u);
    EXPECT_EQ(options.Limits.MaxKeysPerLoad, 5u);
    EXPECT_EQ(options.Limits.MaxKeysPerAccount, 7u);
    EXPECT_DOUBLE_EQ(options.Limits.AccountRatePerMinute, 1.5);
    EXPECT_DOUBLE_EQ(options.Limits.AccountBurst, 9.0);
    EXPECT_DOUBLE_EQ(options.Limits.SignInRatePerMinute, 0.0);
    EXPECT_DOUBLE_EQ(options.Limits.SignInBurst, 2.0);
    // The option counts days and the limit counts seconds: 2 days become 172800.
    EXPECT_EQ(options.Limits.SessionLifetimeSeconds, 2 * 86400);
    EXPECT_TRUE(options.Help);
}

TEST(CloudServerOptionsTest, BadCommandLinesAreRefusedNamingTheOption)
{
    // Named is the text the error message must contain: the option itself, or the stray word when
    // there is no option.
    struct Case {
        std::vector<std::string> Arguments;
        const char* Named;
    };
    // 65536 is one above the highest port, 80x has a number followed by a letter, and the lone
    // --port lacks its value. The nan row matters because every ordering comparison with NaN is
    // false, so a check for negative rates alone would let it through. An unknown option is
    // refused even when a value follows it.
    const Case cases[] = {
        {{"--port", "65536"}, "--port"},
        {{"--port", "-1"}, "--port"},
        {{"--port", "80x"}, "--port"},
        {{"--port"}, "--port"},
        {{"--threads", "0"}, "--threads"},
        {{"--max-value-bytes", ""}, "--max-value-bytes"},
        {{"--account-rate", "-2"}, "--account-rate"},
        {{"--signin-rate", "nan"}, "--signin-rate"},
        {{"--host", ""}, "--host"},
        {{"--verbose", "1"}, "--verbose"},
        {{"stray"}, "stray"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that neither settings nor an error message carry over from the
        // case before.
        CloudServerOptions options;
        std::string error;
        EXPECT_FALSE(ParseCloudServerOptions(c.Arguments, options, error)) << c.Named;
        EXPECT_NE(error.find(c.Named), std::string::npos) << error;
    }
}

}  // namespace
