#pragma once
// Every number of the tower: the fourteen upgradable stats, four stats that only effects change,
// the passive-card switches, the run's currencies (exp and collected gold) and the upgrade locks.
// One object, owned by the registry (PersistantData) and shared by both scenes. In the menu its
// stats are levelled with gold and the levels are saved; in a run they start from the saved levels
// and are levelled further with exp, and those in-run levels are never saved. Cards, items,
// boosters, skills and super speed change stats only through effects (GetTowerStat).
//
// The registry calls ClearCallbacks and InitializeTowerStats at the start of each scene and
// InitializeCallbacks once the scene's objects are initialised; listeners that scene objects hang
// on the stats live until the next scene's ClearCallbacks. Main thread only.

#include "core/stats/AdvancedStat.h"
#include "core/stats/SimpleStat.h"
#include "gameplay/towers/AdvancedStatTower.h"
#include "gameplay/towers/UpgradeLock.h"
#include "gameplay/towers/e_PriceType.h"
#include "gameplay/towers/e_TowerStats.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Towers {

inline constexpr std::string_view TOWER_STATS_FILE = "tower_stats.json";

class TowerStats {
public:
    using AdvancedStat = Core::Stats::AdvancedStat;

    // Scratch stat of the price computation.
    static inline AdvancedStat PriceCalculationStat;

    int32_t CurrentOffensiveLock = 0;
    int32_t CurrentDefensiveLock = 0;
    int32_t CurrentMoneyLock = 0;
    std::vector<UpgradeLock> OffensiveLocks;
    std::vector<UpgradeLock> DefensiveLocks;
    std::vector<UpgradeLock> MoneyLocks;

    Core::Stats::SimpleStat Exp;           // the run's spendable exp
    Core::Stats::SimpleStat CollectedGold; // gold collected in this run, banked at its end

    AdvancedStat BaseExpPrice;
    AdvancedStat BaseGoldPrice;

    AdvancedStatTower Damage;
    AdvancedStatTower AttackSpeed;
    // Display twin of AttackSpeed: same level and effects, its own curve.
    AdvancedStat AttackSpeedGUI;
    // Seconds between shots, derived from AttackSpeed.
    float TimeBetweenAttack = 0.0f;
    AdvancedStatTower CriticalChance;
    AdvancedStatTower CriticalMultiplier;
    AdvancedStatTower Range;
    AdvancedStatTower DamageOverRange;
    AdvancedStatTower Health;
    AdvancedStatTower HealthRegen;
    AdvancedStatTower Mana;
    AdvancedStatTower ManaRegen;
    AdvancedStatTower GoldGain;
    AdvancedStatTower ExpGain;
    AdvancedStatTower ExpPerLevel;
    AdvancedStatTower GoldPerLevel;
    AdvancedStat RicochetChance;
    AdvancedStat RicochetCount;
    AdvancedStat ReflectDamage;
    AdvancedStat AbsorbDamage;

    // Passive-card switches.
    bool FrozenArrow = false;
    int32_t FrozenArrowCount = 0;
    float FrozenArrowDamage = 0.0f;
    bool CritExplosion = false;
    float CritExplosionDamage = 0.0f;
    float CritExplosionRange = 0.0f;
    bool RotatingWeapons = false;
    int32_t RotatingWeaponCount = 0;
    float RotatingWeaponSpeed = 0.0f;
    float RotatingWeaponDamage = 0.0f;
    bool LifeSteal = false;
    float LifeStealChance = 0.0f;
    float LifeStealPercent = 0.0f;

    TowerStats() = default;
    // Copies are made only of content, before any listener or effect is attached.
    TowerStats(const TowerStats&) = default;
    TowerStats& operator=(const TowerStats&) = default;
    ~TowerStats();

    // Lock counts from the save, then InitializeAdvancedStats.
    void InitializeTowerStats();
    // Levels every stat from the save (see the class comment); in the menu also resets the passive
    // switches and removes every effect.
    void InitializeAdvancedStats();
    // The listeners of this scene. Listeners hung on AttackSpeed before this call are kept as one
    // block after UpdateTimeBetweenAttacks; they are dropped with ClearCallbacks.
    void InitializeCallbacks();
    void ClearCallbacks();
    // Effects of stats 0 to 17 (AttackSpeedGUI shares AttackSpeed's list).
    void ClearStatEffects();

    // nullptr for values outside 0 to 17.
    AdvancedStat* GetTowerStat(e_TowerStats towerStat);
    // nullptr for values outside 0 to 13.
    AdvancedStatTower* GetUpgradableStat(e_TowerStats towerStat);

    // In a run against Exp, in the menu against the player's gold.
    bool CanUpgradeStat(float requiredAmount) const;
    // Pays the price and raises the stat one level. Refused (with a warning) for a stat at its cap
    // or a price the player cannot pay; in a run also while the tower is dead.
    void UpgradeStat(AdvancedStatTower& stat, e_PriceType priceType);
    // Returns the amount actually added; positive amounts are reported to the run controller.
    float AddExp(float amount, bool useMultiplier);
    void AddCollectedGold(int32_t amount, bool moved);
    // amount × GoldGain (halves to even) when amount > 0 and GoldGain > 1; else amount.
    int32_t GetRealGold(int32_t amount) const;
    void UpdateTimeBetweenAttacks();
    // Every regular tower shot; invokes the frozen-arrow callback every FrozenArrowCount shots.
    void OnTowerShot();
    void SetFrozenArrowCallback(const Eng::Delegate<>& callback) { m_FrozenArrowCallback = callback; }

    void OnOffensiveUnlock();
    void OnDefensiveUnlock();
    void OnMoneyUnlock();
    void SaveStat(e_TowerStats statType, const AdvancedStat& stat) const;

private:
    void InstallRunCallbacks();
    void InstallMenuCallbacks();
    void ResetPassiveSwitches();

    int32_t m_CurrentFrozenArrowCount = 0;
    Eng::Delegate<> m_FrozenArrowCallback;
};

// Every stat's curve, the two price curves and the three lock arrays; see content/tower_stats.json.
void Read(Eng::ContentReader& reader, TowerStats& stats);

} // namespace Kav::Metagame::Towers
