/*
 * Drives a real server process with simulated players and checks that it keeps the writes it has
 * acknowledged. RunLoad starts the server and a set of Worker threads; each signs its players in,
 * pushes numbered sections and reads them back, while the main thread may kill and restart the
 * server. Target tells the workers where the server is now, and Shared collects counts and faults.
 * Each player belongs to one worker until the threads are joined; only then does Verify compare
 * what is stored with the numbers the players remember. DescribeLoadRun turns the report into
 * text.
 */
#include "server/drive/LoadRun.h"

#include "server/CloudSecrets.h"
#include "server/drive/ServerProcess.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace Kav::Server {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr std::array<const char*, 6> SECTIONS = {"currencies", "towerStats", "cards",
                                                 "monetization", "quests", "gameData"};
// Limits the lines kept, not the faults counted. Stale reads and lost writes share the limit in
// the report: 7 lines from the workers leave room for 3 from Verify.
constexpr std::size_t MAX_FAULT_LINES = 10;

// Sequence numbers of the last push answered with 200 and of the last one sent, so Acknowledged
// never exceeds Attempted. 0 means none yet.
struct SectionState {
    std::uint64_t Acknowledged = 0;
    std::uint64_t Attempted = 0;
};

struct SimulatedPlayer {
    std::string Identity;
    std::string Token;
    // One counter runs through all six sections: the first round uses 1 to 6, so the first section
    // gets 1, then 7. Starting at 1 leaves 0 free for "nothing stored".
    std::uint64_t NextSequence = 1;
    std::array<SectionState, SECTIONS.size()> Sections;
};

// Where the server is now; a restart moves it to another port.
class Target {
public:
    void Set(const std::string& host, int port) {
        std::lock_guard lock(m_Mutex);
        m_Host = host;
        m_Port = port;
        ++m_Generation;
    }
    // Lets a worker ask before each request whether the server has moved, without taking the
    // mutex.
    unsigned Generation() const { return m_Generation.load(); }
    std::unique_ptr<httplib::Client> Connect(unsigned& generation) const {
        std::lock_guard lock(m_Mutex);
        // Read under the lock that guards host and port, so the number belongs to the address
        // used. Otherwise a client for the old address could carry the new number and pass as
        // current.
        generation = m_Generation.load();
        auto client = std::make_unique<httplib::Client>(m_Host, m_Port);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        client->set_connection_timeout(5, 0);
        client->set_read_timeout(30, 0);
        client->set_write_timeout(30, 0);
        return client;
    }

private:
    mutable std::mutex m_Mutex;
    std::string m_Host;
    int m_Port = 0;
    std::atomic<unsigned> m_Generation{0};
};

// What the workers share with the main thread while the rounds run.
struct Shared {
    Target Server;
    std::atomic<std::size_t> Acknowledged{0};
    std::atomic<std::size_t> AcknowledgedAfterRestart{0};
    // Set by the main thread before it publishes the new address, so a worker that picks that
    // address up already sees the flag.
    std::atomic<bool> Restarted{false};
    std::atomic<bool> TimedOut{false};
    std::mutex FaultMutex;
    std::vector<std::string> Faults;
    std::size_t StaleReads = 0;

    void Fault(const std::string& line) {
        std::lock_guard lock(FaultMutex);
        // Counted even when the line is dropped. RunLoad reads both fields without the mutex, but
        // only after joining the workers.
        ++StaleReads;
        if (Faults.size() < MAX_FAULT_LINES) {
            Faults.push_back(line);
        }
    }
};

// Each worker fills its own and RunLoad merges them after the join, so no lock is needed.
// Milliseconds has one entry per successful request; failed ones are only counted.
struct WorkerResult {
    std::size_t Requests = 0;
    std::size_t Failed = 0;
    std::vector<double> Milliseconds;
};

