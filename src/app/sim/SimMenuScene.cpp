/*
 * Fills the scene with four game objects: the registry built from the content's run data, the
 * audio manager, the swipe input and a small behaviour that initialises the registry. They share
 * no state here except the registry, which the behaviour finds through its static Instance.
 */
#include "app/sim/SimMenuScene.h"

#include "app/host/HostStartUp.h"
#include "core/systems/SwipeSystem.h"
#include "engine/Engine.h"
#include "gameplay/audio/AudioManager.h"
#include "metagame/state/PersistantData.h"

namespace Kav::App::Sim {

namespace {

// The menu's start-up as far as the registry goes, both halves in a row.
class MenuStartUp final : public Eng::Behaviour {
protected:
    void Awake() override
    {
        if (auto* registry = Metagame::PersistantData::Instance) {
            registry->InitializePersistantData();
            registry->InitializePersistantDataLate();
        }
    }
};

} // namespace

void BuildSimMenuScene(Eng::Engine& engine, const GameContent& content)
{
    engine.CreateGameObject("PersistantData")
        ->AddComponent<Metagame::PersistantData>(content.Run.TowerStats, content.Run.Gameplay.Settings,
                                                 content.Run.Progression)
        ->SetAdSettings(content.Run.Ads);
    engine.CreateGameObject("AudioManager")->AddComponent<Audio::AudioManager>(&content.Audio, false);
    engine.CreateGameObject("SwipeSystem")->AddComponent<Core::Systems::SwipeSystem>(content.Core.Swipe);
    // Its Awake skips both initialisation calls while PersistantData::Instance is null, so this
    // object is created after the registry's.
    engine.CreateGameObject("MenuStartUp")->AddComponent<MenuStartUp>();
}

} // namespace Kav::App::Sim
