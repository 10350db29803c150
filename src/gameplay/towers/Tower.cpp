#include "gameplay/towers/Tower.h"

#include "gameplay/skills/ActiveCardsManager.h"

#include "core/systems/FormatNumber.h"
#include "core/systems/ObjectPool.h"
#include "core/systems/Rounding.h"
#include "core/systems/Saturating.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/camera/FieldView.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TweenSystem.h"
#include "gameplay/GameLayers.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/cameras/CameraManager.h"
#include "gameplay/environment/ChapterEnvironment.h"
#include "gameplay/environment/EnvironmentManager.h"
#include "gameplay/drops/DroppedItem.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/projectiles/Bomb.h"
#include "gameplay/projectiles/Projectile.h"
#include "gameplay/projectiles/ProjectileFrozen.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/towers/EnemyTargeting.h"
#include "gameplay/towers/RangeCircle2D.h"
#include "gameplay/towers/ScreenRay.h"
#include "gameplay/towers/TowerAnimations.h"
#include "gameplay/towers/TowerGraphics.h"
#include "gameplay/towers/TowerSettings.h"
#include "gameplay/towers/TowerStats.h"
#include "gameplay/weapons/WeaponManager.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/gameplay/GUIGameplayManager.h"

#include <algorithm>
#include <cmath>

