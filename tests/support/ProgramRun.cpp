/*
 * Runs a shell command through a pipe, collecting its output until it closes.
 */
#include "support/ProgramRun.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace KavTest {

ProgramRun RunProgram(const std::string& command)
{
    ProgramRun result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        result.Output += buffer.data();
    const int status = ::pclose(pipe);
    // pclose returns a wait status, from which the exit code must be extracted.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace KavTest
