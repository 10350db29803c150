#pragma once
// The ring of rotating weapons around the tower, behind the rotating-weapons passive (off unless a
// card switches it on). Sits on the rotating pivot, a child of the tower; the tower initialises it
// at the start of a run when the passive is on, and it turns the pivot in Update.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "gameplay/towers/TowerSettings.h"

#include <cstdint>
#include <vector>

namespace Kav::Gameplay::Towers::Weapons {

class Weapon;

class WeaponManager final : public Eng::Behaviour {
public:
    explicit WeaponManager(const WeaponSettings& settings);

    // Creates n weapons evenly round the pivot (weapon i at i × 360° ÷ n), each dealing damage (a
    // share of the tower's Damage) per hit; the ring turns at rotationSpeed degrees per second. A
    // second call replaces the ring.
    void InitializeWeaponManager(int32_t numberOfWeapons, float rotationSpeed, float damage);

    float RotationSpeed() const { return m_RotationSpeed; }
    const std::vector<Eng::Ref<Weapon>>& Weapons() const { return m_Weapons; }

protected:
    void Update() override;

private:
    WeaponSettings m_Settings;
    std::vector<Eng::Ref<Weapon>> m_Weapons;
    float m_RotationSpeed;
};

} // namespace Kav::Gameplay::Towers::Weapons
