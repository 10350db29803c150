#pragma once
// A chapter's scenery in the run: it supplies where enemies enter (its spawn points, or a radius
// around the tower), the camera anchor position, the enemies' run-speed factor, and pause and
// resume. The kinds (ChapterEnvironmentStatic, ChapterEnvironmentMoving) build on it. The tower
// always stands at the world origin.
//
// Made by the EnvironmentManager from the chapter's layout (BuildChapterEnvironment) and
// initialised by it at once; the wave spawner reads it while spawning, the run controller pauses
// it at the tower's death. Main thread; anything timed runs in Update or sequences (game time).

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "metagame/progression/e_GameplayType.h"

#include <vector>

namespace Eng {
class Transform;
}

namespace Kav::Gameplay::Progression {

class ChapterEnvironment : public Eng::Behaviour {
public:
    static constexpr float DEFAULT_ENEMY_SPAWN_RADIUS_F = 5.0f;

    struct SceneReferences {
        // Extra spawn distance beyond the range when there are no spawn points.
        float EnemySpawnRadius = DEFAULT_ENEMY_SPAWN_RADIUS_F;
        // Its children, in order, are the spawn points; may be absent.
        Eng::Ref<Eng::Transform> SpawnPointsParent;
        // The camera anchor; absent: the origin.
        Eng::Ref<Eng::Transform> CameraTargetTransform;
    };

    explicit ChapterEnvironment(SceneReferences references);

    virtual bool IsMoving() const { return false; }
    virtual float EnemySpeedMultiplier() const { return 1.0f; }
    // Collects the spawn points; the kinds add their own start.
    virtual void InitializeChapterEnvironment(Metagame::Progression::e_GameplayType gameplayType);
    // Before the manager destroys the environment.
    virtual void ClearEnvironment() {}
    // true at the tower's death, false at its revive.
    virtual void PauseEnvironment(bool /*pause*/) {}

    bool HasSpawnPoints() const { return m_HasSpawnPoints; }
    float EnemySpawnRadius() const { return m_EnemySpawnRadius; }
    Eng::Vector3 CameraTargetPosition() const;
    // The world position of a spawn point drawn uniformly; the origin without spawn points.
    Eng::Vector3 GetRandomSpawnPoint() const;
    const std::vector<Eng::Ref<Eng::Transform>>& SpawnPoints() const { return m_SpawnPoints; }

protected:
    Eng::Transform* SpawnPointsParent() const { return m_SpawnPointsParent.Get(); }

private:
    float m_EnemySpawnRadius;
    Eng::Ref<Eng::Transform> m_SpawnPointsParent;
    Eng::Ref<Eng::Transform> m_CameraTargetTransform;
    std::vector<Eng::Ref<Eng::Transform>> m_SpawnPoints;
    bool m_HasSpawnPoints = false;
};

} // namespace Kav::Gameplay::Progression
