// No loop of the automatic player spins without bound within a frame: with prices that cost
// nothing (content the loaders refuse, but effects and rounding can still make a price vanish) a
// purchase no longer lowers the exp, and the player stops buying for that frame instead of
// buying for ever. A broken guard hangs this test until ctest's time-out fails it.

#include "app/host/HostStartUp.h"
#include "app/host/KitServices.h"
#include "app/sim/AutoPlayer.h"
#include "app/sim/Simulator.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Kav::App::Sim::Simulator;

class CountingLogSink final : public Eng::ILogSink {
public:
    void Write(Eng::e_LogLevel level, std::string_view line) override
    {
        if (level == Eng::e_LogLevel::Warning && line.find("did not lower the exp") != std::string_view::npos)
            ++FreeUpgrades;
    }
    int FreeUpgrades = 0;
};

TEST(AutoPlayerLoopTest, FreeUpgradesStopTheBuyingForTheFrame)
{
    Kav::App::GameContent content;
    ASSERT_EQ(Kav::App::LoadGameContent(KAV_CONTENT_DIR, content), "");
    // What an empty "BaseExpPrice": {} gave before the loaders refused it: every exp price 0.
    content.Run.TowerStats.BaseExpPrice = Kav::Core::Stats::AdvancedStat{};
    Kav::App::ConnectKitServices(content, KAV_CONTENT_DIR, {}, Kav::App::e_KitHostMode::Headless);

    CountingLogSink log;
    Eng::ScopedLogSink scope(log);
    Eng::MemoryPreferenceStore save;
    Simulator::Settings settings;
    settings.Seed = 3;
    settings.Speed = 5.0f;
    settings.Step = 0.05;
    settings.MaxGameSeconds = 60.0;
    auto simulator = std::make_unique<Simulator>(content, save, settings);
    const auto result = simulator->PlayRun();
    simulator.reset();
    Kav::App::DisconnectKitServices();

    EXPECT_GT(log.FreeUpgrades, 0);
    // At most a frame's worth of purchases per frame: the run went on and ended.
    EXPECT_GT(result.GameSeconds, 0.0);
    EXPECT_GT(result.UpgradesBought, 0);
}

} // namespace
