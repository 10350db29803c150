#pragma once
// Many simulated players against one kav-cloud process on loopback: each signs in with its own
// device identity and then, round after round, pushes its six sections one request at a time (as
// the game does) and loads them back. Optionally the server is killed with SIGKILL once a given
// number of writes were acknowledged, and started again on the same database. At the end every
// player's sections are read back: each must hold its last acknowledged write, or a later one
// whose answer was lost with the server. Bounded in players, rounds and time. Used by the load
// benchmark and by the tests (with a small count).

#include <cstddef>
#include <string>
#include <vector>

namespace Kav::Server {

struct LoadRunOptions {
    std::string Program;                // path of kav-cloud
    std::string Database;               // its --db
    std::vector<std::string> ServerArguments;  // more options for the server
    std::size_t Players = 1000;
    std::size_t Rounds = 3;
    std::size_t ClientThreads = 32;
    std::size_t SectionBytes = 1024;    // padding of each pushed section
    double TimeLimitSeconds = 120.0;    // the rounds stop when this is spent
    std::size_t KillAfterAcknowledged = 0;  // 0: never kill
};

struct LoadRunReport {
    bool Started = false;
    std::string Error;                  // why the run could not start or restart
    std::size_t Requests = 0;           // answered with 200
    std::size_t FailedRequests = 0;     // no answer or a refusal
    double Seconds = 0.0;               // of the rounds
    double RequestsPerSecond = 0.0;
    double P50Milliseconds = 0.0;
    double P99Milliseconds = 0.0;
    std::size_t AcknowledgedWrites = 0;
    std::size_t AcknowledgedAfterRestart = 0;
    std::size_t CheckedSections = 0;    // sections with an acknowledged write, read back at the end
    std::size_t LostWrites = 0;         // sections whose stored value is older than acknowledged
    std::size_t ReadBackFailures = 0;   // final loads that got no answer
    bool Killed = false;
    bool TimedOut = false;
    std::vector<std::string> Faults;    // the first few lost writes, for the report
};

LoadRunReport RunLoad(const LoadRunOptions& options);

// The report as a few lines of text.
std::string DescribeLoadRun(const LoadRunOptions& options, const LoadRunReport& report);

}  // namespace Kav::Server
