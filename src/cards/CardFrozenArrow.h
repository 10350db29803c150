#pragma once
// Passive card: every ArrowCount-th shot of the tower is a frozen arrow with a share of its
// damage. While equipped it writes the frozen-arrow switches of the tower stat set. Owned by
// CardSettings; main thread only.

#include "cards/Card.h"

namespace Kav::Metagame::Cards {

class CardFrozenArrow : public Card {
public:
    CardFrozenArrow(const CardRecord& record, CardSettings& settings);

    Core::Stats::AdvancedStat PercentageDamage;
    Core::Stats::AdvancedStat ArrowCount; // shots per frozen arrow, rounded

    void SetupStats() override;
    void SetupDescription() override;
    void OnEquipCard() override;
    void OnUnequipCard() override;
    void OnUpgradeCard() override;

private:
    float m_NextDamage = 0.0f;
    float m_NextCount = 0.0f;
    std::string m_Unit = "%";
};

} // namespace Kav::Metagame::Cards