httplib::Headers Authorised(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

std::string LoadBody() {
    Json keys = Json::array();
    for (const char* section : SECTIONS) {
        keys.push_back(section);
    }
    // The pair becomes an object, giving {"keys":["currencies","towerStats",...]}.
    return Json{{"keys", keys}}.dump();
}

// The sequence number inside a stored section, or 0 when it cannot be read.
std::uint64_t StoredSequence(const std::string& text) {
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object and so gives 0. As real numbers start at 1, 0 is below any acknowledged one and is
    // reported.
    const Json value = Json::parse(text, nullptr, false);
    if (!value.is_object() || !value.contains("seq") || !value["seq"].is_number_unsigned()) {
        return 0;
    }
    return value["seq"].get<std::uint64_t>();
}

class Worker {
public:
    Worker(Shared& shared, const LoadRunOptions& options, std::vector<SimulatedPlayer>& players, std::size_t first,
           Clock::time_point deadline)
        : m_Shared(shared), m_Options(options), m_Players(players), m_First(first), m_Deadline(deadline),
          m_Padding(options.SectionBytes, 'x') {}

    WorkerResult Run() {
        // Workers share the players by stride: with 10 players and 4 threads, worker 1 plays 1, 5
        // and 9. No two threads touch the same player, so SimulatedPlayer needs no lock.
        const std::size_t stride = std::max<std::size_t>(1, m_Options.ClientThreads);
        for (std::size_t round = 0; round < m_Options.Rounds; ++round) {
            for (std::size_t index = m_First; index < m_Players.size(); index += stride) {
                // Checked between players, not between requests, so a player already started
                // finishes the round and the run can end somewhat past the limit.
                if (Clock::now() >= m_Deadline) {
                    m_Shared.TimedOut = true;
                    return std::move(m_Result);
                }
                Play(m_Players[index]);
            }
        }
        return std::move(m_Result);
    }

private:
    // One request; the answer when it came back with 200, none otherwise.
    std::optional<std::string> Send(const std::string& method, const std::string& path, const std::string& body,
                                    const std::string& token) {
        // Covers the first request, a connection dropped after a failure, and a restarted server.
        // Otherwise the connection is kept, as setting one up for each request would distort the
        // latencies.
        if (!m_Client || m_Generation != m_Shared.Server.Generation()) {
            m_Client = m_Shared.Server.Connect(m_Generation);
        }
        const auto started = Clock::now();
        httplib::Result answer = method == "PUT"
                                     ? m_Client->Put(path.c_str(), Authorised(token), body, "application/json")
                                     : m_Client->Post(path.c_str(), token.empty() ? httplib::Headers{} : Authorised(token),
                                                      body, "application/json");
        const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        // An answer with another status is a failure too, but its connection still works and is
        // kept. Only a missing answer drops the client.
        if (!answer || answer->status != 200) {
            ++m_Result.Failed;
            if (!answer) {
                // The server is gone (killed, restarting): reconnect, and give it a moment.
                m_Client.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return std::nullopt;
        }
        ++m_Result.Requests;
        m_Result.Milliseconds.push_back(milliseconds);
        return answer->body;
    }

    void Play(SimulatedPlayer& player) {
        // The token is asked for once and used for the rest of the run, also after a restart. If
        // signing in fails, the player sits out this round and tries again in the next.
        if (player.Token.empty()) {
            const auto answer = Send("POST", "/v1/sign-in/identity", Json{{"identityToken", player.Identity}}.dump(), "");
            if (!answer) {
                return;
            }
            const Json signedIn = Json::parse(*answer, nullptr, false);
            if (!signedIn.is_object() || !signedIn.contains("sessionToken")) {
                return;
            }
            player.Token = signedIn["sessionToken"].get<std::string>();
        }
        for (std::size_t section = 0; section < SECTIONS.size(); ++section) {
            // The number is used up even if the push fails, so one number never stands for two
            // attempts.
            const std::uint64_t sequence = player.NextSequence++;
            // Recorded before sending: if the server dies after storing the push but before
            // answering, Verify must still accept the number.
            player.Sections[section].Attempted = sequence;
            const std::string value = Json{{"seq", sequence}, {"pad", m_Padding}}.dump();
            // The section travels as a string that itself holds JSON, for example
            // {"entries":{"currencies":"{...\"seq\":7}"}}. Reading it back therefore takes two
            // parses, the second in StoredSequence.
            const std::string body = Json{{"entries", {{SECTIONS[section], value}}}}.dump();
            // A failed push does not end the loop: the remaining sections are still tried, and
            // Acknowledged keeps its former number.
            if (Send("PUT", "/v1/saves", body, player.Token)) {
                player.Sections[section].Acknowledged = sequence;
                ++m_Shared.Acknowledged;
                if (m_Shared.Restarted) {
                    ++m_Shared.AcknowledgedAfterRestart;
                }
            }
        }
        const auto loaded = Send("POST", "/v1/saves/load", LoadBody(), player.Token);
        if (!loaded) {
            return;
        }
        // Read-your-writes: every acknowledged push must already be visible.
        const Json answer = Json::parse(*loaded, nullptr, false);
        for (std::size_t section = 0; section < SECTIONS.size(); ++section) {
            const SectionState& state = player.Sections[section];
            if (state.Acknowledged == 0) {
                continue;
            }
            // A body that is not JSON, or one without the section, counts as 0 stored and so as a
            // stale read.
            const bool present = answer.is_object() && answer.contains("entries") &&
                                 answer["entries"].contains(SECTIONS[section]) &&
                                 answer["entries"][SECTIONS[section]].is_string();
            const std::uint64_t stored =
                present ? StoredSequence(answer["entries"][SECTIONS[section]].get<std::string>()) : 0;
            // Only older values are faults. With 7 acknowledged and 13 sent but unanswered,
            // reading 7 or 13 is fine, while 1 means an acknowledged push is not visible.
            if (stored < state.Acknowledged) {
                m_Shared.Fault("stale read of " + std::string(SECTIONS[section]) + ": acknowledged " +
                               std::to_string(state.Acknowledged) + ", read " + std::to_string(stored));
            }
        }
    }

    Shared& m_Shared;
    const LoadRunOptions& m_Options;
    std::vector<SimulatedPlayer>& m_Players;
    std::size_t m_First;
    Clock::time_point m_Deadline;
    std::string m_Padding;
    std::unique_ptr<httplib::Client> m_Client;
    unsigned m_Generation = 0;
    WorkerResult m_Result;
};

std::vector<std::string> ServerArguments(const LoadRunOptions& options) {
    // Port 0 leaves the choice to the system, so the port is asked of the ServerProcess after each
    // start. First start and restart use the same arguments and so the same database. The caller's
    // extra arguments come last.
    std::vector<std::string> arguments = {"--host", "127.0.0.1", "--port", "0", "--db", options.Database};
    arguments.insert(arguments.end(), options.ServerArguments.begin(), options.ServerArguments.end());
    return arguments;
}

double Percentile(std::vector<double>& values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    // For 10 values and 0.50 the index is 5, the sixth smallest; for 200 values and 0.99 it is
    // 198. The minimum keeps a fraction of 1.0 inside the vector.
    const std::size_t index =
        std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())));
    // Puts just the wanted value in its sorted place, which is cheaper than a full sort. It
    // reorders the caller's vector, which does no harm as the order is not used.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

