#pragma once
// Starts of the game on one save: each Start builds an engine over the same in-memory store and the
// same manual wall clock, with both real scene builders over the small test content and the shipped
// content/shop.json, and opens the menu; Stop ends the process. Between two starts the test may
// move the wall clock, as time passes while the game is closed. Header-only, for the economy tests.

#include "gameplay/RunSceneFixture.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/shop/EconomyContent.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "support/HeadlessEngine.h"
#include "ui/menu/GUIMenuManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/WallClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace KavTest {

inline Kav::Metagame::Shop::EconomyContent ShippedEconomy()
{
    auto result = Kav::Metagame::Shop::LoadEconomyContent(KAV_CONTENT_DIR);
    EXPECT_TRUE(result.Ok()) << result.Error();
    return result.Ok() ? std::move(result).Value() : Kav::Metagame::Shop::EconomyContent{};
}

class EconomyFixture : public ::testing::Test {
protected:
    static constexpr int MENU_SCENE = 0;
    static constexpr int RUN_SCENE = 1;
    static constexpr double MENU_READY_SECONDS = 1.0;

    Eng::MemoryPreferenceStore Store;
    Eng::ManualWallClock Clock{DefaultTestTime()};
    Eng::CaptureLogSink Log;
    Eng::ScopedLogSink LogScope{Log};
    Kav::Gameplay::RunContent Content = TestRunContent();

    EconomyFixture() { Content.Economy = ShippedEconomy(); }
    ~EconomyFixture() override { Stop(); }

    // The game starts on the save and shows the menu.
    void Start(uint32_t seed = 12345)
    {
        Stop();
        Store.SetInt("Tutorial_1", 3);
        Eng::EngineConfig config;
        config.Preferences = &Store;
        config.WallClock = &Clock;
        config.ClockFollowingRealTime = &Clock;
        config.Seed = seed;
        m_Engine = std::make_unique<Eng::Engine>(config);
        m_Engine->RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) { Kav::Metagame::BuildMenuScene(engine, Content); });
        m_Engine->RegisterScene(RUN_SCENE, [this](Eng::Engine& engine) { Kav::Gameplay::BuildRunScene(engine, Content); });
        m_Engine->LoadScene(MENU_SCENE);
        Advance(MENU_READY_SECONDS);
        ASSERT_TRUE(Kav::Metagame::MetagameManager::Instance && Kav::Metagame::MetagameManager::Instance->IsInitialized());
    }
    // The process ends.
    void Stop() { m_Engine.reset(); }

    void Advance(double seconds, double step = 1.0 / 60.0)
    {
        const auto whole = static_cast<long long>(seconds / step + 1e-9);
        for (long long i = 0; i < whole; ++i)
            m_Engine->Tick(step);
        const double remainder = seconds - static_cast<double>(whole) * step;
        if (remainder > 1e-9)
            m_Engine->Tick(remainder);
    }
    Eng::Engine& Engine() { return *m_Engine; }

    void PressPlay()
    {
        Kav::Metagame::GUI::GUIMenuManager::Instance->OnPlayButton();
        Advance(0.5);
        ASSERT_EQ(m_Engine->ActiveScene(), RUN_SCENE);
    }

private:
    std::unique_ptr<Eng::Engine> m_Engine;
};

} // namespace KavTest
