#pragma once
// A headless engine with both real scene builders registered (0 the menu, 1 the run) over small test
// content, and the start-up's steps recorded in order. Header-only: used by the state and currency
// tests of the metagame test program.

#include "gameplay/RunSceneFixture.h"
#include "engine/camera/VirtualCamera.h"
#include "metagame/cameras/CameraManager.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"
#include "support/HeadlessEngine.h"
#include "ui/menu/GUIMenuManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace KavTest {

class MenuSceneFixture : public EngineFixture {
protected:
    static constexpr int MENU_SCENE = 0;
    static constexpr int RUN_SCENE = 1;
    // The start-up's awaited tasks resume one frame after completing; the book opens 0.5 s later.
    static constexpr double MENU_READY_SECONDS = 1.0;
    static constexpr int TUTORIAL_FINISHED = 3;

    Kav::Gameplay::RunContent Content = TestRunContent();
    std::vector<std::string> Trace;

    MenuSceneFixture()
    {
        Kav::Metagame::StartUpTrace::SetRecorder([this](std::string_view step) { Trace.emplace_back(step); });
        Engine().RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) { Kav::Metagame::BuildMenuScene(engine, Content); });
        Engine().RegisterScene(RUN_SCENE, [this](Eng::Engine& engine) { Kav::Gameplay::BuildRunScene(engine, Content); });
    }
    ~MenuSceneFixture() override { Kav::Metagame::StartUpTrace::SetRecorder({}); }

    Eng::MemoryPreferenceStore& Store() { return Headless.Store(); }

    // The saved phase the next launch finds.
    void SaveTutorialPhase(int phase) { Store().SetInt("Tutorial_1", phase); }
    // The process starts: the engine builds the menu scene.
    void Launch() { Engine().LoadScene(MENU_SCENE); }
    // A returning player's launch, up to the menu standing.
    void LaunchToMenu()
    {
        SaveTutorialPhase(TUTORIAL_FINISHED);
        Launch();
        Advance(MENU_READY_SECONDS);
        ASSERT_TRUE(Metagame() && Metagame()->IsInitialized());
    }
    // Play in the menu, then the fade, then the run scene.
    void PressPlay()
    {
        ASSERT_NE(Menu(), nullptr);
        Menu()->OnPlayButton();
        Advance(0.5);
        ASSERT_EQ(Engine().ActiveScene(), RUN_SCENE);
    }
    // The run's way back to the menu, up to the menu standing.
    void LeaveRun()
    {
        ASSERT_NE(Kav::Gameplay::GameplayManager::Instance, nullptr);
        Kav::Gameplay::GameplayManager::Instance->LoadToMenu(false);
        Advance(0.5 + MENU_READY_SECONDS);
        ASSERT_EQ(Engine().ActiveScene(), MENU_SCENE);
    }

    // The menu camera live now: "BookClosedCamera", "BookOpenCamera" or "MenuCamera".
    bool LiveMenuCameraIs(const std::string& name)
    {
        const Kav::Metagame::CameraManager* cameras = Kav::Metagame::CameraManager::Instance;
        const Eng::GameObject* camera = Engine().Find("MenuCameraManager/" + name);
        return cameras && camera && cameras->CurrentCamera() == camera->GetComponent<Eng::VirtualCamera>();
    }

    static Kav::Metagame::MetagameManager* Metagame() { return Kav::Metagame::MetagameManager::Instance; }
    static Kav::Metagame::GUI::GUIMenuManager* Menu() { return Kav::Metagame::GUI::GUIMenuManager::Instance; }
    // The menu scene's screen, also before it has initialised (and published Instance).
    Kav::Metagame::GUI::GUIMenuManager* MenuScreen()
    {
        const Eng::GameObject* screen = Engine().Find("GUIMenu");
        return screen ? screen->GetComponent<Kav::Metagame::GUI::GUIMenuManager>() : nullptr;
    }
    static Kav::Metagame::PersistantData* Registry() { return Kav::Metagame::PersistantData::Instance; }
};

} // namespace KavTest
