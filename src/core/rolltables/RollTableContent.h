#pragma once
// A RollTable in content:
//     {"Name": "Chapter1Enemies", "Items": [{"Item": "Skeleton", "Frequency": 3, "RankRange": [1, -1]}]}
// Name, Items and each entry's three fields are required; Frequency is a whole number of 0 or more;
// RankRange is [x, y] with y = -1 for no upper bound. Items are assets named by their identifier
// (enemies, cards, quests, other tables), found through the resolver that the content registry
// supplies; it returns null for a name it does not know. A nested table may be resolved before it
// is loaded itself: only its address is kept.

#include "core/rolltables/RollTable.h"

#include <functional>
#include <string_view>

namespace Eng {
class ContentReader;
}

namespace Kav::Core::RollTables {

using RollItemResolver = std::function<IRollable*(std::string_view name)>;

void ReadRollTable(Eng::ContentReader& reader, const RollItemResolver& resolver, RollTable& table);

} // namespace Kav::Core::RollTables
