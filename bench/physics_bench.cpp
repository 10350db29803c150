// Cost of the physics world at 100, 1,000 and 10,000 colliders: the per-frame step (shapes, grid,
// trigger pairs, notices) and the queries. The field is a run's: mostly solid enemy spheres spread
// at a constant density, one in ten a flying trigger projectile, the tower's range trigger and the
// ground box. Projectiles move every frame, so pairs keep beginning and ending.

#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int ENEMY_LAYER = 8;
constexpr int GROUND_LAYER = 9;
constexpr int PROJECTILE_LAYER = 11;
constexpr float AREA_PER_COLLIDER_F = 6.0f; // square units of field per collider

class CountingListener : public Eng::Behaviour, public Eng::ITriggerListener {
public:
    void OnTriggerEnter(Eng::Collider&) override { ++Enters; }
    void OnTriggerExit(Eng::Collider&) override { ++Exits; }
    int64_t Enters = 0;
    int64_t Exits = 0;
};

struct Field {
    Eng::MemoryPreferenceStore Store;
    Eng::ManualWallClock Clock;
    std::unique_ptr<Eng::Engine> Engine;
    Eng::PhysicsWorld* World = nullptr;
    std::vector<Eng::Transform*> Projectiles;
    float HalfSide = 0.0f;
    std::mt19937 Random{42u};

    explicit Field(int colliders)
    {
        Eng::EngineConfig config;
        config.Preferences = &Store;
        config.WallClock = &Clock;
        Engine = std::make_unique<Eng::Engine>(config);
        World = &Eng::PhysicsWorld::Of(*Engine);
        HalfSide = 0.5f * std::sqrt(AREA_PER_COLLIDER_F * float(colliders));

        Eng::GameObject* ground = Engine->CreateGameObject("Ground");
        ground->SetLayer(GROUND_LAYER);
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<Eng::BoxCollider>(Eng::Vector3{4 * HalfSide, 1, 4 * HalfSide});

        Eng::GameObject* tower = Engine->CreateGameObject("Tower");
        tower->AddComponent<Eng::SphereCollider>(12.0f)->SetIsTrigger(true);
        tower->AddComponent<CountingListener>();

        for (int i = 2; i < colliders; ++i) {
            const bool projectile = i % 10 == 0;
            Eng::GameObject* object = Engine->CreateGameObject(projectile ? "Arrow" : "Enemy");
            object->SetLayer(projectile ? PROJECTILE_LAYER : ENEMY_LAYER);
            object->GetTransform().SetPosition({Coordinate(), projectile ? 0.3f : 0.5f, Coordinate()});
            auto* sphere = object->AddComponent<Eng::SphereCollider>(projectile ? 0.2f : 0.5f);
            if (projectile) {
                sphere->SetIsTrigger(true);
                object->AddComponent<CountingListener>();
                Projectiles.push_back(&object->GetTransform());
            }
        }
    }

    float Coordinate() { return std::uniform_real_distribution<float>(-HalfSide, HalfSide)(Random); }

    void FlyProjectiles()
    {
        for (Eng::Transform* projectile : Projectiles) {
            Eng::Vector3 position = projectile->Position();
            position.x = position.x + 0.4f > HalfSide ? -HalfSide : position.x + 0.4f;
            projectile->SetPosition(position);
        }
    }
};

void BM_PhysicsStep(benchmark::State& state)
{
    Field field(int(state.range(0)));
    field.World->Step(Eng::e_FramePhase::Physics);
    for (auto _ : state) {
        field.FlyProjectiles();
        field.World->Step(Eng::e_FramePhase::Physics);
    }
    state.SetComplexityN(state.range(0));
    state.counters["pairs"] = double(field.World->TriggerPairCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// The tower's range query over the enemy layer, as an Update would make it.
void BM_OverlapSphere(benchmark::State& state)
{
    Field field(int(state.range(0)));
    std::vector<Eng::Collider*> found;
    for (auto _ : state) {
        const Eng::Vector3 centre{field.Coordinate(), 0, field.Coordinate()};
        field.World->OverlapSphere(centre, 5.0f, Eng::LayerMask::Of(ENEMY_LAYER), Eng::e_QueryTriggers::Include,
                                   found);
        benchmark::DoNotOptimize(found.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OverlapSphere)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// A tap projected on the ground: the mask leaves one collider to test.
void BM_RaycastGround(benchmark::State& state)
{
    Field field(int(state.range(0)));
    Eng::RaycastHit hit;
    for (auto _ : state) {
        const Eng::Ray ray{{field.Coordinate(), 20, field.Coordinate()}, {0.2f, -1, 0.1f}};
        benchmark::DoNotOptimize(field.World->Raycast(ray, 500, Eng::LayerMask::Of(GROUND_LAYER), hit));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RaycastGround)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace
