// kav: the game in a desktop window. It starts as a player's launch does (the content checked, the
// save in the data directory, the menu scene, a first launch going straight into its run), with the
// mouse as the finger.

#include "app/desktop/ArtCatalog.h"
#include "app/desktop/DesktopApp.h"
#include "app/host/CloudSetup.h"
#include "app/host/KitServices.h"
#include "app/host/CommandLine.h"
#include "app/host/HostStartUp.h"

#include "engine/DataDirectory.h"
#include "metagame/state/PersistantData.h"

#include <chrono>
#include <iostream>
#include <memory>

namespace {

using Kav::App::CommandLine;

// The adjacent literals join into one string, hence the space before the closing quote of the
// first. It is printed both for --help and after a usage error.
const char* const SUMMARY = "Plays the game in a window, the mouse as the finger. Escape pauses a run, F1 shows frame "
                            "times and what is on the field.";

// Builds the option table that Parse checks against and Usage prints. An empty second field marks
// a plain switch, read with Has; the others name the value they take.
CommandLine MakeCommandLine()
{
    // Keep version and help at the end of this list: the developer options are inserted by
    // position, two before the end.
    std::vector<Kav::App::OptionDefinition> definitions({
        {"seed", "N", "seed of the random generator (default: from the clock)"},
        {"data-dir", "DIR", "where the save lives (default: the user's data directory)"},
        {"content", "DIR", "the content folder (default: the content shipped with this build)"},
        {"width", "PIXELS", "width of the window (default 540)"},
        {"height", "PIXELS", "height of the window (default 960)"},
        {"frames", "N", "render N frames of one fixed step each, without waiting for the display, then leave"},
        {"screenshot", "FILE", "with --frames: write the last frame to FILE as a PNG"},
        {"start-run", "", "press the menu's Play button whenever the menu stands"},
        {"menu-tab", "NAME", "press the menu's tab store, cards, play, upgrades or equipment once the menu stands; book opens the chapter book, quests the quests popup, settings the settings popup, chest opens the store's first chest, rate the rating prompt"},
        {"run-tab", "NAME", "press the run's upgrade tab offensive, defensive or money once the run stands; pause presses its pause button, gameover fells the tower (a look at the results)"},
        {"autoplay", "", "let the simulator's automatic player play the runs, accept the consent screen and start each next run"},
        {"stress", "N", "keep N enemies on the field, to measure the frame time (answers the consent screen and starts a run, as --autoplay does)"},
        {"chapter", "N", "developer: play each run from chapter N (1 the first) and its scenery"},
        {"boss", "", "developer: bring the chapter's boss onto the field as soon as a run stands"},
        {"software", "", "use SDL's software renderer"},
        {"frame-times", "", "print the frame times when leaving"},
        {"version", "", "print the version and exit"},
        {"help", "", "print this text and exit"},
    });
    // Before version and help, the last two.
    for (Kav::App::OptionDefinition& option : Kav::App::DeveloperOptions())
        definitions.insert(definitions.end() - 2, std::move(option));
    // Appended only after the developer options are in. Added earlier, these would shift the end
    // and the two-before-the-end position would no longer fall just above version and help.
    for (Kav::App::OptionDefinition& cloudOption : Kav::App::CloudOptions())
        definitions.push_back(std::move(cloudOption));
    return CommandLine(std::move(definitions));
}

// For a start-up that cannot go on although the command line was fine, such as content or a save
// that does not load. It returns the exit code, so that main can leave with a single return.
int Fail(const std::string& line)
{
    std::cerr << "kav: " << line << "\n";
    return Kav::App::START_UP_FAILED_EXIT_CODE;
}

// For a command line that cannot be used: the reason, then the option list, both to stderr. --help
// prints the same list to stdout and leaves with 0.
int Usage(const CommandLine& options, const std::string& error)
{
    std::cerr << "kav: " << error << "\n" << options.Usage("kav", SUMMARY);
    return Kav::App::USAGE_EXIT_CODE;
}

} // namespace

