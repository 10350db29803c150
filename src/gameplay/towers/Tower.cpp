#include "gameplay/towers/Tower.h"

#include "engine/Transform.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"

#include <algorithm>

namespace Kav::Gameplay::Towers {

namespace {

Metagame::Towers::TowerStats& Stats() { return Metagame::PersistantData::GetTowerStats(); }

} // namespace

void Tower::InitializeTower()
{
    Instance = this;
    m_IsAlive = true;
    m_CurrentHealth = Stats().Health.Value();
    m_CurrentMana = Stats().Mana.Value();
    FloatingTextPos = GetTransform().Position() + Eng::Vector3(0.0f, 3.0f, 0.0f);
    PrepareForNextChapter();
}

void Tower::TakeDamage(float damage, bool /*crit*/, IDamagable* /*attacker*/)
{
    if (!m_IsAlive)
        return;
    SetHealth(m_CurrentHealth - damage);
    if (m_CurrentHealth > 0.0f)
        return;
    m_IsAlive = false;
    if (GameplayManager* run = GameplayManager::Instance)
        run->TriggerGameOver();
}

Eng::Vector3 Tower::GetProjectileTargetPosition() const
{
    return GetTransform().Position() + Eng::Vector3(0.0f, 1.0f, 0.0f);
}

void Tower::SetHealth(float health) { m_CurrentHealth = std::max(0.0f, std::min(health, Stats().Health.Value())); }

void Tower::SetMana(float mana) { m_CurrentMana = std::max(0.0f, std::min(mana, Stats().Mana.Value())); }

void Tower::Revive() { m_IsAlive = true; }

void Tower::LoadRange() { m_RangeRadius = Stats().Range.Value(); }

void Tower::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

} // namespace Kav::Gameplay::Towers
