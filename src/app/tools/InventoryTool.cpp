// kav-inventory: lists, adds and removes the items of an inventory file (the binary file
// "inventoryItems" in the game's data directory), so that the equipment screen can be tried with
// items: the game itself has no way to obtain one. The file is read with the game's own strict
// reader and written with its writer, atomically.
//
//   kav-inventory list FILE
//   kav-inventory add FILE ITEM_ID [--level N] [--rarity NAME] [--equipped]
//   kav-inventory remove FILE INDEX

#include "app/host/HostStartUp.h"
#include "engine/Content.h"
#include "metagame/data/SaveSystem.h"
#include "metagame/data/nrbf/InventoryFile.h"
#include "metagame/equipment/ItemSettings.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Kav::Metagame::Items::e_ItemRarity;
using Kav::Metagame::Items::InventoryData;

// The position of a name is the number stored as e_ItemRarity, so the order matters. The loops and
// range checks in main repeat the length 5 and must follow any change here.
constexpr const char* RARITY_NAMES[] = {"Common", "Uncommon", "Rare", "Epic", "Legendary"};

const char* const USAGE = "usage: kav-inventory list FILE\n"
                          "       kav-inventory add FILE ITEM_ID [--level N] [--rarity NAME] [--equipped]\n"
                          "       kav-inventory remove FILE INDEX\n"
                          "Lists, adds and removes the items of an inventory file (the file inventoryItems of the\n"
                          "game's data directory). add creates the file when it is absent; NAME is Common, Uncommon,\n"
                          "Rare, Epic or Legendary (default Common); N defaults to 1. The item names are checked\n"
                          "against the content's items.json (--content DIR for another folder).\n";

// Exit code 1 is for a well-formed command that could not be carried out, such as an unreadable
// file or an item number out of range. Messages go to stderr, which keeps them out of the printed
// list.
int Fail(const std::string& line)
{
    std::cerr << "kav-inventory: " << line << "\n";
    return 1;
}

// Exit code 2 is for a command line that cannot be understood; only this path repeats the usage
// text.
int Usage(const std::string& line)
{
    std::cerr << "kav-inventory: " << line << "\n" << USAGE;
    return 2;
}

