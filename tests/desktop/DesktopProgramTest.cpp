// kav as a user and CI run it, under SDL's dummy video and audio drivers: a screenshot of a run
// shows the field (the tower's and the enemies' colours), and the start-up stops with one line
// and the documented exit code on bad options, bad content or an unopenable save.

#include "app/desktop/FieldPalette.h"
#include "desktop/PngReader.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace DesktopTest {
namespace {

using namespace Kav::App::Desktop;

using RunResult = KavTest::ProgramRun;

// A region without a consent screen at first launch, so that a run is seen as it plays.
constexpr const char* PLAIN_REGION = "JP";

RunResult RunKav(const std::string& arguments, const char* region = PLAIN_REGION)
{
    // No display and no sound device, as in CI; the sanitizer build's kav reports its own leaks.
    return KavTest::RunProgram(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy KAV_REGION=") + region + " '" +
                               KAV_DESKTOP_PATH + "' " + arguments + " 2>&1");
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "' "; }

int CountColor(const Image& image, Rgb color)
{
    int count = 0;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            count += p[0] == color.R && p[1] == color.G && p[2] == color.B;
        }
    return count;
}

// Sure pixels of a shape, not the blend at its edge.
constexpr int MIN_TOWER_PIXELS = 200;
constexpr int MIN_ENEMY_PIXELS = 20;

// A stress measure gets to the field on a fresh save, in a region with a consent screen too.
class DesktopStressShotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DesktopStressShotTest, AFewSecondsOfARunShowTheTowerAndTheEnemiesByKind)
{
    KavTest::TempDir dir;
    const auto shot = dir / "run.png";
    const RunResult run = RunKav("--data-dir " + Quoted(dir / "save") + "--seed 3 --frames 240 --stress 24 --screenshot " +
                                     Quoted(shot),
                                 GetParam());
    ASSERT_EQ(run.ExitCode, 0) << run.Output;

    Image image;
    ASSERT_EQ(ReadPng(shot, image), "");
    EXPECT_EQ(image.Width, 540);
    EXPECT_EQ(image.Height, 960);
    EXPECT_GE(CountColor(image, TOWER_COLOR), MIN_TOWER_PIXELS);
    int kindsSeen = 0;
    for (const EnemyColor& kind : ENEMY_COLORS)
        kindsSeen += CountColor(image, kind.Color) >= MIN_ENEMY_PIXELS;
    EXPECT_GE(kindsSeen, 1);
    EXPECT_EQ(CountColor(image, UNKNOWN_ENEMY_COLOR), 0) << "an enemy kind without its own colour";
    // A drawn HUD: its texts and panels bring many colours besides the field's.
    std::set<uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image.Rgba.size(); i += 4)
        colours.insert(uint32_t(image.Rgba[i]) << 16 | uint32_t(image.Rgba[i + 1]) << 8 | image.Rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_TRUE(std::filesystem::exists(dir / "save" / "prefs.sqlite3"));
}

INSTANTIATE_TEST_SUITE_P(Regions, DesktopStressShotTest, ::testing::Values(PLAIN_REGION, "GB"),
                         [](const auto& info) { return std::string(info.param); });

TEST(DesktopScreenshotTest, AFirstLaunchInTheUnitedKingdomAsksForConsentOverTheRun)
{
    KavTest::TempDir dir;
    const auto shot = dir / "consent.png";
    const RunResult run =
        RunKav("--data-dir " + Quoted(dir / "save") + "--seed 3 --frames 240 --screenshot " + Quoted(shot), "GB");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    Image image;
    ASSERT_EQ(ReadPng(shot, image), "");
    // The consent page's white panel stands over the field, the tower hidden behind it.
    EXPECT_GT(CountColor(image, {255, 255, 255}), image.Width * image.Height / 3);
    EXPECT_EQ(CountColor(image, TOWER_COLOR), 0);
}

