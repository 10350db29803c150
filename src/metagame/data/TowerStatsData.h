#pragma once
// The saved permanent upgrade state of the tower: three lock counters and the levels of the
// fourteen upgradable stats. Lives in its PlayerCloudData slot for the whole process; every change is
// written through to the preference store at once. The keys are part of every player's save.

#include "gameplay/towers/e_TowerStats.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Kav::Metagame {

class TowerStatsData {
public:
    enum class e_LockType : int32_t { Offensive = 0, Defensive = 1, Money = 2 };

    static constexpr std::string_view OFFENSIVE_LOCK_KEY = "OffensiveLock_1";
    static constexpr std::string_view DEFENSIVE_LOCK_KEY = "DefensiveLock_1";
    static constexpr std::string_view MONEY_LOCK_KEY = "MoneyLock_1";
    static constexpr std::string_view DAMAGE_KEY = "Damage_1";
    static constexpr std::string_view ATTACK_SPEED_KEY = "AttackSpeed_1";
    static constexpr std::string_view CRITICAL_CHANCE_KEY = "CriticalChance_1";
    static constexpr std::string_view CRITICAL_MULTIPLIER_KEY = "CriticalMultiplier_1";
    static constexpr std::string_view RANGE_KEY = "Range_1";
    static constexpr std::string_view DAMAGE_OVER_RANGE_KEY = "DamageOverRange_1";
    static constexpr std::string_view HEALTH_KEY = "Health_1";
    static constexpr std::string_view HEALTH_REGEN_KEY = "HealthRegen_1";
    static constexpr std::string_view MANA_KEY = "Mana_1";
    static constexpr std::string_view MANA_REGEN_KEY = "ManaRegen_1";
    static constexpr std::string_view EXP_GAIN_KEY = "ExpGain_1";
    static constexpr std::string_view GOLD_GAIN_KEY = "GoldGain_1";
    static constexpr std::string_view EXP_PER_LEVEL_KEY = "ExpPerLevel_1";
    static constexpr std::string_view GOLD_PER_LEVEL_KEY = "GoldPerLevel_1";

    // The key of an upgradable stat's level; empty for stats 14 to 17, which are not saved.
    static std::string_view StatKey(Towers::e_TowerStats stat);

    bool HasChanged = false;
    int32_t OffensiveLock = 0;
    int32_t DefensiveLock = 0;
    int32_t MoneyLock = 0;

    // A freshly created section (every counter and level 0).
    static std::unique_ptr<TowerStatsData> CreateFresh();

    void InitializeTowerStatsData();
    void SaveAll();

    void SaveLock(e_LockType type, int32_t newLock);
    // Stats 0 to 13; others are ignored with a warning.
    void SaveTowerStat(Towers::e_TowerStats stat, int32_t newLevel);

    // The stored level of an upgradable stat (0 when never saved); 0 for other stats.
    int32_t GetTowerStatLevel(Towers::e_TowerStats stat) const;

    // The cloud form: the three locks, then the fourteen levels under their field names
    // (OffensiveLock ... Damage, AttackSpeed, ..., ExpGain, GoldGain, ExpPerLevel, GoldPerLevel).
    nlohmann::ordered_json ToCloudJson() const;
    // A new section read from a cloud copy; absent members keep the fresh values. nullptr, with an
    // error logged, when the copy does not fit.
    static std::unique_ptr<TowerStatsData> FromCloudJson(const nlohmann::ordered_json& json);

private:
    // Indexed by e_TowerStats 0 to 13.
    std::array<int32_t, Towers::UPGRADABLE_TOWER_STAT_COUNT> m_StatLevels{};
};

} // namespace Kav::Metagame
