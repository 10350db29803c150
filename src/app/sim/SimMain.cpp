// kav-sim: the headless simulator. It plays the game's loop at a fixed step with no sleeping, as
// fast as the CPU allows: runs with an automatic player and, between them, the real menu with a
// menu player, on one save carried from run to run, and prints the figures of each run. With
// --seeds (or --jobs, --report) it plays a batch of seeds in worker processes instead, each on its
// own fresh save, and prints the balance report's summary.

#include "app/host/CloudSetup.h"
#include "app/host/CommandLine.h"
#include "app/host/HostStartUp.h"
#include "app/host/KitServices.h"
#include "app/sim/BalanceReport.h"
#include "app/sim/SimBatch.h"
#include "app/sim/SimReport.h"
#include "app/sim/Simulator.h"
#include "cloud/ServicesManager.h"

#include "engine/DataDirectory.h"
#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "metagame/state/PersistantData.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Kav::App::CommandLine;

const char* const SUMMARY = "Plays runs headless at a fixed step, as fast as the CPU allows, with an automatic player "
                            "that buys in-run upgrades, taps coins and declines revives, and between runs the menu, "
                            "where a menu player claims chapter rewards, buys permanent upgrades with gold and takes "
                            "super speed when offered; prints each run's figures.";

CommandLine MakeCommandLine()
{
    std::vector<Kav::App::OptionDefinition> definitions({
        {"seed", "N", "seed of the random generator (default 1)"},
        {"seeds", "A..B", "play every seed from A to B, each on its own fresh save in memory, in worker processes, "
                          "and print the summary by run number"},
        {"jobs", "J", "worker processes of --seeds at once (default: the machine's cores)"},
        {"report", "DIR", "with --seeds: write report.json, report.svg and timing.json to DIR"},
        {"runs", "N", "runs to play one after the other on the same save (default 1)"},
        {"speed", "X", "game speed of the runs, 1 to 5 (default 1)"},
        {"step", "SECONDS", "real seconds of one frame (default 0.02)"},
        {"max-game-seconds", "N", "game seconds after which a run is cut short (default 7200)"},
        {"revive", "", "accept the revive offer instead of declining it"},
        {"grant-cards", "N", "developer option: at the first menu visit unlock every locked card and give each N copies "
                             "(default 0: cards only come from the game)"},
        {"data-dir", "DIR", "the save to start from and write to; a fresh save when empty (default: the user's data "
                            "directory)"},
        {"memory-save", "", "start from an empty save kept in memory and thrown away"},
        {"content", "DIR", "the content folder (default: the content shipped with this build)"},
        {"json", "", "print one JSON object with a \"runs\" array instead of the lines (with --seeds: the report's "
                     "JSON instead of the table)"},
        {"version", "", "print the version and exit"},
        {"help", "", "print this text and exit"},
    });
    // Before version and help, the last two.
    for (Kav::App::OptionDefinition& option : Kav::App::DeveloperOptions())
        definitions.insert(definitions.end() - 2, std::move(option));
    // These follow version and help, so they are added only after the loop above, which finds its
    // place by counting back from the end of the list.
    for (Kav::App::OptionDefinition& cloudOption : Kav::App::CloudOptions())
        definitions.push_back(std::move(cloudOption));
    definitions.push_back({"cloud-choice", "cloud|device", "with --cloud: the copy to take when the cloud holds more "
                                                     "progress (default device)"});
    definitions.push_back({"cloud-show-recovery", "", "with --cloud: print the account's recovery code when leaving"});
    return CommandLine(std::move(definitions));
}

// Prints the line and hands back the exit code, so that main can end with a single return
// statement.
int Fail(const std::string& line)
{
    std::cerr << "kav-sim: " << line << "\n";
    return Kav::App::START_UP_FAILED_EXIT_CODE;
}

// Bounds the batch, whose result list is allocated for every seed before the first one is played.
constexpr uint32_t MAX_BATCH_SEEDS = 1'000'000;

// A bad value of the batch options: one line, nothing else.
int UsageFail(const std::string& line)
{
    std::cerr << "kav-sim: " << line << "\n";
    return Kav::App::USAGE_EXIT_CODE;
}

