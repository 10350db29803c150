/*
 * Fills item kinds and their stat modifiers from the content reader and turns a slot type back
 * into its text. One name table serves both directions, so the spelling accepted in content is
 * also the one ItemTypeName returns.
 */
#include "metagame/equipment/ItemData.h"

#include "core/stats/AdvancedStatContent.h"
#include "engine/ContentReader.h"
#include "gameplay/towers/TowerStatNames.h"

namespace Kav::Metagame::Items {

namespace {

constexpr Eng::ContentEnumName<e_ItemType> ITEM_TYPE_NAMES[] = {
    {"Armor", e_ItemType::Armor}, {"Boots", e_ItemType::Boots}, {"Cloak", e_ItemType::Cloak},
    {"Hands", e_ItemType::Hands}, {"Head", e_ItemType::Head},   {"Bow", e_ItemType::Bow},
    {"Necklace", e_ItemType::Necklace}, {"Ring", e_ItemType::Ring},
};

} // namespace

void Read(Eng::ContentReader& reader, ItemStat& stat)
{
    reader.Required("AffectedStat", stat.AffectedStat, Towers::TOWER_STAT_NAMES);
    reader.Required("Calculation", stat.Calculation, Towers::CALCULATION_METHOD_NAMES);
    reader.Required("Value", stat.Value);
}

void Read(Eng::ContentReader& reader, ItemData& item)
{
    reader.Required("AssetName", item.AssetName);
    // Required accepts a present but empty string, and inventory records find their kind by this
    // name, so emptiness is checked separately.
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
    // Reached only by a value without a table row; a new enumerator left out of the table would
    // read as Armor here.
    return "Armor";
}

} // namespace Kav::Metagame::Items
