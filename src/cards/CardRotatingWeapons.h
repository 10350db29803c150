#pragma once
// Passive card: weapons circle the tower through the run and hurt what they touch. While equipped
// it writes the rotating-weapon switches of the tower stat set. Owned by CardSettings; main thread
// only.

#include "cards/Card.h"

namespace Kav::Metagame::Cards {

class CardRotatingWeapons : public Card {
public:
    CardRotatingWeapons(const CardRecord& record, CardSettings& settings);

    Core::Stats::AdvancedStat PercentageDamage;
    Core::Stats::AdvancedStat WeaponCount; // rounded
    Core::Stats::AdvancedStat WeaponSpeed; // levelled to the current level only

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
