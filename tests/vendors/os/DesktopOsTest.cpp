// The desktop's OS services: a device id that stays, values from settings and the kernel, the
// boot-time clock, and links handed to the opener only for web and mail schemes, never through a
// shell.

#include "engine/Log.h"
#include "support/TempDir.h"
#include "vendors/os/DesktopOs.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <sys/utsname.h>

using Vendors::DesktopOs;
using Vendors::DesktopOsSettings;

namespace {

// A file that cannot be opened gives an empty string and no error, so a comparison with the
// expected text then fails by itself.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class DesktopOsTest : public ::testing::Test {
protected:
    // The spawn function is replaced by one that notes the arguments and reports success, so no
    // program is started. It captures the fixture, so a DesktopOs built from these settings must
    // not be used after the test object is gone.
    DesktopOsSettings Settings(const std::filesystem::path& folder)
    {
        DesktopOsSettings settings;
        settings.DataDirectory = folder;
        settings.Spawn = [this](const std::vector<std::string>& arguments) {
            Spawned.push_back(arguments);
            return true;
        };
        return settings;
    }

    KavTest::TempDir Folder;
    std::vector<std::vector<std::string>> Spawned;
    // Has to come before the scope below, which refers to it: members are destroyed in reverse
    // order, so the scope ends while the sink still exists.
    Eng::CaptureLogSink Log;
    Eng::ScopedLogSink LogScope{Log};
};

TEST_F(DesktopOsTest, TheDeviceIdIsMadeOnFirstUseAndStaysTheSameForLaterInstances)
{
    const auto folder = Folder.Path() / "nested" / "kav";
    const auto file = folder / DesktopOs::DEVICE_ID_FILE_NAME;
    std::string first;
    {
        // The inner block destroys this instance before the next one is made, so the later
        // instance can only know the id from the file.
        DesktopOs os(Settings(folder));
        EXPECT_FALSE(std::filesystem::exists(file)) << "made before it was asked for";
        first = os.DeviceId();
        EXPECT_EQ(os.DeviceId(), first);
    }
    // The id is 16 lower-case hexadecimal digits, and the file holds just those and a line end, 17
    // bytes in all.
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_EQ(ReadFile(file), first + "\n");

    DesktopOs again(Settings(folder));
    EXPECT_EQ(again.DeviceId(), first);
    // Only the id file is left behind, no temporary files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    // Another data folder gives another id, so the id belongs to the folder and is not worked out
    // from the machine alone.
    DesktopOs elsewhere(Settings(Folder.Path() / "other"));
    EXPECT_NE(elsewhere.DeviceId(), first);
}

TEST_F(DesktopOsTest, AnUnreadableIdFileIsReplacedByAStableNewId)
{
    Folder.WriteFile(DesktopOs::DEVICE_ID_FILE_NAME, "not an id\n");
    DesktopOs os(Settings(Folder.Path()));
    const std::string id = os.DeviceId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_TRUE(Log.Contains(Eng::e_LogLevel::Warning, "unreadable device id"));
    // A third instance reads back the id that replaced the bad text, which shows that the new id
    // was written to the file and not just kept in memory.
    EXPECT_EQ(DesktopOs(Settings(Folder.Path())).DeviceId(), id);
}

TEST_F(DesktopOsTest, AFolderThatCannotBeWrittenGivesASessionIdWithAWarning)
{
    // A regular file where the folder should be: nothing can be created below it.
    const auto blocker = Folder.WriteFile("blocker", "x");
    DesktopOs os(Settings(blocker / "kav"));
    const std::string id = os.DeviceId();
    EXPECT_EQ(id.size(), 16u);
    // Nothing could be stored, so the second call can only repeat the id that this instance
    // remembers.
    EXPECT_EQ(os.DeviceId(), id);
    EXPECT_TRUE(Log.Contains(Eng::e_LogLevel::Warning, "for this session only"));
}

TEST_F(DesktopOsTest, PackageValuesComeFromTheSettingsAndTheReleaseFromTheKernel)
{
    DesktopOsSettings settings = Settings(Folder.Path());
    settings.PackageIdentifier = "com.kav.game";
    settings.ApplicationVersion = "2.3.1";
    settings.BuildNumber = 417;
    DesktopOs os(settings);
    EXPECT_EQ(os.PackageIdentifier(), "com.kav.game");
    EXPECT_EQ(os.ApplicationVersion(), "2.3.1");
    EXPECT_EQ(os.PackageBuildNumber(), 417);
    // Settings without a build number give an empty optional, which keeps "not set" apart from a
    // build numbered 0.
    EXPECT_EQ(DesktopOs(Settings(Folder.Path())).PackageBuildNumber(), std::nullopt);

    utsname name{};
    ASSERT_EQ(::uname(&name), 0);
    EXPECT_EQ(os.OsReleaseText(), std::string(name.release));
}

