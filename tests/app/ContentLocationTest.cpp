/*
 * Checks how the content folder is chosen from the program's path: for a program in bin, the
 * neighbouring share/kav/content is taken when it holds core.json, and otherwise the source folder
 * passed in comes back unchanged.
 */
#include "app/host/ContentLocation.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using Kav::App::ContentDirectoryFor;

TEST(ContentLocationTest, InstalledContentBesideTheProgramWinsOverTheSourceTree)
{
    KavTest::TempDir dir;
    dir.WriteFile("prefix/bin/kav", "");
    dir.WriteFile("prefix/share/kav/content/core.json", "{}");
    const std::filesystem::path source = dir / "source/content";

    EXPECT_EQ(ContentDirectoryFor(dir / "prefix/bin/kav", source), dir / "prefix/share/kav/content");
}

TEST(ContentLocationTest, FallsBackToTheSourceTreeWithoutAnInstalledContentFolder)
{
    KavTest::TempDir dir;
    dir.WriteFile("build/src/app/kav", "");
    dir.WriteFile("half/bin/kav", "");
    // A share folder without the content's first file is not content (a half-removed install).
    dir.WriteFile("half/share/kav/content/readme.txt", "");
    // This folder is never created, so the fallback is expected without a check that it exists.
    const std::filesystem::path source = dir / "source/content";

    struct Case {
        const char* Name;
        std::filesystem::path Program;
    };
    for (const Case& c : {Case{"build folder", dir / "build/src/app/kav"},
                          Case{"incomplete install", dir / "half/bin/kav"},
                          Case{"unknown program path", std::filesystem::path()}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ContentDirectoryFor(c.Program, source), source);
    }
}

TEST(ContentLocationTest, TheRunningTestProgramUsesTheSourceTree)
{
    // This path need not exist either; it is returned because no installed content lies beside the
    // test program.
    EXPECT_EQ(Kav::App::LocateContentDirectory("/nowhere/content"), "/nowhere/content");
}

} // namespace
