/*
 * Runs an enemy from its set-up to the removal of its object. A behaviour sequence decides on its
 * ticks whether to walk, turn or attack and records the walking in m_IsMoving; Update moves the
 * transform from that flag. Damage comes in two steps: AddAcumulatedDamage reserves it, so that
 * the tower can drop a target that is already covered, and TakeDamage then lowers the health. At 0
 * health EnemyDead first stops the enemy, which ends its running sequences, and only then starts
 * those for reward and removal. SetParts and then InitializeEnemy have to run before the rest.
 */
#include "gameplay/enemies/Enemy.h"

#include "core/systems/FormatNumber.h"
#include "core/systems/Rounding.h"
#include "core/systems/Saturating.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/effects/MaterialProperties.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TweenSystem.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/enemies/EnemyAnimations.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/enemies/EnemySettingsRanged.h"
#include "gameplay/enemies/GeneralEnemySettings.h"
#include "gameplay/projectiles/Projectile.h"
#include "gameplay/run/GameplaySettings.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUIHealthBar.h"
#include "ui/gameplay/GUIGameplayManager.h"

#include <cmath>

namespace Kav::Gameplay::Enemies {

using Core::Stats::AdvancedStat;
using Metagame::PersistantData;
using Metagame::Enemies::e_AttackType;
using Metagame::Enemies::e_MovementType;

namespace {

constexpr std::string_view DISSOLVE_PROPERTY = "_Dissolve";
constexpr std::string_view FROZEN_PROPERTY = "_Frozen";
// The spawn tween runs _Dissolve from here down to 0; RemovalSequence later runs it up to 1.
constexpr float DISSOLVE_IN_START_F = 1.4f;
constexpr float TICK_SECONDS = 0.05f;
constexpr float HIT_SOUND_DELAY = 0.04f;
constexpr float FROZEN_SPEED_FACTOR_F = 0.5f;
// An enemy with no ground within this distance below it stays at its height when it dies.
constexpr float GROUND_RAY_LENGTH_F = 500.0f;
// Where an enemy's health bar stands, from its position, and how fast it catches up (per second).
const Eng::Vector3 HEALTH_BAR_OFFSET{-0.2f, 2.0f, 0.0f};
constexpr float HEALTH_BAR_FOLLOW_RATE_F = 10.0f;
constexpr float DAMAGE_TEXT_SECONDS_F = 0.3f;

float TowerRange() { return PersistantData::GetTowerStats().Range.Value(); }

} // namespace

// The order matters: the stats are levelled before the current health is read from them, and the
// run speed is final before the animations receive it. The parts must already be set, since the
// stopping distance, animations, material and spawn effect come from them.
void Enemy::InitializeEnemy(EnemyManager* manager, Towers::Tower* target, int32_t enemyLevel, int32_t gameLevel,
                            const GeneralEnemySettings& generalEnemySettings,
                            const Metagame::Enemies::EnemySettings& enemySettings, bool isBoss,
                            float runSpeedMultiplier, float goldPerEnemy)
{
    // 1.
    m_Manager = manager;
    m_Target = target;
    m_IsBoss = isBoss;
    m_GoldPerEnemy = goldPerEnemy;
    m_Settings = &enemySettings;

    // 2. The ranged distance is taken from the range now: a later range upgrade leaves it.
    if (enemySettings.AttackType() == e_AttackType::Ranged) {
        // The cast is unchecked, so settings that report Ranged must really be
        // EnemySettingsRanged.
        const auto& ranged = static_cast<const Metagame::Enemies::EnemySettingsRanged&>(enemySettings);
        m_Ranged = true;
        // RangePercentage is a plain factor: a tower range of 10 and a value of 0.8 stop the enemy
        // at 8.
        m_StoppingDistance = TowerRange() * ranged.RangePercentage;
        m_RangedProjectileSpeed = ranged.ProjectileSpeed;
    } else {
        // With an additional distance of 0.4 this gives 2.7, and 4.2 for a boss after the next
        // step.
        m_StoppingDistance = m_Parts.AdditionalStopingDistance + BASE_STOPPING_DISTANCE_F;
    }
    if (isBoss)
        m_StoppingDistance += BOSS_EXTRA_STOPPING_DISTANCE_F;

    // 3.
    m_Health = AdvancedStat::CopyFromStat(generalEnemySettings.Health, 1.0f, enemySettings.HealthMultiplier);
    m_Damage = AdvancedStat::CopyFromStat(generalEnemySettings.Damage, 1.0f, enemySettings.DamageMultiplier);
    m_ExpPerKill = AdvancedStat::CopyFromStat(generalEnemySettings.ExpPerKill, 1.0f, enemySettings.ExpMultiplier);
    m_Health.CalculateLeveledValue(enemyLevel);
    m_Damage.CalculateLeveledValue(enemyLevel);
    // Experience grows with the game level, while health and damage grow with the enemy level.
    m_ExpPerKill.CalculateLeveledValue(gameLevel);

    // 4.
    m_MovementType = enemySettings.MovementType;
    float runSpeed = enemySettings.MovementAnimationMultiplier;
    if (runSpeedMultiplier != 1.0f) {
        // Makes BehaviourLoop turn the enemy towards the tower every 2 walking ticks instead of
        // every 11.
        m_EnemyRotationIteration = 1;
        runSpeed *= runSpeedMultiplier;
    }
    m_MovementAnimationMultiplier = runSpeed;

    // 5.
    m_CurrentHealth = m_Health.Value();
    // The unfrozen speed. ApplyFreezing derives the slowed speed from it and ResetFrozenState
    // returns to it, so it must include the multiplier above.
    m_StartSpeed = runSpeed;
    m_TimeBetweenAttacks = enemySettings.TimeBetweenAttacks;
    m_ResetFrozenStateAfterSeconds = generalEnemySettings.ResetFrozenStateAfterSeconds;
    m_MovingEnvironment = PersistantData::GetProgressionSettings().CurrentChapter().IsMoving();
    if (EnemyAnimations* animations = m_Parts.Animations.Get())
        animations->InitializeEnemyAnimations(this, runSpeed, enemySettings.HitAnimationCooldown, true);
    m_EnemyType = enemySettings.EnemyType;

    // 6.
    FaceTower();

    // 7.
    if (Eng::MaterialProperties* material = m_Parts.Material.Get()) {
        // Set before the tween starts, because the tween is given no start value, only a getter to
        // read it with.
        material->SetFloat(DISSOLVE_PROPERTY, DISSOLVE_IN_START_F);
        Eng::TweenSystem::Of(GetEngine())
            .To([material] { return material->GetFloat(DISSOLVE_PROPERTY); },
                [material](float value) { material->SetFloat(DISSOLVE_PROPERTY, value); }, 0.0f, 1.0f)
            .SetEase(Eng::e_Ease::OutQuad)
            .SetTarget(material);
    }

    // 8.
    StartSequence(BehaviourLoop(0.5f), "Enemy.BehaviourLoop");
    if (Eng::ParticleEffect* spawn = m_Parts.SpawnVFX.Get())
        spawn->Play();
}

// The enemy stands still during initialDelay, since m_IsMoving is false until the first
// SetMoving(true). After that each pass either makes one whole attack or handles one walking tick.
Eng::Sequence Enemy::BehaviourLoop(float initialDelay)
{
    // 1.
    co_await Eng::Wait(initialDelay);
    // The attack is triggered after a tenth of the interval and the rest follows it. For 2 s that
    // is 0.2 s before and 1.8 s after; with the tick at the end of the pass, triggers lie about
    // 2.05 s apart.
    const float beforeAttack = 0.1f * m_TimeBetweenAttacks;
    const float afterAttack = 0.9f * m_TimeBetweenAttacks;
    SetMoving(true);
    int32_t rotationCounter = 0;

    while (m_IsActive) {
        // 2.
        const float distance = DistanceToTower();
        if (distance <= m_StoppingDistance) {
            // 3.
            if (m_IsMoving)
                SetMoving(false);
            co_await Eng::Wait(beforeAttack);
            if (distance <= m_StoppingDistance)
                if (EnemyAnimations* animations = m_Parts.Animations.Get())
                    animations->TriggerAttackAnimation();
            co_await Eng::Wait(afterAttack);
        } else {
            // 4.
            if (!m_IsMoving)
                SetMoving(true);
            // The counter is compared before it is raised, and starts again at 1 in the tick that
            // turns. With a limit of 10 it turns when the counter reaches 11, so every 11 ticks or
            // about 0.55 s; with a limit of 1, every 2 ticks or about 0.1 s.
            if (rotationCounter > m_EnemyRotationIteration) {
                FaceTower();
                rotationCounter = 0;
            }
            ++rotationCounter;
        }
        // 5.
        MoveHealthBar();
        // 6.
        co_await Eng::Wait(TICK_SECONDS);
    }
}

void Enemy::Update()
{
    // The run cycle carries the enemy along its facing.
    if (!m_IsActive || !m_IsMoving)
        return;
    // Freezing slows the walk through the multiplier: a cycle speed of 2, a multiplier of 0.5 and
    // a frame of 0.02 s give a step of 0.02.
    const float step = m_Parts.RunCycleSpeed * m_MovementAnimationMultiplier * GetEngine().DeltaTime();
    Eng::Transform& transform = GetTransform();
    transform.Translate(transform.Forward() * step);
}

// Changes the flag and the animator together, so that the run animation plays just when Update
// moves the enemy.
void Enemy::SetMoving(bool moving)
{
    m_IsMoving = moving;
    if (EnemyAnimations* animations = m_Parts.Animations.Get())
        animations->SetMovingAnimation(moving);
}

// Turns about the vertical axis only, so a flying enemy stays level and keeps its height as it
// approaches.
void Enemy::FaceTower()
{
    const Towers::Tower* tower = m_Target.Get();
    if (!tower)
        return;
    Eng::Transform& transform = GetTransform();
    const Eng::Vector3 direction = tower->GetTransform().Position() - transform.Position();
    // Straight above or below the tower there is no horizontal direction; atan2(0, 0) would snap
    // the enemy to yaw 0, so it keeps its facing.
    if (direction.x == 0.0f && direction.z == 0.0f)
        return;
    // With x first the angle is measured from +Z: a tower towards +Z gives 0 degrees, one towards
    // +X gives 90.
    const float yaw = std::atan2(direction.x, direction.z) * Eng::RAD_TO_DEG_F;
    transform.SetRotation(Eng::Quaternion::Euler(0.0f, yaw, 0.0f));
}

// The distance includes the height difference, so a flying enemy's altitude counts towards its
// stopping distance. Without a tower the result is 0, which the behaviour loop treats as having
// arrived.
float Enemy::DistanceToTower() const
{
    const Towers::Tower* tower = m_Target.Get();
    if (!tower)
        return 0.0f;
    return Eng::Vector3::Distance(GetTransform().Position(), tower->GetTransform().Position());
}

Eng::Vector3 Enemy::GetProjectileTargetPosition() const
{
    if (const Eng::Transform* point = m_Parts.ProjectileTarget.Get())
        return point->Position();
    return GetTransform().Position();
}

bool Enemy::IsAlive() const { return m_Health.Value() > 0.0f; }

// The comparison is strict: with a maximum of 100, reserved damage of exactly 100 already ends
// targeting.
bool Enemy::CanBeAttacked() const { return m_AcumulatedDamage < m_Health.Value(); }

// For a maximum of 100, a reservation of 60 keeps the enemy targetable and a further 40 takes it
// off the tower's list. The total is measured against the maximum and not the current health, so
// damage that has landed must stay in it.
void Enemy::AddAcumulatedDamage(float damage)
{
    m_AcumulatedDamage += damage;
    if (!CanBeAttacked())
        if (Towers::Tower* tower = m_Target.Get())
            tower->RemoveEnemyFromTargetList(this);
}

// Lowers the health but reserves nothing; callers that deal damage directly, such as KillEnemy and
// EnemyCritExplosion, call AddAcumulatedDamage first.
void Enemy::TakeDamage(float damage, bool crit, IDamagable* /*attacker*/)
{
    // 1.
    m_CurrentHealth = Eng::Clamp(m_CurrentHealth - damage, 0.0f, m_Health.Value());
    // A dying enemy only keeps its health at 0.
    if (m_IsDead)
        return;

    // 2.
    if (m_KilledByPlayer)
        ShowDamageText(damage, crit);

    // 3.
    if (m_CurrentHealth <= 0.0f) {
        // Has to come before step 5: it stops all sequences, so a hit sound started earlier would
        // be cut off during its short delay. The bar is still held in step 4, because
        // RewardSequence gives it back later, and so it can show 0.
        EnemyDead();
    } else {
        if (EnemyAnimations* animations = m_Parts.Animations.Get())
            animations->TriggerHitAnimation();
        // Only a hit that the enemy survives asks for a bar, so an enemy killed by its first hit
        // never gets one.
        if (!m_HasHealthbar)
            RequestHealthBar();
    }

    // 4.
    if (Core::GUI::GUIHealthBar* bar = m_HealthBar.Get())
        bar->ChangeHealthbar(Core::Systems::RoundToInt32(m_Health.Value()),
                             Core::Systems::RoundToInt32(m_CurrentHealth));

    // 5.
    if (!m_Parts.HitSounds.empty())
        StartSequence(PlayHitSound(), "Enemy.PlayHitSound");
}

// A critical hit sets off the explosion even when there is no HUD to show the text.
void Enemy::ShowDamageText(float damage, bool crit)
{
    GUI::GUIGameplayManager* hud = GUI::GUIGameplayManager::Instance;
    const std::string text = Core::Systems::FormatNumber::LetterFormat(damage);
    if (crit) {
        if (hud)
            hud->ShowFloatingTextCritical(GetProjectileTargetPosition(), text, true);
        EnemyCritExplosion();
    } else if (hud) {
        hud->ShowFloatingText(GetProjectileTargetPosition(), text, true, DAMAGE_TEXT_SECONDS_F);
    }
}

void Enemy::RequestHealthBar()
{
    // Set even when no HUD answers, so the request is made once per enemy.
    m_HasHealthbar = true;
    // Starts the bar at its goal; MoveHealthBar would otherwise glide it in from the point's
    // initial value.
    m_HealthBarPoint = GetTransform().Position() + HEALTH_BAR_OFFSET;
    if (GUI::GUIGameplayManager* hud = GUI::GUIGameplayManager::Instance)
        m_HealthBar = hud->RequestEnemyHealthBar(m_HealthBarPoint);
}

void Enemy::MoveHealthBar()
{
    Core::GUI::GUIHealthBar* bar = m_HealthBar.Get();
    if (!bar)
        return;
    const Eng::Vector3 target = GetTransform().Position() + HEALTH_BAR_OFFSET;
    // At 60 frames per second the bar covers about a sixth of the remaining way per call. The
    // clamp matters for frames longer than 0.1 s, where the share would pass 1 and the bar would
    // overshoot.
    const float share = Eng::Clamp(GetEngine().DeltaTime() * HEALTH_BAR_FOLLOW_RATE_F, 0.0f, 1.0f);
    m_HealthBarPoint = m_HealthBarPoint + (target - m_HealthBarPoint) * share;
    bar->PlaceAtWorldPoint(m_HealthBarPoint);
}

void Enemy::RemoveHealthBar()
{
    // The bar goes back to the HUD's pool; another enemy may take it from there.
    if (Core::GUI::GUIHealthBar* bar = m_HealthBar.Get())
        bar->RemoveHealthBar();
    // Without the reference a second call does nothing, so both RewardSequence and OnDestroy may
    // call this. It also ends the loop in FollowWithHealthBar.
    m_HealthBar = nullptr;
}

Eng::Sequence Enemy::FollowWithHealthBar()
{
    while (m_HealthBar.Get()) {
        MoveHealthBar();
        co_await Eng::NextFrame();
    }
}

// Returns the bar when the object goes away before RewardSequence has done so.
void Enemy::OnDestroy() { RemoveHealthBar(); }

// Hits the other enemies around this one, using the tower's explosion stats. It does nothing
// unless the explosion is enabled and its damage factor is above 0.
void Enemy::EnemyCritExplosion()
{
    const auto& stats = PersistantData::GetTowerStats();
    if (!stats.CritExplosion || stats.CritExplosionDamage <= 0.0f)
        return;

    // 1.
    if (EnemyManager* manager = m_Manager.Get())
        manager->PlayExplosionVFX(GetProjectileTargetPosition());
    Audio::AudioManager::PlaySound(Audio::AudioClips::CritExplosion);

    // 2.
    const std::vector<Eng::Collider*> found = Eng::PhysicsWorld::Of(GetEngine())
                                                  .OverlapSphere(GetTransform().Position(), stats.CritExplosionRange,
                                                                 Platform::LayerMask::Of(GetGameObject().Layer()));
    // Based on the tower's damage stat, not on the critical hit that set it off. Halves round to
    // the even number: 25 times 0.5 is 12.5 and becomes 12, while 27 times 0.5 is 13.5 and becomes
    // 14.
    const float damage = static_cast<float>(
        Core::Systems::RoundHalfEven(static_cast<double>(stats.Damage.Value()) * stats.CritExplosionDamage));

    // 3. Without the crit flag, so explosions do not chain.
    for (Eng::Collider* collider : found) {
        // The search covers this enemy's own layer around its own position, so it can find this
        // enemy too, as well as objects that carry no Enemy.
        Enemy* other = collider->GetGameObject().GetComponent<Enemy>();
        if (!other || other == this)
            continue;
        // Reserved before it is dealt, so the tower stops choosing an enemy that the explosion
        // kills.
        other->AddAcumulatedDamage(damage);
        other->TakeDamage(damage, false, nullptr);
    }
    // 4.
    if (Towers::Tower* tower = m_Target.Get())
        tower->TowerShakeSlight();
}

// Runs once per enemy, because StopEnemy clears the flag tested here. The stop must precede steps
// 2 and 4, or it would end the sequences they start.
void Enemy::EnemyDead()
{
    if (!m_IsActive)
        return;
    // Set before the manager is told, so damage arriving from here on only lowers the health and
    // shows no further text.
    m_IsDead = true;

    // 1.
    StopEnemy(false);
    if (EnemyManager* manager = m_Manager.Get())
        manager->EnemyDead(this, m_KilledByPlayer);

    // 2.
    StartSequence(RewardSequence(), "Enemy.RewardSequence");
    // 3.
    if (EnemyAnimations* animations = m_Parts.Animations.Get())
        animations->TriggerDeathAnimation();
    // 4.
    StartSequence(RemovalSequence(), "Enemy.RemovalSequence");
    // 5.
    if (m_MovementType == e_MovementType::Air)
        DropToGround();
}

// Pays gold first and experience after 0.4 s, for a boss after BossDespawnDelay on top. It belongs
// to the enemy, so it must end before RemovalSequence destroys the object; both wait the same boss
// delay, which leaves 2.2 s in either case.
Eng::Sequence Enemy::RewardSequence()
{
    if (m_KilledByPlayer && m_GoldPerEnemy > 0.0f) {
        if (EnemyManager* manager = m_Manager.Get()) {
            const int32_t gold = manager->AddAccumulatedGold(Core::Systems::RoundToInt32(m_GoldPerEnemy),
                                                             GetProjectileTargetPosition());
            if (m_IsBoss)
                if (GUI::GUIGameplayManager* hud = GUI::GUIGameplayManager::Instance)
                    hud->SetBossGoldValueText(Core::Systems::FormatNumber::LetterFormat(static_cast<float>(gold)));
        }
    }
    co_await Eng::Wait(0.4);
    RemoveHealthBar();
    if (m_KilledByPlayer) {
        if (m_IsBoss)
            co_await Eng::Wait(PersistantData::GetGameplaySettings().BossDespawnDelay());
        // The text shows the amount that AddExp returns, which need not equal the enemy's own
        // value.
        const float exp = PersistantData::GetTowerStats().AddExp(m_ExpPerKill.Value(), true);
        if (GUI::GUIGameplayManager* hud = GUI::GUIGameplayManager::Instance) {
            // Appended rather than "+" + text: GCC 12 warns falsely (-Wrestrict) on the insert
            // that the literal-first operator+ makes.
            std::string text = "+";
            text += Core::Systems::FormatNumber::LetterFormat(exp);
            hud->ShowFloatingTextExp(GetTransform().Position() + Eng::Vector3(0.0f, 1.0f, 0.0f), text, true);
            if (m_IsBoss)
                hud->SetBossExpValueText(Core::Systems::FormatNumber::LetterFormat(exp));
        }
    }
    if (Eng::ParticleEffect* frozen = m_Parts.FrozenVFX.Get())
        frozen->Stop();
}

// The waits of 1.0, 1.1 and 0.5 s add up to the 2.6 s of REMOVAL_DELAY_F, so a change to one of
// them has to be carried over to that constant.
Eng::Sequence Enemy::RemovalSequence()
{
    if (m_IsBoss) {
        if (EnemyManager* manager = m_Manager.Get())
            manager->BossKilled(m_Parts.ExpBurstPoint ? m_Parts.ExpBurstPoint.Get() : &GetTransform());
        co_await Eng::Wait(PersistantData::GetGameplaySettings().BossDespawnDelay());
    }
    co_await Eng::Wait(1.0);
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    if (Eng::MaterialProperties* material = m_Parts.Material.Get())
        tweens
            .To([material] { return material->GetFloat(DISSOLVE_PROPERTY); },
                [material](float value) { material->SetFloat(DISSOLVE_PROPERTY, value); }, 1.0f, 1.0f)
            .SetEase(Eng::e_Ease::OutQuad)
            .SetTarget(material);
    // Slightly longer than the 1 s dissolve, so the enemy has faded before it sinks.
    co_await Eng::Wait(1.1);
    Eng::Vector3 sunk = GetTransform().Position();
    // A fixed world height, not an offset from where the enemy stands.
    sunk.y = -0.5f;
    tweens.Move(GetTransform(), sunk, 0.5f);
    co_await Eng::Wait(0.5);
    GetEngine().Destroy(&GetGameObject());
}

// Needs at least one entry in HitSounds, which TakeDamage checks before starting it.
Eng::Sequence Enemy::PlayHitSound()
{
    co_await Eng::Wait(HIT_SOUND_DELAY);
    const auto pick = Eng::Services::Random().Range(0, static_cast<int32_t>(m_Parts.HitSounds.size()));
    Audio::AudioClip clip;
    clip.Name = m_Parts.HitSounds[static_cast<std::size_t>(pick)];
    Audio::AudioManager::PlaySound(clip, 0.0f, Audio::AudioManager::e_SourceType::Enemies);
}

void Enemy::DropToGround()
{
    const int32_t groundMask = PersistantData::GetGameplaySettings().GroundLayer;
    Eng::Transform& transform = GetTransform();
    Eng::RaycastHit hit;
    // Cast along the enemy's own down axis; only the height of the hit is used, so the enemy lands
    // below its present x and z.
    const Eng::Ray down{transform.Position(), -transform.Up()};
    if (!Eng::PhysicsWorld::Of(GetEngine())
             .Raycast(down, GROUND_RAY_LENGTH_F, Platform::LayerMask(static_cast<uint32_t>(groundMask)), hit))
        return;
    Eng::Vector3 landed = transform.Position();
    landed.y = hit.Point.y;
    // Finishes well before RemovalSequence moves the same transform, 2.1 s after death at the
    // earliest.
    Eng::TweenSystem::Of(GetEngine()).Move(transform, landed, 0.7f);
}

void Enemy::StopEnemy(bool updateHealthBar)
{
    if (Eng::SphereCollider* collider = m_Parts.Collider.Get())
        collider->SetEnabled(false);
    m_IsActive = false;
    SetMoving(false);
    // This also ends a pending ResetFrozenState, so an enemy stopped while frozen keeps its frozen
    // state.
    StopAllSequences();
    // The behaviour loop that moved the bar has just ended, so a sequence of its own takes over.
    // It must start after StopAllSequences.
    if (updateHealthBar && m_HealthBar.Get())
        StartSequence(FollowWithHealthBar(), "Enemy.FollowWithHealthBar");
}

void Enemy::KillEnemy()
{
    // Twice the maximum is lethal at any current health; the clamp in TakeDamage keeps the result
    // at 0.
    const float lethal = 2.0f * m_Health.Value();
    AddAcumulatedDamage(lethal);
    TakeDamage(lethal, false, nullptr);
}

void Enemy::KillStoppedEnemy()
{
    // EnemyDead ignores an inactive enemy, so a stopped one has to be made active again to die.
    // Clearing the other two flags skips the boss burst and its delay, the damage text, the gold
    // and the experience.
    m_IsActive = true;
    m_IsBoss = false;
    m_KilledByPlayer = false;
    KillEnemy();
}

// The goal is fixed at the call, not after the delay: an enemy at z = 10 facing +Z and pushed by 2
// is sent to z = 8.
void Enemy::PushBack(float distance)
{
    Eng::Transform& transform = GetTransform();
    Eng::TweenSystem::Of(GetEngine())
        .Move(transform, transform.Position() - transform.Forward() * distance, 0.3f)
        .SetDelay(0.1f)
        .SetEase(Eng::e_Ease::OutQuad);
    if (EnemyAnimations* animations = m_Parts.Animations.Get())
        animations->TriggerHitAnimation();
}

void Enemy::ApplyFreezing()
{
    if (m_Freezing)
        return;
    m_Freezing = true;
    // Taken from the start speed, so 1.2 becomes 0.6. Only the walk slows down; the time between
    // attacks stays as it was.
    m_MovementAnimationMultiplier = m_StartSpeed * FROZEN_SPEED_FACTOR_F;
    if (EnemyAnimations* animations = m_Parts.Animations.Get())
        animations->SetMovingAnimationSpeed(m_MovementAnimationMultiplier);
    if (Eng::ParticleEffect* frozen = m_Parts.FrozenVFX.Get())
        frozen->Play();
    if (Eng::MaterialProperties* material = m_Parts.Material.Get())
        material->SetFloat(FROZEN_PROPERTY, 1.0f);
    Audio::AudioManager::PlaySound(Audio::AudioClips::EnemyFrozen);
    if (m_MovingEnvironment)
        StartSequence(ResetFrozenState(m_ResetFrozenStateAfterSeconds), "Enemy.ResetFrozenState");
}

// Undoes each change made by ApplyFreezing and clears m_Freezing, after which the enemy can be
// frozen again.
Eng::Sequence Enemy::ResetFrozenState(float seconds)
{
    co_await Eng::Wait(seconds);
    m_Freezing = false;
    m_MovementAnimationMultiplier = m_StartSpeed;
    if (EnemyAnimations* animations = m_Parts.Animations.Get())
        animations->SetMovingAnimationSpeed(m_StartSpeed);
    if (Eng::ParticleEffect* frozen = m_Parts.FrozenVFX.Get())
        frozen->Stop();
    if (Eng::MaterialProperties* material = m_Parts.Material.Get())
        material->SetFloat(FROZEN_PROPERTY, 0.0f);
}

void Enemy::DealDamageToTarget()
{
    // A hit moment of an attack that began before the enemy was stopped lands nowhere.
    Towers::Tower* tower = m_Target.Get();
    if (!m_IsActive || !tower || !tower->IsAlive())
        return;
    // Read at the hit moment. A melee hit lands at once, while a ranged one hands this value to
    // the projectile.
    const float damage = m_Damage.Value();
    if (!m_Ranged) {
        tower->TakeDamage(damage, false, this);
        return;
    }
    // An unpooled shot under the enemy's projectile point: it removes itself when it lands, and
    // goes away with its enemy when the enemy's object is removed before that.
    Towers::ProjectileSettings shot;
    shot.ProjectileSpeed = m_RangedProjectileSpeed;
    Eng::Transform* point = m_Parts.ProjectileTarget ? m_Parts.ProjectileTarget.Get() : &GetTransform();
    Towers::Projectile* projectile =
        Towers::Projectile::Build(GetEngine(), shot, point, GetGameObject().Name() + "_Shot");
    projectile->GetTransform().SetPosition(GetProjectileTargetPosition());
    projectile->InitializeProjectile(tower, this, damage, false, 0, true);
}

} // namespace Kav::Gameplay::Enemies
