// The save across processes, with the real simulator: a killed game keeps the kit's answers (the
// kit's store is written in the frame it changes, not only at pause or quit); one process per save
// (a second game on the same data directory is refused while the first runs, and allowed once the
// first was killed, which leaves no stale lock); a read-only save is refused with one line, also
// when the tests run as root.

#include "app/host/HostStartUp.h"
#include "engine/SaveLock.h"
#include "engine/SqlitePreferenceStore.h"
#include "kit/save/SaveGameHelper.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "' "; }

KavTest::ProgramRun RunSim(const std::string& arguments)
{
    return KavTest::RunProgram(std::string(KAV_SIM_PATH) + " " + arguments + " 2>&1 >/dev/null");
}

// A simulator running in the background on a data directory, playing many runs; killed with
// SIGKILL when the test says so (or at the end of the test).
class BackgroundSim {
public:
    explicit BackgroundSim(const fs::path& dataDir)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::dup2(ends[1], STDERR_FILENO);
            if (const int nothing = ::open("/dev/null", O_WRONLY); nothing >= 0)
                ::dup2(nothing, STDOUT_FILENO);
            ::close(ends[0]);
            ::close(ends[1]);
            const std::string dir = dataDir.string();
            const char* argv[] = {KAV_SIM_PATH, "--data-dir", dir.c_str(), "--runs", "1000", "--speed", "5", nullptr};
            ::execv(KAV_SIM_PATH, const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::close(ends[1]);
        m_Output = ends[0];
    }
    ~BackgroundSim()
    {
        Kill();
        if (m_Output >= 0)
            ::close(m_Output);
    }
    BackgroundSim(const BackgroundSim&) = delete;
    BackgroundSim& operator=(const BackgroundSim&) = delete;

    // Reads its progress lines until one contains text; false when it ended or the bounded wait ran out.
    bool WaitFor(const std::string& text)
    {
        constexpr int MAX_WAITS = 1200; // of 100 ms each
        char buffer[4096];
        for (int wait = 0; wait < MAX_WAITS; ++wait) {
            if (m_Seen.find(text) != std::string::npos)
                return true;
            pollfd ready{m_Output, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0)
                continue;
            const ssize_t count = ::read(m_Output, buffer, sizeof buffer);
            if (count <= 0)
                return false;
            m_Seen.append(buffer, static_cast<std::size_t>(count));
        }
        return false;
    }
    const std::string& Seen() const { return m_Seen; }