// "A..B" with A <= B, both seeds.
bool ParseSeedRange(const std::string& text, uint32_t& first, uint32_t& last)
{
    // For "3..10" the dots are at 1: the first seed is read from "3" and the last from "10". A
    // third dot, as in "1...5", ends up in front of the second number and is refused there.
    const auto dots = text.find("..");
    if (dots == std::string::npos)
        return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // Reading into an unsigned 32-bit value accepts no sign and no leading space, and reports a
    // number above 4294967295 as out of range.
    const auto [firstEnd, firstError] = std::from_chars(begin, begin + dots, first);
    const auto [lastEnd, lastError] = std::from_chars(begin + dots + 2, end, last);
    // Each number must also use up its whole side: in "3x..10" reading stops at the x, short of
    // the dots, so the range is refused. The outputs may have been changed even when the answer is
    // false.
    return firstError == std::errc() && firstEnd == begin + dots && lastError == std::errc() && lastEnd == end &&
           dots > 0 && first <= last;
}

int32_t MachineCores()
{
    // The library may answer 0 when it cannot tell; one worker is then the default.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int32_t>(cores) : 1;
}

// "kav-sim: [#########-----------] 412/1000 seeds, 23 s, about 33 s left" on one line of standard
// error, redrawn in place.
class ProgressBar {
public:
    // Descriptor 2 is standard error. Whether it is a terminal decides between redrawing one line
    // and writing separate lines.
    explicit ProgressBar(int32_t total) : m_Total(total), m_Start(Clock::now()), m_Terminal(::isatty(2) == 1) {}

    void Show(int32_t done)
    {
        const auto now = Clock::now();
        // Into a file or a pipe only now and then, so that a log keeps a few lines.
        const double every = m_Terminal ? 0.1 : 2.0;
        // The first call and the one for the last seed draw whatever the time since the last
        // drawing, so the bar starts at once and ends complete.
        if (done < m_Total && m_Shown && std::chrono::duration<double>(now - m_Last).count() < every)
            return;
        m_Shown = true;
        m_Last = now;
        const double elapsed = std::chrono::duration<double>(now - m_Start).count();
        constexpr int WIDTH = 30;
        // Rounded down: 412 of 1000 gives 30 * 412 / 1000 = 12 signs and 18 dashes. The product is
        // formed in 64 bits, and a total of 0 draws a full bar instead of dividing by it.
        const int filled = m_Total > 0 ? static_cast<int>(static_cast<int64_t>(WIDTH) * done / m_Total) : WIDTH;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(WIDTH - filled), '-');
        char left[48] = "";
        // Assumes that the remaining seeds take as long on average as those done: 412 seeds in 23
        // s leave 588, about 33 s. Before the first seed is done there is no average, and at the
        // end nothing is left to estimate.
        if (done > 0 && done < m_Total)
            std::snprintf(left, sizeof(left), ", about %.0f s left", elapsed / done * (m_Total - done));
        // On a terminal the spaces wipe the end of a longer line drawn before.
        std::fprintf(stderr, "%skav-sim: [%s] %d/%d seeds, %.0f s%s%s", m_Terminal ? "\r" : "", bar.c_str(),
                     static_cast<int>(done), static_cast<int>(m_Total), elapsed, left, m_Terminal ? "   " : "\n");
        // The redrawn line has no line end of its own; this one keeps later messages off the
        // finished bar.
        if (m_Terminal && done == m_Total)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    }


private:
    using Clock = std::chrono::steady_clock;
    int32_t m_Total;
    Clock::time_point m_Start;
    // Means nothing until m_Shown is set, which is why Show tests that flag first.
    Clock::time_point m_Last;
    bool m_Terminal;
    bool m_Shown = false;
};

