#include "metagame/equipment/ItemData.h"

#include "core/stats/AdvancedStatContent.h"
#include "engine/ContentReader.h"

namespace Kav::Metagame::Items {

namespace {

using Core::Stats::Effects::e_CalculationMethod;
using Towers::e_TowerStats;

constexpr Eng::ContentEnumName<e_ItemType> ITEM_TYPE_NAMES[] = {
    {"Armor", e_ItemType::Armor}, {"Boots", e_ItemType::Boots}, {"Cloak", e_ItemType::Cloak},
    {"Hands", e_ItemType::Hands}, {"Head", e_ItemType::Head},   {"Bow", e_ItemType::Bow},
    {"Necklace", e_ItemType::Necklace}, {"Ring", e_ItemType::Ring},
};

constexpr Eng::ContentEnumName<e_CalculationMethod> CALCULATION_NAMES[] = {
    {"Add", e_CalculationMethod::Add},
    {"Multiply", e_CalculationMethod::Multiply},
    {"Set", e_CalculationMethod::Set},
};

constexpr Eng::ContentEnumName<e_TowerStats> TOWER_STAT_NAMES[] = {
    {"Damage", e_TowerStats::Damage},
    {"AttackSpeed", e_TowerStats::AttackSpeed},
    {"CriticalChance", e_TowerStats::CriticalChance},
    {"CriticalMultiplier", e_TowerStats::CriticalMultiplier},
    {"Range", e_TowerStats::Range},
    {"DamageOverRange", e_TowerStats::DamageOverRange},
    {"Health", e_TowerStats::Health},
    {"HealthRegen", e_TowerStats::HealthRegen},
    {"Mana", e_TowerStats::Mana},
    {"ManaRegen", e_TowerStats::ManaRegen},
    {"GoldGain", e_TowerStats::GoldGain},
    {"ExpGain", e_TowerStats::ExpGain},
    {"ExpPerLevel", e_TowerStats::ExpPerLevel},
    {"GoldPerLevel", e_TowerStats::GoldPerLevel},
    {"RicochetChance", e_TowerStats::RicochetChance},
    {"RicochetCount", e_TowerStats::RicochetCount},
    {"ReflectDamage", e_TowerStats::ReflectDamage},
    {"AbsorbDamage", e_TowerStats::AbsorbDamage},
};

} // namespace

void Read(Eng::ContentReader& reader, ItemStat& stat)
{
    reader.Required("AffectedStat", stat.AffectedStat, TOWER_STAT_NAMES);
    reader.Required("Calculation", stat.Calculation, CALCULATION_NAMES);
    reader.Required("Value", stat.Value);
}

void Read(Eng::ContentReader& reader, ItemData& item)
{
    reader.Required("AssetName", item.AssetName);
    if (item.AssetName.empty())
        reader.Field("AssetName").Fail("a name that is not empty");
    reader.Required("Name", item.Name);
    reader.Required("Description", item.Description);
    reader.Required("Icon", item.Icon);
    reader.Required("Type", item.Type, ITEM_TYPE_NAMES);
    reader.Required("Stats", item.Stats);
}

const char* ItemTypeName(e_ItemType type)
{
    for (const auto& name : ITEM_TYPE_NAMES)
        if (name.Value == type)
            return name.Name.data();
    return "Armor";
}

} // namespace Kav::Metagame::Items
