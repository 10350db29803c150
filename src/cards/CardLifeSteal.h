#pragma once
// Passive card: each enemy death may heal the tower by a share of its maximum health. While
// equipped it writes the life-steal switches of the tower stat set. Owned by CardSettings; main
// thread only.

#include "cards/Card.h"

namespace Kav::Metagame::Cards {

class CardLifeSteal : public Card {
public:
    CardLifeSteal(const CardRecord& record, CardSettings& settings);

    Core::Stats::AdvancedStat Chance;        // percent, 0-100
    Core::Stats::AdvancedStat HealthPercent; // fraction of the maximum health

    void SetupStats() override;
    void SetupDescription() override;
    void OnEquipCard() override;
    void OnUnequipCard() override;
    void OnUpgradeCard() override;

private:
    float m_NextChance = 0.0f;
    std::string m_Unit = "%";
};

} // namespace Kav::Metagame::Cards