    // True when it died of the signal, as a player's killed game does.
    bool Kill()
    {
        if (m_Pid <= 0)
            return false;
        ::kill(m_Pid, SIGKILL);
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_Pid = -1;
    int m_Output = -1;
    std::string m_Seen;
};

nlohmann::json KitStore(const fs::path& dataDir)
{
    std::string error;
    auto store = Eng::SqlitePreferenceStore::Open(dataDir / "prefs.sqlite3", error);
    EXPECT_TRUE(store) << error;
    if (!store)
        return {};
    const std::string text = store->GetString(KestrovaHelper::SaveGameHelper::SAVE_GAME_KEY, "");
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(SaveProcessTest, AKilledGameKeepsTheKitsAnswers)
{
    KavTest::TempDir dir;
    const fs::path data = dir / "save";
    std::string mode;
    {
        BackgroundSim game(data);
        // In the second run: the kit chose the A/B mode at start-up, long before; the game's own
        // keys (games played) were written when the first run ended.
        ASSERT_TRUE(game.WaitFor("run 2/1000")) << game.Seen();
        ASSERT_TRUE(game.Kill());
        const nlohmann::json kit = KitStore(data);
        ASSERT_TRUE(kit.is_object()) << "the kit's store was not written before the kill";
        ASSERT_TRUE(kit.contains("AbHelperMode")) << kit.dump();
        mode = kit["AbHelperMode"].get<std::string>();
    }
    // The next start keeps the player's group instead of drawing a new one.
    ASSERT_EQ(RunSim("--runs 1 --speed 5 --data-dir " + Quoted(data)).ExitCode, 0);
    const nlohmann::json after = KitStore(data);
    ASSERT_TRUE(after.is_object() && after.contains("AbHelperMode")) << after.dump();
    EXPECT_EQ(after["AbHelperMode"], mode);
}

TEST(SaveProcessTest, ASecondGameOnTheSaveIsRefusedWhileTheFirstRunsAndAllowedAfterItWasKilled)
{
    KavTest::TempDir dir;
    const fs::path data = dir / "save";
    BackgroundSim first(data);
    ASSERT_TRUE(first.WaitFor("run 1/1000")) << first.Seen();

    const KavTest::ProgramRun second = RunSim("--runs 1 --speed 5 --data-dir " + Quoted(data));
    EXPECT_EQ(second.ExitCode, Kav::App::START_UP_FAILED_EXIT_CODE);
    EXPECT_NE(second.Output.find("is in use by another process"), std::string::npos) << second.Output;
    EXPECT_NE(second.Output.find(data.string()), std::string::npos) << second.Output;
    EXPECT_EQ(std::count(second.Output.begin(), second.Output.end(), '\n'), 1) << second.Output;

    // The system drops the lock with the killed process: nothing stale is left to clear by hand.
    ASSERT_TRUE(first.Kill());
    const KavTest::ProgramRun after = RunSim("--runs 1 --speed 5 --data-dir " + Quoted(data));
    EXPECT_EQ(after.ExitCode, 0) << after.Output;
}

TEST(SaveProcessTest, TheLockIsTheProcesssOwnAndTakingItAgainSucceeds)
{
    KavTest::TempDir dir;
    std::string error;
    ASSERT_TRUE(Eng::SaveLock::AcquireForProcess(dir / "save", error)) << error;
    EXPECT_TRUE(Eng::SaveLock::AcquireForProcess(dir / "save", error)) << error;
    EXPECT_TRUE(fs::exists(dir / "save" / std::string(Eng::SaveLock::LOCK_FILE_NAME)));
    // A simulator on the save this process holds is the second process.
    const KavTest::ProgramRun other = RunSim("--runs 1 --data-dir " + Quoted(dir / "save"));
    EXPECT_EQ(other.ExitCode, Kav::App::START_UP_FAILED_EXIT_CODE) << other.Output;
    EXPECT_NE(other.Output.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << other.Output;
}

struct ReadOnlyCase {
    const char* Name;
    // Makes the save read-only; returns what the line must name.
    std::function<fs::path(const fs::path& data)> Prepare;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.Name; }

class ReadOnlySaveTest : public testing::TestWithParam<ReadOnlyCase> {};

// Root passes every permission check, so the game looks at the mode itself: whoever made the save
// read-only meant it.
TEST_P(ReadOnlySaveTest, IsRefusedWithOneLineEvenForRoot)
{
    KavTest::TempDir dir;
    const fs::path data = dir / "save";
    ASSERT_EQ(RunSim("--runs 1 --speed 5 --data-dir " + Quoted(data)).ExitCode, 0);
    const fs::path named = GetParam().Prepare(data);
    const auto before = fs::last_write_time(data / "prefs.sqlite3");

    const KavTest::ProgramRun run = RunSim("--runs 1 --speed 5 --data-dir " + Quoted(data));

    std::error_code ignored;
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(data / "prefs.sqlite3", fs::perms::owner_write, fs::perm_options::add, ignored);
    EXPECT_EQ(run.ExitCode, Kav::App::START_UP_FAILED_EXIT_CODE);
    EXPECT_NE(run.Output.find("read-only"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find(named.string()), std::string::npos) << run.Output;
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
    EXPECT_EQ(fs::last_write_time(data / "prefs.sqlite3"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ReadOnlySaveTest,
    testing::Values(ReadOnlyCase{"File",
                                 [](const fs::path& data) {
                                     fs::permissions(data / "prefs.sqlite3", fs::perms::owner_read |
                                                                                  fs::perms::group_read |
                                                                                  fs::perms::others_read);
                                     return data / "prefs.sqlite3";
                                 }},
                    ReadOnlyCase{"Folder",
                                 [](const fs::path& data) {
                                     fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
                                     return data;
                                 }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
