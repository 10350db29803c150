#pragma once
// A stationary target for measuring damage: it never moves or dies from what is in flight, can
// always be attacked, and hands every hit to its DPSMeter. Built with BuildEnemyDummyObject and
// linked to its meter by the training bench.

#include "gameplay/enemies/Enemy.h"

#include <string>
#include <vector>

namespace Kav::Gameplay::Enemies {

class DPSMeter;

class EnemyDummy final : public Enemy {
public:
    void InitializeEnemyDummy(DPSMeter* dpsMeter);

    void TakeDamage(float damage, bool crit, IDamagable* attacker) override;
    void AddAcumulatedDamage(float /*damage*/) override {}
    bool CanBeAttacked() const override { return true; }

    // The damage texts it showed, in plain decimal form.
    const std::vector<std::string>& DamageTexts() const { return m_DamageTexts; }

private:
    Eng::Ref<DPSMeter> m_DPSMeter;
    std::vector<std::string> m_DamageTexts;
};

} // namespace Kav::Gameplay::Enemies
