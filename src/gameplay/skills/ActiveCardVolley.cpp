#include "gameplay/skills/ActiveCardVolley.h"

#include "core/systems/Rounding.h"
#include "gameplay/towers/Tower.h"

namespace Kav::Metagame::Cards {

ActiveCardVolley::ActiveCardVolley(const CardRecord& record, CardSettings& settings)
    : ActiveCard(record, settings), PercentageDamage(record.PercentageDamage), PercentageRange(record.PercentageRange)
{
}

bool ActiveCardVolley::OnUseActiveCard()
{
    Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance;
    return tower && tower->UseSkillVolley(PercentageDamage.Value(), PercentageRange.Value());
}

void ActiveCardVolley::SetupStats()
{
    ActiveCard::SetupStats();
    m_NextDamage = LevelWithNext(PercentageDamage);
    m_NextRange = LevelWithNext(PercentageRange);
}

void ActiveCardVolley::SetupDescription()
{
    const DescriptionValue first = Described(PercentageDamage.Value(), m_NextDamage, true, m_Unit);
    const DescriptionValue second = Described(PercentageRange.Value(), m_NextRange, true, m_Unit);
    ApplyDescriptionValues(&first, &second);
}

} // namespace Kav::Metagame::Cards