TEST_F(DesktopOsTest, TheElapsedRealtimeClockCountsFromBootAndNeverGoesBack)
{
    DesktopOs os(Settings(Folder.Path()));
    timespec monotonic{};
    ::clock_gettime(CLOCK_MONOTONIC, &monotonic);
    // Whole milliseconds, with the rest cut off: 12 s and 345,678,901 ns give 12,000 + 345 =
    // 12,345.
    const int64_t monotonicMilliseconds = monotonic.tv_sec * 1000 + monotonic.tv_nsec / 1'000'000;
    // Read after the monotonic clock. In the other order, time passing between the two calls could
    // make the boot clock look behind.
    int64_t previous = os.ElapsedRealtimeMilliseconds();
    // Boot time includes suspended time, so it is never behind the monotonic clock.
    EXPECT_GE(previous, monotonicMilliseconds);
    for (int i = 0; i < 1000; ++i) {
        const int64_t now = os.ElapsedRealtimeMilliseconds();
        // Equal readings are fine, since many calls fit into one millisecond. The ASSERT stops at
        // the first step back instead of reporting up to a thousand.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

struct LinkCase {
    const char* Name;
    const char* Url;
    bool Opened;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LinkCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const LinkCase& entry, std::ostream* out) { *out << entry.Name; }

class DesktopOsLinkTest : public DesktopOsTest, public ::testing::WithParamInterface<LinkCase> {};

// Accepted rows start with https, http or mailto, in upper or lower case; refused ones have
// another scheme, none at all, or white space inside. Shell characters are no reason to refuse,
// because the link is passed on as a single argument. In a shell ${IFS} expands to white space, so
// those rows could form whole commands without containing a space.
const LinkCase LINK_CASES[] = {
    {"Https", "https://example.com/privacy", true},
    {"Http", "http://example.com/", true},
    {"Mailto", "mailto:support@example.com?subject=Hi%20there", true},
    {"UpperCaseScheme", "HTTPS://example.com/", true},
    {"ShellCharactersStayOneArgument", "https://example.com/?q=$(touch${IFS}x);rm${IFS}-rf|`id`&r=>y", true},
    {"QuotesAndSemicolons", "https://example.com/?q=';echo$IFS'x", true},
    {"File", "file:///etc/passwd", false},
    {"Javascript", "javascript:alert(1)", false},
    {"CustomHandler", "steam://run/1", false},
    {"NoScheme", "example.com/page", false},
    {"OptionLike", "--help", false},
    {"Empty", "", false},
    {"SpaceInside", "https://example.com/a b", false},
    {"NewlineInside", "https://example.com/\nfile:///etc/passwd", false},
};

TEST_P(DesktopOsLinkTest, OnlyWebAndMailLinksReachTheOpenerAsOneArgument)
{
    const LinkCase& entry = GetParam();
    DesktopOs os(Settings(Folder.Path()));
    EXPECT_EQ(os.OpenUrl(entry.Url), entry.Opened);
    if (entry.Opened) {
        ASSERT_EQ(Spawned.size(), 1u);
        // Exactly two arguments, the program and the unchanged link. Splitting, quoting or
        // escaping the link would make the list differ.
        EXPECT_EQ(Spawned[0], (std::vector<std::string>{"xdg-open", entry.Url}));
    } else {
        EXPECT_TRUE(Spawned.empty());
        // A refused link is reported once, and the opener is not called at all.
        EXPECT_EQ(Log.Count(Eng::e_LogLevel::Warning), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DesktopOsLinkTest, ::testing::ValuesIn(LINK_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

// The real spawn path with a stand-in opener program that writes down the arguments it got.
TEST_F(DesktopOsTest, TheOpenerProgramGetsTheLinkVerbatimWithoutAShell)
{
    const auto record = Folder / "arguments";
    const auto marker = Folder / "injected";
    // The script writes the number of its arguments and then the first one, each on its own line.
    // A link that arrives whole therefore gives "1" followed by the link.
    const auto opener = Folder.WriteFile("fake-opener",
                                         "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.string() + "'\n");
    // The script is started as a program, so it needs the execute permission.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    // Built by hand and not with Settings(), which would put the recording function in place of
    // the real spawn path.
    DesktopOsSettings settings;
    settings.DataDirectory = Folder.Path();
    settings.OpenerProgram = opener.string();
    DesktopOs os(settings);
    // Holds three commands that would create the marker file if a shell read the link: in $(), in
    // backticks and after a semicolon.
    const std::string url = "https://example.com/?a=1&b=$(touch${IFS}" + marker.string() + ")&c=`touch${IFS}" +
                            marker.string() + "`;touch${IFS}" + marker.string();
    ASSERT_TRUE(os.OpenUrl(url));
    // The opener is a separate process that may still be running when OpenUrl() returns, so its
    // output can be read only after this wait.
    os.WaitForOpeners();

    EXPECT_EQ(ReadFile(record), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(DesktopOsTest, AMissingOpenerProgramIsAFailureWithAWarning)
{
    DesktopOsSettings settings;
    settings.DataDirectory = Folder.Path();
    settings.OpenerProgram = (Folder / "no-such-opener").string();
    DesktopOs os(settings);
    // A link that would otherwise be accepted, so the failure comes from starting the program and
    // is already known when the call returns.
    EXPECT_FALSE(os.OpenUrl("https://example.com/"));
    EXPECT_TRUE(Log.Contains(Eng::e_LogLevel::Warning, "cannot start"));
}

} // namespace