// The workers' warnings and errors, each line once with the seeds that logged it, in seed order;
// their information lines (the kit's start-up, the same for every seed) are left out.
std::vector<std::string> WorkerWarnings(const std::vector<Kav::App::Sim::SimSeedResult>& seeds)
{
    // A list rather than a map, so that the lines come out in the order in which they were first
    // seen. Each line is looked up by a linear search, which suits a small number of different
    // lines.
    std::vector<std::pair<std::string, std::vector<uint32_t>>> lines;
    for (const Kav::App::Sim::SimSeedResult& result : seeds)
        for (const std::string& line : result.LogLines) {
            // Searching backwards from position 0 can match only at the start of the line, so a
            // warning that merely contains these words is kept.
            if (line.rfind("info: ", 0) == 0)
                continue;
            auto found = std::find_if(lines.begin(), lines.end(), [&line](const auto& l) { return l.first == line; });
            if (found == lines.end())
                found = lines.insert(lines.end(), {line, {}});
            // The results come in seed order, so a repeat within one seed can only meet that seed
            // at the back: a line logged three times by seed 4 names it once.
            if (found->second.empty() || found->second.back() != result.Seed)
                found->second.push_back(result.Seed);
        }
    std::vector<std::string> out;
    constexpr std::size_t NAMED_SEEDS = 5;
    for (const auto& [line, logged] : lines) {
        // A line logged by seeds 1 to 7 ends in "(seeds 1, 2, 3, 4, 5 and 2 more)", one logged by
        // seed 4 alone in "(seed 4)".
        std::string text = "kav-sim: " + line + (logged.size() == 1 ? " (seed " : " (seeds ");
        for (std::size_t i = 0; i < logged.size() && i < NAMED_SEEDS; ++i)
            text += (i > 0 ? ", " : "") + std::to_string(logged[i]);
        if (logged.size() > NAMED_SEEDS)
            text += " and " + std::to_string(logged.size() - NAMED_SEEDS) + " more";
        out.push_back(text + ")");
    }
    return out;
}