// Reads every player's sections back and counts those older than their acknowledged write.
void Verify(const Target& target, const std::vector<SimulatedPlayer>& players, LoadRunReport& report) {
    unsigned generation = 0;
    std::unique_ptr<httplib::Client> client = target.Connect(generation);
    const std::string body = LoadBody();
    for (const SimulatedPlayer& player : players) {
        bool anyAcknowledged = false;
        for (const SectionState& state : player.Sections) {
            anyAcknowledged = anyAcknowledged || state.Acknowledged > 0;
        }
        // Without an acknowledged write there is nothing to check, and perhaps no token either. An
        // acknowledged write implies that signing in worked.
        if (!anyAcknowledged) {
            continue;
        }
        httplib::Result answer = client->Post("/v1/saves/load", Authorised(player.Token), body, "application/json");
        if (!answer || answer->status != 200) {
            // Counts one per player, whose sections are then not in CheckedSections: a failed load
            // shows neither that a write was lost nor that it was kept.
            ++report.ReadBackFailures;
            continue;
        }
        const Json loaded = Json::parse(answer->body, nullptr, false);
        for (std::size_t section = 0; section < SECTIONS.size(); ++section) {
            const SectionState& state = player.Sections[section];
            if (state.Acknowledged == 0) {
                continue;
            }
            ++report.CheckedSections;
            const char* key = SECTIONS[section];
            const bool present = loaded.is_object() && loaded.contains("entries") && loaded["entries"].contains(key) &&
                                 loaded["entries"][key].is_string();
            const std::uint64_t stored = present ? StoredSequence(loaded["entries"][key].get<std::string>()) : 0;
            // A write whose answer was lost with the server may or may not have landed: anything
            // from the acknowledged one up to the last attempted one is right.
            if (stored < state.Acknowledged || stored > state.Attempted) {
                ++report.LostWrites;
                if (report.Faults.size() < MAX_FAULT_LINES) {
                    report.Faults.push_back(std::string(key) + ": acknowledged " + std::to_string(state.Acknowledged) +
                                            ", attempted up to " + std::to_string(state.Attempted) + ", stored " +
                                            std::to_string(stored));
                }
            }
        }
    }
}

}  // namespace

