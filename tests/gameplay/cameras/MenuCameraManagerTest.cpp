/*
 * Checks how the menu's cameras take turns and how the vignette follows them. The fixture builds
 * the cameras from the test environment's settings, and each test must initialise the manager
 * before using it. A switch gives one camera the chosen priority, and after a frame the camera
 * brain reports which one is live. Tests compare that with the camera found by name in the scene.
 */
#include "gameplay/environment/EnvironmentRunFixture.h"

#include "engine/Engine.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "metagame/cameras/CameraManager.h"
#include "metagame/cameras/MenuCameraBuilder.h"

#include <gtest/gtest.h>

namespace {

using Kav::Metagame::CameraManager;
using Kav::Metagame::e_MenuCamera;

class MenuCameraManagerTest : public KavTest::EngineFixture {
protected:
    Kav::Metagame::MenuCameraSettings Settings = KavTest::TestEnvironmentContent().MenuCameras;
    // Members are initialised in the order they are declared, so Settings has to stay above this
    // line, which reads it.
    CameraManager& Cameras = *Kav::Metagame::BuildMenuCameras(Engine(), Settings);

    Eng::VirtualCamera* Named(const char* name)
    {
        return Engine().Find(std::string("MenuCameraManager/") + name)->GetComponent<Eng::VirtualCamera>();
    }
    Eng::VirtualCamera* Live() { return Engine().GetModule<Eng::CameraBrain>().LiveCamera(); }
};

TEST_F(MenuCameraManagerTest, StartsOnTheClosedBook)
{
    Cameras.InitializeCameraManager();
    Frames(1);
    EXPECT_EQ(CameraManager::Instance, &Cameras);
    EXPECT_EQ(Live(), Named("BookClosedCamera"));
    EXPECT_FLOAT_EQ(Cameras.VignetteIntensity(), CameraManager::DEFAULT_VIGNETTE_F);
}

TEST_F(MenuCameraManagerTest, SwitchingRaisesTheChosenCameraAndSetsTheVignette)
{
    struct Switch {
        e_MenuCamera To;
        const char* Camera;
        float Vignette;
    };
    // The steps run in order on one manager. The unknown value 7 comes straight after MenuCamera,
    // so "no change" is visible as MenuCamera staying live. Only the open book lowers the vignette
    // to 0.3.
    const Switch switches[] = {
        {e_MenuCamera::BookOpen, "BookOpenCamera", 0.3f},
        {e_MenuCamera::Menu, "MenuCamera", 0.5f},
        {static_cast<e_MenuCamera>(7), "MenuCamera", 0.5f}, // unknown: the current camera stays
        {e_MenuCamera::BookClosed, "BookClosedCamera", 0.5f},
        {e_MenuCamera::BookOpen, "BookOpenCamera", 0.3f},
    };
    Cameras.InitializeCameraManager();
    for (const Switch& step : switches) {
        Cameras.SwitchCamera(step.To);
        // The brain picks the live camera during a frame, so the result can't be read straight
        // after the switch.
        Frames(1);
        EXPECT_EQ(Live(), Named(step.Camera)) << step.Camera;
        EXPECT_EQ(Cameras.CurrentCamera()->Priority(), CameraManager::CHOSEN_PRIORITY) << step.Camera;
        EXPECT_FLOAT_EQ(Cameras.VignetteIntensity(), step.Vignette) << step.Camera;
    }
    // The list ends on the open book, so both other cameras, each chosen earlier, must have
    // dropped back to idle.
    EXPECT_EQ(Named("MenuCamera")->Priority(), CameraManager::IDLE_PRIORITY);
    EXPECT_EQ(Named("BookClosedCamera")->Priority(), CameraManager::IDLE_PRIORITY);
}

TEST_F(MenuCameraManagerTest, DisablingPutsTheVignetteBack)
{
    Cameras.InitializeCameraManager();
    Cameras.SwitchCamera(e_MenuCamera::BookOpen);
    Cameras.SetEnabled(false);
    // The open book had set 0.3. Disabling restores 0.5 at once, without waiting for a frame.
    EXPECT_FLOAT_EQ(Cameras.VignetteIntensity(), 0.5f);
}

} // namespace
