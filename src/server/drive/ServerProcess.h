#pragma once
// A kav-cloud program run as a child process, for the tests and the load run that need a real
// server: starts it with --port 0, reads its listening line to learn the port, and stops it with
// SIGTERM or kills it with SIGKILL. One owner thread; the destructor kills a server still running.

#include <string>
#include <sys/types.h>
#include <vector>

namespace Kav::Server {

class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts program with arguments (which should include --port 0) and waits up to
    // timeoutSeconds for "kav-cloud listening on http://HOST:PORT". False with error set when the
    // program does not start, exits, or stays silent.
    bool Start(const std::string& program, const std::vector<std::string>& arguments, std::string& error,
               int timeoutSeconds = 30);

    // SIGKILL, then reaps the child.
    void Kill();

    // SIGTERM, then waits; the exit status (-1 when it did not exit normally).
    int Stop();

    bool Running() const { return m_Pid > 0; }
    const std::string& Url() const { return m_Url; }
    const std::string& Host() const { return m_Host; }
    int Port() const { return m_Port; }

private:
    void CloseOutput();

    pid_t m_Pid = -1;
    int m_Output = -1;
    std::string m_Url;
    std::string m_Host;
    int m_Port = 0;
};

}  // namespace Kav::Server