TEST(DesktopScreenshotTest, TheAutomaticPlayerAnswersTheConsentScreenAndPlays)
{
    KavTest::TempDir dir;
    const auto shot = dir / "autoplay.png";
    const RunResult run = RunKav(
        "--data-dir " + Quoted(dir / "save") + "--seed 3 --autoplay --frames 240 --screenshot " + Quoted(shot), "GB");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    Image image;
    ASSERT_EQ(ReadPng(shot, image), "");
    // The consent page has gone and the run plays behind where it stood.
    EXPECT_LT(CountColor(image, {255, 255, 255}), image.Width * image.Height / 10);
    EXPECT_GE(CountColor(image, TOWER_COLOR), MIN_TOWER_PIXELS);
}

TEST(DesktopLogTest, AStartSaysEachKitLineOnceAtMost)
{
    KavTest::TempDir dir;
    const RunResult run = RunKav("--data-dir " + Quoted(dir / "save") + "--seed 3 --frames 30");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const auto count = [&](const std::string& text) {
        int found = 0;
        for (std::size_t at = run.Output.find(text); at != std::string::npos; at = run.Output.find(text, at + 1))
            ++found;
        return found;
    };
    EXPECT_LE(count("Attribution SDK:"), 1) << run.Output;
    EXPECT_EQ(count("Converting provided ab mode string"), 0) << run.Output;
}

TEST(DesktopScreenshotTest, TheWindowSizeIsTheScreenshotSize)
{
    KavTest::TempDir dir;
    const auto shot = dir / "small.png";
    const RunResult run =
        RunKav("--data-dir " + Quoted(dir / "save") + "--width 360 --height 640 --frames 3 --screenshot " + Quoted(shot));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    Image image;
    ASSERT_EQ(ReadPng(shot, image), "");
    EXPECT_EQ(image.Width, 360);
    EXPECT_EQ(image.Height, 640);
}

struct StartUpCase {
    const char* Name;
    std::string Arguments; // after --data-dir DIR
    int ExitCode;
    std::string Expected;
};

class DesktopStartUpTest : public ::testing::TestWithParam<StartUpCase> {};

TEST_P(DesktopStartUpTest, StopsWithOneLineAndItsExitCode)
{
    KavTest::TempDir dir;
    // A save that is not a database, and content with a broken file.
    dir.WriteFile("bad-save/prefs.sqlite3", "not a database at all, but long enough to be read");
    std::filesystem::copy(KAV_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    std::ofstream(dir / "content" / "enemies.json", std::ios::trunc) << "{ \"Enemies\": 3 }";

    std::string arguments = GetParam().Arguments;
    for (const auto& [token, path] : {std::pair{std::string("@DATA"), dir / "save"},
                                      std::pair{std::string("@BADSAVE"), dir / "bad-save"},
                                      std::pair{std::string("@CONTENT"), dir / "content"}})
        for (std::size_t at = arguments.find(token); at != std::string::npos; at = arguments.find(token))
            arguments.replace(at, token.size(), Quoted(path));
    const RunResult run = RunKav(arguments);
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode) << run.Output;
    EXPECT_NE(run.Output.find(GetParam().Expected), std::string::npos) << run.Output;
}

INSTANTIATE_TEST_SUITE_P(
    Options, DesktopStartUpTest,
    ::testing::Values(StartUpCase{"Help", "--help", 0, "--screenshot FILE"},
                      StartUpCase{"Version", "--version", 0, "kav 0."},
                      StartUpCase{"UnknownOption", "--data-dir @DATA --fullscreen", 2, "kav: "},
                      StartUpCase{"ScreenshotWithoutFrames", "--data-dir @DATA --screenshot x.png", 2,
                                  "--screenshot needs --frames"},
                      StartUpCase{"UnknownRunTab", "--data-dir @DATA --run-tab magic --frames 1", 2,
                                  "--run-tab: expected offensive, defensive, money, pause or gameover"},
                      StartUpCase{"FramesOutOfRange", "--data-dir @DATA --frames 0", 2, "'--frames'"},
                      StartUpCase{"BadContent", "--data-dir @DATA --content @CONTENT --frames 1", 1, "enemies.json"},
                      StartUpCase{"UnopenableSave", "--data-dir @BADSAVE --frames 1", 1, "kav: "}),
    [](const ::testing::TestParamInfo<StartUpCase>& info) { return info.param.Name; });

} // namespace
} // namespace DesktopTest
