// kav-inventory as a person uses it: adding items to a new file, listing them, removing one, and
// refusing a file that is no inventory without touching it.

#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include "metagame/data/nrbf/InventoryFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Kav::Metagame::Items::e_ItemRarity;
using Kav::Metagame::Items::InventoryData;

// Error output is joined to the normal output, so the tests find the tool's messages in one text.
std::string Tool(const std::string& arguments)
{
    return std::string("'") + KAV_INVENTORY_PATH + "' " + arguments + " 2>&1";
}

// Single quotes keep a path with spaces as one argument in the shell.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Decodes the file with the game's own reader instead of the tool's list command, so a mistake the
// tool made both in writing and in listing would still show.
std::vector<InventoryData> Read(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::vector<InventoryData> items;
    std::string error;
    EXPECT_TRUE(Kav::Metagame::Items::BinaryDeserialize(bytes, items, error)) << error;
    return items;
}

TEST(InventoryToolTest, AddsListsAndRemovesItems)
{
    KavTest::TempDir folder;
    const auto file = folder / "inventoryItems";
    auto run = KavTest::RunProgram(Tool("add " + Quoted(file) + " StormBow --rarity Epic --level 12 --equipped"));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    // No options here: the item gets level 1, Common and not equipped. A name the item list lacks
    // brings a message, yet the item is added and the exit code stays 0.
    run = KavTest::RunProgram(Tool("add " + Quoted(file) + " Excalibur"));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Excalibur is not an item of items.json"), std::string::npos) << run.Output;
    EXPECT_EQ(Read(file), (std::vector<InventoryData>{{"StormBow", 12, e_ItemRarity::Epic, true},
                                                      {"Excalibur", 1, e_ItemRarity::Common, false}}));

    run = KavTest::RunProgram(Tool("list " + Quoted(file)));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Storm Bow (Bow)"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("2 items"), std::string::npos) << run.Output;

    // Positions count from 0, so 1 is the second item, Excalibur, and StormBow stays.
    run = KavTest::RunProgram(Tool("remove " + Quoted(file) + " 1"));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(Read(file), (std::vector<InventoryData>{{"StormBow", 12, e_ItemRarity::Epic, true}}));
    // The same command again: one item is left, at position 0, so 1 is now past the end and the
    // tool fails with code 1.
    run = KavTest::RunProgram(Tool("remove " + Quoted(file) + " 1"));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find("no item 1: the file holds 1"), std::string::npos) << run.Output;
}

TEST(InventoryToolTest, RefusesAFileThatIsNoInventoryAndLeavesIt)
{
    KavTest::TempDir folder;
    const auto file = folder.WriteFile("inventoryItems", "hello");
    // Both a reading and a writing command are tried, since add must stop before it replaces the
    // file.
    for (const std::string& command : {"list " + Quoted(file), "add " + Quoted(file) + " YewBow"}) {
        const auto run = KavTest::RunProgram(Tool(command));
        EXPECT_EQ(run.ExitCode, 1) << command;
        // 104 is the code of the letter h, the first byte of "hello".
        EXPECT_NE(run.Output.find("not an inventory file: record type 104 where the stream header was expected at byte 0"),
                  std::string::npos)
            << run.Output;
    }
    std::ifstream stream(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()), "hello");
    // An unknown command ends with 2, apart from the 1 of a command that failed on its file.
    EXPECT_EQ(KavTest::RunProgram(Tool("frobnicate " + Quoted(file))).ExitCode, 2);
}

} // namespace
