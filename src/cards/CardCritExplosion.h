#pragma once
// Passive card: a critical hit makes the hit enemy explode, hurting the enemies around it with a
// share of the tower's damage. While equipped it writes the crit-explosion switches of the tower
// stat set. Owned by CardSettings; main thread only.

#include "cards/Card.h"

namespace Kav::Metagame::Cards {

class CardCritExplosion : public Card {
public:
    CardCritExplosion(const CardRecord& record, CardSettings& settings);

    Core::Stats::AdvancedStat PercentageDamage; // share of the tower's damage
    Core::Stats::AdvancedStat ExplosionRange;

    void SetupStats() override;
    void SetupDescription() override;
    void OnEquipCard() override;
    void OnUnequipCard() override;
    void OnUpgradeCard() override;

private:
    float m_NextDamage = 0.0f;
    float m_NextRange = 0.0f;
    std::string m_Unit = "%";
    std::string m_DistanceUnit = "m";
};

} // namespace Kav::Metagame::Cards
