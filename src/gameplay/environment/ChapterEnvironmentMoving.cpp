/*
 * Slides the environment's own transform in legs, each ending when a waypoint reaches the world
 * origin. MoveGround plans a leg and advances the indices, Update carries it out and calls
 * MoveGround again on arrival. Since the waypoint index moves on as soon as a leg is planned,
 * CurrentWayPointPosition gives the waypoint after the one being approached, which is what the
 * tower's turn needs.
 */
#include "gameplay/environment/ChapterEnvironmentMoving.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "gameplay/towers/Tower.h"

#include <utility>

namespace Kav::Gameplay::Progression {

namespace {

// Wraps to the start: with 3 entries, 0, 1, 2 is followed by 0. An empty list gives 0 and avoids a
// division by zero.
int32_t Next(int32_t index, std::size_t count) { return count == 0 ? 0 : (index + 1) % static_cast<int32_t>(count); }

} // namespace

ChapterEnvironmentMoving::ChapterEnvironmentMoving(SceneReferences references, Movement movement)
    : ChapterEnvironment(std::move(references)), m_Movement(std::move(movement))
{
}

void ChapterEnvironmentMoving::InitializeChapterEnvironment(Metagame::Progression::e_GameplayType gameplayType)
{
    ChapterEnvironment::InitializeChapterEnvironment(gameplayType);
    // As siblings of the environment, the spawn points are not carried along when its transform
    // moves.
    if (Eng::Transform* spawnPoints = SpawnPointsParent())
        spawnPoints->SetParent(GetTransform().Parent());
    // Taken before the first leg shifts the waypoint ahead for its next round; the world moves
    // straight at the tower, so the direction holds while the tower is awaited.
    if (m_Movement.RotateTowerGraphics)
        StartSequence(TurnTowardsFirstWayPoint(CurrentWayPointPosition()),
                      "ChapterEnvironmentMoving.TurnTowardsFirstWayPoint");
    // No ground piece jumps for the first leg, even if SwitchGroundIndex is 0, because nothing has
    // been passed yet.
    MoveGround(false);
}

void ChapterEnvironmentMoving::ClearEnvironment()
{
    if (Eng::Transform* spawnPoints = SpawnPointsParent())
        spawnPoints->SetParent(&GetTransform());
}

void ChapterEnvironmentMoving::PauseEnvironment(bool pause) { m_Paused = pause; }

Eng::Vector3 ChapterEnvironmentMoving::CurrentWayPointPosition() const
{
    const auto& wayPoints = m_Movement.WayPoints;
    if (wayPoints.empty())
        return Eng::Vector3::Zero();
    const Eng::Transform* point = wayPoints[static_cast<std::size_t>(m_WayPointIndex)].Get();
    return point ? point->Position() : Eng::Vector3::Zero();
}

void ChapterEnvironmentMoving::MoveGround(bool switchGrounds)
{
    auto& wayPoints = m_Movement.WayPoints;
    if (wayPoints.empty()) {
        Eng::Log::Warning("A moving environment without waypoints stands still");
        m_Moving = false;
        return;
    }
    Eng::Transform* wayPoint = wayPoints[static_cast<std::size_t>(m_WayPointIndex)].Get();
    const Eng::Vector3 p = wayPoint ? wayPoint->Position() : Eng::Vector3::Zero();
    // The tower is at the origin: moving the world by -p brings the waypoint to it.
    const Eng::Vector3 offset{-p.x, 0.0f, -p.z};
    // Height is left out of both distance and offset. A waypoint at (3, 0, 4) is 5 units away, so
    // a MoveDuration of 0.5 gives 2.5 seconds, matching Update's speed of 2 units per second. A
    // missing waypoint gives a leg of length zero.
    const float travelSeconds = Eng::Vector2(p.x, p.z).Magnitude() * m_Movement.MoveDuration;
    m_LegEnd = GetTransform().Position() + offset;
    m_Moving = true;

    auto& grounds = m_Movement.Grounds;
    if (switchGrounds && m_WayPointIndex == m_Movement.SwitchGroundIndex && !grounds.empty()) {
        if (Eng::Transform* ground = grounds[static_cast<std::size_t>(m_GroundIndex)].Get())
            ground->SetLocalPosition(ground->LocalPosition() + m_Movement.MoveGroundsBy);
        m_GroundIndex = Next(m_GroundIndex, grounds.size());
    }
    // Must come after the leg's end is computed from the old position, since this already places
    // the waypoint for its next round.
    if (wayPoint)
        wayPoint->SetLocalPosition(wayPoint->LocalPosition() + m_Movement.MoveGroundsBy * 0.5f);
    m_WayPointIndex = Next(m_WayPointIndex, wayPoints.size());

    // A 2.5 second leg starts the turn after 0.5 seconds. A leg shorter than the lead gives a
    // negative countdown, so the turn starts on the next update.
    if (m_Movement.RotateTowerGraphics)
        m_TurnCountdown = travelSeconds - TURN_LEAD_SECONDS_F;
}

void ChapterEnvironmentMoving::Update()
{
    // Pausing also holds the turn countdown, which keeps the turn in step with the leg.
    if (m_Paused || !m_Moving)
        return;
    const float deltaTime = GetEngine().DeltaTime();

    if (m_TurnCountdown) {
        *m_TurnCountdown -= deltaTime;
        if (*m_TurnCountdown <= 0.0f) {
            // Reset before turning, so each leg asks for one turn at most.
            m_TurnCountdown.reset();
            TurnTowerGraphics(CurrentWayPointPosition(), TURN_SECONDS_F);
        }
    }

    Eng::Transform& world = GetTransform();
    const float speed = 1.0f / m_Movement.MoveDuration;
    const Eng::Vector3 position = Eng::Vector3::MoveTowards(world.Position(), m_LegEnd, speed * deltaTime);
    world.SetPosition(position);
    // The exact comparison relies on MoveTowards stopping on the target, never past it. What is
    // left of the step is dropped, and the next leg moves from the following update.
    if (position == m_LegEnd)
        MoveGround(true);
}

Eng::Sequence ChapterEnvironmentMoving::TurnTowardsFirstWayPoint(Eng::Vector3 point)
{
    co_await Eng::WaitUntil([] { return Towers::Tower::Instance != nullptr; });
    TurnTowerGraphics(point, FIRST_TURN_SECONDS_F);
}

void ChapterEnvironmentMoving::TurnTowerGraphics(Eng::Vector3 point, float seconds)
{
    Towers::Tower* tower = Towers::Tower::Instance;
    // Without a tower the request is dropped and LastTowerTurn keeps its earlier value.
    if (!tower)
        return;
    m_LastTowerTurn = TowerTurn{point, seconds};
    tower->RotateTowerGraphicsTowardsPoint(point, seconds);
}

} // namespace Kav::Gameplay::Progression
