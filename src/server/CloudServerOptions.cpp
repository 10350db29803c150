/*
 * Turns the program's argument list into a CloudServerOptions and writes the matching help text.
 * The parser walks the list once, taking an option and its value as a pair, and passes numeric
 * text through ParseWhole or ParseRate before storing it. Settings go straight into the caller's
 * struct, so options that are not named keep what the struct held, and a repeated option ends with
 * its last value. The help text reads the limit defaults from a fresh CloudLimits, while the host,
 * port, database and thread defaults are written out in the text and have to be kept equal to
 * those of the struct.
 */
#include "server/CloudServerOptions.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Kav::Server {
namespace {

// Accepts text only when the number uses all of it: "80x" stops at the x, so next differs from
// end. from_chars skips no spaces and takes no plus sign, so " 80" and "+80" fail too, and a
// number too big for long long comes back as a fault. On failure value may already hold the
// out-of-range number, so use it only after true.
bool ParseWhole(const std::string& text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    auto [next, fault] = std::from_chars(text.data(), end, value);
    return fault == std::errc() && next == end && !text.empty() && value >= low && value <= high;
}

// Reads a decimal such as "600", "0.5" or "1e3". The stream has to be at its end after the number,
// which refuses "5/min", and the last tests refuse negative or non-finite results.
bool ParseRate(const std::string& text, double& value) {
    std::istringstream stream(text);
    stream >> value;
    return !text.empty() && stream.eof() && !stream.fail() && std::isfinite(value) && value >= 0.0;
}

}  // namespace

// The session lifetime is kept in seconds but shown in days: the default 2592000 / 86400 prints
// 30.
std::string CloudServerUsage() {
    const CloudLimits limits;
    std::ostringstream usage;
    usage << "usage: kav-cloud [options]\n"
             "Serves the game's cloud saves over HTTP with a JSON API (see docs/cloud-api.md).\n"
             "Once it accepts connections it prints one line: kav-cloud listening on http://HOST:PORT\n"
             "SIGTERM or SIGINT stops it.\n\n"
             "  --host HOST               address to listen on (default 127.0.0.1)\n"
             "  --port PORT               port, 0 lets the system pick a free one (default 8380)\n"
             "  --db LOCATION             sqlite:FILE (default sqlite:kav-cloud.db) or a PostgreSQL\n"
             "                            connection URI postgresql://user@host:port/db\n"
             "  --threads N               worker threads, also PostgreSQL connections (default 32)\n"
             "  --max-value-bytes N       largest value of one key (default "
          << limits.MaxValueBytes
          << ")\n"
             "  --max-request-bytes N     largest request body (default "
          << limits.MaxRequestBytes
          << ")\n"
             "  --max-entries N           most entries in one save (default "
          << limits.MaxEntriesPerSave
          << ")\n"
             "  --max-load-keys N         most keys in one load (default "
          << limits.MaxKeysPerLoad
          << ")\n"
             "  --max-account-keys N      most keys one account may hold (default "
          << limits.MaxKeysPerAccount
          << ")\n"
             "  --account-rate N          requests per minute per account, 0 = no limit (default "
          << limits.AccountRatePerMinute
          << ")\n"
             "  --account-burst N         requests an account may make at once (default "
          << limits.AccountBurst
          << ")\n"
             "  --signin-rate N           sign-ins per minute per client address, 0 = no limit (default "
          << limits.SignInRatePerMinute
          << ")\n"
             "  --signin-burst N          sign-ins an address may make at once (default "
          << limits.SignInBurst
          << ")\n"
             "  --session-days N          days a session token stays valid (default "
          << limits.SessionLifetimeSeconds / 86400
          << ")\n"
             "  --help                    this text\n";
    return usage.str();
}

bool ParseCloudServerOptions(const std::vector<std::string>& arguments, CloudServerOptions& options,
                             std::string& error) {
    // 1073741824 bytes (1 GiB), the upper bound of both byte-size options.
    constexpr long long MAX_BYTES = 1LL << 30;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            // Parsing goes on after the help flag, so a fault later in the list still makes the
            // call return false.
            options.Help = true;
            continue;
        }
        // Has to come before the read of the next element below, which would otherwise run past
        // the end of the list.
        if (i + 1 >= arguments.size()) {
            error = option.rfind("--", 0) == 0 ? option + " needs a value" : "unknown argument " + option;
            return false;
        }
        // Takes the next argument whatever it looks like, so "--port -5" reaches the range check
        // as "-5". The option reference stays valid, because only the index moves and not the
        // vector.
        const std::string& value = arguments[++i];
        long long whole = 0;
        double rate = 0.0;
        // Both helpers work on the current option and value by reference: they leave the result in
        // whole or rate, or fill error and return false. The casts in the branches below rely on
        // the ranges given here.
        const auto wholeOption = [&](long long low, long long high) {
            if (!ParseWhole(value, low, high, whole)) {
                error = option + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                        ", not '" + value + "'";
                return false;
            }
            return true;
        };
        const auto rateOption = [&]() {
            if (!ParseRate(value, rate)) {
                error = option + " wants a number of 0 or more, not '" + value + "'";
                return false;
            }
            return true;
        };
        if (option == "--host") {
            // A shell can pass an empty argument, as in --host "".
            if (value.empty()) {
                error = "--host needs an address";
                return false;
            }
            options.Host = value;
        } else if (option == "--port") {
            if (!wholeOption(0, 65535)) return false;
            options.Port = static_cast<int>(whole);
        } else if (option == "--db") {
            // Taken as it stands; the location is not examined here.
            options.Database = value;
        } else if (option == "--threads") {
            if (!wholeOption(1, 1024)) return false;
            options.Threads = static_cast<std::size_t>(whole);
        } else if (option == "--max-value-bytes") {
            if (!wholeOption(1, MAX_BYTES)) return false;
            options.Limits.MaxValueBytes = static_cast<std::size_t>(whole);
        } else if (option == "--max-request-bytes") {
            if (!wholeOption(1, MAX_BYTES)) return false;
            options.Limits.MaxRequestBytes = static_cast<std::size_t>(whole);
        } else if (option == "--max-entries") {
            if (!wholeOption(1, 100000)) return false;
            options.Limits.MaxEntriesPerSave = static_cast<std::size_t>(whole);
        } else if (option == "--max-load-keys") {
            if (!wholeOption(1, 100000)) return false;
            options.Limits.MaxKeysPerLoad = static_cast<std::size_t>(whole);
        } else if (option == "--max-account-keys") {
            if (!wholeOption(1, 1000000)) return false;
            options.Limits.MaxKeysPerAccount = static_cast<std::size_t>(whole);
        } else if (option == "--account-rate") {
            if (!rateOption()) return false;
            options.Limits.AccountRatePerMinute = rate;
        } else if (option == "--account-burst") {
            if (!rateOption()) return false;
            options.Limits.AccountBurst = rate;
        } else if (option == "--signin-rate") {
            if (!rateOption()) return false;
            options.Limits.SignInRatePerMinute = rate;
        } else if (option == "--signin-burst") {
            if (!rateOption()) return false;
            options.Limits.SignInBurst = rate;
        } else if (option == "--session-days") {
            if (!wholeOption(1, 3650)) return false;
            // At most 3650 * 86400 = 315360000 seconds, far inside the range of long long.
            options.Limits.SessionLifetimeSeconds = whole * 86400;
        } else {
            error = "unknown option " + option + " (see --help)";
            return false;
        }
    }
    return true;
}

}  // namespace Kav::Server
