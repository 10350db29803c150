#pragma once
// The command line of kav-cloud: where to listen, which database, the worker count and every
// limit, with the defaults of CloudLimits. Parsed once by the program's main before anything
// starts; tests parse command lines directly.

#include "server/CloudService.h"

#include <string>
#include <vector>

namespace Kav::Server {

struct CloudServerOptions {
    std::string Host = "127.0.0.1";
    int Port = 8380;
    std::string Database = "sqlite:kav-cloud.db";
    std::size_t Threads = 32;
    CloudLimits Limits;
    bool Help = false;
};

// Parses arguments (without the program name). On a fault returns false and sets error to one
// line naming the option.
bool ParseCloudServerOptions(const std::vector<std::string>& arguments, CloudServerOptions& options,
                             std::string& error);

// The text of --help.
std::string CloudServerUsage();

}  // namespace Kav::Server
