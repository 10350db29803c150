#include "gameplay/run/RunSceneBuilder.h"

#include "engine/Engine.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/cameras/CameraManager.h"
#include "gameplay/cameras/RunCameraBuilder.h"
#include "gameplay/enemies/WaveSpawnerBuilder.h"
#include "gameplay/environment/EnvironmentBuilder.h"
#include "gameplay/environment/EnvironmentManager.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunContent.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerBuilder.h"
#include "metagame/state/PersistantData.h"
#include "ui/gameplay/GUIGameplayManager.h"
#include "ui/gameplay/GameplayHudBuilder.h"
#include "gameplay/skills/ActiveCardsManager.h"
#include "ui/upgrades/UpgradePanelBuilder.h"

namespace Kav::Gameplay {

void BuildRunScene(Eng::Engine& engine, const RunContent& content, const Audio::AudioClips* audio)
{
    // First, so that its Awake publishes (or keeps) the registry before the controller's start-up.
    auto* registry = engine.CreateGameObject("PersistantData")
                         ->AddComponent<Metagame::PersistantData>(content.TowerStats, content.Gameplay.Settings,
                                                                  content.Progression);
    registry->SetContent(content.Ads, content.Cards);
    registry->SetQuestContent(content.Quests);
    registry->SetEconomyContent(content.Economy);

    // Before every object that plays sounds, so that the clips are published when they awake.
    engine.CreateGameObject("AudioManager")->AddComponent<Audio::AudioManager>(audio, true);

    GameplayManager::SceneReferences references;
    Towers::Tower* tower = Towers::BuildTower(engine, content);
    references.Tower = tower;
    references.EnemyManager = Enemies::BuildWaveSpawner(engine, content);
    references.EnvironmentManager = Progression::BuildEnvironment(engine, content.Environment);
    references.CameraManager =
        BuildRunCameras(engine, content.Environment.RunCameras, tower ? tower->References().CameraTargets.Get() : nullptr);
    references.GUIGameplayManager = content.HudLayout
                                        ? GUI::BuildGameplayHud(engine, *content.HudLayout)
                                        : engine.CreateGameObject("GUIGameplay")->AddComponent<GUI::GUIGameplayManager>();
    // On the HUD's canvas, above its widgets; the HUD initialises it with the run's stats.
    if (content.HudLayout && content.UpgradePanel)
        if (GUI::GUIGameplayManager* hud = references.GUIGameplayManager.Get())
            GUI::BuildUpgradePanel(engine, hud->GetTransform(), *content.UpgradePanel);
    references.ActiveCardsManager =
        engine.CreateGameObject("ActiveCardsManager")->AddComponent<Cards::ActiveCardsManager>();
    references.DelayStart = content.Gameplay.DelayStart;

    // The reach-level achievement is left to the controller: the registry that holds it may only
    // awake with this scene.
    engine.CreateGameObject("GameplayManager")->AddComponent<GameplayManager>(references);
}

} // namespace Kav::Gameplay
