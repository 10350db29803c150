// SaveSystem's typed files: an inventory written with SaveData<T> reads back with LoadData<T>; a
// missing file is the warning only; a file of another type and a file too large to be one fail
// with the serialiser's one line, and the file stays as it was.

#include "support/HeadlessEngine.h"
#include "support/TempDir.h"

#include "metagame/data/SaveSystem.h"
#include "metagame/data/nrbf/InventoryFile.h"

#include <fstream>

namespace {

using Kav::Metagame::SaveSystem;
using Kav::Metagame::Items::e_ItemRarity;
using Kav::Metagame::Items::InventoryData;
using Inventory = std::vector<InventoryData>;

// Inventories go through SaveSystem's typed overloads into a temporary folder, so the serialiser,
// the size limit and the error log are tested together. Good data is compared by value after a
// round trip. Bad data is written straight to disk, past SaveSystem, and the load must then give
// nullopt and the expected log line.
class TypedFileTest : public KavTest::EngineFixture {
protected:
    TypedFileTest() { SaveSystem::SetDataDirectory(Folder.Path()); }
    ~TypedFileTest() override { SaveSystem::SetDataDirectory({}); }
    KavTest::TempDir Folder;
};

TEST_F(TypedFileTest, AnInventoryComesBackFromItsFile)
{
    const Inventory items = {{"YewBow", 4, e_ItemRarity::Epic, true}};
    ASSERT_TRUE(SaveSystem::SaveData("inventoryItems", items));
    EXPECT_EQ(SaveSystem::LoadData<Inventory>("inventoryItems"), items);
    // Shorter content replaces longer content whole.
    ASSERT_TRUE(SaveSystem::SaveData("inventoryItems", Inventory{}));
    // An empty inventory is a present value holding no items, distinct from the nullopt a missing
    // file gives.
    EXPECT_EQ(SaveSystem::LoadData<Inventory>("inventoryItems"), Inventory{});
}

TEST_F(TypedFileTest, AMissingFileIsOnlyAWarning)
{
    EXPECT_EQ(SaveSystem::LoadData<Inventory>("inventoryItems"), std::nullopt);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, (Folder / "inventoryItems").string() + " not found!"));
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Error), 0u);
}

TEST_F(TypedFileTest, FilesThatAreNoInventoryFailWithOneLine)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Error;
    };
    // One byte over the limit is the smallest size that must be refused for its length.
    std::string tooLarge(SaveSystem::BINARY_FILE_MAX_BYTES + 1, '\0');
    std::string otherArray = Kav::Metagame::Items::BinarySerialize({{"A", 1, e_ItemRarity::Common, false}});
    const std::string inventoryType = "Kav.Metagame.Items.InventoryData";
    // Both names have 32 characters, so the length prefix stays right and only the type differs.
    // The first match is the array's element class, whose length byte is at 53.
    otherArray.replace(otherArray.find(inventoryType), inventoryType.size(), "Kav.Metagame.Items.QuestDataXXXX");
    const std::vector<Case> cases = {
        {"another type", otherArray,
         ": cannot be read: array element class \"Kav.Metagame.Items.QuestDataXXXX\" (expected "
         "\"Kav.Metagame.Items.InventoryData\") at byte 53"},
        {"a truncated file", otherArray.substr(0, 30), ": cannot be read: a string of 15 bytes with only 7 bytes left in the file at byte 22"},
        {"too large", tooLarge, ": 1048577 bytes, more than the 1048576 bytes such a file may have"},
    };
    for (const Case& c : cases) {
        // The exact comparison below must see only this case's lines.
        Log().Clear();
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the load.
        std::ofstream(Folder / "inventoryItems", std::ios::binary | std::ios::trunc) << c.Bytes;
        EXPECT_EQ(SaveSystem::LoadData<Inventory>("inventoryItems"), std::nullopt) << c.Name;
        EXPECT_EQ(Log().Lines(Eng::e_LogLevel::Error),
                  std::vector<std::string>{(Folder / "inventoryItems").string() + c.Error})
            << c.Name;
        EXPECT_EQ(std::filesystem::file_size(Folder / "inventoryItems"), c.Bytes.size()) << c.Name;
    }
}

} // namespace
