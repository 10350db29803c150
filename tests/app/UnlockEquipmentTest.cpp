// --unlock-equipment of the hosts: the equipment switch on for the process, so the menu start-up
// reads the inventory file of --data-dir; without it the file is never read.

#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include "metagame/data/nrbf/InventoryFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Kav::Metagame::Items::e_ItemRarity;

KavTest::ProgramRun Sim(const KavTest::TempDir& data, const std::string& extra)
{
    return KavTest::RunProgram(std::string("'") + KAV_SIM_PATH + "' --data-dir '" + data.Path().string() +
                               "' --max-game-seconds 20 --speed 5 " + extra + " 2>&1");
}

TEST(UnlockEquipmentTest, TheSwitchMakesTheMenuReadTheInventoryOfTheDataDirectory)
{
    KavTest::TempDir data;
    std::ofstream(data / "inventoryItems", std::ios::binary)
        << Kav::Metagame::Items::BinarySerialize({{"Excalibur", 1, e_ItemRarity::Epic, true},
                                                  {"YewBow", 2, e_ItemRarity::Rare, true}});
    const KavTest::ProgramRun locked = Sim(data, "");
    ASSERT_EQ(locked.ExitCode, 0) << locked.Output;
    EXPECT_EQ(locked.Output.find("Excalibur"), std::string::npos) << locked.Output;

    const KavTest::ProgramRun unlocked = Sim(data, "--unlock-equipment");
    ASSERT_EQ(unlocked.ExitCode, 0) << unlocked.Output;
    EXPECT_NE(unlocked.Output.find("Item Excalibur cannot be found in the item database!"), std::string::npos)
        << unlocked.Output;
}

} // namespace
