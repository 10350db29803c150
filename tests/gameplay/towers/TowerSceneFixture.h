/*
 * Registers a run scene whose callback creates the persistent data, the real tower and the
 * gameplay manager, in that order, because the manager receives the tower through its references.
 * Tests then place dummies on the enemy layer, and each dummy logs the hits and booked damage it
 * is handed. Damage doesn't kill a dummy: it counts as alive until a test clears the flag. Stat
 * overrides are effects owned by the fixture but attached to stats it doesn't own, so they are
 * taken off again on destruction.
 */
#pragma once
// The run scene with the real tower (BuildTower) and no wave spawner, so that tests place their own
// targets: TargetDummy, a damageable stand-in with a solid collider on the enemy layer that records
// every hit. Header-only: used by the tower and projectile tests.

#include "core/stats/effects/StatEffect.h"
#include "engine/Engine.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/GameLayers.h"
#include "gameplay/RunSceneFixture.h"
#include "gameplay/run/IDamagable.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace KavTest {

class TargetDummy : public Eng::Behaviour, public Kav::Gameplay::IDamagable {
public:
    struct Hit {
        float Damage = 0.0f;
        bool Crit = false;
        Kav::Gameplay::IDamagable* Attacker = nullptr;
    };

    std::vector<Hit> Hits;
    std::vector<float> Booked; // every AddAcumulatedDamage call
    float AimHeight = 0.0f;
    bool Alive = true;

    void TakeDamage(float damage, bool crit, Kav::Gameplay::IDamagable* attacker) override
    {
        Hits.push_back({damage, crit, attacker});
    }
    // The qualified call reaches the component's own transform; an unqualified one would find this
    // override again and recurse without end.
    Eng::Transform& GetTransform() const override { return Behaviour::GetTransform(); }
    // The aim point is the position raised along y only: a dummy at (2, 0, 3) with AimHeight 1.5
    // is aimed at (2, 1.5, 3).
    Eng::Vector3 GetProjectileTargetPosition() const override
    {
        return GetTransform().Position() + Eng::Vector3(0.0f, AimHeight, 0.0f);
    }
    void AddAcumulatedDamage(float damage) override { Booked.push_back(damage); }
    bool IsAlive() const override { return Alive; }

    float TotalBooked() const
    {
        float total = 0.0f;
        for (float damage : Booked)
            total += damage;
        return total;
    }
    std::vector<float> DamageTaken() const
    {
        std::vector<float> damage;
        for (const Hit& hit : Hits)
            damage.push_back(hit.Damage);
        return damage;
    }
};

class TowerSceneFixture : public RunSceneFixture {
protected:
    TowerSceneFixture()
    {
        // Content is read through the captured this when the callback runs, not here, so a test
        // can still change it beforehand.
        Engine().RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) {
            engine.CreateGameObject("PersistantData")
                ->AddComponent<Kav::Metagame::PersistantData>(Content.TowerStats, Content.Gameplay.Settings,
                                                              Content.Progression);
            Kav::Gameplay::GameplayManager::SceneReferences references;
            references.Tower = Kav::Gameplay::Towers::BuildTower(engine, Content);
            references.GUIGameplayManager =
                engine.CreateGameObject("GUIGameplay")->AddComponent<Kav::Gameplay::GUI::GUIGameplayManager>();
            references.DelayStart = Content.Gameplay.DelayStart;
            engine.CreateGameObject("GameplayManager")->AddComponent<Kav::Gameplay::GameplayManager>(references);
        });
    }

    ~TowerSceneFixture() override
    {
        // The stats were given raw pointers, so the effects come off in the destructor body,
        // before m_Effects frees them. The stats must still exist at this point.
        for (auto& effect : m_Effects)
            if (effect.Stat)
                effect.Stat->RemoveStatEffect(effect.Effect.get());
    }

    // A dummy standing at position (y 0) with its aim point aimHeight above.
    TargetDummy& PlaceDummy(Eng::Vector3 position, float aimHeight = 0.0f)
    {
        Eng::GameObject* object = Engine().CreateGameObject("Dummy");
        object->SetLayer(Kav::Gameplay::ENEMY_LAYER);
        object->GetTransform().SetPosition(position);
        object->AddComponent<Eng::SphereCollider>(0.5f);
        auto* dummy = object->AddComponent<TargetDummy>();
        dummy->AimHeight = aimHeight;
        return *dummy;
    }

    // Overrides a stat for the rest of the test.
    void SetStat(Kav::Core::Stats::AdvancedStat& stat, float value)
    {
        // The effect lives on the heap, so its address stays the same when m_Effects grows or the
        // pointer is moved into it.
        auto effect = std::make_unique<Kav::Core::Stats::Effects::StatEffect>(value, Kav::Core::Stats::Effects::e_CalculationMethod::Set);
        stat.AddStatEffect(effect.get());
        m_Effects.push_back({&stat, std::move(effect)});
    }

private:
    struct HeldEffect {
        Kav::Core::Stats::AdvancedStat* Stat = nullptr;
        std::unique_ptr<Kav::Core::Stats::Effects::StatEffect> Effect;
    };
    std::vector<HeldEffect> m_Effects;
};

} // namespace KavTest
