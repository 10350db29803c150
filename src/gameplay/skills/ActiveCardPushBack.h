#pragma once
// An active card: it pushes every target of the tower back by Distance and deals each the tower's
// damage x PercentageDamage. Refused (no mana spent) when the tower has no target. Content of the
// card settings; used from its skill button.

#include "gameplay/skills/ActiveCard.h"

namespace Kav::Metagame::Cards {

class ActiveCardPushBack : public ActiveCard {
public:
    ActiveCardPushBack(const CardRecord& record, CardSettings& settings);
    static constexpr const char* m_Units = "%";
    static constexpr const char* m_DistanceUnits = "m";

    Core::Stats::AdvancedStat Distance;
    Core::Stats::AdvancedStat PercentageDamage;

    bool OnUseActiveCard() override;
    void SetupStats() override;
    void SetupDescription() override;

private:
    float m_NextDistance = 0.0f;
    float m_NextDamage = 0.0f;
};

} // namespace Kav::Metagame::Cards
