/*
 * Turns the card's levelled bomb count, damage share and range into one call on the tower, whose
 * result decides whether the use counts. SetupStats must run before SetupDescription, which shows
 * the current and next-level values it leaves behind.
 */
#include "gameplay/skills/ActiveCardBomb.h"

#include "core/systems/Rounding.h"
#include "gameplay/towers/Tower.h"

namespace Kav::Metagame::Cards {

ActiveCardBomb::ActiveCardBomb(const CardRecord& record, CardSettings& settings)
    : ActiveCard(record, settings), BombCount(record.BombCount), PercentageDamage(record.PercentageDamage),
      Range(record.Range)
{
}

bool ActiveCardBomb::OnUseActiveCard()
{
    Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance;
    // Halves round to the even number, so 2.5 gives 2 bombs and 3.5 gives 4.
    return tower && tower->UseSkillBomb(static_cast<int32_t>(Core::Systems::RoundHalfEven(BombCount.Value())),
                                        PercentageDamage.Value(), Range.Value());
}

void ActiveCardBomb::SetupStats()
{
    ActiveCard::SetupStats();
    m_NextBombCount = LevelWithNext(BombCount);
    m_NextDamage = LevelWithNext(PercentageDamage);
    Range.CalculateLeveledValue(Level);
}

// Starts from the stored template, because an earlier call may have replaced the singular word in
// Description.
void ActiveCardBomb::SetupDescription()
{
    // "enemy" reads "enemies" once the card throws more than one bomb.
    Description =
        BombCount.Value() > 1.0f ? ReplaceSign(DescriptionTemplate(), "enemy", "enemies") : DescriptionTemplate();
    const DescriptionValue first = Described(BombCount.Value(), m_NextBombCount, false, "");
    const DescriptionValue second = Described(PercentageDamage.Value(), m_NextDamage, true, m_Units);
    ApplyDescriptionValues(&first, &second);
}

} // namespace Kav::Metagame::Cards
