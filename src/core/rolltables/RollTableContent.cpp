/*
 * Turns a content object into a roll table. ReadRollTable reads the name and runs ReadEntry on
 * each element of Items, which resolves the item's name to an asset pointer and adds the weight
 * and rank window.
 */
#include "core/rolltables/RollTableContent.h"

#include "engine/ContentReader.h"

#include <string>

namespace Kav::Core::RollTables {

namespace {

Eng::Vector2 ReadRankRange(Eng::ContentReader reader)
{
    if (reader.ArraySize() != 2)
        reader.Fail("[x, y] (two numbers; y = -1 for no upper bound)");
    Eng::Vector2 ranks;
    reader.Element(0).Get(ranks.x);
    reader.Element(1).Get(ranks.y);
    return ranks;
}

RollableObject ReadEntry(Eng::ContentReader& reader, const RollItemResolver& resolver)
{
    std::string itemName;
    reader.Required("Item", itemName);
    // An empty resolver is treated as knowing no names, since calling an empty std::function would
    // throw.
    IRollable* item = resolver ? resolver(itemName) : nullptr;
    if (!item)
        reader.Field("Item").Fail("the name of a rollable asset (enemy, card, quest or roll table); \"" + itemName +
                                  "\" is unknown");
    int32_t frequency = 0;
    reader.Required("Frequency", frequency, Eng::AtLeast(0));
    return RollableObject(item, frequency, ReadRankRange(reader.Field("RankRange")));
}

} // namespace

void ReadRollTable(Eng::ContentReader& reader, const RollItemResolver& resolver, RollTable& table)
{
    reader.Required("Name", table.Name);
    std::vector<RollableObject> items;
    reader.Required("Items", items, [&](Eng::ContentReader& entryReader, RollableObject& entry) {
        entry = ReadEntry(entryReader, resolver);
    });
    // Entries are gathered in a local list, so the table keeps its earlier items until the whole
    // array has been read.
    table.SetItems(std::move(items));
}

} // namespace Kav::Core::RollTables
