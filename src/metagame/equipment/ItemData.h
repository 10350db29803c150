#pragma once
// One item kind of the content (content/items.json): its words, its picture, its slot and the stat
// modifiers it gives while equipped, each by item level. Identified by AssetName, the name the
// inventory file's records carry. Plain data, owned by ItemSettings.

#include "core/stats/AdvancedStat.h"
#include "core/stats/effects/StatEffect.h"
#include "gameplay/towers/e_TowerStats.h"
#include "metagame/equipment/e_ItemType.h"

#include <string>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Items {

// One modifier: the tower stat it changes, how, and its value by item level.
struct ItemStat {
    Towers::e_TowerStats AffectedStat = Towers::e_TowerStats::Damage;
    Core::Stats::Effects::e_CalculationMethod Calculation = Core::Stats::Effects::e_CalculationMethod::Add;
    Core::Stats::AdvancedStat Value;
};

struct ItemData {
    std::string AssetName;
    std::string Name;
    std::string Description;
    // The sprite of the item's picture.
    std::string Icon;
    e_ItemType Type = e_ItemType::Armor;
    std::vector<ItemStat> Stats;
};

// {"AffectedStat", "Calculation", "Value"}: a tower stat by name, Add, Multiply or Set, and a stat's
// curve fields.
void Read(Eng::ContentReader& reader, ItemStat& stat);
// {"AssetName", "Name", "Description", "Icon", "Type", "Stats"}.
void Read(Eng::ContentReader& reader, ItemData& item);

// "Armor", "Boots", ... for texts and the type icons' sprite names.
const char* ItemTypeName(e_ItemType type);

} // namespace Kav::Metagame::Items
