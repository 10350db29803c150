// The five passive kinds: their levelling, descriptions and what they write into the tower stat set.

#include "cards/CardCritExplosion.h"
#include "cards/CardFrozenArrow.h"
#include "cards/CardLifeSteal.h"
#include "cards/CardRotatingWeapons.h"
#include "cards/CardStatBuff.h"
#include "core/systems/Rounding.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"

namespace Kav::Metagame::Cards {

namespace {

// Levels the stat to level + 1 and returns that value, then levels it to level.
float LevelWithNext(Core::Stats::AdvancedStat& stat, int32_t level)
{
    // The current level must come last, because the stat holds a single levelled value that
    // equipping reads afterwards. At level 3 the stat goes to 4, that value is kept for the
    // description, and the stat returns to 3.
    stat.CalculateLeveledValue(level + 1);
    const float next = stat.Value();
    stat.CalculateLeveledValue(level);
    return next;
}

// Rounds before the cast, which alone would cut 2.9 down to 2. Halves go to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(float value) { return static_cast<int32_t>(Core::Systems::RoundHalfEven(static_cast<double>(value))); }

} // namespace

// Crit explosion.

CardCritExplosion::CardCritExplosion(const CardRecord& record, CardSettings& settings)
    : Card(record, settings), PercentageDamage(record.PercentageDamage), ExplosionRange(record.ExplosionRange)
{
}

// Has to run before SetupDescription and OnEquipCard, which read the levelled values left here.
void CardCritExplosion::SetupStats()
{
    m_NextDamage = LevelWithNext(PercentageDamage, Level);
    m_NextRange = LevelWithNext(ExplosionRange, Level);
}

void CardCritExplosion::SetupDescription()
{
    const DescriptionValue damage{PercentageDamage.Value(), m_NextDamage, true, false, m_Unit};
    const DescriptionValue range{ExplosionRange.Value(), m_NextRange, false, false, m_DistanceUnit};
    // The order of the arguments decides the placeholder: damage fills "$" and range fills "&".
    ApplyDescriptionValues(&damage, &range);
}

void CardCritExplosion::OnEquipCard()
{
    // Without a tower stat set nothing is written. The tower gets copies of the numbers, so a
    // later level reaches it only when they are written again.
    if (Towers::TowerStats* stats = GetTowerStats()) {
        stats->CritExplosion = true;
        stats->CritExplosionDamage = PercentageDamage.Value();
        stats->CritExplosionRange = ExplosionRange.Value();
    }
}

// Sets the fields to off and zero instead of restoring earlier values, so this card must be the
// only writer of these fields.
void CardCritExplosion::OnUnequipCard()
{
    if (Towers::TowerStats* stats = GetTowerStats()) {
        stats->CritExplosion = false;
        stats->CritExplosionDamage = 0.0f;
        stats->CritExplosionRange = 0.0f;
    }
}

// Equipping again overwrites the same fields, so repeating it does not stack. A card that is not
// equipped leaves the tower alone and writes its current values when it is equipped.
void CardCritExplosion::OnUpgradeCard()
{
    if (IsEquipped())
        OnEquipCard();
}

// Frozen arrow.

CardFrozenArrow::CardFrozenArrow(const CardRecord& record, CardSettings& settings)
    : Card(record, settings), PercentageDamage(record.PercentageDamage), ArrowCount(record.ArrowCount)
{
}

void CardFrozenArrow::SetupStats()
{
    m_NextDamage = LevelWithNext(PercentageDamage, Level);
    m_NextCount = LevelWithNext(ArrowCount, Level);
}

void CardFrozenArrow::SetupDescription()
{
    const DescriptionValue damage{PercentageDamage.Value(), m_NextDamage, true, false, m_Unit};
    DescriptionValue count{ArrowCount.Value(), m_NextCount, false, false, ""};
    // The count is an interval in shots and not a bonus, so it is the one value among these cards
    // that turns the plus off.
    count.AddPlus = false;
    ApplyDescriptionValues(&damage, &count);
}

void CardFrozenArrow::OnEquipCard()
{
    if (Towers::TowerStats* stats = GetTowerStats()) {
        stats->FrozenArrow = true;
        // The tower needs whole shots, while the description is given the unrounded value: a
        // levelled 4.6 makes every 5th shot frozen.
        stats->FrozenArrowCount = Rounded(ArrowCount.Value());
        stats->FrozenArrowDamage = PercentageDamage.Value();
    }
}

void CardFrozenArrow::OnUnequipCard()
{
    if (Towers::TowerStats* stats = GetTowerStats()) {
        stats->FrozenArrow = false;
        stats->FrozenArrowCount = 0;
        stats->FrozenArrowDamage = 0.0f;
    }
}

void CardFrozenArrow::OnUpgradeCard()
{
    if (IsEquipped())
        OnEquipCard();
}

// Life steal.

CardLifeSteal::CardLifeSteal(const CardRecord& record, CardSettings& settings)
    : Card(record, settings), Chance(record.Chance), HealthPercent(record.HealthPercent)
{
}

void CardLifeSteal::SetupStats()
{
    m_NextChance = LevelWithNext(Chance, Level);
    // Needs no next value, because the description leaves the health share out.
    HealthPercent.CalculateLeveledValue(Level);
}

void CardLifeSteal::SetupDescription()
{
    const DescriptionValue chance{Chance.Value(), m_NextChance, false, false, m_Unit};
    ApplyDescriptionValues(&chance, nullptr);
}

void CardLifeSteal::OnEquipCard()
{
    if (Towers::TowerStats* stats = GetTowerStats()) {
        stats->LifeSteal = true;
        stats->LifeStealChance = Chance.Value();
        // The units differ in spite of the names: the chance is in percent, so 25 means 25%, while
        // this is a fraction, so 0.05 means 5% of maximum health.
        stats->LifeStealPercent = HealthPercent.Value();
    }
}

void CardLifeSteal::OnUnequipCard()
{
    if (Towers::TowerStats* stats = GetTowerStats()) {
        stats->LifeSteal = false;
        stats->LifeStealChance = 0.0f;
        stats->LifeStealPercent = 0.0f;
    }
}

void CardLifeSteal::OnUpgradeCard()
{
    if (IsEquipped())
        OnEquipCard();
}

// Rotating weapons.

CardRotatingWeapons::CardRotatingWeapons(const CardRecord& record, CardSettings& settings)
    : Card(record, settings), PercentageDamage(record.PercentageDamage), WeaponCount(record.WeaponCount),
      WeaponSpeed(record.WeaponSpeed)
{
}

void CardRotatingWeapons::SetupStats()
{
    m_NextDamage = LevelWithNext(PercentageDamage, Level);
    m_NextCount = LevelWithNext(WeaponCount, Level);
    // Levelled without a next value, since the speed reaches the tower but not the description.
    WeaponSpeed.CalculateLeveledValue(Level);
}

void CardRotatingWeapons::SetupDescription()
{
    const DescriptionValue damage{PercentageDamage.Value(), m_NextDamage, true, false, m_Unit};
    const DescriptionValue count{WeaponCount.Value(), m_NextCount, false, false, ""};
    ApplyDescriptionValues(&damage, &count);
}

void CardRotatingWeapons::OnEquipCard()
{
    if (Towers::TowerStats* stats = GetTowerStats()) {
        stats->RotatingWeapons = true;
        stats->RotatingWeaponCount = Rounded(WeaponCount.Value());
        stats->RotatingWeaponDamage = PercentageDamage.Value();
        stats->RotatingWeaponSpeed = WeaponSpeed.Value();
    }
}

void CardRotatingWeapons::OnUnequipCard()
{
    if (Towers::TowerStats* stats = GetTowerStats()) {
        stats->RotatingWeapons = false;
        stats->RotatingWeaponCount = 0;
        stats->RotatingWeaponDamage = 0.0f;
        stats->RotatingWeaponSpeed = 0.0f;
    }
}

// Rewrites count, damage and speed together, so the tower does not mix the values of two levels.
void CardRotatingWeapons::OnUpgradeCard()
{
    if (IsEquipped())
        OnEquipCard();
}

// Stat buff.

CardStatBuff::CardStatBuff(const CardRecord& record, CardSettings& settings)
    : Card(record, settings), AffectedStat(record.AffectedStat), Amount(record.Amount),
      CalculationMethod(record.CalculationMethod), Unit(record.Unit), Multiply(record.Multiply)
{
}

// The body runs before the members are destroyed, so the effects still exist while they are taken
// out of the stat.
CardStatBuff::~CardStatBuff()
{
    // The tower stat set may outlive the card only in tests; never leave it pointing at our effects.
    if (Towers::TowerStats* stats = GetTowerStats())
        if (Core::Stats::AdvancedStat* stat = stats->GetTowerStat(AffectedStat)) {
            // The lent effect is in the stat only while the card is equipped; perk effects are
            // there whether it is equipped or not.
            if (m_CurrentStatEffect && IsEquipped())
                stat->RemoveStatEffect(m_CurrentStatEffect.get());
            for (const auto& effect : m_PerkEffects)
                stat->RemoveStatEffect(effect.get());
        }
}

void CardStatBuff::SetupStats()
{
    m_NextAmount = LevelWithNext(Amount, Level);
    // The effect is made once and then updated in place. The stat may be holding its address, so a
    // new object here would leave it with a pointer to a destroyed one.
    if (!m_CurrentStatEffect)
        m_CurrentStatEffect = std::make_unique<Core::Stats::Effects::StatEffect>(Amount.Value(), CalculationMethod);
    else
        m_CurrentStatEffect->UpdateStatEffect(Amount.Value());
    // The menu has cleared the tower stats' effects before the cards are initialised: perk effects of
    // the last run are gone from every stat and can be released.
    if (PersistantData::GameState() == e_GameState::Menu && Level == 0)
        m_PerkEffects.clear();
}

void CardStatBuff::SetupDescription()
{
    // Both flags follow Multiply, so the same class can show a flat amount or a percentage.
    DescriptionValue amount{Amount.Value(), m_NextAmount, Multiply, Multiply, Unit};
    amount.IncreaseWithoutRemoveOne = true;
    ApplyDescriptionValues(&amount, nullptr);
}

// Lends the effect without giving up ownership. SetupStats must have run before this, as the
// pointer is null until then.
void CardStatBuff::OnEquipCard()
{
    if (Towers::TowerStats* stats = GetTowerStats())
        if (Core::Stats::AdvancedStat* stat = stats->GetTowerStat(AffectedStat))
            stat->AddStatEffect(m_CurrentStatEffect.get());
}

// Removes by address, which works because the object lent on equipping is never replaced.
void CardStatBuff::OnUnequipCard()
{
    if (Towers::TowerStats* stats = GetTowerStats())
        if (Core::Stats::AdvancedStat* stat = stats->GetTowerStat(AffectedStat))
            stat->RemoveStatEffect(m_CurrentStatEffect.get());
}

// SetupStats changes the amount inside the lent effect, and this makes the stat take it in. The
// effect is not added a second time, so an equipped card keeps a single effect.
void CardStatBuff::OnUpgradeCard()
{
    if (!IsEquipped())
        return;
    if (Towers::TowerStats* stats = GetTowerStats())
        if (Core::Stats::AdvancedStat* stat = stats->GetTowerStat(AffectedStat))
            stat->UpdateStatEffect(m_CurrentStatEffect.get());
}

// A perk stands at level 0 but acts at level 1, so Amount is levelled here while Level stays as it
// is. Amount keeps the level 1 value until the next SetupStats.
void CardStatBuff::ApplyCardAsPerk()
{
    Amount.CalculateLeveledValue(1);
    // Each call gets its own effect: a perk worth 5 taken twice leaves two effects of 5 in the
    // stat. The vector holds pointers, so its growth does not move the effects and the addresses
    // held by the stat stay valid.
    auto& effect =
        m_PerkEffects.emplace_back(std::make_unique<Core::Stats::Effects::StatEffect>(Amount.Value(), CalculationMethod));
    if (Towers::TowerStats* stats = GetTowerStats())
        if (Core::Stats::AdvancedStat* stat = stats->GetTowerStat(AffectedStat))
            stat->AddStatEffect(effect.get());
}

} // namespace Kav::Metagame::Cards
