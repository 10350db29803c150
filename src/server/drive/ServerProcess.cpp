/*
 * Runs a server program as a child with its standard output on a pipe, and takes the first
 * complete line on that pipe as the sign that it is ready. Start reads the URL, host and port out
 * of that line; Kill and Stop signal the child, reap it and close the pipe. Running tests m_Pid,
 * so both set it back to -1 once the child is reaped, after which Start can be called again.
 */
#include "server/drive/ServerProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Kav::Server {
namespace {

constexpr const char* LISTENING_PREFIX = "kav-cloud listening on http://";

}  // namespace

ServerProcess::~ServerProcess() {
    if (Running()) {
        Kill();
    }
    CloseOutput();
}

void ServerProcess::CloseOutput() {
    if (m_Output >= 0) {
        close(m_Output);
        m_Output = -1;
    }
}

bool ServerProcess::Start(const std::string& program, const std::vector<std::string>& arguments, std::string& error,
                          int timeoutSeconds) {
    if (Running()) {
        error = "the server is already running";
        return false;
    }
    int pipeEnds[2];
    // Close-on-exec keeps the original pipe ends out of the executed program, while the dup2 copy
    // on standard output survives.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // execv wants writable char pointers. They are taken only after the copies are complete,
    // because a growing vector may move its strings.
    std::vector<std::string> argumentsCopy;
    argumentsCopy.push_back(program);
    argumentsCopy.insert(argumentsCopy.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argumentsCopy) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        // Leaves without flushing the stdio buffers copied from the parent. The parent then reads
        // end of file and reports the early exit.
        _exit(127);
    }
    close(pipeEnds[1]);
    m_Pid = pid;
    m_Output = pipeEnds[0];

    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (line.find('\n') == std::string::npos) {
        // Worked out again on each pass, so interruptions and partial lines cannot stretch the
        // timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "no listening line from " + program;
            Kill();
            return false;
        }
        pollfd watched{m_Output, POLLIN, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            continue;
        }
        char buffer[256];
        const ssize_t count = read(m_Output, buffer, sizeof(buffer));
        if (count <= 0) {
            error = program + " exited before it listened";
            Kill();
            return false;
        }
        line.append(buffer, static_cast<std::size_t>(count));
    }
    line.erase(line.find('\n'));
    if (line.rfind(LISTENING_PREFIX, 0) != 0) {
        error = "unexpected first line from " + program + ": " + line;
        Kill();
        return false;
    }
    m_Url = "http://" + line.substr(std::strlen(LISTENING_PREFIX));
    const std::size_t colon = m_Url.rfind(':');
    m_Host = m_Url.substr(7, colon - 7);
    m_Port = std::stoi(m_Url.substr(colon + 1));
    return true;
}

void ServerProcess::Kill() {
    if (!Running()) {
        return;
    }
    kill(m_Pid, SIGKILL);
    int status = 0;
    while (waitpid(m_Pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_Pid = -1;
    CloseOutput();
}

int ServerProcess::Stop() {
    if (!Running()) {
        return -1;
    }
    kill(m_Pid, SIGTERM);
    int status = 0;
    while (waitpid(m_Pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_Pid = -1;
    CloseOutput();
    // A child ended by a signal gives -1, the same as when none was running.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace Kav::Server
