/*
 * Keeps three lock counters and an array of stat levels in memory and copies them to the
 * preference store and to cloud JSON. The array is indexed by the enum's number, while
 * SAVED_STAT_ORDER sets the sequence for loading, saving and the JSON members. StatKey turns a
 * stat into its store key, and IsSaved guards the array for the calls that take a stat from
 * outside. SaveLock and SaveTowerStat update memory, write the key and set HasChanged;
 * InitializeTowerStatsData and SaveAll do not touch that flag.
 */
#include "metagame/data/TowerStatsData.h"

#include "engine/Log.h"
#include "metagame/data/CloudJsonReader.h"
#include "metagame/data/SaveSystem.h"

#include <iterator>
#include <string>

namespace Kav::Metagame {

using Towers::e_TowerStats;

namespace {

// True for numbers inside m_StatLevels, whose size is the same constant. The lower bound matters
// because the number is signed, and a negative one would turn into a huge index when cast to
// size_t.
bool IsSaved(e_TowerStats stat)
{
    const auto index = static_cast<int32_t>(stat);
    return index >= 0 && index < Towers::UPGRADABLE_TOWER_STAT_COUNT;
}

// The stat levels in the declared order of the section (ExpGain before GoldGain), which is also
// the order SaveAll writes them in.
constexpr e_TowerStats SAVED_STAT_ORDER[] = {
    e_TowerStats::Damage,       e_TowerStats::AttackSpeed, e_TowerStats::CriticalChance,
    e_TowerStats::CriticalMultiplier, e_TowerStats::Range, e_TowerStats::DamageOverRange,
    e_TowerStats::Health,       e_TowerStats::HealthRegen, e_TowerStats::Mana,
    e_TowerStats::ManaRegen,    e_TowerStats::ExpGain,     e_TowerStats::GoldGain,
    e_TowerStats::ExpPerLevel,  e_TowerStats::GoldPerLevel,
};

// The cloud member of each stat level: the field name, in the same declared order.
constexpr std::string_view SAVED_STAT_MEMBERS[] = {
    "Damage",  "AttackSpeed", "CriticalChance", "CriticalMultiplier", "Range",       "DamageOverRange", "Health",
    "HealthRegen", "Mana",    "ManaRegen",      "ExpGain",            "GoldGain",    "ExpPerLevel",     "GoldPerLevel",
};
// ToCloudJson and FromCloudJson walk both tables with one index, so a missing name would read past
// the end or pair with the wrong stat. The check covers the lengths only; the order has to be kept
// equal by hand.
static_assert(std::size(SAVED_STAT_MEMBERS) == std::size(SAVED_STAT_ORDER));

} // namespace

std::unique_ptr<TowerStatsData> TowerStatsData::CreateFresh() { return std::make_unique<TowerStatsData>(); }

std::string_view TowerStatsData::StatKey(e_TowerStats stat)
{
    switch (stat) {
    case e_TowerStats::Damage: return DAMAGE_KEY;
    case e_TowerStats::AttackSpeed: return ATTACK_SPEED_KEY;
    case e_TowerStats::CriticalChance: return CRITICAL_CHANCE_KEY;
    case e_TowerStats::CriticalMultiplier: return CRITICAL_MULTIPLIER_KEY;
    case e_TowerStats::Range: return RANGE_KEY;
    case e_TowerStats::DamageOverRange: return DAMAGE_OVER_RANGE_KEY;
    case e_TowerStats::Health: return HEALTH_KEY;
    case e_TowerStats::HealthRegen: return HEALTH_REGEN_KEY;
    case e_TowerStats::Mana: return MANA_KEY;
    case e_TowerStats::ManaRegen: return MANA_REGEN_KEY;
    case e_TowerStats::GoldGain: return GOLD_GAIN_KEY;
    case e_TowerStats::ExpGain: return EXP_GAIN_KEY;
    case e_TowerStats::ExpPerLevel: return EXP_PER_LEVEL_KEY;
    case e_TowerStats::GoldPerLevel: return GOLD_PER_LEVEL_KEY;
    // Callers here rule this case out beforehand: SaveTowerStat tests IsSaved, and the loops go
    // through SAVED_STAT_ORDER.
    default: return {};
    }
}

void TowerStatsData::InitializeTowerStatsData()
{
    OffensiveLock = SaveSystem::LoadDataPPInt(OFFENSIVE_LOCK_KEY, 0);
    DefensiveLock = SaveSystem::LoadDataPPInt(DEFENSIVE_LOCK_KEY, 0);
    MoneyLock = SaveSystem::LoadDataPPInt(MONEY_LOCK_KEY, 0);
    // A level with no stored key becomes 0, so calling this again replaces whatever was in memory
    // with the store's values.
    for (e_TowerStats stat : SAVED_STAT_ORDER)
        m_StatLevels[static_cast<std::size_t>(stat)] = SaveSystem::LoadDataPPInt(StatKey(stat), 0);
}

void TowerStatsData::SaveAll()
{
    SaveSystem::SaveDataPP(OFFENSIVE_LOCK_KEY, OffensiveLock);
    SaveSystem::SaveDataPP(DEFENSIVE_LOCK_KEY, DefensiveLock);
    SaveSystem::SaveDataPP(MONEY_LOCK_KEY, MoneyLock);
    for (e_TowerStats stat : SAVED_STAT_ORDER)
        SaveSystem::SaveDataPP(StatKey(stat), m_StatLevels[static_cast<std::size_t>(stat)]);
}

void TowerStatsData::SaveLock(e_LockType type, int32_t newLock)
{
    switch (type) {
    case e_LockType::Offensive:
        OffensiveLock = newLock;
        SaveSystem::SaveDataPP(OFFENSIVE_LOCK_KEY, newLock);
        break;
    case e_LockType::Defensive:
        DefensiveLock = newLock;
        SaveSystem::SaveDataPP(DEFENSIVE_LOCK_KEY, newLock);
        break;
    case e_LockType::Money:
        MoneyLock = newLock;
        SaveSystem::SaveDataPP(MONEY_LOCK_KEY, newLock);
        break;
    default:
        Eng::Log::Warning("Unknown lock type " + std::to_string(static_cast<int32_t>(type)) + " not saved");
        // Leaves before HasChanged is set, since nothing was stored.
        return;
    }
    HasChanged = true;
}

void TowerStatsData::SaveTowerStat(e_TowerStats stat, int32_t newLevel)
{
    // Must come before the array access and before StatKey, which has no key for such a stat.
    if (!IsSaved(stat)) {
        Eng::Log::Warning("Tower stat " + std::to_string(static_cast<int32_t>(stat)) + " has no saved level");
        return;
    }
    m_StatLevels[static_cast<std::size_t>(stat)] = newLevel;
    SaveSystem::SaveDataPP(StatKey(stat), newLevel);
    HasChanged = true;
}

int32_t TowerStatsData::GetTowerStatLevel(e_TowerStats stat) const
{
    return IsSaved(stat) ? m_StatLevels[static_cast<std::size_t>(stat)] : 0;
}

nlohmann::ordered_json TowerStatsData::ToCloudJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["OffensiveLock"] = OffensiveLock;
    json["DefensiveLock"] = DefensiveLock;
    json["MoneyLock"] = MoneyLock;
    // The ordered JSON keeps insertion order, so the members appear as the table lists them, after
    // the three locks.
    for (std::size_t i = 0; i < std::size(SAVED_STAT_ORDER); ++i)
        json[std::string(SAVED_STAT_MEMBERS[i])] = m_StatLevels[static_cast<std::size_t>(SAVED_STAT_ORDER[i])];
    return json;
}

std::unique_ptr<TowerStatsData> TowerStatsData::FromCloudJson(const nlohmann::ordered_json& json)
{
    auto section = CreateFresh();
    CloudJsonReader reader(json, "towerStats");
    // The values go straight into the new section. A partly filled one is not handed out, because
    // Ok is tested once after the last read and the unique_ptr frees the section on failure.
    reader.Int("OffensiveLock", section->OffensiveLock);
    reader.Int("DefensiveLock", section->DefensiveLock);
    reader.Int("MoneyLock", section->MoneyLock);
    for (std::size_t i = 0; i < std::size(SAVED_STAT_ORDER); ++i)
        reader.Int(SAVED_STAT_MEMBERS[i], section->m_StatLevels[static_cast<std::size_t>(SAVED_STAT_ORDER[i])]);
    if (!reader.Ok()) {
        Eng::Log::Error("Cloud towerStats data invalid: " + reader.Error());
        return nullptr;
    }
    return section;
}

} // namespace Kav::Metagame
