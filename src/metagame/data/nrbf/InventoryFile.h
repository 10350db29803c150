#pragma once
// The inventory file's codec: an array of Kav.Metagame.Items.InventoryData of the library
// "Assembly-CSharp" in the binary object format. The file holds, in this order: the stream header;
// the library record; the array record (one dimension, elements of that class); per element a
// class record (full member names and types for the first, a reference to them for the others),
// then its members: ItemID as a string record, Level as an Int32, Rarity as a nested record of the
// enumeration Kav.Metagame.Items.e_ItemRarity (one Int32 member "value__", described fully the
// first time), IsEquipped as one byte; and the end record.
//
// The reader is for outside data: it accepts only those records, the two type names, the library
// name and the member layout above, refuses anything else with one line, never looks a type up by
// the names it reads, and bounds every length and count by the bytes left. Used by
// SaveSystem.SaveData/LoadData (found by argument lookup) and by the kav-inventory tool. Pure
// functions, no engine.

#include "metagame/equipment/InventoryData.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kav::Metagame::Items {

inline constexpr std::string_view INVENTORY_LIBRARY_NAME = "Assembly-CSharp";
// The same library as a .NET writer names it, with its version and key.
inline constexpr std::string_view INVENTORY_LIBRARY_DISPLAY_NAME =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view INVENTORY_DATA_TYPE_NAME = "Kav.Metagame.Items.InventoryData";
inline constexpr std::string_view ITEM_RARITY_TYPE_NAME = "Kav.Metagame.Items.e_ItemRarity";
inline constexpr std::string_view ENUM_VALUE_MEMBER_NAME = "value__";
// Far above any inventory (an item takes about 40 bytes); larger files are refused unread.
inline constexpr std::size_t MAX_INVENTORY_FILE_BYTES = 1u << 20;
// The fewest bytes one element can take (a class reference, a null string, a rarity reference and
// the three values): the array's length may not promise more elements than the bytes left allow.
inline constexpr std::size_t MIN_INVENTORY_ELEMENT_BYTES = 28;

// The file's bytes for the records in order.
std::string BinarySerialize(const std::vector<InventoryData>& inventory);
// False with error set to one line (what was found, at which byte) when bytes are not such a file;
// out is then left as it was.
bool BinaryDeserialize(std::string_view bytes, std::vector<InventoryData>& out, std::string& error);

} // namespace Kav::Metagame::Items
