#pragma once
// An active card: it drops an arrow from above on every living enemy within the tower's range x
// PercentageRange, each with the tower's damage x PercentageDamage. Refused (no mana spent) when no
// enemy is in reach. Content of the card settings; used from its skill button.

#include "gameplay/skills/ActiveCard.h"

namespace Kav::Metagame::Cards {

class ActiveCardVolley : public ActiveCard {
public:
    ActiveCardVolley(const CardRecord& record, CardSettings& settings);
    static constexpr const char* m_Unit = "%";

    Core::Stats::AdvancedStat PercentageDamage;
    Core::Stats::AdvancedStat PercentageRange;

    bool OnUseActiveCard() override;
    void SetupStats() override;
    void SetupDescription() override;

private:
    float m_NextDamage = 0.0f;
    float m_NextRange = 0.0f;
};

} // namespace Kav::Metagame::Cards
