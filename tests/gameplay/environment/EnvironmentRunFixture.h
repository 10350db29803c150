/*
 * Builds a complete run scene from content that a test can still change. The constructor only
 * registers the scene builder; StartRunIn writes the layout and gameplay type into the chapters
 * and loads the scene, at which point BuildScene reads Content and Environments. Edits to either
 * therefore belong before StartRunIn, and the accessors to the managers after it. Derived fixtures
 * make such edits in their constructors.
 */
#pragma once
// A run scene with the sceneries and the run cameras wired into the run controller, on the small
// test content of RunSceneFixture.h and two test layouts: "Field", a standing battlefield that
// rotates, and "Road", a world that moves at 2 units per second along +z in legs of 10 units.

#include "engine/Content.h"
#include "engine/Engine.h"
#include "gameplay/RunSceneFixture.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/cameras/CameraManager.h"
#include "gameplay/cameras/RunCameraBuilder.h"
#include "gameplay/environment/ChapterEnvironment.h"
#include "gameplay/environment/EnvironmentBuilder.h"
#include "gameplay/environment/EnvironmentContent.h"
#include "gameplay/environment/EnvironmentManager.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/towers/Tower.h"
#include "metagame/state/PersistantData.h"
#include "support/HeadlessEngine.h"

#include <string>

namespace KavTest {

// Tests depend on the order and the numbers here. "Field" must stay at index 0 and "Road" at 1. A
// MoveDuration of 0.5 is seconds per unit, so a leg of 10 units lasts 5 s. MoveGroundsBy is twice
// the spacing of the two grounds, so a piece that jumps lands right behind the other: from 0 to
// 40, with the other at 20.
inline const char* const TEST_ENVIRONMENTS = R"({
  "Environments": [
    {"Name": "Field", "Kind": "Static", "Rotate": true, "Trees": [[0, 0, 0], [20, 0, 0]]},
    {"Name": "Road", "Kind": "Moving", "EnemySpawnRadius": 6, "CameraTarget": [0, 1, -2],
     "SpawnPoints": [[0, 0, 1.5], [1.5, 0, 0]],
     "Grounds": [[0, 0, 0], [0, 0, 20]], "WayPoints": [[0, 0, 10], [0, 0, 20]], "SwitchGroundIndex": 1,
     "MoveDuration": 0.5, "EnemySpeedMultiplier": 1.3, "MoveGroundsBy": [0, 0, 40], "RotateTowerGraphics": true}
  ],
  "RunCameras": {
    "TowerRange": [8, 20], "CameraDistances": [10, 20], "GUIMask": 32, "BlendSeconds": 0,
    "TowerCamera": {"Priority": 10, "Rotation": [55, 0, 0]},
    "UpgradesCamera": {"Priority": 0, "Rotation": [55, 0, 0], "FollowOffset": [0, 0, -4]},
    "BossCamera": {"Priority": 0, "Rotation": [40, 0, 0]},
    "SuperSpeedCamera": {"Priority": 0, "Rotation": [65, 0, 0]}
  },
  "MenuCameras": {
    "BookClosedCamera": {"Position": [0, 6, -7], "Rotation": [40, 0, 0]},
    "BookOpenCamera": {"Position": [0, 4, -3], "Rotation": [55, 0, 0]},
    "MenuCamera": {"Position": [0, 9, -12], "Rotation": [35, 0, 0]},
    "BlendSeconds": 0
  }
})";

// Returns a fresh copy on each call, so a fixture can change its layouts without touching those of
// another test.
inline Kav::Gameplay::Progression::EnvironmentContent TestEnvironmentContent()
{
    return LoadTestContent<Kav::Gameplay::Progression::EnvironmentContent>(TEST_ENVIRONMENTS, "environments.json");
}

class EnvironmentRunFixture : public EngineFixture {
protected:
    Kav::Gameplay::RunContent Content = TestRunContent();
    Kav::Gameplay::Progression::EnvironmentContent Environments = TestEnvironmentContent();

    EnvironmentRunFixture()
    {
        Engine().RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) { BuildScene(engine); });
    }

    // The first chapter plays in the named layout; the second in "Field".
    void StartRunIn(const std::string& environment, Kav::Metagame::Progression::e_GameplayType type)
    {
        // Needs at least two chapters in Content. The second is set as well, so that a switch from
        // a moving chapter leads to a standing one.
        auto& chapters = Content.Progression.AllChapters;
        chapters[0].Environment.Name = environment;
        chapters[0].GameplayType = type;
        chapters[1].Environment.Name = "Field";
        chapters[1].GameplayType = Kav::Metagame::Progression::e_GameplayType::Tower;
        Engine().LoadScene(Kav::Gameplay::RUN_SCENE_INDEX);
    }

    // These three dereference the singleton directly, so they may be called only once the scene is
    // loaded. Environment() below checks for a missing manager and returns null instead.
    Kav::Gameplay::GameplayManager& Run() { return *Kav::Gameplay::GameplayManager::Instance; }
    Kav::Gameplay::Towers::Tower& Tower() { return *Kav::Gameplay::Towers::Tower::Instance; }
    Kav::Gameplay::CameraManager& Cameras() { return *Kav::Gameplay::CameraManager::Instance; }
    Kav::Gameplay::Progression::ChapterEnvironment* Environment()
    {
        auto* manager = Kav::Gameplay::Progression::EnvironmentManager::Instance;
        return manager ? manager->CurrentChapterEnvironment() : nullptr;
    }
    // The tower dies through its own damage handling, so whatever reacts to its death, such as the
    // halt of a moving world, takes place too.
    void KillTower() { Tower().TakeDamage(1.0e9f, false, nullptr); }

private:
    // The order matters: the cameras take the tower's transform, so the tower is made before them,
    // and GameplayManager comes last because its references must be filled in when it is
    // constructed. PersistantData is created first, ahead of the objects that play the run.
    void BuildScene(Eng::Engine& engine)
    {
        engine.CreateGameObject("PersistantData")
            ->AddComponent<Kav::Metagame::PersistantData>(Content.TowerStats, Content.Gameplay.Settings,
                                                          Content.Progression);
        engine.CreateGameObject("AudioManager")->AddComponent<Kav::Audio::AudioManager>(nullptr, true);
        Kav::Gameplay::GameplayManager::SceneReferences references;
        references.Tower = engine.CreateGameObject("Tower")->AddComponent<Kav::Gameplay::Towers::Tower>();
        references.EnvironmentManager = Kav::Gameplay::Progression::BuildEnvironment(engine, Environments);
        references.CameraManager =
            Kav::Gameplay::BuildRunCameras(engine, Environments.RunCameras, &references.Tower->GetTransform());
        references.DelayStart = Content.Gameplay.DelayStart;
        engine.CreateGameObject("GameplayManager")->AddComponent<Kav::Gameplay::GameplayManager>(references);
    }
};

} // namespace KavTest
