// Two game processes on one cloud account, against a real kav-cloud on loopback: the first pushes
// its progress; the second, on a fresh save of its own, joins the account with the first one's
// recovery code, is offered the conflict, takes the cloud copy and restarts on it; the device
// copy it replaced comes back from its backup. Each machine keeps the account's recovery code
// (the server tells it only when it makes one or is sent it) and shows it again. On SQLite, and on PostgreSQL under
// scripts/with-postgres (KAV_CLOUD_PG_URI).

#include "cloud/SaveBackup.h"
#include "engine/DataDirectory.h"
#include "engine/SqlitePreferenceStore.h"
#include "server/drive/ServerProcess.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

using Kav::Metagame::Cloud::SaveBackup;

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// kav-sim with its log on the same output, so the test reads both.
KavTest::ProgramRun Sim(const std::filesystem::path& dataDir, const std::string& options, int runs = 1)
{
    return KavTest::RunProgram(std::string(KAV_SIM_PATH) + " --data-dir " + Quoted(dataDir) + " --runs " +
                               std::to_string(runs) + " --speed 5 " + options + " 2>&1");
}

struct Saved {
    int32_t GamesPlayed = -1;
};

// The save of a machine between two of its processes. Not through the host's opening, which locks the
// save for the rest of this test process and would keep the next game process out.
std::unique_ptr<Eng::SqlitePreferenceStore> OpenBetweenRuns(const std::filesystem::path& dataDir, std::string& error)
{
    return Eng::SqlitePreferenceStore::Open(dataDir / Eng::PREFERENCE_STORE_FILE_NAME, error);
}

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Saved ReadSave(const std::filesystem::path& dataDir)
{
    std::string error;
    auto store = OpenBetweenRuns(dataDir, error);
    EXPECT_TRUE(store) << error;
    if (!store)
        return {};
    return {store->GetInt("GamesPlayed_1", -1)};
}

class CloudEndToEndTest : public ::testing::Test {
protected:
    void PlayOnTwoMachines(const std::string& database)
    {
        Kav::Server::ServerProcess server;
        std::string error;
        ASSERT_TRUE(server.Start(KAV_CLOUD_PATH, {"--host", "127.0.0.1", "--port", "0", "--db", database}, error))
            << error;
        const std::string cloud = " --cloud " + server.Url();

        // The first machine has played (its tutorial done), then turns cloud saving on.
        ASSERT_EQ(Sim(First.Path(), "", 2).ExitCode, 0);
        {
            std::string openError;
            auto store = OpenBetweenRuns(First.Path(), openError);
            ASSERT_TRUE(store) << openError;
            store->SetInt("Tutorial_1", 3);
            store->Save();
        }
        const KavTest::ProgramRun first = Sim(First.Path(), cloud + " --cloud-show-recovery");
        ASSERT_EQ(first.ExitCode, 0) << first.Output;
        EXPECT_NE(first.Output.find("No cloud data found"), std::string::npos) << first.Output;
        EXPECT_NE(first.Output.find("Successfully saved gameData:"), std::string::npos) << first.Output;
        std::smatch code;
        const std::regex codeLine("cloud recovery code ([0-9A-Z-]+)");
        ASSERT_TRUE(std::regex_search(first.Output, code, codeLine)) << first.Output;
        const Saved pushed = ReadSave(First.Path());
        ASSERT_GT(pushed.GamesPlayed, 1);

        // The second machine starts fresh on the same account and takes the cloud copy; its player
        // types the code in lower case, without the dashes.
        std::string typed;
        for (char c : code[1].str())
            if (c != '-')
                typed.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        const KavTest::ProgramRun second =
            Sim(Second.Path(), cloud + " --cloud-recovery " + typed + " --cloud-choice cloud");
        ASSERT_EQ(second.ExitCode, 0) << second.Output;
        EXPECT_NE(second.Output.find("Received cloud data has higher game progress"), std::string::npos)
            << second.Output;
        const std::regex offer("Save conflict offered: cloud copy \\(gold [0-9]+, gems [0-9]+, games played " +
                               std::to_string(pushed.GamesPlayed) + ",.*device copy \\(gold 0, gems 0, games played 0");
        EXPECT_TRUE(std::regex_search(second.Output, offer)) << second.Output;
        EXPECT_NE(second.Output.find("User has loaded cloud save"), std::string::npos) << second.Output;
        EXPECT_EQ(second.Output.find(code[1].str()), std::string::npos) << "the recovery code is never logged";
        EXPECT_EQ(second.Output.find(typed), std::string::npos) << "the recovery code is never logged";
        // It keeps the code in the form the first machine shows it.
        EXPECT_NE(ReadText(Second.Path() / "cloud-recovery-code").find(" " + code[1].str() + "\n"), std::string::npos);
        // Restarted on the cloud copy, then played its one run on it.
        EXPECT_EQ(ReadSave(Second.Path()).GamesPlayed, pushed.GamesPlayed + 1);

        // Its own device copy (a fresh save) comes back from the backup.
        const auto backups = SaveBackup::ListBackups(Second.Path() / SaveBackup::FOLDER_NAME);
        ASSERT_EQ(backups.size(), 1u);
        const KavTest::ProgramRun restored = Sim(Second.Path(), "--restore-backup " + Quoted(backups.front()));
        ASSERT_EQ(restored.ExitCode, 0) << restored.Output;
        EXPECT_NE(restored.Output.find("Device copy restored from"), std::string::npos) << restored.Output;
        EXPECT_EQ(ReadSave(Second.Path()).GamesPlayed, 1) << "the fresh save again, with the run just played";

        // The first machine signs in again: the server answers without the code, the kept one shows.
        const KavTest::ProgramRun again = Sim(First.Path(), cloud + " --cloud-show-recovery");
        ASSERT_EQ(again.ExitCode, 0) << again.Output;
        EXPECT_NE(again.Output.find("cloud recovery code " + code[1].str() + "\n"), std::string::npos) << again.Output;

        EXPECT_EQ(server.Stop(), 0);
    }

    KavTest::TempDir First;
    KavTest::TempDir Second;
    KavTest::TempDir Cloud;
};

TEST_F(CloudEndToEndTest, SecondMachineTakesTheFirstOnesProgressFromSqlite)
{
    PlayOnTwoMachines("sqlite:" + (Cloud.Path() / "cloud.db").string());
}

TEST_F(CloudEndToEndTest, SecondMachineTakesTheFirstOnesProgressFromPostgres)
{
    const char* uri = std::getenv("KAV_CLOUD_PG_URI");
    if (!uri || !*uri)
        GTEST_SKIP() << "KAV_CLOUD_PG_URI is not set (scripts/with-postgres sets it)";
    PlayOnTwoMachines(uri);
}

} // namespace
