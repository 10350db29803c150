#pragma once
// An active card: for Duration game seconds it adds its own effect (Amount applied by
// CalculationMethod) to one tower stat and shows the tower's buff effect of VFXType. Always
// accepted; buffs of the same stat from different cards stack in the order used. Content of the
// card settings; used from its skill button.

#include "core/stats/effects/StatEffect.h"
#include "gameplay/skills/ActiveCard.h"
#include "gameplay/towers/e_TowerStats.h"
#include "gameplay/towers/e_VFXBuffType.h"

#include <memory>
#include <string>

namespace Kav::Metagame::Cards {

class ActiveCardTemporaryStatBuff : public ActiveCard {
public:
    ActiveCardTemporaryStatBuff(const CardRecord& record, CardSettings& settings);
    Towers::e_TowerStats AffectedStat = Towers::e_TowerStats::Damage;
    Core::Stats::AdvancedStat Amount;
    Core::Stats::Effects::e_CalculationMethod CalculationMethod = Core::Stats::Effects::e_CalculationMethod::Add;
    std::string Unit;
    Gameplay::Towers::e_VFXBuffType VFXType = Gameplay::Towers::e_VFXBuffType::None;

    ~ActiveCardTemporaryStatBuff() override;

    bool OnUseActiveCard() override;
    void OnDurationOver() override;
    void SetupStats() override;
    void SetupDescription() override;

    const Core::Stats::Effects::StatEffect* CurrentStatEffect() const { return m_CurrentStatEffect.get(); }

private:
    void RemoveFromTower();

    std::unique_ptr<Core::Stats::Effects::StatEffect> m_CurrentStatEffect;
    bool m_Multiply = false;
    float m_NextAmount = 0.0f;
    float m_NextDuration = 0.0f;
};

} // namespace Kav::Metagame::Cards
