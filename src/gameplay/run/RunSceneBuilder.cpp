#include "gameplay/run/RunSceneBuilder.h"

#include "engine/Engine.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunContent.h"
#include "gameplay/towers/Tower.h"
#include "metagame/state/PersistantData.h"
#include "ui/gameplay/GUIGameplayManager.h"

namespace Kav::Gameplay {

void BuildRunScene(Eng::Engine& engine, const RunContent& content)
{
    // First, so that its Awake publishes (or keeps) the registry before the controller's start-up.
    engine.CreateGameObject("PersistantData")
        ->AddComponent<Metagame::PersistantData>(content.TowerStats, content.Gameplay.Settings, content.Progression);

    GameplayManager::SceneReferences references;
    references.Tower = engine.CreateGameObject("Tower")->AddComponent<Towers::Tower>();
    references.EnemyManager = engine.CreateGameObject("EnemyManager")->AddComponent<Enemies::EnemyManager>();
    references.GUIGameplayManager = engine.CreateGameObject("GUIGameplay")->AddComponent<GUI::GUIGameplayManager>();
    references.DelayStart = content.Gameplay.DelayStart;

    // The reach-level achievement is left to the controller: the registry that holds it may only
    // awake with this scene.
    engine.CreateGameObject("GameplayManager")->AddComponent<GameplayManager>(references);
}

} // namespace Kav::Gameplay
