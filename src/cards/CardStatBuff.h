#pragma once
// Passive card: a permanent modifier of one tower stat. It owns one StatEffect that it lends to the
// stat while equipped (and re-processes when upgraded); as a perk it adds a fresh effect per
// application, so a perk taken twice stacks. Owned by CardSettings; main thread only.

#include "cards/Card.h"
#include "core/stats/effects/StatEffect.h"

#include <memory>
#include <vector>

namespace Kav::Metagame::Cards {

class CardStatBuff : public Card {
public:
    CardStatBuff(const CardRecord& record, CardSettings& settings);
    ~CardStatBuff() override;

    Towers::e_TowerStats AffectedStat = Towers::e_TowerStats::Damage;
    Core::Stats::AdvancedStat Amount;
    Core::Stats::Effects::e_CalculationMethod CalculationMethod = Core::Stats::Effects::e_CalculationMethod::Add;
    std::string Unit;
    bool Multiply = false; // show Amount as a percentage

    void ApplyCardAsPerk() override;
    void SetupStats() override;
    void SetupDescription() override;
    void OnEquipCard() override;
    void OnUnequipCard() override;
    void OnUpgradeCard() override;

    // The effect lent to the tower stat while equipped; null before the first SetupStats.
    const Core::Stats::Effects::StatEffect* GetCurrentStatEffect() const { return m_CurrentStatEffect.get(); }

private:
    std::unique_ptr<Core::Stats::Effects::StatEffect> m_CurrentStatEffect;
    // Effects added as a perk; they stay in the tower stat until the menu clears the effects.
    std::vector<std::unique_ptr<Core::Stats::Effects::StatEffect>> m_PerkEffects;
    float m_NextAmount = 0.0f;
};

} // namespace Kav::Metagame::Cards
