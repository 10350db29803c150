// kav-cloud: the game's cloud-save server. Parses the command line, opens the store, binds the
// port, prints the listening line and serves until SIGTERM or SIGINT.

#include "server/CloudHttpServer.h"
#include "server/CloudServerOptions.h"
#include "server/CloudService.h"
#include "server/CloudStore.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <pthread.h>
#include <thread>

int main(int argc, char** argv) {
    using namespace Kav::Server;

    CloudServerOptions options;
    std::string error;
    if (!ParseCloudServerOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "kav-cloud: " << error << "\n";
        return 2;
    }
    if (options.Help) {
        std::cout << CloudServerUsage();
        return 0;
    }

    // The signals go to one watcher thread; every thread started after this inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<CloudStore> store;
    try {
        store = OpenCloudStore(options.Database, options.Threads);
    } catch (const std::exception& failure) {
        std::cerr << "kav-cloud: " << failure.what() << "\n";
        return 1;
    }

    std::mutex logMutex;
    SystemCloudClock clock;
    CloudService service(*store, options.Limits, clock, [&logMutex](const std::string& line) {
        std::lock_guard lock(logMutex);
        std::cerr << line << "\n";
    });
    CloudHttpServer server(service, options.Threads);
    const int port = server.Bind(options.Host, options.Port);
    if (port <= 0) {
        std::cerr << "kav-cloud: cannot listen on " << options.Host << ":" << options.Port << "\n";
        return 1;
    }

    std::thread watcher([&server, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.Stop();
    });

    const bool ipv6 = options.Host.find(':') != std::string::npos;
    std::cout << "kav-cloud listening on http://" << (ipv6 ? "[" + options.Host + "]" : options.Host) << ":" << port
              << std::endl;
    const bool served = server.Run();
    if (!served) {
        std::cerr << "kav-cloud: serving stopped with an error\n";
    }
    // Run also returns after a failure; wake the watcher so that it can be joined.
    pthread_kill(watcher.native_handle(), SIGTERM);
    watcher.join();
    std::cerr << "kav-cloud: stopped\n";
    return served ? 0 : 1;
}
