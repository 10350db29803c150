/*
 * Turns the children of one scene transform into a list of spawn points and answers position
 * queries from it. Initialisation fills the list, and until then a random spawn point is the
 * origin, with a warning. References are looked up again at each use, so an anchor or point that
 * no longer resolves also yields the origin.
 */
#include "gameplay/environment/ChapterEnvironment.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"

#include <utility>

namespace Kav::Gameplay::Progression {

ChapterEnvironment::ChapterEnvironment(SceneReferences references)
    : m_EnemySpawnRadius(references.EnemySpawnRadius),
      m_SpawnPointsParent(std::move(references.SpawnPointsParent)),
      m_CameraTargetTransform(std::move(references.CameraTargetTransform))
{
}

void ChapterEnvironment::InitializeChapterEnvironment(Metagame::Progression::e_GameplayType /*gameplayType*/)
{
    // Cleared first, so a repeated call rebuilds the list instead of appending duplicates, and an
    // absent or childless parent leaves it empty.
    m_HasSpawnPoints = false;
    m_SpawnPoints.clear();
    const Eng::Transform* parent = m_SpawnPointsParent.Get();
    if (!parent || parent->ChildCount() == 0)
        return;
    for (Eng::Transform* child : parent->Children())
        m_SpawnPoints.emplace_back(child);
    m_HasSpawnPoints = true;
}

Eng::Vector3 ChapterEnvironment::CameraTargetPosition() const
{
    const Eng::Transform* target = m_CameraTargetTransform.Get();
    return target ? target->Position() : Eng::Vector3::Zero();
}

Eng::Vector3 ChapterEnvironment::GetRandomSpawnPoint() const
{
    if (m_SpawnPoints.empty()) {
        Eng::Log::Warning("A spawn point was asked of an environment without spawn points; the origin is used");
        return Eng::Vector3::Zero();
    }
    const int32_t count = static_cast<int32_t>(m_SpawnPoints.size());
    // The upper bound is exclusive: three points give an index of 0, 1 or 2.
    const int32_t index = GetEngine().GetRandom().Range(0, count);
    const Eng::Transform* point = m_SpawnPoints[static_cast<std::size_t>(index)].Get();
    return point ? point->Position() : Eng::Vector3::Zero();
}

} // namespace Kav::Gameplay::Progression