// Settles the command line first, then loads content and art, opens the save, connects the kit
// services and only then builds the app. Each step returns at once on failure, so no window opens
// over a half-made start.
int main(int argc, char** argv)
{
    CommandLine options = MakeCommandLine();
    // Filled in by the Number calls below.
    int64_t seed = 0;
    int64_t width = 540;
    int64_t height = 960;
    int64_t frames = 0;
    int64_t stress = 0;
    int64_t chapter = 0;
    // Each call gives the lowest and highest value allowed, then the default. The defaults of seed
    // (-1), frames, stress and chapter (0) lie below their ranges, so they can only mean that the
    // option was not given; a typed --frames 0 is refused. The first failure ends the chain, and
    // Error() tells its reason.
    if (!options.Parse(argc, argv) || !options.Number("seed", 0, UINT32_MAX, -1, seed) ||
        !options.Number("width", 120, 8192, 540, width) || !options.Number("height", 120, 8192, 960, height) ||
        !options.Number("frames", 1, 100'000'000, 0, frames) || !options.Number("stress", 1, 100'000, 0, stress) ||
        !options.Number("chapter", 1, 1000, 0, chapter))
        return Usage(options, options.Error());
    // Answered before any content or save is touched, so both work without either. With help and
    // version together, help wins.
    if (options.Has("help")) {
        std::cout << options.Usage("kav", SUMMARY);
        return 0;
    }
    if (options.Has("version")) {
        std::cout << "kav " << Kav::App::Version() << "\n";
        return 0;
    }
    Kav::App::ApplyDeveloperOptions(options);
    // Without a frame budget the loop ends when the player closes the window, so there is no
    // chosen last frame to write.
    if (options.Has("screenshot") && !options.Has("frames"))
        return Usage(options, "--screenshot needs --frames");
    // An option left out and an empty value both become the empty string, which DesktopGame takes
    // as no tab to press.
    const std::string menuTab = options.Value("menu-tab").value_or("");
    // Checked by a static function, as no game exists yet; a mistyped name is refused before the
    // slower loading starts.
    if (!menuTab.empty() && !Kav::App::Desktop::DesktopGame::IsMenuTabName(menuTab))
        return Usage(options, "--menu-tab: expected store, cards, play, upgrades, equipment, book, quests, settings, chest or rate");
    const std::string runTab = options.Value("run-tab").value_or("");
    if (!runTab.empty() && !Kav::App::Desktop::DesktopGame::IsRunTabName(runTab))
        return Usage(options, "--run-tab: expected offensive, defensive, money, pause or gameover");

    // Lives in main's scope because the app keeps a reference to it; it must stay declared outside
    // the app's block.
    Kav::App::GameContent content;
    const auto contentDir = options.Value("content").value_or(Kav::App::DefaultContentDirectory().string());
    // An empty string means success here and for the art below.
    if (std::string error = Kav::App::LoadGameContent(contentDir, content); !error.empty())
        return Fail(error);
    Kav::App::Desktop::ArtCatalog art;
    if (std::string error = Kav::App::Desktop::LoadArtCatalog(std::filesystem::path(contentDir) / "art", art); !error.empty())
        return Fail(error);
    // The range check above could only set a rough limit, as the number of chapters is known once
    // the content is loaded. With 5 chapters, 5 passes and 6 is refused; 0, not given, passes.
    if (chapter > static_cast<int64_t>(content.Run.Progression.AllChapters.size()))
        return Usage(options, "--chapter: the content has " + std::to_string(content.Run.Progression.AllChapters.size()) + " chapters");
    std::string error;
    const auto dataDir = options.Value("data-dir").value_or(Eng::DefaultDataDirectory().string());
    // A null result means failure, with the reason in error. main owns the store and lends it to
    // the app by reference.
    std::unique_ptr<Platform::IPreferenceStore> save = Kav::App::OpenPlayerSave(dataDir, error);
    if (!save)
        return Fail(error);
    Kav::App::UseDataDirectory(dataDir);
    Kav::App::ApplyDeviceNumberLocale();
    Kav::App::ConnectKitServices(content, contentDir, dataDir, Kav::App::e_KitHostMode::Interactive);
    if (std::string cloudError = Kav::App::ApplyCloudOptions(options, dataDir, *save); !cloudError.empty())
        return Usage(options, cloudError);

    Kav::App::Desktop::DesktopApp::Settings settings;
    // A given seed was held to 32 bits, so the cast keeps it whole. Without one, the low 32 bits
    // of the clock's count are used and runs differ; pass --seed to repeat a run.
    settings.Game.Seed = seed >= 0 ? static_cast<uint32_t>(seed)
                                   : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // A stress measure wants the field, whatever the save: it starts a run as --start-run does.
    settings.Game.StartRun = options.Has("start-run") || stress > 0;
    settings.Game.MenuTab = menuTab;
    settings.Game.RunTab = runTab;
    settings.Game.AutoPlay = options.Has("autoplay");
    settings.Game.StressEnemies = static_cast<int32_t>(stress);
    // From the option's count from 1 to the game's index from 0: --chapter 3 gives 2, and 0, not
    // given, gives -1, the setting for no chosen chapter.
    settings.Game.Chapter = static_cast<int32_t>(chapter) - 1;
    settings.Game.BringBoss = options.Has("boss");
    // Only a pointer is handed over, so art must outlive the app, as content must.
    settings.Art = &art;
    settings.WindowWidth = static_cast<int>(width);
    settings.WindowHeight = static_cast<int>(height);
    // 0, not given, plays until the window is closed.
    settings.Frames = frames;
    if (const auto file = options.Value("screenshot"))
        settings.Screenshot = *file;
    settings.Software = options.Has("software");
    settings.ReportFrameTimes = options.Has("frame-times");

    // Declared outside the block so that the result outlives the app.
    int exitCode = 0;
    {
        Kav::App::Desktop::DesktopApp app(content, *save, settings);
        exitCode = app.Run();
    } // the engine ends before the kit's stand-ins go
    // Must stay after the block's closing brace, whose end destroys the app.
    Kav::App::DisconnectKitServices();
    return exitCode;
}
