/*
 * Assembles a small object tree under one root and hands its parts to EnemyManager through
 * SceneReferences. The manager is added last because its constructor arguments are the finished
 * references, and content is passed on as a pointer, not a copy.
 */
#include "gameplay/enemies/WaveSpawnerBuilder.h"

#include "engine/Engine.h"
#include "engine/effects/ParticleEffect.h"
#include "gameplay/drops/DroppedItem.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/run/RunContent.h"

namespace Kav::Gameplay::Enemies {

EnemyManager* BuildWaveSpawner(Eng::Engine& engine, const RunContent& content)
{
    Eng::GameObject* object = engine.CreateGameObject("EnemyManager");
    Eng::Transform* root = &object->GetTransform();

    EnemyManager::SceneReferences references;
    references.Content = &content.Enemies;
    references.EnemiesParent = &engine.CreateGameObject("Enemies", root)->GetTransform();
    references.GoldCoinParent = &engine.CreateGameObject("GoldCoins", root)->GetTransform();
    Eng::GameObject* coinTemplate = engine.CreateGameObject("GoldCoinTemplate", root);
    // Switched off before DroppedItem is attached, so the template never carries that component
    // while active here.
    coinTemplate->SetActive(false);
    references.CoinTemplate = coinTemplate->AddComponent<Drops::DroppedItem>();
    references.ExplosionVFX = engine.CreateGameObject("ExplosionVFX", root)->AddComponent<Eng::ParticleEffect>();
    references.ExpVFX = engine.CreateGameObject("ExpVFX", root)->AddComponent<Eng::ParticleEffect>();
    return object->AddComponent<EnemyManager>(references);
}

} // namespace Kav::Gameplay::Enemies
