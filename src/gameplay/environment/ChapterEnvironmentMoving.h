#pragma once
// A world that slides past the tower (cart and ship chapters): the scenery is moved, leg by leg,
// so that each of its waypoints in turn arrives at the tower at the origin, and its ground pieces
// leapfrog ahead so the road never ends. The spawn points stay where they are while the world
// moves. Enemies that the wave spawner parents to the scenery travel with it.
//
// Initialised by the EnvironmentManager; moves in Update on game time; paused by the run
// controller at the tower's death and resumed at its revive.

#include "gameplay/environment/ChapterEnvironment.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Kav::Gameplay::Progression {

class ChapterEnvironmentMoving final : public ChapterEnvironment {
public:
    static constexpr float FIRST_TURN_SECONDS_F = 0.1f;
    static constexpr float TURN_SECONDS_F = 3.0f;
    // The tower starts turning this long before it reaches a waypoint.
    static constexpr float TURN_LEAD_SECONDS_F = 2.0f;

    // The movement's scene data. Grounds and waypoints are children of the environment; the
    // indices and vectors are in its local space.
    struct Movement {
        std::vector<Eng::Ref<Eng::Transform>> Grounds;
        std::vector<Eng::Ref<Eng::Transform>> WayPoints;
        // Starting the leg towards this waypoint moves a ground piece ahead.
        int32_t SwitchGroundIndex = 0;
        // Seconds per unit of travel; greater than 0.
        float MoveDuration = 1.0f;
        float EnemySpeedMultiplier = 1.0f;
        // How far a ground piece jumps ahead; the waypoints advance by half of it per round.
        Eng::Vector3 MoveGroundsBy;
        bool RotateTowerGraphics = false;
    };

    // A turn of the tower's body towards a world point over some seconds.
    struct TowerTurn {
        Eng::Vector3 Point;
        float Seconds = 0.0f;
    };

    ChapterEnvironmentMoving(SceneReferences references, Movement movement);

    bool IsMoving() const override { return true; }
    float EnemySpeedMultiplier() const override { return m_Movement.EnemySpeedMultiplier; }
    // Detaches the spawn points from the world, turns the tower towards the first waypoint once it
    // exists (when it turns at all) and starts the first leg.
    void InitializeChapterEnvironment(Metagame::Progression::e_GameplayType gameplayType) override;
    // Puts the spawn points back under the environment, to die with it.
    void ClearEnvironment() override;
    // Stops the world where it is; resuming goes on with the same leg.
    void PauseEnvironment(bool pause) override;

    // Starts the leg towards the current waypoint and advances the cursors.
    void MoveGround(bool switchGrounds);

    bool IsPaused() const { return m_Paused; }
    int32_t WayPointIndex() const { return m_WayPointIndex; }
    int32_t GroundIndex() const { return m_GroundIndex; }
    // The latest turn asked of the tower's body, if any.
    const std::optional<TowerTurn>& LastTowerTurn() const { return m_LastTowerTurn; }

protected:
    void Update() override;

private:
    Eng::Sequence TurnTowardsFirstWayPoint(Eng::Vector3 point);
    void TurnTowerGraphics(Eng::Vector3 point, float seconds);
    Eng::Vector3 CurrentWayPointPosition() const;

    Movement m_Movement;
    int32_t m_WayPointIndex = 0;
    int32_t m_GroundIndex = 0;
    bool m_Moving = false;
    bool m_Paused = false;
    // Where the environment stands when the leg is over (world).
    Eng::Vector3 m_LegEnd;
    // Game seconds until the tower starts its turn towards the next waypoint.
    std::optional<float> m_TurnCountdown;
    std::optional<TowerTurn> m_LastTowerTurn;
};

} // namespace Kav::Gameplay::Progression
