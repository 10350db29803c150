/*
 * Runs a pooled coin through its cycle: created inactive, thrown by DropItem, sent off by
 * SendToPlayer and reset by ReturnToPool. The root transform carries the horizontal throw and the
 * flight, while the child graphics transform carries the bounce and the spin, so the motions don't
 * overwrite each other. Throw and flight tweens are tagged with this coin as target, which lets
 * each stage cancel the one before it.
 */
#include "gameplay/drops/DroppedItem.h"

#include "engine/Engine.h"
#include "engine/Services.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TweenSystem.h"
#include "gameplay/GameLayers.h"
#include "gameplay/towers/Tower.h"

namespace Kav::Gameplay::Drops {

namespace {

// 45 degrees every 0.5 s is 90 degrees per second, a full turn in 4 s.
constexpr float SPIN_DEGREES_F = 45.0f;
constexpr float SPIN_SECONDS_F = 0.5f;
constexpr float LIFT_HEIGHT_F = 1.0f;
constexpr float LIFT_SECONDS_F = 0.2f;
constexpr float FLIGHT_DELAY_F = 0.22f;
constexpr float FLIGHT_SECONDS_PER_UNIT_F = 0.05f;

} // namespace

Core::Systems::IPoolable* DroppedItem::CreateObject(ReturnCallback onReturn, Parent parent)
{
    Eng::GameObject* object = GetEngine().CreateGameObject("GoldCoin", parent);
    object->SetActive(false);
    object->SetLayer(COIN_LAYER);
    auto* coin = object->AddComponent<DroppedItem>();
    coin->Build(std::move(onReturn));
    return coin;
}

void DroppedItem::Build(ReturnCallback onReturn)
{
    Eng::GameObject& object = GetGameObject();
    m_GraphicsTransform = &GetEngine().CreateGameObject("Graphics", &object.GetTransform())->GetTransform();
    m_Collider = object.AddComponent<Eng::SphereCollider>(COLLIDER_RADIUS_F);
    m_ReturnToPool = std::move(onReturn);
}

void DroppedItem::ReturnToPool()
{
    // A leftover tween would go on moving the coin after the pool has handed it out again.
    KillTweens();
    m_FlyingToPlayer = false;
    GetGameObject().SetActive(false);
    GetTransform().SetLocalPosition(Eng::Vector3::Zero());
    // The callback comes last, so the pool receives a coin that is already inactive and reset.
    if (m_ReturnToPool)
        m_ReturnToPool(this);
}

void DroppedItem::KillTweens() { Eng::TweenSystem::Of(GetEngine()).KillByTarget(this); }

void DroppedItem::DropItem(Eng::Vector3 position, Eng::Vector3 direction)
{
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    Platform::IRandom& random = Eng::Services::Random();
    KillTweens();
    m_FlyingToPlayer = false;
    GetTransform().SetPosition(position);
    GetGameObject().SetActive(true);
    // SendToPlayer switched the collider off on the coin's previous trip.
    if (Eng::SphereCollider* collider = m_Collider.Get())
        collider->SetEnabled(true);

    Eng::Transform* graphics = m_GraphicsTransform.Get();
    if (!graphics)
        return;
    // The spin is the coin's look on the ground: it follows game time and never ends.
    if (!m_Initialized) {
        // The spin isn't tagged with this coin, so KillTweens doesn't aim at it; the flag keeps a
        // reused coin from stacking a second rotation on the first.
        m_Initialized = true;
        tweens.LocalRotate(*graphics, {0.0f, SPIN_DEGREES_F, 0.0f}, SPIN_SECONDS_F)
            .SetRelative()
            .SetLoops(-1, Eng::e_LoopType::Incremental)
            .SetEase(Eng::e_Ease::Linear);
    }

    const float duration = random.Range(0.1f, 0.3f);
    const float height = random.Range(2.5f, 3.5f);
    tweens.LocalMoveAxis(*graphics, Eng::e_Axis::Y, height, duration)
        .SetEase(Eng::e_Ease::OutQuad)
        .SetRealTime()
        .SetTarget(this);
    // The fall waits for the rise to end. With duration 0.2 the coin rises until 0.2 s and settles
    // at 0.4 s, while the sideways move ends at 0.34 s.
    tweens.LocalMoveAxis(*graphics, Eng::e_Axis::Y, REST_HEIGHT_F, duration)
        .SetDelay(duration)
        .SetEase(Eng::e_Ease::OutBounce)
        .SetRealTime()
        .SetTarget(this);
    const float a = random.Range(-0.3f, 0.3f);
    const float b = random.Range(-0.3f, 0.3f);
    // The coin lands 2 units along direction plus a scatter of at most 0.3 x 3.5 = 1.05 units on
    // each axis.
    const Eng::Vector3 landing(position.x + height * a + 2.0f * direction.x, 0.0f,
                               position.z + height * b + 2.0f * direction.z);
    tweens.Move(GetTransform(), landing, 1.7f * duration).SetRealTime().SetTarget(this);
}

void DroppedItem::SendToPlayer()
{
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    KillTweens();
    m_FlyingToPlayer = true;
    // A coin on its way can't be hit again, which would restart the lift.
    if (Eng::SphereCollider* collider = m_Collider.Get())
        collider->SetEnabled(false);

    Eng::Vector3 lifted = GetTransform().Position();
    lifted.y = LIFT_HEIGHT_F;
    tweens.Move(GetTransform(), lifted, LIFT_SECONDS_F).SetRealTime().SetTarget(this);
    // The delay slightly exceeds the 0.2 s lift, so the two moves don't compete for the transform.
    // Aim and distance are read when the call fires, not when the coin is collected. Tagging the
    // call lets KillTweens cancel it.
    tweens
        .DelayedCall(FLIGHT_DELAY_F,
                     [this] {
                         const Towers::Tower* tower = Towers::Tower::Instance;
                         const Eng::Vector3 aim = tower ? tower->GetProjectileTargetPosition() : Eng::Vector3::Zero();
                         // The time grows with distance: 10 units take 0.5 s.
                         const float seconds = Eng::Vector3::Distance(GetTransform().Position(), aim) *
                                               FLIGHT_SECONDS_PER_UNIT_F;
                         Eng::TweenSystem::Of(GetEngine())
                             .Move(GetTransform(), aim, seconds)
                             .SetEase(Eng::e_Ease::InQuad)
                             .SetRealTime()
                             .SetTarget(this)
                             .OnComplete([this] { ReturnToPool(); });
                     })
        .SetRealTime()
        .SetTarget(this);
}

} // namespace Kav::Gameplay::Drops
