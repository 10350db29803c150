/*
 * Lends one stat effect to two tower stats while the skill lasts and takes it back when the
 * duration ends or the card is destroyed. SetupStats creates the effect, so it must run before the
 * first use. The stats hold a plain pointer to it, and the card keeps ownership throughout.
 */
#include "gameplay/skills/ActiveCardReflectAbsorb.h"

#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"

#include <algorithm>

namespace Kav::Metagame::Cards {

using Core::Stats::Effects::e_CalculationMethod;
using Core::Stats::Effects::StatEffect;

ActiveCardReflectAbsorb::ActiveCardReflectAbsorb(const CardRecord& record, CardSettings& settings)
    : ActiveCard(record, settings), ReflectAbsorb(record.ReflectAbsorb)
{
}

// The stats only point at the effect: take it back before it goes.
ActiveCardReflectAbsorb::~ActiveCardReflectAbsorb() { RemoveFromTower(); }

void ActiveCardReflectAbsorb::RemoveFromTower()
{
    // The stats are reached through the registry, so without it there is nothing to take the
    // effect from.
    if (!m_ReflectAbsorbStatEffect || !PersistantData::Instance)
        return;
    Towers::TowerStats& stats = PersistantData::GetTowerStats();
    // Each list is searched first, because this also runs when the effect was not lent: from the
    // destructor of an idle card, or as a child whose parent's duration ends.
    for (const auto stat : {Towers::e_TowerStats::ReflectDamage, Towers::e_TowerStats::AbsorbDamage})
        if (Core::Stats::AdvancedStat* target = stats.GetTowerStat(stat))
            if (const auto& list = target->GetStatEffects();
                list && std::find(list->begin(), list->end(), m_ReflectAbsorbStatEffect.get()) != list->end())
                target->RemoveStatEffect(m_ReflectAbsorbStatEffect.get());
}

bool ActiveCardReflectAbsorb::OnUseActiveCard()
{
    // Before the first SetupStats there is no effect to lend; returning false makes UseActiveCard
    // treat this as a refusal, with no mana spent.
    if (!m_ReflectAbsorbStatEffect)
        return false;
    Towers::TowerStats& stats = PersistantData::GetTowerStats();
    // Both stats get the same object, so one update of its value serves them both.
    for (const auto stat : {Towers::e_TowerStats::ReflectDamage, Towers::e_TowerStats::AbsorbDamage})
        if (Core::Stats::AdvancedStat* target = stats.GetTowerStat(stat))
            target->AddStatEffect(m_ReflectAbsorbStatEffect.get());
    if (Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance)
        tower->ShowReflectAbsorbVFX(true);
    return true;
}

void ActiveCardReflectAbsorb::OnDurationOver()
{
    RemoveFromTower();
    if (Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance)
        tower->ShowReflectAbsorbVFX(false);
}

void ActiveCardReflectAbsorb::SetupStats()
{
    ActiveCard::SetupStats();
    m_NextReflectAbsorb = LevelWithNext(ReflectAbsorb);
    // The base class leaves Duration alone. It has to be levelled here, since UseActiveCard starts
    // the timed phase only for a value above 0.
    m_NextDuration = LevelWithNext(Duration);
    // Created once and then updated in place, so its address stays the same for a stat that still
    // points at it.
    if (!m_ReflectAbsorbStatEffect)
        m_ReflectAbsorbStatEffect = std::make_unique<StatEffect>(ReflectAbsorb.Value(), e_CalculationMethod::Add);
    else
        m_ReflectAbsorbStatEffect->UpdateStatEffect(ReflectAbsorb.Value());
}

void ActiveCardReflectAbsorb::SetupDescription()
{
    const DescriptionValue first = Described(ReflectAbsorb.Value(), m_NextReflectAbsorb, true, m_Unit);
    const DescriptionValue second = Described(Duration.Value(), m_NextDuration, false, "");
    ApplyDescriptionValues(&first, &second);
}
} // namespace Kav::Metagame::Cards
