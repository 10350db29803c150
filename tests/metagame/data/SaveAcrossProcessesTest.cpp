// A save written by one process is read back the same by the next, with the SQLite store on disk:
// a forked child plays and exits, the parent then opens the same file as the next start would.

#include "metagame/data/PlayerDataFixture.h"
#include "support/TempDir.h"

#include "core/systems/TimeSystem.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SqlitePreferenceStore.h"
#include "engine/WallClock.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/QuestsData.h"
#include "metagame/data/TowerStatsData.h"

#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Kav::Metagame::PlayerCloudData;
using e_CurrencyType = Kav::Metagame::CurrenciesData::e_CurrencyType;

// One start of the game on the store file: an engine over it, the sections loaded.
class GameStart {
public:
    explicit GameStart(const std::filesystem::path& file, uint32_t seed)
        : m_Clock(KavTest::DefaultTestTime()), m_LogScope(m_Log)
    {
        std::string error;
        m_Store = Eng::SqlitePreferenceStore::Open(file, error);
        if (!m_Store)
            return;
        Eng::EngineConfig config;
        config.Preferences = m_Store.get();
        config.WallClock = &m_Clock;
        config.Seed = seed;
        m_Engine = std::make_unique<Eng::Engine>(config);
        PlayerCloudData::ClearSlots();
        PlayerCloudData::SetCatalogue(KavTest::TestCatalogue());
        PlayerCloudData::LoadLocalData();
    }
    ~GameStart()
    {
        PlayerCloudData::ClearSlots();
        m_Engine.reset();
    }

    bool Started() const { return m_Engine != nullptr; }

    static std::string CloudTexts()
    {
        std::string texts;
        for (auto key : PlayerCloudData::CLOUD_KEYS)
            texts += std::string(key) + "=" + PlayerCloudData::ToCloudText(key) + "\n";
        return texts;
    }

private:
    Eng::ManualWallClock m_Clock;
    Eng::CaptureLogSink m_Log;
    Eng::ScopedLogSink m_LogScope;
    std::unique_ptr<Eng::SqlitePreferenceStore> m_Store;
    std::unique_ptr<Eng::Engine> m_Engine;
};

// The child's whole life: play, record what it saved, exit without running the parent's tests.
[[noreturn]] void PlayAndExit(const std::filesystem::path& file, const std::filesystem::path& record)
{
    int status = 1;
    {
        GameStart start(file, 777);
        if (start.Started()) {
            PlayerCloudData::Currencies()->SaveCurrency(e_CurrencyType::Gold, 4321);
            PlayerCloudData::Currencies()->SaveCurrency(e_CurrencyType::SuperSpeeds, 2);
            PlayerCloudData::TowerStats()->SaveTowerStat(Kav::Metagame::Towers::e_TowerStats::Range, 3);
            PlayerCloudData::Cards()->SaveCardLevel("IceShard", 2);
            PlayerCloudData::Cards()->SaveCardEquipSlotIndex("IceShard", 0);
            PlayerCloudData::Monetization()->SaveCapCount("SuperSpeed", 2, true);
            PlayerCloudData::Quests()->SaveQuestState("AllDailies", 1);
            PlayerCloudData::Game()->AddGamesPlayed();
            PlayerCloudData::Game()->AddTotalGameTime(95);
            PlayerCloudData::Game()->SaveBoosterTime(
                "ExpBlessing", Kav::Core::Systems::TimeSystem::GetFutureTimeString(1800));
            PlayerCloudData::Game()->SaveChapterRewardAsClaimed(1, 1);
            std::ofstream out(record, std::ios::binary);
            out << GameStart::CloudTexts();
            status = out ? 0 : 2;
        }
    }
    _exit(status);
}

TEST(SaveAcrossProcessesTest, TheNextProcessReadsBackTheSameSave)
{
    KavTest::TempDir folder;
    const auto file = folder / "prefs.sqlite3";
    const auto record = folder / "saved.txt";

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
        PlayAndExit(file, record);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::ifstream in(record, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_NE(saved.find("4321"), std::string::npos);

    // A different seed: a redrawn chest seed would show as a difference.
    GameStart next(file, 1);
    ASSERT_TRUE(next.Started());
    EXPECT_EQ(GameStart::CloudTexts(), saved);
    EXPECT_FALSE(PlayerCloudData::Monetization()->HasChanged);
    EXPECT_EQ(PlayerCloudData::Cards()->FindCard("IceShard")->EquipSlotIndex, 0);
}

} // namespace
