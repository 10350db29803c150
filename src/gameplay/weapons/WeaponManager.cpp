/*
 * Builds a ring of trigger weapons as children of the pivot and turns the whole ring by rotating
 * that pivot each frame. The weapons keep fixed local positions, so their spacing never depends on
 * the rotation.
 */
#include "gameplay/weapons/WeaponManager.h"

#include "engine/Engine.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/GameLayers.h"
#include "gameplay/weapons/Weapon.h"

#include <string>

namespace Kav::Gameplay::Towers::Weapons {

WeaponManager::WeaponManager(const WeaponSettings& settings)
    : m_Settings(settings), m_RotationSpeed(settings.RotationSpeed)
{
}

void WeaponManager::InitializeWeaponManager(int32_t numberOfWeapons, float rotationSpeed, float damage)
{
    m_RotationSpeed = rotationSpeed;
    Eng::Engine& engine = GetEngine();
    // A weapon of the previous ring may already be gone, so each reference is resolved before its
    // object is destroyed.
    for (const Eng::Ref<Weapon>& old : m_Weapons)
        if (Weapon* weapon = old.Get())
            engine.Destroy(&weapon->GetGameObject());
    m_Weapons.clear();
    for (int32_t i = 0; i < numberOfWeapons; ++i) {
        Eng::GameObject* object = engine.CreateGameObject("Weapon" + std::to_string(i), &GetTransform());
        object->SetLayer(PROJECTILE_LAYER);
        // With four weapons, weapon 0 sits at angle 0 on +Z and weapon 1 at 90° on +X. A count of
        // zero skips the loop, so nothing is divided by it.
        const float angle = static_cast<float>(i) * 360.0f / static_cast<float>(numberOfWeapons) * Eng::DEG_TO_RAD_F;
        object->GetTransform().SetLocalPosition(
            Eng::Vector3(std::sin(angle) * m_Settings.Radius, m_Settings.WeaponHeight, std::cos(angle) * m_Settings.Radius));
        object->AddComponent<Eng::SphereCollider>(m_Settings.ColliderRadius)->SetIsTrigger(true);
        Eng::GameObject* graphics = engine.CreateGameObject("Graphics", &object->GetTransform());
        Eng::ParticleEffectSettings impact;
        impact.Duration = m_Settings.ImpactDuration;
        auto* impactVFX = engine.CreateGameObject("Impact", &object->GetTransform())->AddComponent<Eng::ParticleEffect>(impact);
        auto* weapon = object->AddComponent<Weapon>(&graphics->GetTransform(), impactVFX, m_Settings.DamageDelay);
        weapon->InitializeWeapon(damage);
        m_Weapons.emplace_back(weapon);
    }
}

void WeaponManager::Update()
{
    Eng::Transform& pivot = GetTransform();
    // Scaling by DeltaTime makes the speed independent of the frame rate. Normalising each step
    // keeps rounding errors from building up in the quaternion.
    pivot.SetLocalRotation(
        (Eng::Quaternion::AngleAxis(m_RotationSpeed * GetEngine().DeltaTime(), Eng::Vector3::Up()) * pivot.LocalRotation())
            .Normalized());
}

} // namespace Kav::Gameplay::Towers::Weapons
