#pragma once
// An active card: it throws up to BombCount bombs, one at each of the tower's first targets, each
// dealing the tower's damage x PercentageDamage within Range of where it lands. Refused (no mana
// spent) when the tower has no target. Content of the card settings; used from its skill button.

#include "gameplay/skills/ActiveCard.h"

namespace Kav::Metagame::Cards {

class ActiveCardBomb : public ActiveCard {
public:
    ActiveCardBomb(const CardRecord& record, CardSettings& settings);
    static constexpr const char* m_Units = "%";

    Core::Stats::AdvancedStat BombCount;
    Core::Stats::AdvancedStat PercentageDamage;
    Core::Stats::AdvancedStat Range;

    bool OnUseActiveCard() override;
    void SetupStats() override;
    void SetupDescription() override;

private:
    float m_NextBombCount = 0.0f;
    float m_NextDamage = 0.0f;
};

} // namespace Kav::Metagame::Cards
