// The cloud server's load run: many simulated players on loopback against one kav-cloud process,
// pushing their six sections and loading them back; prints requests per second, latency and the
// read-back of every acknowledged write. --kill adds a SIGKILL of the server in the middle of the
// run and a restart on the same database.
//   kav_cloud_load [--players 1000] [--rounds 3] [--threads 32] [--bytes 1024] [--seconds 120]
//                  [--db sqlite:FILE | postgresql://...] [--kill]
// Exits 1 when an acknowledged write was lost or the run could not be made.

#include "server/drive/LoadRun.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

bool Whole(const char* text, std::size_t& value) {
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0') {
        return false;
    }
    value = static_cast<std::size_t>(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Kav::Server::LoadRunOptions options;
    options.Program = KAV_CLOUD_PATH;
    bool kill = false;
    std::size_t seconds = 120;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = value != nullptr;
        if (option == "--kill") {
            kill = true;
            continue;
        } else if (option == "--help") {
            std::cout << "usage: kav_cloud_load [--players N] [--rounds N] [--threads N] [--bytes N] [--seconds N]\n"
                         "                      [--db sqlite:FILE|postgresql://...] [--server PATH] [--kill]\n";
            return 0;
        } else if (option == "--players") {
            ok = ok && Whole(value, options.Players);
        } else if (option == "--rounds") {
            ok = ok && Whole(value, options.Rounds);
        } else if (option == "--threads") {
            ok = ok && Whole(value, options.ClientThreads);
        } else if (option == "--bytes") {
            ok = ok && Whole(value, options.SectionBytes);
        } else if (option == "--seconds") {
            ok = ok && Whole(value, seconds);
        } else if (option == "--db") {
            options.Database = ok ? value : "";
        } else if (option == "--server") {
            options.Program = ok ? value : "";
        } else {
            ok = false;
        }
        if (!ok) {
            std::cerr << "kav_cloud_load: bad option " << option << " (see --help)\n";
            return 2;
        }
        ++i;
    }
    options.TimeLimitSeconds = static_cast<double>(seconds);

    std::filesystem::path folder;
    if (options.Database.empty()) {
        folder = std::filesystem::temp_directory_path() / ("kav-cloud-load-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        options.Database = "sqlite:" + (folder / "cloud.db").string();
    }
    // The run measures the server, not its limits: sign-ins all come from one address.
    options.ServerArguments = {"--signin-rate", "0", "--account-rate", "0", "--threads",
                               std::to_string(options.ClientThreads + 8)};
    if (kill) {
        options.KillAfterAcknowledged = options.Players * options.Rounds * 6 / 2;
    }

    const Kav::Server::LoadRunReport report = Kav::Server::RunLoad(options);
    std::cout << Kav::Server::DescribeLoadRun(options, report);
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    const bool sound = report.Started && report.LostWrites == 0 && report.ReadBackFailures == 0 &&
                       (!kill || report.Killed);
    return sound ? 0 : 1;
}
