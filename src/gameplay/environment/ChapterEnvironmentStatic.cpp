/*
 * Sets up a standing battlefield in two stages: an optional random rotation at once, then a single
 * pass over the trees when a tower is available. The pass compares ground distances with the
 * tower's range plus a margin and hides what is too close. It runs once per initialisation, so a
 * range that grows later hides no further trees.
 */
#include "gameplay/environment/ChapterEnvironmentStatic.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "gameplay/environment/DynamicEnvironmentObject.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"

#include <utility>

namespace Kav::Gameplay::Progression {

namespace {

constexpr float QUARTER_TURN_F = 90.0f;

// The stat when the registry lives (the range the run starts with), else what the tower applied.
float TowerRange(const Towers::Tower& tower)
{
    if (Metagame::PersistantData::Instance)
        return Metagame::PersistantData::GetTowerStats().Range.Value();
    return tower.RangeRadius();
}

// On the ground plane: a tree's height on the terrain does not bring it nearer.
float GroundDistance(Eng::Vector3 a, Eng::Vector3 b)
{
    // Points at (3, 7, 4) and (0, 0, 0) are 5 apart here, whatever their heights.
    return Eng::Vector2::Distance({a.x, a.z}, {b.x, b.z});
}

} // namespace

ChapterEnvironmentStatic::ChapterEnvironmentStatic(SceneReferences references, bool rotate,
                                                   std::vector<Eng::Ref<DynamicEnvironmentObject>> trees)
    : ChapterEnvironment(std::move(references)), m_Rotate(rotate), m_Trees(std::move(trees))
{
}

void ChapterEnvironmentStatic::InitializeChapterEnvironment(Metagame::Progression::e_GameplayType gameplayType)
{
    ChapterEnvironment::InitializeChapterEnvironment(gameplayType);
    if (m_Rotate) {
        auto& random = GetEngine().GetRandom();
        const int32_t quarterTurns = random.Range(0, 4);
        const float direction = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
        // Three turns with direction -1 make -270 degrees, the same facing as +90. For 0 or 2
        // turns the direction does not change the result.
        GetTransform().Rotate({0.0f, direction * QUARTER_TURN_F * static_cast<float>(quarterTurns), 0.0f});
    }
    // Started after the rotation, so tree positions are measured in the final orientation.
    StartSequence(RemoveTreesWhenTowerExists(), "ChapterEnvironmentStatic.RemoveTrees");
}

Eng::Sequence ChapterEnvironmentStatic::RemoveTreesWhenTowerExists()
{
    co_await Eng::WaitUntil([] { return Towers::Tower::Instance != nullptr; });
    const Towers::Tower* tower = Towers::Tower::Instance;
    // A range of 5 clears up to 6.8 units; the comparison is strict, so a tree at exactly 6.8
    // stays.
    const float clearRadius = TowerRange(*tower) + REMOVE_TREE_AREA;
    const Eng::Vector3 towerPosition = tower->GetTransform().Position();
    for (const auto& reference : m_Trees) {
        DynamicEnvironmentObject* tree = reference.Get();
        if (tree && GroundDistance(tree->GetTransform().Position(), towerPosition) < clearRadius)
            tree->Hide();
    }
}

} // namespace Kav::Gameplay::Progression
