// The storage layer: single values by key with the caller's default for absent keys, and
// whole-object files in the data directory that are replaced atomically.

#include "support/HeadlessEngine.h"
#include "support/TempDir.h"

#include "engine/DataDirectory.h"
#include "metagame/data/SaveSystem.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Kav::Metagame::SaveSystem;

// Tests run on the headless engine with SaveSystem's static data directory pointed into a
// temporary folder. Single values pass through the engine's headless store, and several tests
// write or read that store directly to plant a value or to see what was really kept. File tests
// call SaveData and LoadData, then look at the disk itself for sizes, leftovers and blocked paths.
// Refusals are checked by the return value, by what survives, and often by the number of log
// lines.
class SaveSystemTest : public KavTest::EngineFixture {
protected:
    SaveSystemTest() { SaveSystem::SetDataDirectory(Folder.Path() / "data"); }
    // The directory is static state that outlives the fixture. An empty path selects the engine's
    // default again, so the next test does not inherit this one's folder.
    ~SaveSystemTest() override { SaveSystem::SetDataDirectory({}); }

    // Binary mode keeps line ends unchanged. A file that cannot be opened reads as an empty
    // string, so comparing with known text also catches a lost file.
    static std::string ReadText(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    KavTest::TempDir Folder;
};

TEST_F(SaveSystemTest, AbsentKeysGiveTheCallersDefault)
{
    EXPECT_EQ(SaveSystem::LoadDataPPInt("Gold_1", 17), 17);
    EXPECT_EQ(SaveSystem::LoadDataPPFloat("CurrentTimeSpeed_1", 2.5f), 2.5f);
    EXPECT_EQ(SaveSystem::LoadDataPPString("CurrentABMode", "none"), "none");

    // Zero and the empty string are real values, not signs of absence: after 0 is saved, a load
    // with default 17 must give 0.
    SaveSystem::SaveDataPP("Gold_1", 0);
    SaveSystem::SaveDataPP("CurrentTimeSpeed_1", 0.0f);
    SaveSystem::SaveDataPP("CurrentABMode", std::string_view{});
    EXPECT_EQ(SaveSystem::LoadDataPPInt("Gold_1", 17), 0);
    EXPECT_EQ(SaveSystem::LoadDataPPFloat("CurrentTimeSpeed_1", 2.5f), 0.0f);
    EXPECT_EQ(SaveSystem::LoadDataPPString("CurrentABMode", "none"), "");
}

// A damaged or foreign save: the game reads its default, says so once, and the stored value stays
// until the game itself changes that value (the sections write every value back at start-up).
TEST_F(SaveSystemTest, AKeyOfAnotherTypeIsKeptUntilTheGameChangesIt)
{
    Headless.Store().SetString("Gold_1", "1200 (edited by hand)");
    Headless.Store().SetInt("CurrentABMode", 3);
    EXPECT_EQ(SaveSystem::LoadDataPPInt("Gold_1", 0), 0);
    // The repeated read is deliberate: three mismatched reads over two keys must give two
    // warnings.
    EXPECT_EQ(SaveSystem::LoadDataPPInt("Gold_1", 0), 0);
    EXPECT_EQ(SaveSystem::LoadDataPPString("CurrentABMode", "none"), "none");
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Warning), 2u) << "once per key";
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "Gold_1")) << "the warning names the key";

    // Gold_1 was just read as 0, so saving 0 changes nothing and the foreign text stays. DeleteKey
    // must spare it too.
    SaveSystem::SaveDataPP("Gold_1", 0);
    SaveSystem::DeleteKey("Gold_1");
    SaveSystem::SaveDataPP("CurrentABMode", std::string_view("none"));
    EXPECT_EQ(Headless.Store().GetString("Gold_1", ""), "1200 (edited by hand)");
    EXPECT_EQ(Headless.Store().GetInt("CurrentABMode", 0), 3);

    // 25 differs from the 0 the game was given, so the text gives way to an integer. From then on
    // the key has its own type, and the later save of 0 is written normally.
    SaveSystem::SaveDataPP("Gold_1", 25);
    EXPECT_EQ(Headless.Store().GetInt("Gold_1", 0), 25) << "a real change replaces it";
    SaveSystem::SaveDataPP("Gold_1", 0);
    // The default of -1 tells a stored 0 from an absent key.
    EXPECT_EQ(Headless.Store().GetInt("Gold_1", -1), 0);
}

