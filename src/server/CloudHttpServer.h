#pragma once
// The HTTP front end of the cloud server: cpp-httplib accepts connections and parses requests on
// its worker threads, and every request goes whole to CloudService::Handle. The program kav-cloud
// owns one; Bind, then Run on the main thread until Stop (from a signal watcher or a test).

#include "server/CloudService.h"

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace Kav::Server {

class CloudHttpServer {
public:
    CloudHttpServer(CloudService& service, std::size_t threads);
    ~CloudHttpServer();
    CloudHttpServer(const CloudHttpServer&) = delete;
    CloudHttpServer& operator=(const CloudHttpServer&) = delete;

    // Binds and listens on host:port (port 0: the system picks one). Returns the port, or -1.
    int Bind(const std::string& host, int port);

    // Serves until Stop; false when serving could not start.
    bool Run();

    // Safe from any thread.
    void Stop();

private:
    CloudService& m_Service;
    std::unique_ptr<httplib::Server> m_Server;
};

}  // namespace Kav::Server