namespace Kav::Gameplay::Towers {

using Audio::AudioClips;
using Audio::AudioManager;
using Core::Systems::FormatNumber;
using Core::Systems::RoundHalfEven;
using GUI::GUIGameplayManager;

namespace {

constexpr float START_VALUES_DELAY_SECONDS = 0.5f;
constexpr float REGENERATION_DELAY_SECONDS = 0.6f;
constexpr float REGENERATION_STEP_SECONDS = 0.5f;
constexpr float RETARGET_DELAY_SECONDS = 0.2f;
constexpr float PUSH_BACK_DAMAGE_DELAY_SECONDS = 0.4f;
constexpr float INVINCIBLE_TEXT_SECONDS = 0.3f;
constexpr int32_t AIM_HEIGHT_START_FRAMES = 14;
constexpr float AIM_HEIGHT_NEAR_F = 3.0f;
constexpr float AIM_HEIGHT_SPAN_F = 5.0f;
constexpr float CRIT_ROLL_HIGH_CHANCE_F = 90.0f;
constexpr float CRIT_ROLL_LOW_MAX_F = 120.0f;
constexpr float CRIT_ROLL_HIGH_MAX_F = 100.0f;
constexpr float DAMAGE_OVER_RANGE_DIVISOR_F = 3.0f * 100.0f;
constexpr float VOLLEY_OFFSET_F = 7.0f;
constexpr float VOLLEY_HEIGHT_MIN_F = 30.0f;
constexpr float VOLLEY_HEIGHT_MAX_F = 50.0f;
constexpr float VOLLEY_SCALE_F = 2.5f;
constexpr float DEATH_SINK_EXTRA_F = 1.5f;
constexpr float DEATH_SECONDS = 1.5f;
constexpr float DEATH_LAUNCHER_HEIGHT_F = 0.5f;
constexpr float DEATH_PUSH_RADIUS_F = 5.0f;
constexpr float DEATH_PUSH_DISTANCE_F = 3.0f;
constexpr float REVIVE_SECONDS = 0.8f;
constexpr float CREW_HEIGHT_OFFSET_F = 1.82f;
constexpr float CAMERA_ANCHOR_HEIGHT_SHARE_F = 0.4f;
constexpr float TAP_RAY_LENGTH_F = 500.0f;
constexpr float TAP_COLLECT_RADIUS_F = 2.0f;
constexpr float ARROW_PITCH_SPREAD_F = 0.2f;
constexpr float DAMAGED_PITCH_SPREAD_F = 0.15f;

const TowerSettings DEFAULT_SETTINGS;

Metagame::Towers::TowerStats& Stats() { return Metagame::PersistantData::GetTowerStats(); }

void PlayEffect(const Eng::Ref<Eng::ParticleEffect>& effect)
{
    if (Eng::ParticleEffect* live = effect.Get())
        live->Play();
}

// Normalised interpolation the short way round.
Eng::Quaternion Nlerp(Eng::Quaternion from, Eng::Quaternion to, float t)
{
    if (Eng::Quaternion::Dot(from, to) < 0.0f)
        to = Eng::Quaternion(-to.x, -to.y, -to.z, -to.w);
    const Eng::Quaternion mixed(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                                from.z + (to.z - from.z) * t, from.w + (to.w - from.w) * t);
    return mixed.Normalized();
}

} // namespace

Tower::Tower(SceneReferences references, const TowerSettings* settings)
    : CollisionMask(ENEMY_MASK), TouchLayerMask(GROUND_MASK), ClickableLayerMask(COIN_MASK),
      m_References(std::move(references)), m_Settings(settings ? settings : &DEFAULT_SETTINGS)
{
}

Tower::~Tower() = default;

void Tower::InitializeTower()
{
    if (!Metagame::PersistantData::Instance) {
        Eng::Log::Error("Tower initialised without the registry; it stays idle");
        return;
    }
    Instance = this;
    if (TowerAnimations* animations = m_References.Animations.Get())
        animations->InitializeTowerAnimations(m_Settings->ShootAnimationDuration);
    if (Eng::Transform* launcher = m_References.LauncherBody.Get())
        m_LastRotation = launcher->LocalRotation();
    if (Eng::Transform* cameraTarget = m_References.CameraTarget.Get())
        m_CameraTargetRest = cameraTarget->LocalPosition();

    // At once as well as after the delay, so that no hit meets an empty tower before the start
    // values arrive.
    m_IsAlive = true;
    SetHealth(Stats().Health.Value());
    SetMana(Stats().Mana.Value());
    StartSequence(StartValues(), "Tower.StartValues");
    m_Regeneration = StartSequence(Regeneration(), "Tower.Regeneration");

    if (!m_ProjectilePool) {
        Eng::Transform* parent = m_References.ProjectileParent.Get();
        if (Projectile* projectile = m_References.ProjectileTemplate.Get())
            m_ProjectilePool = std::make_unique<Core::Systems::ObjectPool<Projectile>>(
                projectile, m_Settings->ProjectilePoolSize, parent);
        if (ProjectileFrozen* frozen = m_References.FrozenProjectileTemplate.Get())
            m_FrozenProjectilePool = std::make_unique<Core::Systems::ObjectPool<Projectile>>(
                frozen, m_Settings->FrozenProjectilePoolSize, parent);
        if (Bomb* bomb = m_References.BombTemplate.Get())
            m_BombPool = std::make_unique<Core::Systems::ObjectPool<Bomb>>(bomb, m_Settings->BombPoolSize, parent);
    }

    const auto& stats = Stats();
    if (stats.RotatingWeapons)
        if (Weapons::WeaponManager* weapons = m_References.WeaponManager.Get())
            weapons->InitializeWeaponManager(stats.RotatingWeaponCount, stats.RotatingWeaponSpeed,
                                             stats.RotatingWeaponDamage);

    FloatingTextPos = GetTransform().Position() + Eng::Vector3(0.0f, 3.0f, 0.0f);
    PrepareForNextChapter();
    m_IsInitialized = true;
}

Eng::Sequence Tower::StartValues()
{
    co_await Eng::Wait(START_VALUES_DELAY_SECONDS);
    if (!m_IsAlive || !Metagame::PersistantData::Instance)
        co_return;
    SetHealth(Stats().Health.Value());
    SetMana(Stats().Mana.Value());
}

Eng::Sequence Tower::Regeneration()
{
    co_await Eng::Wait(REGENERATION_DELAY_SECONDS);
    while (m_IsAlive && Metagame::PersistantData::Instance) {
        const auto& stats = Stats();
        if (m_CurrentHealth < stats.Health.Value())
            AddHealth(stats.HealthRegen.Value() * REGENERATION_STEP_SECONDS, false);
        if (m_CurrentMana < stats.Mana.Value())
            AddMana(stats.ManaRegen.Value() * REGENERATION_STEP_SECONDS);
        co_await Eng::Wait(REGENERATION_STEP_SECONDS);
    }
}

void Tower::Update()
{
    if (!m_IsInitialized || !m_IsAlive)
        return;
    ++m_HeightIteration;
    if (CanShoot)
        Shoot(GetEngine().DeltaTime());
    HandleTap();
}

void Tower::Shoot(float deltaTime)
{
    const float interval = Stats().TimeBetweenAttack;
    if (!(interval > 0.0f))
        return;
    IDamagable* target = m_ClosestTarget.Get();
    if (!target) {
        m_ClosestTarget = GetClosestTarget();
        target = m_ClosestTarget.Get();
    }
    if (!target) {
        m_AccumulatedDeltaTime = std::min(m_AccumulatedDeltaTime + deltaTime, interval);
        return;
    }

    AimLauncher(target->GetTransform().Position() - GetTransform().Position(), target);
    m_AccumulatedDeltaTime += deltaTime;
    bool firstShot = true;
    int32_t shots = 0;
    while (m_AccumulatedDeltaTime + SHOT_TIMER_TOLERANCE_F >= interval && CanBeAttacked(*target)) {
        if (++shots > MAX_SHOTS_PER_FRAME) {
            m_AccumulatedDeltaTime = std::min(m_AccumulatedDeltaTime, interval);
            break;
        }
        if (firstShot) {
            if (TowerAnimations* animations = m_References.Animations.Get())
                animations->TriggerShootAnimation();
            firstShot = false;
        }
        StartSequence(ShotSequence(target), "Tower.Shot");
        m_AccumulatedDeltaTime = std::max(0.0f, m_AccumulatedDeltaTime - interval);
        if (!CanBeAttacked(*target))
            m_AccumulatedDeltaTime = std::min(m_AccumulatedDeltaTime, interval);
    }
}

IDamagable* Tower::GetClosestTarget()
{
    if (m_PossibleTargets.empty())
        return nullptr;
    const Eng::Vector3 here = GetTransform().Position();
    IDamagable* choice = nullptr;
    float best = Stats().Range.Value();
    for (std::size_t i = 0; i < m_PossibleTargets.size();) {
        IDamagable* enemy = m_PossibleTargets[i].Get();
        if (!enemy) {
            m_PossibleTargets.erase(m_PossibleTargets.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
            choice = nullptr;
            best = Stats().Range.Value();
            continue;
        }
        const float distance = Eng::Vector3::Distance(here, enemy->GetTransform().Position());
        if (distance < best) {
            best = distance;
            choice = enemy;
        }
        ++i;
    }
    if (!choice && !m_PossibleTargets.empty())
        choice = m_PossibleTargets.front().Get();
    return choice;
}

void Tower::AimLauncher(Eng::Vector3 direction, IDamagable* target)
{
    Eng::Transform* launcher = m_References.LauncherBody.Get();
    if (launcher) {
        const float yaw = std::atan2(direction.x, direction.z) * Eng::RAD_TO_DEG_F;
        const Eng::Quaternion wanted = Eng::Quaternion::AngleAxis(yaw, Eng::Vector3::Up());
        const float t = Eng::Clamp01(GetEngine().DeltaTime() * m_Settings->RotationSpeed);
        m_LastRotation = Nlerp(m_LastRotation, wanted, t);
        launcher->SetLocalRotation(m_LastRotation);
    }
    if (m_HeightIteration <= AIM_HEIGHT_START_FRAMES || !target)
        return;
    const float distance = Eng::Vector3::Distance(GetTransform().Position(), target->GetTransform().Position());
    const float height = 1.0f - Eng::Clamp(distance - AIM_HEIGHT_NEAR_F, 0.0f, AIM_HEIGHT_SPAN_F) / AIM_HEIGHT_SPAN_F;
    if (TowerAnimations* animations = m_References.Animations.Get())
        if (animations->AimHeightWeight() != height)
            animations->SetAimHeight(height);
}

Eng::Sequence Tower::ShotSequence(DamagableRef targetRef)
{
    IDamagable* target = targetRef.Get();
    if (!target)
        co_return;
    const bool crit = GetCritical();
    float damage = GetDamage(crit, *target);
    target->AddAcumulatedDamage(damage);
    co_await Eng::Wait(m_ShootAnimationDelay);

    if (TowerAnimations* animations = m_References.Animations.Get())
        animations->TriggerRecoilAnimation();
    target = targetRef.Get();
    if (target && m_IsAlive && Metagame::PersistantData::Instance) {
        Stats().OnTowerShot();
        Projectile* projectile = nullptr;
        if (m_UseFrozenArrow) {
            // The frozen arrow itself carries the frozen-arrow share of Damage; the booking made
            // when the shot began is corrected to it.
            m_UseFrozenArrow = false;
            const float frozenDamage = GetPercentageDamage(Stats().FrozenArrowDamage);
            target->AddAcumulatedDamage(frozenDamage - damage);
            damage = frozenDamage;
            projectile = m_FrozenProjectilePool ? m_FrozenProjectilePool->GetAvailableObject() : nullptr;
            AudioManager::PlaySound(AudioClips::FrozenArrow);
        } else {
            projectile = m_ProjectilePool ? m_ProjectilePool->GetAvailableObject() : nullptr;
            AudioManager::PlaySound(AudioClips::ArrowFly, ARROW_PITCH_SPREAD_F);
            PlayEffect(m_References.WeaponMuzzleFlashVFX);
        }
        if (projectile) {
            if (const Eng::Transform* muzzle = m_References.ProjectileSpawn.Get())
                projectile->GetTransform().SetPosition(muzzle->Position());
            else
                projectile->GetTransform().SetPosition(GetProjectileTargetPosition());
            projectile->InitializeProjectile(target, this, damage, crit, GetRicochet(), false);
            ++m_ShotsFired;
        }
        PlayEffect(m_References.ShellCasingEjectVFX);
    }
    co_await Eng::Wait(RETARGET_DELAY_SECONDS);
    m_ClosestTarget.Reset();
}

bool Tower::GetCritical() const
{
    const float chance = Stats().CriticalChance.Value();
    const float top = chance < CRIT_ROLL_HIGH_CHANCE_F ? CRIT_ROLL_LOW_MAX_F : CRIT_ROLL_HIGH_MAX_F;
    return chance > Eng::Services::Random().Range(0.0f, top);
}

float Tower::GetDamage(bool critical, const IDamagable& target) const
{
    const auto& stats = Stats();
    float damage = stats.Damage.Value();
    const float overRange = stats.DamageOverRange.Value();
    if (overRange > 0.0f) {
        const float distance = Eng::Vector3::Distance(GetTransform().Position(), target.GetProjectileTargetPosition());
        damage = damage + damage * (distance * overRange / DAMAGE_OVER_RANGE_DIVISOR_F);
    }
    if (critical)
        damage *= stats.CriticalMultiplier.Value();
    return static_cast<float>(RoundHalfEven(damage));
}

int32_t Tower::GetRicochet() const
{
    const auto& stats = Stats();
    if (stats.RicochetChance.Value() > Eng::Services::Random().Range(0.0f, 100.0f))
        return Core::Systems::RoundToInt32(stats.RicochetCount.Value());
    return 0;
}

float Tower::GetPercentageDamage(float percentage) const
{
    return static_cast<float>(RoundHalfEven(Stats().Damage.Value() * percentage));
}

void Tower::TakeDamage(float damage, bool /*crit*/, IDamagable* attacker)
{
    if (!Metagame::PersistantData::Instance)
        return;
    const auto& stats = Stats();
    if (attacker && attacker != this && stats.ReflectDamage.Value() > 0.0f) {
        const float reflected = GetPercentageDamage(stats.ReflectDamage.Value());
        attacker->AddAcumulatedDamage(reflected);
        attacker->TakeDamage(reflected, false, this);
    }
    if (stats.AbsorbDamage.Value() > 0.0f)
        damage = damage - stats.AbsorbDamage.Value() * damage;

    GUIGameplayManager* hud = GUIGameplayManager::Instance;
    if (Invincible) {
        if (hud)
            hud->ShowFloatingText(FloatingTextPos, "Invincible", true, INVINCIBLE_TEXT_SECONDS);
        return;
    }
    const float taken = static_cast<float>(RoundHalfEven(damage));
    if (hud)
        hud->ShowFloatingTextDamageTaken(FloatingTextPos, FormatNumber::LetterFormat(taken), true);
    AudioManager::PlaySound(AudioClips::TowerDamaged, DAMAGED_PITCH_SPREAD_F);
    AddHealth(-taken, true);
    TowerShakeNormal();
    if (m_CurrentHealth <= 0.0f)
        TowerDead();
}

Eng::Vector3 Tower::GetProjectileTargetPosition() const
{
    if (const Eng::Transform* point = m_References.ProjectilePosition.Get())
        return point->Position();
    return GetTransform().TransformPoint(m_Settings->ProjectilePosition);
}

Eng::Transform* Tower::GetProjectilePosition() const { return m_References.ProjectilePosition.Get(); }

void Tower::SetHealth(float health)
{
    if (!Metagame::PersistantData::Instance)
        return;
    const float maximum = Stats().Health.Value();
    m_CurrentHealth = std::max(0.0f, std::min(health, maximum));
    if (GUIGameplayManager* hud = GUIGameplayManager::Instance)
        hud->UpdateHealthbar(m_CurrentHealth, maximum);
}

void Tower::AddHealth(float health, bool animate)
{
    SetHealth(m_CurrentHealth + health);
    if (animate)
        if (GUIGameplayManager* hud = GUIGameplayManager::Instance)
            hud->AnimateHealtbar();
}

void Tower::SetMana(float mana)
{
    if (!Metagame::PersistantData::Instance)
        return;
    const float maximum = Stats().Mana.Value();
    m_CurrentMana = std::max(0.0f, std::min(mana, maximum));
    if (GUIGameplayManager* hud = GUIGameplayManager::Instance)
        hud->UpdateManabar(m_CurrentMana, maximum);
    if (Cards::ActiveCardsManager* skills = Cards::ActiveCardsManager::Instance)
        skills->CheckCardUsability();
}

void Tower::AddMana(float mana) { SetMana(m_CurrentMana + mana); }

void Tower::SaveHealthPercentageBeforeUpgrade()
{
    const float maximum = Stats().Health.Value();
    m_HealthPercentage = maximum > 0.0f ? m_CurrentHealth / maximum : 1.0f;
}

void Tower::UpdateHealthAfterUpgrade() { SetHealth(m_HealthPercentage * Stats().Health.Value()); }

void Tower::SaveManaPercentageBeforeUpgrade()
{
    const float maximum = Stats().Mana.Value();
    m_ManaPercentage = maximum > 0.0f ? m_CurrentMana / maximum : 1.0f;
}

void Tower::UpdateManaAfterUpgrade() { SetMana(m_ManaPercentage * Stats().Mana.Value()); }

void Tower::TowerDead()
{
    if (!m_IsAlive)
        return;
    m_IsAlive = false;
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    Eng::Transform& tower = GetTransform();
    m_TowerOriginY = tower.LocalPosition().y;
    const TowerGraphics* body = m_CurrentGraphics.Get();
    const float launcherHeight = body ? body->GetLauncherPosition().y : 0.0f;
    tweens.LocalMoveAxis(tower, Eng::e_Axis::Y, -(launcherHeight + DEATH_SINK_EXTRA_F), DEATH_SECONDS)
        .SetEase(Eng::e_Ease::OutQuad);
    if (Eng::Transform* launcher = m_References.LauncherBody.Get()) {
        m_LauncherOriginY = launcher->LocalPosition().y;
        tweens.LocalMoveAxis(*launcher, Eng::e_Axis::Y, DEATH_LAUNCHER_HEIGHT_F, DEATH_SECONDS)
            .SetEase(Eng::e_Ease::OutQuad);
    }
    tweens.ShakeRotation(tower, DEATH_SECONDS, 5.0f, 10, 90.0f, false, true);
    PlayEffect(m_References.TowerDestroyedVFX);
    AudioManager::PlaySound(AudioClips::TowerDestroyed);
    if (TowerAnimations* animations = m_References.Animations.Get())
        animations->TriggerEndAnimation();
    if (GameplayManager* run = GameplayManager::Instance)
        run->TriggerGameOver();
    const Eng::Vector3 here = tower.Position();
    for (const DamagableRef& listed : std::vector<DamagableRef>(m_PossibleTargets))
        if (IDamagable* enemy = listed.Get())
            if (Eng::Vector3::Distance(here, enemy->GetTransform().Position()) <= DEATH_PUSH_RADIUS_F)
                PushBack(*enemy, DEATH_PUSH_DISTANCE_F);
}

void Tower::Revive()
{
    m_IsAlive = true;
    if (TowerAnimations* animations = m_References.Animations.Get())
        animations->ResetAnimations();
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    tweens.LocalMoveAxis(GetTransform(), Eng::e_Axis::Y, m_TowerOriginY, REVIVE_SECONDS).SetEase(Eng::e_Ease::OutQuad);
    if (Eng::Transform* launcher = m_References.LauncherBody.Get())
        tweens.LocalMoveAxis(*launcher, Eng::e_Axis::Y, m_LauncherOriginY, REVIVE_SECONDS)
            .SetEase(Eng::e_Ease::OutQuad);
    PlayEffect(m_References.TowerDestroyedVFX);
    StopSequence(m_Regeneration);
    m_Regeneration = StartSequence(Regeneration(), "Tower.Regeneration");
}

void Tower::OnEnemyDeath()
{
    const auto& stats = Stats();
    if (!stats.LifeSteal || !(stats.LifeStealChance > 0.0f))
        return;
    if (!(stats.LifeStealChance >= static_cast<float>(Eng::Services::Random().Range(0, 100))))
        return;
    const float heal =
        static_cast<float>(Core::Systems::RoundHalfEvenTwoDecimals(stats.Health.Value() * stats.LifeStealPercent));
    AddHealth(heal, true);
    if (GUIGameplayManager* hud = GUIGameplayManager::Instance)
        hud->ShowFloatingTextHeal(FloatingTextPos, FormatNumber::LetterFormat(heal), true);
    AudioManager::PlaySound(AudioClips::LifeSteal);
}

bool Tower::IsListed(const IDamagable* enemy) const
{
    return std::find(m_PossibleTargets.begin(), m_PossibleTargets.end(), enemy) != m_PossibleTargets.end();
}

void Tower::RemoveEnemyFromTargetList(IDamagable* enemy)
{
    const auto listed = std::find(m_PossibleTargets.begin(), m_PossibleTargets.end(), enemy);
    if (enemy && listed != m_PossibleTargets.end())
        m_PossibleTargets.erase(listed);
}

void Tower::AddMarkedEnemyToPossibleTargets(IDamagable* enemy)
{
    if (enemy && !IsListed(enemy))
        m_PossibleTargets.emplace_back(enemy);
}

void Tower::OnTriggerEnter(Eng::Collider& other)
{
    if (!ENEMY_MASK.Contains(other.Layer()))
        return;
    IDamagable* enemy = DamagableOf(other);
    if (enemy && CanBeAttacked(*enemy) && !IsListed(enemy))
        m_PossibleTargets.emplace_back(enemy);
}

void Tower::OnTriggerExit(Eng::Collider& other)
{
    if (IDamagable* enemy = DamagableOf(other))
        RemoveEnemyFromTargetList(enemy);
}

bool Tower::UseSkillVolley(float percentageDamage, float percentageRange)
{
    if (!m_ProjectilePool)
        return false;
    const float radius = Stats().Range.Value() * percentageRange;
    const std::vector<Eng::Collider*> found =
        Eng::PhysicsWorld::Of(GetEngine()).OverlapSphere(GetTransform().Position(), radius, CollisionMask);
    const float damage = GetPercentageDamage(percentageDamage);
    std::vector<IDamagable*> launched;
    for (const Eng::Collider* collider : found) {
        IDamagable* enemy = DamagableOf(*collider);
        if (!enemy || !enemy->IsAlive() || !CanBeAttacked(*enemy) ||
            std::find(launched.begin(), launched.end(), enemy) != launched.end())
            continue;
        Projectile* projectile = m_ProjectilePool->GetAvailableObject();
        if (!projectile)
            continue;
        const float height = Eng::Services::Random().Range(VOLLEY_HEIGHT_MIN_F, VOLLEY_HEIGHT_MAX_F);
        projectile->GetTransform().SetPosition(enemy->GetTransform().Position() +
                                               Eng::Vector3(VOLLEY_OFFSET_F, height, -VOLLEY_OFFSET_F));
        projectile->SetProjectileScale(VOLLEY_SCALE_F);
        projectile->InitializeProjectile(enemy, this, damage, false, 0, true);
        launched.push_back(enemy);
    }
    return !launched.empty();
}

bool Tower::UseSkillPushBack(float distance, float percentageDamage)
{
    if (m_PossibleTargets.empty())
        return false;
    const float damage = GetPercentageDamage(percentageDamage);
    if (Eng::ParticleEffect* effect = m_References.PushBackVFX.Get()) {
        effect->GetTransform().SetLocalScale(Eng::Vector3::One() * Stats().Range.Value());
        effect->Play();
    }
    AudioManager::PlaySound(AudioClips::Pushback);
    TowerShakeNormal();
    std::vector<DamagableRef> pushed;
    for (const DamagableRef& listed : std::vector<DamagableRef>(m_PossibleTargets)) {
        IDamagable* enemy = listed.Get();
        if (!enemy)
            continue;
        PushBack(*enemy, distance);
        enemy->AddAcumulatedDamage(damage);
        pushed.push_back(listed);
    }
    StartSequence(PushBackDamage(std::move(pushed), damage), "Tower.PushBackDamage");
    return true;
}

Eng::Sequence Tower::PushBackDamage(std::vector<DamagableRef> enemies, float damage)
{
    co_await Eng::Wait(PUSH_BACK_DAMAGE_DELAY_SECONDS);
    for (const DamagableRef& pushed : enemies)
        if (IDamagable* enemy = pushed.Get())
            enemy->TakeDamage(damage, false, this);
}

bool Tower::UseSkillBomb(int32_t count, float percentageDamage, float range)
{
    if (m_PossibleTargets.empty() || !m_BombPool)
        return false;
    const float damage = GetPercentageDamage(percentageDamage);
    int32_t thrown = 0;
    for (const DamagableRef& listed : std::vector<DamagableRef>(m_PossibleTargets)) {
        if (thrown >= count)
            break;
        IDamagable* enemy = listed.Get();
        if (!enemy)
            continue;
        Bomb* bomb = m_BombPool->GetAvailableObject();
        if (!bomb)
            break;
        if (const Eng::Transform* muzzle = m_References.ProjectileSpawn.Get())
            bomb->GetTransform().SetPosition(muzzle->Position());
        bomb->InitializeBomb(this, enemy->GetTransform().Position(), damage, range);
        ++thrown;
    }
    return true;
}

void Tower::ShowReflectAbsorbVFX(bool state)
{
    if (Eng::ParticleEffect* bubble = m_References.BubbleVFX.Get()) {
        if (state)
            bubble->Play();
        else
            bubble->Stop();
    }
}

void Tower::PlayBuffVFX(e_VFXBuffType type, bool state)
{
    const std::vector<Eng::Ref<Eng::ParticleEffect>>* effects = nullptr;
    switch (type) {
    case e_VFXBuffType::AttackSpeed:
        effects = &m_References.BuffAttackSpeedVFX;
        break;
    case e_VFXBuffType::CriticalChance:
        effects = &m_References.BuffCriticalChanceVFX;
        break;
    case e_VFXBuffType::Ricochet:
        effects = &m_References.BuffRicochetVFX;
        break;
    case e_VFXBuffType::None:
        break;
    }
    if (!effects)
        return;
    for (const Eng::Ref<Eng::ParticleEffect>& effect : *effects)
        if (Eng::ParticleEffect* live = effect.Get()) {
            if (state)
                live->Play();
            else
                live->Stop();
        }
    if (state) {
        AudioManager::PlaySound(AudioClips::BuffActivate);
        if (m_ActiveBuffs == 0)
            AudioManager::PlaySoundLoop(AudioClips::BuffLoop);
        ++m_ActiveBuffs;
        return;
    }
    m_ActiveBuffs = std::max(0, m_ActiveBuffs - 1);
    AudioManager::PlaySound(AudioClips::BuffDeactivate);
    if (m_ActiveBuffs == 0)
        AudioManager::StopSoundLoop();
}

void Tower::Shake(float duration, float strength, int vibrato)
{
    Eng::Transform* target = m_References.CameraTarget.Get();
    if (!target)
        return;
    m_ShakeTween.Kill();
    target->SetLocalPosition(m_CameraTargetRest);
    m_ShakeTween = Eng::TweenSystem::Of(GetEngine()).ShakePosition(*target, duration, strength, vibrato, 90.0f, false, true);
}

void Tower::TowerShakeNormal() { Shake(0.6f, 3.5f, 50); }

void Tower::TowerShakeSlight() { Shake(0.3f, 1.8f, 30); }

TowerGraphics* Tower::CurrentGraphics() const { return m_CurrentGraphics.Get(); }

void Tower::PrepareForNextChapter()
{
    ++m_ChaptersPrepared;
    Eng::Transform* anchor = m_References.CameraTargets.Get();
    if (anchor) {
        // The chapter's scenery knows where its camera looks; without one, the tower's own setting.
        using Gameplay::Progression::EnvironmentManager;
        const EnvironmentManager* environments = EnvironmentManager::Instance;
        const auto* scenery = environments ? environments->CurrentChapterEnvironment() : nullptr;
        anchor->SetPosition(scenery ? scenery->CameraTargetPosition() : m_Settings->CameraTargetPosition);
    }
    if (TowerGraphics* current = m_CurrentGraphics.Get())
        current->Show(false);

    using Metagame::Progression::e_GameplayType;
    e_GameplayType type = e_GameplayType::Tower;
    if (Metagame::PersistantData::Instance)
        type = Metagame::PersistantData::GetProgressionSettings().CurrentChapter().GameplayType;
    Eng::Ref<TowerGraphics> body;
    if (type == e_GameplayType::Cart)
        body = m_References.CartGraphics;
    else if (type == e_GameplayType::Ship)
        body = m_References.ShipGraphics;
    else if (!m_References.TowersGraphics.empty())
        body = m_References.TowersGraphics[static_cast<std::size_t>(m_ActiveTowerGraphicsIndex)];
    m_CurrentGraphics = body;

    Eng::Vector3 launcherWorld = GetTransform().Position();
    if (TowerGraphics* shown = body.Get()) {
        shown->Show(true);
        launcherWorld = shown->GetLauncherPosition();
    }
    if (Eng::Transform* launcher = m_References.LauncherBody.Get())
        launcher->SetPosition(launcherWorld);
    if (Eng::Transform* crew = m_References.PlayerObjects.Get())
        crew->SetLocalPosition(Eng::Vector3(0.0f, launcherWorld.y - CREW_HEIGHT_OFFSET_F, 0.0f));
    if (anchor) {
        Eng::Vector3 local = anchor->LocalPosition();
        local.y = launcherWorld.y * CAMERA_ANCHOR_HEIGHT_SHARE_F;
        anchor->SetLocalPosition(local);
    }
}

void Tower::SetTowersGraphics(int32_t index)
{
    const auto count = static_cast<int32_t>(m_References.TowersGraphics.size());
    m_ActiveTowerGraphicsIndex = count > 0 ? std::clamp(index, 0, count - 1) : 0;
    PrepareForNextChapter();
}

void Tower::RotateTowerGraphicsTowardsPoint(Eng::Vector3 position, float seconds)
{
    TowerGraphics* body = m_CurrentGraphics.Get();
    if (!body)
        return;
    const Eng::Vector3 direction = position - body->GetTransform().Position();
    const float yaw = std::atan2(direction.x, direction.z) * Eng::RAD_TO_DEG_F;
    Eng::TweenSystem::Of(GetEngine())
        .LocalRotate(body->GetTransform(), Eng::Vector3(0.0f, yaw, 0.0f), seconds)
        .SetEase(Eng::e_Ease::InOutQuad);
}

void Tower::LoadRange()
{
    m_RangeRadius = Stats().Range.Value();
    if (Eng::SphereCollider* range = m_References.RangeCollider.Get())
        range->SetRadius(m_RangeRadius);
    if (RangeCircle2D* ring = m_References.RangeCircle.Get())
        ring->DrawCircle2D(m_RangeRadius - RANGE_RING_INSET_F, RANGE_RING_SEGMENTS);
    if (Gameplay::CameraManager* camera = Gameplay::CameraManager::Instance)
        camera->ZoomOutCamera();
}

void Tower::UpdateAnimationSpeed(float timeBetweenAttacks)
{
    m_TimeBetweenAttacks = timeBetweenAttacks;
    if (!(timeBetweenAttacks > 0.0f))
        return;
    if (TowerAnimations* animations = m_References.Animations.Get())
        animations->SetAnimationSpeed(m_Settings->ShootAnimationDuration / timeBetweenAttacks);
    m_ShootAnimationDelay = m_Settings->AnimationShootOffset * timeBetweenAttacks;
}

void Tower::PlayLevelUpVFX()
{
    ++m_LevelUpEffectsPlayed;
    PlayEffect(m_References.LevelUpVFX);
}

void Tower::HandleTap()
{
    Platform::IInput& input = GetEngine().Input();
    if (input.TouchCount() == 0 || input.GetTouch(0).Phase != Platform::e_TouchPhase::Began)
        return;
    const Platform::Touch touch = input.GetTouch(0);
    // Through the view the field is drawn with, so that a tap lands where the coin is seen.
    const Eng::CameraPose pose = Eng::FieldView::Of(GetEngine()).Pose();
    const Eng::Ray ray = ScreenPointToRay(pose, input.ScreenWidth(), input.ScreenHeight(), touch.X, touch.Y);
    auto& physics = Eng::PhysicsWorld::Of(GetEngine());
    Eng::RaycastHit hit;
    if (!physics.Raycast(ray, TAP_RAY_LENGTH_F, TouchLayerMask, hit))
        return;
    const std::vector<Eng::Collider*> coins = physics.OverlapSphere(hit.Point, TAP_COLLECT_RADIUS_F, ClickableLayerMask);
    std::vector<Drops::DroppedItem*> tapped;
    for (const Eng::Collider* collider : coins)
        if (auto* coin = collider->GetGameObject().GetComponentInParent<Drops::DroppedItem>();
            coin && std::find(tapped.begin(), tapped.end(), coin) == tapped.end())
            tapped.push_back(coin);
    if (tapped.empty())
        return;
    if (Enemies::EnemyManager* waves = Enemies::EnemyManager::Instance)
        waves->CollectDroppedGoldManually(tapped);
}

void Tower::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

} // namespace Kav::Gameplay::Towers