// Returns false with a message in error that already names the file. When mayBeAbsent is set, a
// missing file counts as success and leaves out as it was, so add starts from main's empty list.
bool ReadInventory(const std::filesystem::path& file, bool mayBeAbsent, std::vector<InventoryData>& out,
                   std::string& error)
{
    std::error_code failure;
    if (!std::filesystem::exists(file, failure)) {
        if (mayBeAbsent)
            return true;
        error = file.string() + ": no such file";
        return false;
    }
    // The size is checked before the contents are read, so a huge file given by mistake is never
    // loaded into memory.
    const auto size = std::filesystem::file_size(file, failure);
    if (failure || size > Kav::Metagame::Items::MAX_INVENTORY_FILE_BYTES) {
        error = file.string() + ": " + (failure ? failure.message() : "larger than any inventory file");
        return false;
    }
    std::ifstream stream(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // A file that could not be opened leaves the stream failed but not at its end, and is reported
    // here instead of reaching the parser as empty bytes.
    if (!stream.good() && !stream.eof()) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::string reason;
    if (!Kav::Metagame::Items::BinaryDeserialize(bytes, out, reason)) {
        error = file.string() + ": not an inventory file: " + reason;
        return false;
    }
    return true;
}

// Replaces the whole file with the given list, so callers must pass the items they read as well as
// their change. The target folder is set through SaveSystem's static data directory, not passed
// along with the list.
bool WriteInventory(const std::filesystem::path& file, const std::vector<InventoryData>& inventory)
{
    // A bare name such as inventoryItems has an empty parent path, so the current folder stands in
    // for it; /data/inventoryItems splits into /data and inventoryItems.
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    Kav::Metagame::SaveSystem::SetDataDirectory(folder);
    return Kav::Metagame::SaveSystem::SaveData(file.filename().string(), inventory);
}

// Accepts the text only when the number uses all of it: -3 passes, while 12x, +5, a leading space,
// an empty text or a value beyond 32 bits fails. For 12x the output already holds 12 when false is
// returned, so callers must not use it after a failure.
bool ParseInt(const std::string& text, int32_t& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words;
    std::string contentDir = Kav::App::DefaultContentDirectory().string();
    int32_t level = 1;
    int32_t rarity = 0;
    bool equipped = false;
    // Options may stand anywhere among the plain words, and a repeated --level, --rarity or
    // --content takes its last value. Words are collected first and interpreted after the loop, so
    // a bad option is reported before any file is touched.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help") {
            std::cout << USAGE;
            return 0;
        }
        if (word == "--equipped") {
            equipped = true;
        } else if (word == "--level" || word == "--rarity" || word == "--content") {
            if (i + 1 >= argc)
                return Usage(word + " needs a value");
            const std::string value = argv[++i];
            if (word == "--content") {
                contentDir = value;
            } else if (word == "--level") {
                if (!ParseInt(value, level))
                    return Usage("--level expects a whole number, got '" + value + "'");
            } else {
                // The -1 marks a name that matched nothing, since 0 is already Common. The
                // comparison is case-sensitive, so rare is refused.
                rarity = -1;
                for (int r = 0; r < 5; ++r)
                    if (value == RARITY_NAMES[r])
                        rarity = r;
                if (rarity < 0)
                    return Usage("--rarity expects Common, Uncommon, Rare, Epic or Legendary, got '" + value + "'");
            }
        } else if (word.rfind("--", 0) == 0) {
            return Usage("unknown option '" + word + "'");
        } else {
            // Only a double dash marks an option, so a word like -1 lands here and is judged by
            // the command that takes it.
            words.push_back(word);
        }
    }
    if (words.size() < 2)
        return Usage("expected a command and a file");
    const std::string& command = words[0];
    const std::filesystem::path file = words[1];

    Kav::Metagame::Items::ItemSettings items;
    // A failed load does not stop the tool: the error is kept, and add prints it and still stores
    // the item.
    const std::string contentError = Eng::LoadContentFileInto(contentDir, Kav::Metagame::Items::ITEMS_FILE, items);
    items.InitializeItemSettings();

    std::vector<InventoryData> inventory;
    std::string error;
    if (command == "list") {
        if (words.size() != 2)
            return Usage("list takes only the file");
        if (!ReadInventory(file, false, inventory, error))
            return Fail(error);
        std::printf("%-5s %-16s %-6s %-10s %-9s %s\n", "#", "ItemID", "Level", "Rarity", "Equipped", "Name");
        for (std::size_t i = 0; i < inventory.size(); ++i) {
            const InventoryData& item = inventory[i];
            const auto r = static_cast<int32_t>(item.Rarity);
            const auto* data = items.FindItemData(item.ItemID);
            const std::string name = data ? data->Name + " (" + Kav::Metagame::Items::ItemTypeName(data->Type) + ")"
                                          : "(not in the content: the game skips it)";
            // A rarity outside 0 to 4 is printed as its number. The temporary string behind that
            // number lives until the printf call has finished, so its pointer stays valid there.
            std::printf("%-5zu %-16s %-6d %-10s %-9s %s\n", i, item.ItemID.c_str(), static_cast<int>(item.Level),
                        r >= 0 && r < 5 ? RARITY_NAMES[r] : std::to_string(r).c_str(), item.IsEquipped ? "yes" : "no",
                        name.c_str());
        }
        std::printf("%zu item%s\n", inventory.size(), inventory.size() == 1 ? "" : "s");
        return 0;
    }
    if (command == "add") {
        if (words.size() != 3)
            return Usage("add takes the file and one item id");
        if (!ReadInventory(file, true, inventory, error))
            return Fail(error);
        const std::string& id = words[2];
        // Both cases only warn. The item is added all the same and the exit code stays 0, so an id
        // can be stored before the content knows it.
        if (!contentError.empty())
            std::cerr << "kav-inventory: item names not checked: " << contentError << "\n";
        else if (!items.FindItemData(id))
            std::cerr << "kav-inventory: note: " << id << " is not an item of " << Kav::Metagame::Items::ITEMS_FILE
                      << "; the game will skip it with an error line\n";
        // Appending leaves the numbers of the existing items unchanged. Ids are not compared, so
        // adding the same one twice gives two entries.
        inventory.push_back({id, level, static_cast<e_ItemRarity>(rarity), equipped});
        if (!WriteInventory(file, inventory))
            return Fail(file.string() + ": cannot be written");
        std::printf("added %s as item %zu\n", id.c_str(), inventory.size() - 1);
        return 0;
    }
    if (command == "remove") {
        int32_t index = -1;
        // The word count is tested first, so words[2] is read only when it exists.
        if (words.size() != 3 || !ParseInt(words[2], index))
            return Usage("remove takes the file and the item's number from list");
        if (!ReadInventory(file, false, inventory, error))
            return Fail(error);
        if (index < 0 || static_cast<std::size_t>(index) >= inventory.size())
            return Fail("no item " + words[2] + ": the file holds " + std::to_string(inventory.size()));
        // Taken as a copy because the erase below destroys or overwrites the element, and the
        // final message still needs its id.
        const std::string id = inventory[static_cast<std::size_t>(index)].ItemID;
        // Later items move down by one: after item 1 of 0 to 3 is removed, the old item 2 is item
        // 1. To remove several by number, start with the highest or list again in between.
        inventory.erase(inventory.begin() + index);
        if (!WriteInventory(file, inventory))
            return Fail(file.string() + ": cannot be written");
        std::printf("removed item %d (%s)\n", static_cast<int>(index), id.c_str());
        return 0;
    }
    return Usage("unknown command '" + command + "'");
}
