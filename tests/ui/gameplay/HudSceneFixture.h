/*
 * Builds a complete run scene for the HUD tests and gives them short ways to read and press its
 * widgets. The constructor saves the tutorial phase and registers BuildScene, which the engine
 * calls when it loads the run scene. BuildScene creates the tower, waves, environment, cameras and
 * HUD, collects them as references and hands these to the GameplayManager at the end. Tests may
 * therefore change the store, the content or Layout, but only before they start the run.
 */
#pragma once
// The run scene as the run-scene builder makes it, but with the HUD built from the shipped layout,
// and a saved tutorial phase past the first run so the whole HUD is shown (tests of the first run
// save phase 0 themselves). Widgets are found by their paths under "GUIGameplay".

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "gameplay/RunSceneFixture.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/cameras/CameraManager.h"
#include "gameplay/cameras/RunCameraBuilder.h"
#include "gameplay/enemies/WaveSpawnerBuilder.h"
#include "gameplay/environment/EnvironmentBuilder.h"
#include "gameplay/environment/EnvironmentManager.h"
#include "gameplay/towers/TowerBuilder.h"
#include "metagame/data/GameData.h"
#include "support/UiFinger.h"
#include "ui/gameplay/GUIChapterProgressBar.h"
#include "ui/gameplay/GUIGameplayManager.h"
#include "ui/gameplay/GUILevelProgressIcon.h"
#include "ui/gameplay/GUIPauseMenuPopup.h"
#include "ui/gameplay/GameplayHudBuilder.h"
#include "ui/gameplay/GameplayHudLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace HudTest {

// The path comes from a macro that the build has to define.
inline const std::filesystem::path CONTENT_DIR{KAV_CONTENT_DIR};
inline constexpr int32_t PLAYED_TUTORIAL_PHASE = 3;

// Reports a failed load through EXPECT, since ASSERT cannot be used in a function that returns a
// value. The layout is returned even then, so the test goes on after the failure.
inline Kav::Gameplay::GUI::GameplayHudLayout ShippedHudLayout()
{
    Kav::Gameplay::GUI::GameplayHudLayout layout;
    const std::string error = Kav::Gameplay::GUI::LoadGameplayHudLayout(CONTENT_DIR, layout);
    EXPECT_TRUE(error.empty()) << error;
    return layout;
}

class HudSceneFixture : public KavTest::RunSceneFixture {
protected:
    // Loaded afresh for each test, before the constructor's body runs, so one test's changes do
    // not reach another.
    Kav::Gameplay::GUI::GameplayHudLayout Layout = ShippedHudLayout();

    HudSceneFixture()
    {
        Store().SetInt(Kav::Metagame::GameData::TUTORIAL_PHASE_KEY, PLAYED_TUTORIAL_PHASE);
        // The lambda captures the fixture, so the scene may only be loaded while the fixture is
        // alive.
        Engine().RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) { BuildScene(engine); });
    }

    void BuildScene(Eng::Engine& engine)
    {
        using namespace Kav::Gameplay;
        engine.CreateGameObject("PersistantData")
            ->AddComponent<Kav::Metagame::PersistantData>(Content.TowerStats, Content.Gameplay.Settings,
                                                          Content.Progression);
        engine.CreateGameObject("AudioManager")->AddComponent<Kav::Audio::AudioManager>(nullptr, true);
        GameplayManager::SceneReferences references;
        Towers::Tower* tower = Towers::BuildTower(engine, Content);
        references.Tower = tower;
        references.EnemyManager = Enemies::BuildWaveSpawner(engine, Content);
        references.EnvironmentManager = Progression::BuildEnvironment(engine, Content.Environment);
        // The cameras aim at targets that belong to the tower, so the tower is built first;
        // without a tower they get null.
        references.CameraManager = BuildRunCameras(engine, Content.Environment.RunCameras,
                                                   tower ? tower->References().CameraTargets.Get() : nullptr);
        references.GUIGameplayManager = GUI::BuildGameplayHud(engine, Layout);
        references.DelayStart = Content.Gameplay.DelayStart;
        // Added last, because it takes the references filled in above.
        engine.CreateGameObject("GameplayManager")->AddComponent<GameplayManager>(references);
    }

    template <class T>
    T* Widget(std::string_view path)
    {
        // A missing widget fails the test with its path but still returns null, so callers check
        // the pointer before using it.
        T* widget = Eng::FindComponent<T>(Engine(), path);
        EXPECT_NE(widget, nullptr) << path;
        return widget;
    }
    std::string TextAt(std::string_view path)
    {
        const Eng::Text* text = Widget<Eng::Text>(path);
        // The placeholder makes a comparison fail readably instead of dereferencing null.
        return text ? text->GetText() : std::string("<missing>");
    }
    bool Tap(std::string_view path) { return KavTest::Tap(Engine(), path); }
    // Strip and PauseMenu dereference statics of the HUD manager, so they may be called only once
    // the scene is built.
    Kav::Gameplay::GUI::GUIChapterProgressBar& Strip() { return *Kav::Gameplay::GUI::GUIGameplayManager::LevelProgress; }
    Kav::Gameplay::GUI::GUIPauseMenuPopup& PauseMenu() { return *Kav::Gameplay::GUI::GUIGameplayManager::PauseMenuPopup; }
};

} // namespace HudTest