void PrintError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    // Tested after the close, since buffered text may fail to reach the disk only then. A file
    // that could not be opened leaves the stream failed too, so this one test covers opening,
    // writing and closing.
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine options = MakeCommandLine();
    int64_t seed = 1;
    int64_t runs = 1;
    int64_t maxGameSeconds = 7200;
    int64_t grantCards = 0;
    double speed = 1.0;
    double step = 0.02;
    // The tests stop at the first option that fails, and the message below is about that one. The
    // limits also guard the narrowing casts further down, such as the seed to 32 unsigned bits and
    // the runs to 32 signed bits.
    if (!options.Parse(argc, argv) || !options.Number("seed", 0, UINT32_MAX, 1, seed) ||
        !options.Number("runs", 1, 1'000'000, 1, runs) || !options.Real("speed", 1.0, 5.0, 1.0, speed) ||
        !options.Real("step", 0.0001, 1.0, 0.02, step) ||
        !options.Number("max-game-seconds", 1, 100'000'000, 7200, maxGameSeconds) ||
        !options.Number("grant-cards", 0, 1'000'000, 0, grantCards)) {
        std::cerr << "kav-sim: " << options.Error() << "\n" << options.Usage("kav-sim", SUMMARY);
        return Kav::App::USAGE_EXIT_CODE;
    }
    // Comes after the values are checked, so a bad number given beside --help is still reported as
    // an error.
    if (options.Has("help")) {
        std::cout << options.Usage("kav-sim", SUMMARY);
        return 0;
    }
    if (options.Has("version")) {
        std::cout << "kav-sim " << Kav::App::Version() << "\n";
        return 0;
    }
    // Done before any worker is forked, so that the workers start with a copy of whatever this
    // sets in the process.
    Kav::App::ApplyDeveloperOptions(options);

    // A batch of seeds, each on a fresh save of its own.
    const bool batch = options.Has("seeds") || options.Has("jobs") || options.Has("report");
    // With --jobs or --report but no --seeds, the batch is the single seed of --seed, 1 by
    // default.
    uint32_t firstSeed = static_cast<uint32_t>(seed);
    uint32_t lastSeed = firstSeed;
    int64_t jobs = MachineCores();
    if (batch) {
        if (const auto range = options.Value("seeds")) {
            if (options.Has("seed"))
                return UsageFail("option '--seeds' replaces '--seed': give one of them");
            if (!ParseSeedRange(*range, firstSeed, lastSeed))
                return UsageFail("option '--seeds' expects A..B, two whole numbers from 0 to 4294967295 with A <= B, "
                                 "got '" + *range + "'");
            // The difference is one less than the number of seeds: 1..1000000 gives 999999 and
            // passes, 0..1000000 gives 1000000 and is refused. The range is known to be in order
            // here, so the unsigned subtraction cannot wrap.
            if (lastSeed - firstSeed >= MAX_BATCH_SEEDS)
                return UsageFail("option '--seeds' covers at most " + std::to_string(MAX_BATCH_SEEDS) +
                                 " seeds, got '" + *range + "'");
        }
        if (options.Has("data-dir"))
            return UsageFail("option '--data-dir' cannot go with '--seeds', '--jobs' or '--report': every seed plays "
                             "a fresh save in memory");
        // jobs is both the default and the output: without the option the number of cores stays.
        if (!options.Number("jobs", 1, 1024, jobs, jobs))
            return UsageFail(options.Error());
        // Refused before anything is played, not after a long batch when the files are due.
        if (const auto dir = options.Value("report"); dir && dir->empty())
            return UsageFail("option '--report' expects a folder, got ''");
    }

    // Loaded once for both modes. In a batch each worker uses the copy it gets from the fork and
    // reads no content of its own at start.
    Kav::App::GameContent content;
    const auto contentDir = options.Value("content").value_or(Kav::App::DefaultContentDirectory().string());
    if (std::string error = Kav::App::LoadGameContent(contentDir, content); !error.empty())
        return Fail(error);

    // Shared by both modes. For a batch the seed set here is replaced by each worker's own in
    // SimBatch::PlaySeed.
    Kav::App::Sim::Simulator::Settings settings;
    settings.Seed = static_cast<uint32_t>(seed);
    settings.Speed = static_cast<float>(speed);
    settings.Step = step;
    settings.MaxGameSeconds = static_cast<double>(maxGameSeconds);
    settings.Player.Revive = options.Has("revive");
    settings.Menu.GrantCardCopies = static_cast<int32_t>(grantCards);
    const bool json = options.Has("json");

    // This branch returns on every path, so the parent of a batch never opens the player's save or
    // connects the kit in the code below.
    if (batch) {
        // No engine and no kit service exists yet: the workers fork from a clean process.
        Kav::App::ApplyDeviceNumberLocale();
        Kav::App::Sim::SimBatch::Options batchOptions;
        batchOptions.FirstSeed = firstSeed;
        batchOptions.LastSeed = lastSeed;
        batchOptions.Runs = static_cast<int32_t>(runs);
        batchOptions.Jobs = static_cast<int32_t>(jobs);
        batchOptions.Sim = settings;
        // The difference is at most 999999 by the check above, so neither the addition nor the
        // cast overflows.
        ProgressBar bar(static_cast<int32_t>(lastSeed - firstSeed + 1));
        bar.Show(0);
        const auto wallStart = std::chrono::steady_clock::now();
        // Returns only when every seed is settled. The listener ignores the total it is given,
        // since the bar already has it.
        std::vector<Kav::App::Sim::SimSeedResult> seeds =
            Kav::App::Sim::SimBatch::Run(content, contentDir, batchOptions, [&bar](int32_t done, int32_t) { bar.Show(done); });
        const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        int failed = 0;
        // Every failure is printed before the batch gives up, followed by the workers' warnings,
        // which may explain it.
        for (const Kav::App::Sim::SimSeedResult& result : seeds) {
            if (!result.Error.empty()) {
                PrintError("kav-sim: seed " + std::to_string(result.Seed) + ": " + result.Error);
                ++failed;
            }
        }
        for (const std::string& line : WorkerWarnings(seeds))
            PrintError(line);
        // One failed seed is enough to drop the report, as its figures would otherwise come from
        // fewer seeds than were asked for.
        if (failed > 0)
            return Fail(std::to_string(failed) + " of " + std::to_string(seeds.size()) + " seeds failed: no report");

        std::vector<Kav::App::Sim::SimChapter> chapters;
        for (const auto& chapter : content.Run.Progression.AllChapters)
            chapters.push_back({chapter.LevelID, chapter.LevelName, chapter.MaxLevel});
        // The seeds are moved into the report, so nothing after this may read them.
        const Kav::App::Sim::BalanceReport report(batchOptions, std::move(chapters), std::move(seeds));
        if (const auto dir = options.Value("report")) {
            // With an error code the call does not throw. Its outcome is not looked at, because a
            // folder that could not be made shows up as a failed write just below.
            std::error_code created;
            std::filesystem::create_directories(*dir, created);
            std::string error;
            const std::filesystem::path out(*dir);
            if (!WriteFile(out / "report.json", report.ReportJson(), error) ||
                !WriteFile(out / "report.svg", report.Chart(), error) ||
                !WriteFile(out / "timing.json", report.TimingJson(wallSeconds, MachineCores()), error))
                return Fail(error);
        }
        std::cout << (json ? report.ReportJson() : report.Table());
        return 0;
    }

    // Declared before the simulator, which plays on a reference to it, so that it is also
    // destroyed later.
    std::unique_ptr<Platform::IPreferenceStore> save;
    std::filesystem::path dataDir;
    // --memory-save wins over --data-dir. The folder then stays empty, which skips
    // UseDataDirectory and tells the kit that there is none.
    if (options.Has("memory-save")) {
        save = std::make_unique<Eng::MemoryPreferenceStore>();
    } else {
        std::string error;
        dataDir = options.Value("data-dir").value_or(Eng::DefaultDataDirectory().string());
        save = Kav::App::OpenPlayerSave(dataDir, error);
        if (!save)
            return Fail(error);
    }
    if (!dataDir.empty())
        Kav::App::UseDataDirectory(dataDir);
    Kav::App::ApplyDeviceNumberLocale();
    // The kit has to be connected before the simulator is made, and stays so until after it is
    // gone.
    Kav::App::ConnectKitServices(content, contentDir, dataDir, Kav::App::e_KitHostMode::Headless);
    if (std::string error = Kav::App::ApplyCloudOptions(options, dataDir, *save); !error.empty())
        return UsageFail(error);
    const std::string cloudChoice = options.Value("cloud-choice").value_or("device");
    // Checked even without --cloud, so a misspelt choice never goes unnoticed.
    if (cloudChoice != "cloud" && cloudChoice != "device")
        return UsageFail("--cloud-choice: expected cloud or device");
    Kav::App::UseAutomaticConflictChoice(cloudChoice == "cloud");

    // Held by pointer so that it can be ended by hand at a chosen point, before the kit is
    // disconnected.
    auto simulator = std::make_unique<Kav::App::Sim::Simulator>(content, *save, settings);
    // Progress goes to standard error and redraws one line, so standard output carries only the
    // figures and can be piped. The spaces at the end cover the rest of a longer line.
    simulator->SetProgressListener([runs](int32_t run, int32_t level, double gameSeconds) {
        std::fprintf(stderr, "\rkav-sim: run %d/%lld, level %d, %.0f game seconds   ", static_cast<int>(run),
                     static_cast<long long>(runs), static_cast<int>(level), gameSeconds);
        std::fflush(stderr);
    });

    std::vector<Kav::App::Sim::SimRunResult> results;
    for (int64_t run = 0; run < runs; ++run) {
        results.push_back(simulator->PlayRun());
        // Ends the progress line, so that the next run's progress does not overwrite it.
        std::fputc('\n', stderr);
        // A save past the first run opens the menu before it.
        const Kav::App::Sim::SimMenuVisit& first = simulator->FirstVisit();
        // Printed once, ahead of the first run's line, and only when that visit spent gold or
        // claimed a reward. With --json the visit is part of the object instead.
        if (!json && run == 0 && (first.GoldSpent > 0 || first.RewardsClaimed > 0))
            std::printf("%s\n", Kav::App::Sim::SimReport::FirstVisitLine(first).c_str());
        if (!json) {
            std::printf("%s\n", Kav::App::Sim::SimReport::TextLine(results.back()).c_str());
            // Standard output into a pipe is buffered in blocks; flushing lets a reader see each
            // run as soon as it ends.
            std::fflush(stdout);
        }
    }
    // Waits for the last run because the output is one single object holding all of them.
    if (json)
        std::printf("%s\n", Kav::App::Sim::SimReport::Json(settings, simulator->FirstVisit(), results).c_str());
    // The last upload finishes before the engine ends (bounded: a server that never answers
    // times out).
    const auto cloudWaitStart = std::chrono::steady_clock::now();
    // Skipped at once when no upload is under way. Otherwise the engine keeps ticking, and the
    // short sleep stops the wait from keeping a core busy: at the default step, ten passes advance
    // the engine by 0.2 s in a little over 20 ms.
    while (Kav::App::CloudBusy() && std::chrono::steady_clock::now() - cloudWaitStart < std::chrono::seconds(30)) {
        simulator->Engine().Tick(settings.Step);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (options.Has("cloud-show-recovery"))
        std::printf("kav-sim: cloud recovery code %s\n", Kav::Metagame::Cloud::ServicesManager::RecoveryCode().c_str());
    simulator.reset(); // the engine ends before the kit's stand-ins go
    Kav::App::DisconnectKitServices();
    return 0;
}
