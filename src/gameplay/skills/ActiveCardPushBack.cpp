/*
 * Passes the levelled distance and damage share to the tower, whose answer accepts or refuses the
 * use. The description relies on SetupStats having run first.
 */
#include "gameplay/skills/ActiveCardPushBack.h"

#include "core/systems/Rounding.h"
#include "gameplay/towers/Tower.h"

namespace Kav::Metagame::Cards {

ActiveCardPushBack::ActiveCardPushBack(const CardRecord& record, CardSettings& settings)
    : ActiveCard(record, settings), Distance(record.Distance), PercentageDamage(record.PercentageDamage)
{
}

bool ActiveCardPushBack::OnUseActiveCard()
{
    Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance;
    return tower && tower->UseSkillPushBack(Distance.Value(), PercentageDamage.Value());
}

void ActiveCardPushBack::SetupStats()
{
    ActiveCard::SetupStats();
    // Each call returns the next level's value and leaves the stat at the current level, which is
    // what the effect uses.
    m_NextDistance = LevelWithNext(Distance);
    m_NextDamage = LevelWithNext(PercentageDamage);
}

void ActiveCardPushBack::SetupDescription()
{
    const DescriptionValue first = Described(Distance.Value(), m_NextDistance, false, m_DistanceUnits);
    const DescriptionValue second = Described(PercentageDamage.Value(), m_NextDamage, true, m_Units);
    ApplyDescriptionValues(&first, &second);
}

} // namespace Kav::Metagame::Cards