TEST_F(SaveSystemTest, KeysOfTheirOwnTypeReadAndWriteAsUsual)
{
    Headless.Store().SetInt("Gold_1", 0);
    Headless.Store().SetFloat("CurrentTimeSpeed_1", 1.0f);
    EXPECT_EQ(SaveSystem::LoadDataPPInt("Gold_1", 5), 0);
    EXPECT_EQ(SaveSystem::LoadDataPPFloat("CurrentTimeSpeed_1", 0.0f), 1.0f);
    SaveSystem::SaveDataPP("Gold_1", 0);
    // This equals the default passed to the load above, yet it must be written, because the stored
    // 1.0 has the right type. Only a mismatched key ignores such a save.
    SaveSystem::SaveDataPP("CurrentTimeSpeed_1", 0.0f);
    EXPECT_EQ(Headless.Store().GetFloat("CurrentTimeSpeed_1", -1.0f), 0.0f);
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Warning), 0u);
}

TEST_F(SaveSystemTest, DeletingAnAbsentKeyIsHarmless)
{
    SaveSystem::SaveDataPP("Gems_1", 4);
    SaveSystem::DeleteKey("Gems_1");
    SaveSystem::DeleteKey("Gems_1");
    EXPECT_FALSE(SaveSystem::HasKey("Gems_1"));
}

TEST_F(SaveSystemTest, FilesLiveInTheDataDirectory)
{
    EXPECT_EQ(SaveSystem::GetPath("inventoryItems"), Folder.Path() / "data" / "inventoryItems");
    SaveSystem::SetDataDirectory({});
    EXPECT_EQ(SaveSystem::DataDirectory(), Eng::DefaultDataDirectory());
}

TEST_F(SaveSystemTest, AFileIsReadBackAsWrittenAndAShorterOneLeavesNoTail)
{
    // The explicit length is needed because the first byte is zero; built from a plain pointer,
    // the string would be empty.
    const std::string binary("\x00\x01\xff payload\n\x00", 12);
    ASSERT_TRUE(SaveSystem::SaveData("inventoryItems", binary));
    EXPECT_EQ(SaveSystem::LoadData("inventoryItems"), binary);

    ASSERT_TRUE(SaveSystem::SaveData("inventoryItems", "ab"));
    EXPECT_EQ(SaveSystem::LoadData("inventoryItems"), "ab");
    EXPECT_EQ(std::filesystem::file_size(SaveSystem::GetPath("inventoryItems")), 2u);
    // Nothing is left beside the file.
    std::size_t entries = 0;
    // The loop only counts, so a temporary file left behind would make the total 2.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder.Path() / "data"))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(SaveSystemTest, AMissingFileIsReportedAndGivesNothing)
{
    EXPECT_EQ(SaveSystem::LoadData("inventoryItems"), std::nullopt);
    EXPECT_FALSE(SaveSystem::FileExists("inventoryItems"));
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, SaveSystem::GetPath("inventoryItems").string() + " not found!"));
}

TEST_F(SaveSystemTest, AFailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(SaveSystem::SaveData("inventoryItems", "old items"));
    // A folder where the temporary file would go makes the write fail before anything is replaced.
    std::filesystem::create_directory(SaveSystem::GetPath("inventoryItems.tmp"));
    // The write fails at the temporary file, so the old content is never touched.
    EXPECT_FALSE(SaveSystem::SaveData("inventoryItems", "new items"));
    EXPECT_EQ(SaveSystem::LoadData("inventoryItems"), "old items");
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Error), 1u);
}

TEST_F(SaveSystemTest, ADataDirectoryThatCannotBeMadeFailsTheWrite)
{
    // A regular file stands where a parent folder is needed, so no directory can be made beneath
    // it.
    const auto blocker = Folder.WriteFile("blocker", "a file, not a folder");
    SaveSystem::SetDataDirectory(blocker / "data");
    EXPECT_FALSE(SaveSystem::SaveData("inventoryItems", "items"));
    EXPECT_EQ(ReadText(blocker), "a file, not a folder");
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Error), 1u);
}

TEST_F(SaveSystemTest, ReplacingAFileThatIsAFolderFailsAndCleansUp)
{
    // The target is itself a folder with something inside, so it is the final replacement that
    // fails. The temporary file must then be removed, not left beside the target.
    std::filesystem::create_directories(SaveSystem::GetPath("inventoryItems") / "inside");
    EXPECT_FALSE(SaveSystem::SaveData("inventoryItems", "items"));
    EXPECT_FALSE(std::filesystem::exists(SaveSystem::GetPath("inventoryItems.tmp")));
}

} // namespace
