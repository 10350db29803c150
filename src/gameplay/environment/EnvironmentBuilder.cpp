/*
 * Turns the points and numbers of a layout into game objects. A position becomes a child object
 * placed in its parent's local space, so it follows the scenery when the root moves. The root and
 * its children are made first and the environment component last, since its constructor takes the
 * finished references. Both kinds share the spawn points and camera target; after that layout.Kind
 * decides what else is built and which component the caller gets.
 */
#include "gameplay/environment/EnvironmentBuilder.h"

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/GameLayers.h"
#include "gameplay/environment/ChapterEnvironmentMoving.h"
#include "gameplay/environment/ChapterEnvironmentStatic.h"
#include "gameplay/environment/DynamicEnvironmentObject.h"
#include "gameplay/environment/EnvironmentContent.h"
#include "gameplay/environment/EnvironmentManager.h"

#include <string>
#include <vector>

namespace Kav::Gameplay::Progression {

namespace {

constexpr float GROUND_SIDE_F = 1000.0f;
// The box centre is lowered by half of this: with 1 it spans y = -1 to y = 0, and another
// thickness would still leave the top face at 0.
constexpr float GROUND_THICKNESS_F = 1.0f;

Eng::GameObject* MakePoint(Eng::Engine& engine, Eng::Transform& parent, const std::string& name,
                           Eng::Vector3 localPosition)
{
    Eng::GameObject* object = engine.CreateGameObject(name, &parent);
    object->GetTransform().SetLocalPosition(localPosition);
    return object;
}

// Element i belongs to positions[i] and its object's name ends in i (WayPoint0, WayPoint1).
// Indices in the content depend on this order being kept. No positions give an empty vector.
std::vector<Eng::Ref<Eng::Transform>> MakePoints(Eng::Engine& engine, Eng::Transform& parent, const std::string& name,
                                                 const std::vector<Eng::Vector3>& positions)
{
    std::vector<Eng::Ref<Eng::Transform>> points;
    for (std::size_t i = 0; i < positions.size(); ++i)
        points.emplace_back(&MakePoint(engine, parent, name + std::to_string(i), positions[i])->GetTransform());
    return points;
}

} // namespace

EnvironmentManager* BuildEnvironment(Eng::Engine& engine, const EnvironmentContent& content)
{
    // The ground that taps and falling enemies are cast against: its top face is the plane y = 0,
    // wider than any scenery, still while the moving chapters scroll their own grounds past.
    Eng::GameObject* ground = engine.CreateGameObject("Ground");
    ground->SetLayer(GROUND_LAYER);
    ground->AddComponent<Eng::BoxCollider>(Eng::Vector3{GROUND_SIDE_F, GROUND_THICKNESS_F, GROUND_SIDE_F},
                                           Eng::Vector3{0.0f, -0.5f * GROUND_THICKNESS_F, 0.0f});
    return engine.CreateGameObject("EnvironmentManager")->AddComponent<EnvironmentManager>(content);
}

ChapterEnvironment* BuildChapterEnvironment(Eng::Engine& engine, const EnvironmentLayout& layout,
                                            Eng::Transform& parent)
{
    Eng::GameObject* root = engine.CreateGameObject("Environment " + layout.Name, &parent);
    Eng::Transform& own = root->GetTransform();

    ChapterEnvironment::SceneReferences references;
    references.EnemySpawnRadius = layout.EnemySpawnRadius;
    // Without spawn points the parent object is not made and SpawnPointsParent keeps its default,
    // as CameraTargetTransform does below when the layout has no target.
    if (!layout.SpawnPoints.empty()) {
        Eng::Transform& spawnPoints = engine.CreateGameObject("SpawnPoints", &own)->GetTransform();
        // The returned references are dropped on purpose: the environment is given the parent and
        // can reach the points as its children.
        MakePoints(engine, spawnPoints, "SpawnPoint", layout.SpawnPoints);
        references.SpawnPointsParent = &spawnPoints;
    }
    if (layout.HasCameraTarget)
        references.CameraTargetTransform = &MakePoint(engine, own, "CameraTarget", layout.CameraTarget)->GetTransform();

    // The static branch returns here, so everything below it is for moving layouts alone.
    if (layout.Kind == e_EnvironmentKind::Static) {
        std::vector<Eng::Ref<DynamicEnvironmentObject>> trees;
        for (std::size_t i = 0; i < layout.Trees.size(); ++i)
            trees.emplace_back(MakePoint(engine, own, "Tree" + std::to_string(i), layout.Trees[i])
                                   ->AddComponent<DynamicEnvironmentObject>());
        return root->AddComponent<ChapterEnvironmentStatic>(references, layout.Rotate, std::move(trees));
    }

    ChapterEnvironmentMoving::Movement movement;
    movement.Grounds = MakePoints(engine, own, "Ground", layout.Grounds);
    movement.WayPoints = MakePoints(engine, own, "WayPoint", layout.WayPoints);
    // Counts into WayPoints, not Grounds: the content reader limits it to the last waypoint's
    // index.
    movement.SwitchGroundIndex = layout.SwitchGroundIndex;
    movement.MoveDuration = layout.MoveDuration;
    movement.EnemySpeedMultiplier = layout.EnemySpeedMultiplier;
    movement.MoveGroundsBy = layout.MoveGroundsBy;
    movement.RotateTowerGraphics = layout.RotateTowerGraphics;
    return root->AddComponent<ChapterEnvironmentMoving>(references, std::move(movement));
}

} // namespace Kav::Gameplay::Progression
