/*
 * Lends one effect to the tower stat named by the card's record, for as long as the skill lasts,
 * and shows the matching visual on the tower. The effect belongs to the card and the stat merely
 * points at it, so it is removed at the end of the duration and again, if still present, on
 * destruction. SetupStats prepares the effect and the values the description shows, so it comes
 * before both use and description.
 */
#include "gameplay/skills/ActiveCardTemporaryStatBuff.h"

#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"

#include <algorithm>

namespace Kav::Metagame::Cards {

using Core::Stats::Effects::e_CalculationMethod;
using Core::Stats::Effects::StatEffect;

ActiveCardTemporaryStatBuff::ActiveCardTemporaryStatBuff(const CardRecord& record, CardSettings& settings)
    : ActiveCard(record, settings), AffectedStat(record.AffectedStat), Amount(record.Amount),
      CalculationMethod(record.CalculationMethod), Unit(record.Unit), VFXType(record.VFXType)
{
}

// The stat only points at the effect: take it back before it goes.
ActiveCardTemporaryStatBuff::~ActiveCardTemporaryStatBuff() { RemoveFromTower(); }

void ActiveCardTemporaryStatBuff::RemoveFromTower()
{
    if (!m_CurrentStatEffect || !PersistantData::Instance)
        return;
    // Removes the effect only if the stat's list holds it, since the destructor and a parent's
    // DurationOver can get here when it was never lent.
    if (Core::Stats::AdvancedStat* target = PersistantData::GetTowerStats().GetTowerStat(AffectedStat))
        if (const auto& list = target->GetStatEffects();
            list && std::find(list->begin(), list->end(), m_CurrentStatEffect.get()) != list->end())
            target->RemoveStatEffect(m_CurrentStatEffect.get());
}

bool ActiveCardTemporaryStatBuff::OnUseActiveCard()
{
    // No effect exists until SetupStats has run; the use is then refused and costs nothing.
    if (!m_CurrentStatEffect)
        return false;
    if (Core::Stats::AdvancedStat* target = PersistantData::GetTowerStats().GetTowerStat(AffectedStat))
        target->AddStatEffect(m_CurrentStatEffect.get());
    if (Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance)
        tower->PlayBuffVFX(VFXType, true);
    return true;
}

void ActiveCardTemporaryStatBuff::OnDurationOver()
{
    RemoveFromTower();
    if (Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance)
        tower->PlayBuffVFX(VFXType, false);
}

void ActiveCardTemporaryStatBuff::SetupStats()
{
    ActiveCard::SetupStats();
    m_NextAmount = LevelWithNext(Amount);
    // Levels Duration, which the base class does not do.
    m_NextDuration = LevelWithNext(Duration);
    m_Multiply = CalculationMethod == e_CalculationMethod::Multiply;
    // The calculation method is fixed when the effect is created; later set-ups pass on just the
    // new amount. Keeping the same object also keeps a pointer held by the stat valid.
    if (!m_CurrentStatEffect)
        m_CurrentStatEffect = std::make_unique<StatEffect>(Amount.Value(), CalculationMethod);
    else
        m_CurrentStatEffect->UpdateStatEffect(Amount.Value());
}

void ActiveCardTemporaryStatBuff::SetupDescription()
{
    DescriptionValue first = Described(Amount.Value(), m_NextAmount, m_Multiply, Unit);
    // A multiplier shows as its percentage above 1; its increase as plain percentage points.
    first.RemoveOne = m_Multiply;
    // With 1.5 now and 1.75 at the next level, the value reads as 50% and the increase as 25
    // points; taking 1 off the 0.25 increase as well would make it negative.
    first.IncreaseWithoutRemoveOne = m_Multiply;
    const DescriptionValue second = Described(Duration.Value(), m_NextDuration, false, "");
    ApplyDescriptionValues(&first, &second);
}
} // namespace Kav::Metagame::Cards
