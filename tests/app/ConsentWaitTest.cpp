// A fresh save's first launch in a region that needs consent, with the advert SDK slow to start:
// the kit shows its consent screen only once the SDK has answered, and the game waits for that
// answer before the guided first run however many frames pass meanwhile (a headless engine runs
// its frames far faster than the SDK's thread).

#include "app/host/HostStartUp.h"
#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/WallClock.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "kit/adverts/AdvertHelper.h"
#include "kit/adverts/MediationAdapter.h"
#include "kit/facade/Ravelkit.h"
#include "kit/privacy/RegionHelper.h"
#include "kit/privacy/ScriptedRegionSource.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/state/KitFacade.h"
#include "support/HeadlessEngine.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIScreenTransition.h"
#include "vendors/mediation/MediationSdkStandIn.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int MENU_SCENE = 0;
constexpr double STEP_SECONDS = 1.0 / 60.0;
// Longer than the game's limit for a kit that never gets to its screen, in frames.
constexpr int WAIT_FRAMES = 60 * 20;
// The SDK's start, in real seconds: it does not answer while the frames run.
constexpr double SDK_START_SECONDS = 3600.0;

TEST(ConsentWaitTest, TheFirstRunWaitsForASlowKitsConsentScreenWhateverTheFramesTaken)
{
    Kav::App::GameContent content;
    const std::string error = Kav::App::LoadGameContent(KAV_CONTENT_DIR, content);
    ASSERT_TRUE(error.empty()) << error;
    Eng::MemoryPreferenceStore save;
    Eng::ManualWallClock clock{KavTest::DefaultTestTime()};
    Eng::CaptureLogSink log;
    Eng::ScopedLogSink logScope{log};
    KestrovaHelper::ScriptedRegionSource region{std::string("GB")};
    KestrovaHelper::ScopedRegionSource regionScope{region};
    Kav::Core::GUI::GUICore::ClearGUICore();
    Kav::Core::GUI::GUIGroup::ResetScreenWidth();
    Kav::Core::GUI::GUIScreenTransition::ResetFirstStart();
    Kestrova::Ravelkit::SetConfiguration(content.Kit);
    Kestrova::Ravelkit::SetTemplateDirectory(KAV_CONTENT_DIR);
    auto sdk = std::make_unique<Vendors::MediationSdkStandIn>();
    sdk->SetInitialiseDelay(SDK_START_SECONDS);
    KestrovaHelper::AdvertHelper::SetPlatform(
        std::make_unique<KestrovaHelper::AdvertHelper::MediationAdapter>(std::move(sdk)));

    Eng::EngineConfig config;
    config.Preferences = &save;
    config.WallClock = &clock;
    config.ClockFollowingRealTime = &clock;
    {
        Eng::Engine game(config);
        game.RegisterScene(MENU_SCENE, [&content](Eng::Engine& engine) {
            Kav::Metagame::BuildMenuScene(engine, content.Run, nullptr, &content.Audio, &content.MenuScreen,
                                          &content.Core);
        });
        game.RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [&content](Eng::Engine& engine) {
            Kav::Gameplay::BuildRunScene(engine, content.Run, &content.Audio, &content.Core.Swipe);
        });
        game.LoadScene(MENU_SCENE);
        for (int frame = 0; frame < WAIT_FRAMES; ++frame)
            game.Tick(STEP_SECONDS);
        EXPECT_FALSE(Kav::Metagame::KitFacade::ConsentShowing()) << "the kit waits for its advert SDK";
        EXPECT_EQ(game.ActiveScene(), MENU_SCENE) << "no run starts before the consent was asked";
        EXPECT_EQ(Kav::Gameplay::GameplayManager::Instance, nullptr);
    }
    Kestrova::Ravelkit::SetConfiguration(std::nullopt);
}

} // namespace
