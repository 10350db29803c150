/*
 * Runs the tower's stats: takes their levels from the save, works out values and prices, sells
 * upgrades, and keeps the experience and gold of a run. InitializeTowerStats sets levels and
 * prices, and InitializeCallbacks then connects listeners that pass changes to the screen and the
 * tower in a run, or to the save in the menu. That order matters, because connecting the menu
 * listeners writes the current levels to the save. The persistent game state decides between run
 * and menu throughout. Read fills the same object from content and rejects curves that could not
 * give a working tower.
 */
#include "gameplay/towers/TowerStats.h"

#include "core/stats/AdvancedStatContent.h"
#include "core/systems/Rounding.h"
#include "core/systems/Saturating.h"
#include "engine/ContentReader.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/towers/Tower.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/TowerStatsData.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/gameplay/GUIGameplayManager.h"

#include <string>

namespace Kav::Metagame::Towers {

using Core::Stats::AdvancedStat;
using Core::Systems::RoundHalfEven;
using Core::Systems::RoundHalfEvenTwoDecimals;
using Gameplay::GUI::GUIGameplayManager;
using TowerBehaviour = Gameplay::Towers::Tower;

namespace {

// Asked afresh on each call, so the same method can take the menu path at one time and the run
// path at another.
bool InRun() { return PersistantData::GameState() == e_GameState::Gameplay; }

// Gives the enum's number as text, not its name; used for log messages.
std::string StatName(e_TowerStats stat) { return std::to_string(static_cast<int32_t>(stat)); }

} // namespace

TowerStats::~TowerStats() { PriceCalculationStat = AdvancedStat{}; }

void TowerStats::InitializeTowerStats()
{
    if (const TowerStatsData* saved = PlayerCloudData::TowerStats()) {
        CurrentOffensiveLock = saved->OffensiveLock;
        CurrentDefensiveLock = saved->DefensiveLock;
        CurrentMoneyLock = saved->MoneyLock;
    } else {
        Eng::Log::Error("Tower stats initialised before the save was loaded; every stat starts at level 1");
        CurrentOffensiveLock = CurrentDefensiveLock = CurrentMoneyLock = 0;
    }
    // Runs with or without a save, so the stats have values in both cases.
    InitializeAdvancedStats();
}

void TowerStats::InitializeAdvancedStats()
{
    const TowerStatsData* saved = PlayerCloudData::TowerStats();
    // Counts on the upgradable stats being the first values of the enum. The result of
    // GetUpgradableStat is used without a null check, so each id below the count needs a case
    // there.
    for (int32_t i = 0; i < UPGRADABLE_TOWER_STAT_COUNT; ++i) {
        const auto id = static_cast<e_TowerStats>(i);
        AdvancedStatTower& stat = *GetUpgradableStat(id);
        // A missing save reads as 0, which levels to 1.
        stat.CalculateLeveledValue(saved ? saved->GetTowerStatLevel(id) : 0);
        // The gold price follows the permanent level, so it can only be worked out once the line
        // above has set that level.
        stat.CalculatePrice(e_PriceType::Gold, stat.Level(), *this);
        // Every run starts its in-run prices from the bottom of the curve.
        stat.CalculatePrice(e_PriceType::Exp, 1, *this);
        // The display twin of AttackSpeed has no id of its own, so it is levelled along with the
        // stat it mirrors.
        if (id == e_TowerStats::AttackSpeed)
            AttackSpeedGUI.CalculateLeveledValue(AttackSpeed.Level());
    }
    // These four are not upgradable and have no saved level, so they stay at the value of level 1
    // plus their effects.
    for (AdvancedStat* stat : {&RicochetChance, &RicochetCount, &ReflectDamage, &AbsorbDamage})
        stat->CalculateLeveledValue(1);
    Exp.SetCurrentValue(0.0f);
    CollectedGold.SetCurrentValue(0.0f);
    if (!InRun()) {
        // The menu's cards, items and boosters add their effects and switches again; a run keeps
        // those that came with the player from the menu.
        ResetPassiveSwitches();
        ClearStatEffects();
    }
    // Reset in both scenes, so shots counted in an earlier run do not bring the next frozen arrow
    // forward.
    m_CurrentFrozenArrowCount = 0;
}

// Clears each passive's switch together with its numbers, so effects applied again start from 0.
// Effects on the stats themselves are separate and go through ClearStatEffects.
void TowerStats::ResetPassiveSwitches()
{
    FrozenArrow = false;
    FrozenArrowCount = 0;
    FrozenArrowDamage = 0.0f;
    CritExplosion = false;
    CritExplosionDamage = 0.0f;
    CritExplosionRange = 0.0f;
    RotatingWeapons = false;
    RotatingWeaponCount = 0;
    RotatingWeaponSpeed = 0.0f;
    RotatingWeaponDamage = 0.0f;
    LifeSteal = false;
    LifeStealChance = 0.0f;
    LifeStealPercent = 0.0f;
}

void TowerStats::InitializeCallbacks()
{
    if (InRun())
        InstallRunCallbacks();
    else
        InstallMenuCallbacks();

    // Last, in both scenes: the interval between shots is current before any other AttackSpeed
    // listener runs. Setting it invokes it; re-adding the earlier chain invokes the whole chain.
    const Eng::Event<> previous = AttackSpeed.GetValueChangedCallback();
    AttackSpeed.SetValueChangedCallback(Eng::Delegate<>(this, &TowerStats::UpdateTimeBetweenAttacks));
    if (!previous.Empty())
        AttackSpeed.AddValueChangedCallback([previous] { previous.Invoke(); });
}

void TowerStats::InstallRunCallbacks()
{
    // Scene objects die before the next scene clears these listeners: hold them weakly.
    Exp.AddCallback(
        [this] {
            if (GUIGameplayManager* hud = GUIGameplayManager::Instance)
                hud->UpdateExpStatusText(Exp.Value);
        },
        true);
    // No tower is needed here, so the HUD is looked up at each call and skipped while there is
    // none.
    Damage.AddValueChangedCallback([this] {
        if (GUIGameplayManager* hud = GUIGameplayManager::Instance)
            hud->UpdateDamageStatusText(Damage.Value());
    });
    // The tower is looked up once, now, so its Instance must already be set. If it is not, the
    // range and frozen arrow listeners find nothing and do nothing.
    const Eng::Ref<TowerBehaviour> tower(TowerBehaviour::Instance);
    Range.AddValueChangedCallback([tower] {
        if (TowerBehaviour* live = tower.Get())
            live->LoadRange();
    });
    // Kept apart from the stats' listeners because it answers a count of shots, not a change of
    // value; OnTowerShot calls it.
    m_FrozenArrowCallback = [tower] {
        if (TowerBehaviour* live = tower.Get())
            live->PrepareFrozenArrow();
    };
}

void TowerStats::InstallMenuCallbacks()
{
    // Adding a listener invokes the stat's chain, so every level is saved once here.
    for (int32_t i = 0; i < UPGRADABLE_TOWER_STAT_COUNT; ++i) {
        const auto id = static_cast<e_TowerStats>(i);
        AdvancedStatTower* stat = GetUpgradableStat(id);
        // The captured pointer aims at a member of this object, so the listener is valid only
        // while the object lives and stays in place.
        stat->AddValueChangedCallback([this, id, stat] { SaveStat(id, *stat); });
    }
}

void TowerStats::ClearCallbacks()
{
    // Goes over all stats, not just the upgradable ones. AttackSpeedGUI is outside the enum and
    // needs its own call below.
    for (int32_t i = 0; i < TOWER_STAT_COUNT; ++i)
        GetTowerStat(static_cast<e_TowerStats>(i))->ClearCallbacks();
    AttackSpeedGUI.ClearCallbacks();
    Exp.SetCallback(nullptr);
    CollectedGold.SetCallback(nullptr);
    m_FrozenArrowCallback = nullptr;
}

// AttackSpeedGUI is not covered: it gets its effects as a copy from AttackSpeed in
// UpdateTimeBetweenAttacks.
void TowerStats::ClearStatEffects()
{
    for (int32_t i = 0; i < TOWER_STAT_COUNT; ++i)
        GetTowerStat(static_cast<e_TowerStats>(i))->ClearStatEffects();
}

// Tries the upgradable stats first, then the four that cannot be bought. An id in neither group
// gives null.
AdvancedStat* TowerStats::GetTowerStat(e_TowerStats towerStat)
{
    if (AdvancedStatTower* upgradable = GetUpgradableStat(towerStat))
        return upgradable;
    switch (towerStat) {
    case e_TowerStats::RicochetChance: return &RicochetChance;
    case e_TowerStats::RicochetCount: return &RicochetCount;
    case e_TowerStats::ReflectDamage: return &ReflectDamage;
    case e_TowerStats::AbsorbDamage: return &AbsorbDamage;
    default: return nullptr;
    }
}

// Returns null for a stat that exists but cannot be upgraded, which is how GetTowerStat knows to
// look further. A new upgradable stat needs a case here and a place among the first enum values.
AdvancedStatTower* TowerStats::GetUpgradableStat(e_TowerStats towerStat)
{
    switch (towerStat) {
    case e_TowerStats::Damage: return &Damage;
    case e_TowerStats::AttackSpeed: return &AttackSpeed;
    case e_TowerStats::CriticalChance: return &CriticalChance;
    case e_TowerStats::CriticalMultiplier: return &CriticalMultiplier;
    case e_TowerStats::Range: return &Range;
    case e_TowerStats::DamageOverRange: return &DamageOverRange;
    case e_TowerStats::Health: return &Health;
    case e_TowerStats::HealthRegen: return &HealthRegen;
    case e_TowerStats::Mana: return &Mana;
    case e_TowerStats::ManaRegen: return &ManaRegen;
    case e_TowerStats::GoldGain: return &GoldGain;
    case e_TowerStats::ExpGain: return &ExpGain;
    case e_TowerStats::ExpPerLevel: return &ExpPerLevel;
    case e_TowerStats::GoldPerLevel: return &GoldPerLevel;
    default: return nullptr;
    }
}

bool TowerStats::CanUpgradeStat(float requiredAmount) const
{
    // Having exactly the price is enough: 50 experience buys an upgrade that costs 50.
    if (InRun())
        return requiredAmount <= Exp.Value;
    return PersistantData::GetPlayerData().HasEnoughGold(requiredAmount);
}

// Checks, then charges, in the currency of the current scene, while priceType only picks the price
// curve. Callers therefore have to pass Exp in a run and Gold in the menu, or the amount comes
// from the wrong curve.
void TowerStats::UpgradeStat(AdvancedStatTower& stat, e_PriceType priceType)
{
    if (stat.IsMaxed()) {
        Eng::Log::Warning("Upgrade refused: the stat is at its highest level");
        return;
    }
    // Read before the price moves to the next level below; afterwards the same call would give the
    // cost of the following upgrade.
    const float price = stat.GetPrice(priceType);
    if (!CanUpgradeStat(price)) {
        Eng::Log::Warning("Upgrade refused: the price is not affordable");
        return;
    }

    const bool inRun = InRun();
    TowerBehaviour* tower = TowerBehaviour::Instance;
    // The filled shares of health and mana are taken before the upgrade changes the maximum. With
    // 60 of 120 health the share is 0.5, and if the maximum rises to 150 the tower ends with 75.
    float healthFraction = 1.0f;
    float manaFraction = 1.0f;
    if (inRun) {
        // Leaves before anything is changed or charged, so a dead or absent tower costs the player
        // nothing.
        if (!tower || !tower->IsAlive())
            return;
        // Avoids dividing by 0; the share then stays at 1, which means full.
        if (Health.Value() > 0.0f)
            healthFraction = tower->CurrentHealth() / Health.Value();
        if (Mana.Value() > 0.0f)
            manaFraction = tower->CurrentMana() / Mana.Value();
    }

    // The price level and the stat level move separately. A stat that enters a run at level 12
    // starts with the experience price of level 1, so its first upgrade takes the price to level 2
    // and the stat to 13.
    stat.CalculatePrice(priceType, stat.GetPriceLevel(priceType) + 1, *this);
    stat.CalculateLeveledValue(stat.Level() + 1);

    if (inRun) {
        // A negative amount skips the gain and the run's collected total in AddExp, so the exact
        // price is taken off.
        AddExp(-price, false);
        tower->PlayLevelUpVFX();
        if (&stat == &Health)
            tower->SetHealth(healthFraction * Health.Value());
        else if (&stat == &Mana)
            tower->SetMana(manaFraction * Mana.Value());
        return;
    }
    PersistantData::GetPlayerData().AddGold(-price, e_GAItemType::Upgrades, "PermanentUpgrade");
    PersistantData::GetQuestSettings().QuestTrigger(Quests::e_QuestTrigger::PermanentUpgrades, 1);
}

float TowerStats::AddExp(float amount, bool useMultiplier)
{
    if (amount > 0.0f) {
        const float gain = ExpGain.Value();
        if (useMultiplier && gain > 1.0f)
            amount = static_cast<float>(RoundHalfEvenTwoDecimals(amount * gain));
        // Only gains reach the run's total, so spending experience does not lower it.
        if (Gameplay::GameplayManager* run = Gameplay::GameplayManager::Instance)
            run->AddCollectedExp(amount);
    }
    Exp.AddCurrentValue(amount);
    return amount;
}

void TowerStats::AddCollectedGold(int32_t amount, bool moved)
{
    // Added before the HUD call, so the text shows the new total along with the amount of this
    // change.
    CollectedGold.AddCurrentValue(static_cast<float>(amount));
    if (GUIGameplayManager* hud = GUIGameplayManager::Instance)
        hud->UpdateGoldStatusText(CollectedGold.Value, moved, static_cast<float>(amount), true);
}

// Only calculates and adds nothing to any balance. With a gain of 1.5, 100 becomes 150; zero and
// negative amounts come back unchanged.
int32_t TowerStats::GetRealGold(int32_t amount) const
{
    const float gain = GoldGain.Value();
    if (amount > 0 && gain > 1.0f)
        return Core::Systems::RoundToInt32(static_cast<float>(amount) * gain);
    return amount;
}

void TowerStats::UpdateTimeBetweenAttacks()
{
    // The effects are copied before the level is applied, so the displayed value is worked out
    // with the same effects as the real one.
    AttackSpeedGUI.CopyStatEffects(AttackSpeed);
    AttackSpeedGUI.CalculateLeveledValue(AttackSpeed.Level());
    const float shotsPerSecond = AttackSpeed.Value();
    // Written as a negated comparison so that NaN is caught as well as 0 and negative rates.
    if (!(shotsPerSecond > 0.0f)) {
        // A zero rate (a Set effect of 0, bad content) would make the interval infinite.
        Eng::Log::Warning("Attack speed " + std::to_string(shotsPerSecond) +
                          " is not above 0; the time between attacks is kept");
        return;
    }
    // The reciprocal of the rate, in seconds: 2 shots per second give 60 / 120 = 0.5.
    TimeBetweenAttack = 60.0f / (shotsPerSecond * 60.0f);
    if (InRun())
        if (TowerBehaviour* tower = TowerBehaviour::Instance)
            tower->UpdateAnimationSpeed(TimeBetweenAttack);
}

// Counts shots towards the next frozen arrow. With FrozenArrowCount at 3, two shots only count,
// and the third sets the counter back to 0 and asks the tower to prepare the arrow.
void TowerStats::OnTowerShot()
{
    if (!FrozenArrow || FrozenArrowCount <= 0)
        return;
    // Greater-or-equal matters if the count is lowered midway: with 4 shots counted and the limit
    // cut from 5 to 3, the next shot still triggers.
    if (++m_CurrentFrozenArrowCount >= FrozenArrowCount) {
        m_CurrentFrozenArrowCount = 0;
        m_FrozenArrowCallback();
    }
}

// The lock counter rises in memory even without a save, in which case the change lasts only until
// the next InitializeTowerStats. The defensive and money unlocks work the same way, each with its
// own counter and lock type.
void TowerStats::OnOffensiveUnlock()
{
    ++CurrentOffensiveLock;
    if (TowerStatsData* saved = PlayerCloudData::TowerStats())
        saved->SaveLock(TowerStatsData::e_LockType::Offensive, CurrentOffensiveLock);
}

void TowerStats::OnDefensiveUnlock()
{
    ++CurrentDefensiveLock;
    if (TowerStatsData* saved = PlayerCloudData::TowerStats())
        saved->SaveLock(TowerStatsData::e_LockType::Defensive, CurrentDefensiveLock);
}

void TowerStats::OnMoneyUnlock()
{
    ++CurrentMoneyLock;
    if (TowerStatsData* saved = PlayerCloudData::TowerStats())
        saved->SaveLock(TowerStatsData::e_LockType::Money, CurrentMoneyLock);
}

// Only the level is stored; values and prices are worked out from it again by
// InitializeAdvancedStats.
void TowerStats::SaveStat(e_TowerStats statType, const AdvancedStat& stat) const
{
    if (TowerStatsData* saved = PlayerCloudData::TowerStats())
        saved->SaveTowerStat(statType, stat.Level());
    else
        Eng::Log::Error("Tower stat " + StatName(statType) + " changed before the save was loaded; not saved");
}

namespace {

// A price must cost something at every level: a free upgrade is bought again and again within
// one frame by whatever buys what it can afford. Growth of 0 or more from a positive base keeps
// every level's price at least the first one.
void CheckPriceCurve(Eng::ContentReader& reader, std::string_view name, const AdvancedStat& curve)
{
    Eng::ContentReader field = reader.Field(name);
    field.Check(curve.BaseValue > 0.0f, "BaseValue", "a number greater than 0 (a price)");
    field.Check(curve.PerLevelValue >= 0.0f, "PerLevelValue", "a number of 0 or more (a price never falls)");
    field.Check(curve.MinValue >= 0.0f, "MinValue", "a number of 0 or more (a price)");
    // Levels a copy, so the check leaves the loaded curve as it was read.
    AdvancedStat first = AdvancedStat::CopyFromStat(curve, 1.0f, 1.0f);
    first.CalculateLeveledValue(1);
    // A very small positive base can still round to 0, so the finished price is tested as well as
    // BaseValue.
    field.Check(first.Value() > 0.0f, "BaseValue", "a price above 0 at level 1 after rounding");
}

} // namespace

void Read(Eng::ContentReader& reader, TowerStats& stats)
{
    reader.Required("BaseExpPrice", stats.BaseExpPrice);
    reader.Required("BaseGoldPrice", stats.BaseGoldPrice);
    reader.Required("Damage", stats.Damage);
    reader.Required("AttackSpeed", stats.AttackSpeed);
    reader.Required("AttackSpeedGUI", stats.AttackSpeedGUI);
    reader.Required("CriticalChance", stats.CriticalChance);
    reader.Required("CriticalMultiplier", stats.CriticalMultiplier);
    reader.Required("Range", stats.Range);
    reader.Required("DamageOverRange", stats.DamageOverRange);
    reader.Required("Health", stats.Health);
    reader.Required("HealthRegen", stats.HealthRegen);
    reader.Required("Mana", stats.Mana);
    reader.Required("ManaRegen", stats.ManaRegen);
    reader.Required("GoldGain", stats.GoldGain);
    reader.Required("ExpGain", stats.ExpGain);
    reader.Required("ExpPerLevel", stats.ExpPerLevel);
    reader.Required("GoldPerLevel", stats.GoldPerLevel);
    reader.Required("RicochetChance", stats.RicochetChance);
    reader.Required("RicochetCount", stats.RicochetCount);
    reader.Required("ReflectDamage", stats.ReflectDamage);
    reader.Required("AbsorbDamage", stats.AbsorbDamage);
    reader.Required("OffensiveLocks", stats.OffensiveLocks);
    reader.Required("DefensiveLocks", stats.DefensiveLocks);
    reader.Required("MoneyLocks", stats.MoneyLocks);
    // These checks look at the loaded values, so they come after the fields are read.
    CheckPriceCurve(reader, "BaseExpPrice", stats.BaseExpPrice);
    CheckPriceCurve(reader, "BaseGoldPrice", stats.BaseGoldPrice);
    // Pairs each stat with its content name, so a failed check points at the right field. A stat
    // added to the reads above needs an entry here to be checked.
    const std::pair<const char*, const AdvancedStat*> baseStats[] = {
        {"Damage", &stats.Damage},
        {"AttackSpeed", &stats.AttackSpeed},
        {"AttackSpeedGUI", &stats.AttackSpeedGUI},
        {"CriticalChance", &stats.CriticalChance},
        {"CriticalMultiplier", &stats.CriticalMultiplier},
        {"Range", &stats.Range},
        {"DamageOverRange", &stats.DamageOverRange},
        {"Health", &stats.Health},
        {"HealthRegen", &stats.HealthRegen},
        {"Mana", &stats.Mana},
        {"ManaRegen", &stats.ManaRegen},
        {"GoldGain", &stats.GoldGain},
        {"ExpGain", &stats.ExpGain},
        {"ExpPerLevel", &stats.ExpPerLevel},
        {"GoldPerLevel", &stats.GoldPerLevel},
        {"RicochetChance", &stats.RicochetChance},
        {"RicochetCount", &stats.RicochetCount},
        {"ReflectDamage", &stats.ReflectDamage},
        {"AbsorbDamage", &stats.AbsorbDamage},
    };
    for (const auto& [name, stat] : baseStats) {
        Eng::ContentReader field = reader.Field(name);
        // Zero is allowed here, since a stat may start with no effect; Health and AttackSpeed are
        // held to more below.
        field.Check(stat->BaseValue >= 0.0f, "BaseValue", "a number of 0 or more (a tower stat starts from it)");
        field.Check(stat->MinValue >= 0.0f, "MinValue", "a number of 0 or more (a tower stat never goes below it)");
    }
    // The tower needs health to live and a rate of fire to shoot (its interval is the reciprocal).
    for (const auto& [name, stat] : {std::pair{"Health", &stats.Health}, std::pair{"AttackSpeed", &stats.AttackSpeed}}) {
        AdvancedStat first = AdvancedStat::CopyFromStat(*stat, 1.0f, 1.0f);
        first.CalculateLeveledValue(1);
        // Tests the computed value at level 1, not the raw base, so MinValue and rounding are
        // taken into account.
        reader.Field(name).Check(first.Value() > 0.0f, "BaseValue", "a number greater than 0 (the value at level 1)");
        // With a negative PerLevelValue the stat falls as its level rises, so only a MinValue
        // above 0 keeps it from reaching 0 at a high level.
        reader.Field(name).Check(stat->PerLevelValue >= 0.0f || stat->MinValue > 0.0f, "MinValue",
                                 "a number greater than 0 when PerLevelValue is negative");
    }
}

} // namespace Kav::Metagame::Towers
