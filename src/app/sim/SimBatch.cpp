/*
 * Plays each seed of a range in a worker process of its own and gathers the results. SimBatch::Run
 * opens a pipe, forks, and lets the child call PlaySeed; ToWire turns the result into JSON, which
 * the child writes to the pipe. The parent polls the pipes, collects the text per Worker, and at
 * the end of a stream reaps the child and decodes the text with FromWire. A result slot belongs to
 * a seed by its index, so the order in which workers finish does not matter. ToWire and FromWire
 * must agree on keys and types.
 */
#include "app/sim/SimBatch.h"

#include "app/host/KitServices.h"
#include "app/sim/SimRunJson.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Kav::App::Sim {

namespace {

using Json = nlohmann::ordered_json;

// The worker's result travels as JSON with every figure at full precision, so that the batch sees
// exactly what the worker computed.
std::string ToWire(const SimSeedResult& seed)
{
    Json out;
    out["seed"] = seed.Seed;
    out["firstVisit"] = SimRunJson::Write(seed.FirstVisit, e_SimJsonForm::Wire);
    out["runs"] = Json::array();
    for (const SimRunResult& run : seed.Runs)
        out["runs"].push_back(SimRunJson::Write(run, e_SimJsonForm::Wire));
    out["log"] = seed.LogLines;
    out["wallSeconds"] = seed.WallSeconds;
    return out.dump();
}

// False when the text is not a whole result (the worker died while writing it).
bool FromWire(const std::string& text, SimSeedResult& seed)
{
    // With exceptions turned off, unparsable text gives a discarded value, which is no object, so
    // a text cut short or empty ends here.
    const Json in = Json::parse(text, nullptr, false);
    if (!in.is_object())
        return false;
    // A missing key or a value of the wrong type throws from at() or the conversion. On failure
    // the seed may already be partly filled, so the caller must throw its contents away.
    try {
        seed.Seed = in.at("seed");
        if (!SimRunJson::Read(in.at("firstVisit"), seed.FirstVisit))
            return false;
        for (const Json& r : in.at("runs")) {
            SimRunResult run;
            if (!SimRunJson::Read(r, run))
                return false;
            seed.Runs.push_back(std::move(run));
        }
        seed.LogLines = in.at("log").get<std::vector<std::string>>();
        seed.WallSeconds = in.at("wallSeconds");
    } catch (const Json::exception&) {
        return false;
    }
    return true;
}

// Keeps the worker's log for the batch, which prints it once the workers are done.
class LinesLogSink final : public Eng::ILogSink {
public:
    void Write(Eng::e_LogLevel level, std::string_view line) override
    {
        // The level name in front is what WorkerWarnings in SimMain.cpp later filters on, so the
        // "level: text" form has to stay in step with it.
        m_Lines.push_back(std::string(Eng::ToString(level)) + ": " + std::string(line));
    }
    std::vector<std::string> TakeLines() { return std::move(m_Lines); }

private:
    std::vector<std::string> m_Lines;
};

// A pipe may take only part of the text at a time: if the first write of 100 bytes takes 60, the
// next one starts at offset 60 with 40 left. An interrupted write is repeated; any other failure
// gives false.
bool WriteAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Called only for a worker whose result was not accepted. A clean exit with status 0 therefore
// means that the text itself could not be read back.
std::string DescribeEnd(int status)
{
    if (WIFSIGNALED(status))
        return std::string("the worker was ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "the worker exited with status " + std::to_string(WEXITSTATUS(status));
    return "the worker's result was incomplete";
}

// A running worker as the parent sees it: Fd is the read end of its pipe, and Received grows until
// that pipe ends.
struct Worker {
    pid_t Pid = -1;
    int Fd = -1;
    std::size_t Index = 0; // in the results
    std::string Received;
};

} // namespace

SimSeedResult SimBatch::PlaySeed(const GameContent& content, const std::filesystem::path& contentDir,
                                 const Options& options, uint32_t seed)
{
    const auto wallStart = std::chrono::steady_clock::now();
    LinesLogSink log;
    // The sink is a local object, so the previous one has to be put back before this method
    // returns.
    Eng::ILogSink* previous = Eng::Log::SetSink(&log);

    SimSeedResult result;
    result.Seed = seed;
    // Declared outside the inner block so that the save outlives the simulator that plays on it.
    Eng::MemoryPreferenceStore save;
    ConnectKitServices(content, contentDir, {}, e_KitHostMode::Headless);
    {
        Simulator::Settings settings = options.Sim;
        settings.Seed = seed;
        Simulator simulator(content, save, settings);
        // The runs share one simulator and one save, so a later run starts from what the earlier
        // ones left behind.
        for (int32_t run = 0; run < options.Runs; ++run)
            result.Runs.push_back(simulator.PlayRun());
        result.FirstVisit = simulator.FirstVisit();
    } // the engine ends before the kit's stand-ins go
    DisconnectKitServices();

    Eng::Log::SetSink(previous);
    // Taken after the simulator and the kit have ended, so lines logged while they shut down are
    // included.
    result.LogLines = log.TakeLines();
    result.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

std::vector<SimSeedResult> SimBatch::Run(const GameContent& content, const std::filesystem::path& contentDir,
                                         const Options& options, const ProgressListener& progress)
{
    // Both ends count: seeds 5 to 8 give 3 + 1 = 4. The one is added after widening.
    const std::size_t total = static_cast<std::size_t>(options.LastSeed - options.FirstSeed) + 1;
    std::vector<SimSeedResult> results(total);
    std::vector<Worker> workers;
    std::size_t next = 0;
    int32_t done = 0;
    // At least one job, else the filling loop below could never start a worker.
    const std::size_t jobs = static_cast<std::size_t>(std::max(1, options.Jobs));

    // Settles one seed, failed or not, exactly once, so that the count reaches the total. It sets
    // the seed number again because a failed result has been reset to an empty one.
    auto finish = [&](Worker& worker, const std::string& error) {
        SimSeedResult& result = results[worker.Index];
        result.Seed = options.FirstSeed + static_cast<uint32_t>(worker.Index);
        result.Error = error;
        ++done;
        if (progress)
            progress(done, static_cast<int32_t>(total));
    };

    // Each pass first fills the free places with new workers, then waits for output from the
    // running ones.
    while (next < total || !workers.empty()) {
        while (next < total && workers.size() < jobs) {
            Worker worker;
            worker.Index = next++;
            int fds[2];
            if (::pipe(fds) != 0) {
                finish(worker, std::string("no pipe for the worker: ") + std::strerror(errno));
                continue;
            }
            // Nothing buffered may be written twice, by the worker and by us.
            std::fflush(nullptr);
            // The child gets a copy of the content, the options and its worker index through the
            // fork; only the result has to travel back.
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                // The fork also copied the parent's read ends of the other workers' pipes, which
                // this child has no use for.
                for (const Worker& other : workers)
                    ::close(other.Fd);
                const SimSeedResult result =
                    PlaySeed(content, contentDir, options, options.FirstSeed + static_cast<uint32_t>(worker.Index));
                const bool sent = WriteAll(fds[1], ToWire(result));
                // No exit handlers nor static destructors: they belong to the batch's process.
                ::_exit(sent ? 0 : 3);
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                finish(worker, std::string("no worker process: ") + std::strerror(errno));
                continue;
            }
            worker.Pid = pid;
            worker.Fd = fds[0];
            workers.push_back(std::move(worker));
        }
        // Reached when the last seeds all failed to start. Polling no descriptors without a time
        // limit would wait forever.
        if (workers.empty())
            break;

        std::vector<pollfd> polls;
        for (const Worker& worker : workers)
            polls.push_back({worker.Fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            // Without poll, read the workers one by one.
            for (pollfd& p : polls)
                p.revents = POLLIN;
        }
        // Entry i of polls belongs to workers[i]. Going from the back keeps that true for the
        // entries still to come when a finished worker is erased.
        for (std::size_t i = polls.size(); i-- > 0;) {
            if (polls[i].revents == 0)
                continue;
            Worker& worker = workers[i];
            char buffer[65536];
            // One read per worker and pass. Draining the pipes while the workers still run
            // matters, because a worker with a result larger than its pipe holds blocks until
            // someone reads.
            const ssize_t n = ::read(worker.Fd, buffer, sizeof(buffer));
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0) {
                worker.Received.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            // The end of the worker's result.
            ::close(worker.Fd);
            int status = 0;
            // Reaps the child, so that no ended process is left behind, and fetches the status
            // that decides whether its text counts.
            while (::waitpid(worker.Pid, &status, 0) < 0 && errno == EINTR) {
            }
            SimSeedResult& result = results[worker.Index];
            const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && FromWire(worker.Received, result);
            // Drops whatever FromWire had filled in before it gave up.
            if (!ok)
                result = SimSeedResult();
            finish(worker, ok ? std::string() : DescribeEnd(status));
            workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return results;
}

} // namespace Kav::App::Sim