LoadRunReport RunLoad(const LoadRunOptions& options) {
    LoadRunReport report;
    ServerProcess server;
    // On failure Started stays false and Error says why; DescribeLoadRun then prints nothing else.
    if (!server.Start(options.Program, ServerArguments(options), report.Error)) {
        return report;
    }
    report.Started = true;

    std::vector<SimulatedPlayer> players(options.Players);
    for (SimulatedPlayer& player : players) {
        // Random names give each run new players, so a database used before does not bring old
        // sections into the check.
        player.Identity = "load-" + RandomHex(16);
    }
    Shared shared;
    shared.Server.Set(server.Host(), server.Port());

    // At least one thread and no more than there are players: 8 threads for 3 players become 3,
    // and 0 becomes 1.
    const std::size_t threads = std::max<std::size_t>(1, std::min(options.ClientThreads, std::max<std::size_t>(1, options.Players)));
    LoadRunOptions workerOptions = options;
    // Workers take their stride from this copy, so it must hold the number of threads really
    // started. They keep a reference to it, which is why it lives until the join.
    workerOptions.ClientThreads = threads;
    const auto started = Clock::now();
    const auto deadline = started + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(options.TimeLimitSeconds));
    // Sized before the threads start: each writes its own element, and the vector does not move
    // under them.
    std::vector<WorkerResult> results(threads);
    std::atomic<std::size_t> finished{0};
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference and outlives the threads, which are joined below.
        workers.emplace_back([&, t] {
            Worker worker(shared, workerOptions, players, t, deadline);
            results[t] = worker.Run();
            ++finished;
        });
    }

    if (options.KillAfterAcknowledged > 0) {
        // Also ends when all workers are done, as a short run or the time limit may keep the count
        // from being reached. Polling each millisecond means a few more writes than asked for can
        // be acknowledged before the kill.
        while (shared.Acknowledged < options.KillAfterAcknowledged && finished < threads) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // With the workers finished there is no traffic to interrupt, so the server is left
        // running and Killed stays false.
        if (finished < threads) {
            server.Kill();
            report.Killed = true;
            // If the restart fails, Error is set and the workers keep failing against the old
            // address until their rounds or the time limit run out.
            if (server.Start(options.Program, ServerArguments(options), report.Error)) {
                shared.Restarted = true;
                shared.Server.Set(server.Host(), server.Port());
            }
        }
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Includes the time the server was down, so a run with a kill shows a lower request rate.
    report.Seconds = std::chrono::duration<double>(Clock::now() - started).count();

    std::vector<double> milliseconds;
    for (WorkerResult& result : results) {
        report.Requests += result.Requests;
        report.FailedRequests += result.Failed;
        milliseconds.insert(milliseconds.end(), result.Milliseconds.begin(), result.Milliseconds.end());
    }
    report.RequestsPerSecond = report.Seconds > 0.0 ? static_cast<double>(report.Requests) / report.Seconds : 0.0;
    report.P50Milliseconds = Percentile(milliseconds, 0.50);
    report.P99Milliseconds = Percentile(milliseconds, 0.99);
    report.AcknowledgedWrites = shared.Acknowledged;
    report.AcknowledgedAfterRestart = shared.AcknowledgedAfterRestart;
    report.TimedOut = shared.TimedOut;
    // Assigned before Verify, which adds its own findings to both. The number reported as lost is
    // thus stale reads during the run plus sections found wrong at the end.
    report.LostWrites = shared.StaleReads;
    report.Faults = shared.Faults;

    if (server.Running()) {
        Verify(shared.Server, players, report);
        server.Stop();
    } else {
        // With no server nothing can be read back. Counting one failure keeps such a run from
        // looking as if the check had passed.
        ++report.ReadBackFailures;
    }
    return report;
}

std::string DescribeLoadRun(const LoadRunOptions& options, const LoadRunReport& report) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    if (!report.Started) {
        text << "load run did not start: " << report.Error << "\n";
        return text.str();
    }
    // Only the kind of database is printed, not its whole string: "sqlite:" at the very start
    // gives sqlite, anything else postgresql.
    text << "players " << options.Players << ", rounds " << options.Rounds << ", client threads "
         << options.ClientThreads << ", section bytes " << options.SectionBytes << ", db " 
         << (options.Database.rfind("sqlite:", 0) == 0 ? "sqlite" : "postgresql") << "\n";
    text << "requests " << report.Requests << " ok, " << report.FailedRequests << " failed, in " << report.Seconds
         << " s: " << report.RequestsPerSecond << " requests/s\n";
    text.precision(2);
    text << "latency p50 " << report.P50Milliseconds << " ms, p99 " << report.P99Milliseconds << " ms\n";
    text << "acknowledged writes " << report.AcknowledgedWrites;
    if (report.Killed) {
        text << " (server killed with SIGKILL after " << options.KillAfterAcknowledged << ", "
             << report.AcknowledgedAfterRestart << " after its restart)";
    }
    text << "\nread back " << report.CheckedSections << " sections: " << report.LostWrites << " lost, "
         << report.ReadBackFailures << " loads failed" << (report.TimedOut ? " (time limit reached)" : "") << "\n";
    // An error in a run that did start comes from the failed restart after the kill.
    if (!report.Error.empty()) {
        text << "error: " << report.Error << "\n";
    }
    for (const std::string& fault : report.Faults) {
        text << "  " << fault << "\n";
    }
    return text.str();
}

}  // namespace Kav::Server
