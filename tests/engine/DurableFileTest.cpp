// A whole file written to the disk: its bytes, the rights an owner-only file ends with whatever it
// had, an exclusive write that finds the file already there, and a failure that says why.

#include "engine/DurableFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads in binary mode, so the comparison sees exactly the bytes on the disk.
std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps only the nine permission bits, leaving out the file type that st_mode also holds.
mode_t Rights(const std::filesystem::path& file)
{
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(DurableFileTest, ReplacesTheBytesAndAnOwnerOnlyFileLosesTheRightsItHad)
{
    // The old text is longer than the new one, so leftover bytes would show. The rights start as
    // 0644, so the final 0600 proves that existing rights are taken away and not kept.
    KavTest::TempDir dir;
    const auto file = dir / "secret";
    { std::ofstream(file) << "an older and longer text"; }
    ::chmod(file.c_str(), 0644);
    std::string error;
    ASSERT_TRUE(Eng::WriteFileDurably(file, "new", Eng::e_FileAccess::OwnerOnly, Eng::e_FileCreation::Replace, error))
        << error;
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(Rights(file), 0600u);
}

TEST(DurableFileTest, AnExclusiveWriteLeavesAFileThatIsAlreadyThere)
{
    KavTest::TempDir dir;
    const auto file = dir / "identity";
    { std::ofstream(file) << "kept"; }
    std::string error;
    // Exclusive creation fails if the name is taken. The error must be filled in, and the old
    // content must stay.
    EXPECT_FALSE(Eng::WriteFileDurably(file, "other", Eng::e_FileAccess::OwnerOnly, Eng::e_FileCreation::Exclusive, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(file), "kept");
}

TEST(DurableFileTest, AnOwnerOnlyWriteRefusesALinkInTheFilesPlace)
{
    KavTest::TempDir dir;
    const auto target = dir / "elsewhere";
    { std::ofstream(target) << "untouched"; }
    // Writing through the link would change a file somewhere else, so the test checks the target's
    // text after the refusal.
    std::filesystem::create_symlink(target, dir / "code");
    std::string error;
    EXPECT_FALSE(Eng::WriteFileDurably(dir / "code", "x", Eng::e_FileAccess::OwnerOnly, Eng::e_FileCreation::Replace, error));
    EXPECT_EQ(Read(target), "untouched");
}

TEST(DurableFileTest, AFileInAMissingFolderFailsWithTheSystemsReason)
{
    // The parent folder does not exist and is not created by the write. The error has to contain
    // the system's own text for that.
    KavTest::TempDir dir;
    std::string error;
    EXPECT_FALSE(Eng::WriteFileDurably(dir / "missing" / "file", "x", Eng::e_FileAccess::Shared,
                                       Eng::e_FileCreation::Replace, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

} // namespace
