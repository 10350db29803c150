#pragma once
// Runs one of the built programs through the shell, as a user would from a terminal, and keeps
// what it printed and how it ended. For tests of the hosts' start-up, options and exit codes.

#include <string>

namespace KavTest {

struct ProgramRun {
    // The exit status; -1 when the program did not exit normally (a signal) or could not start.
    int ExitCode = -1;
    std::string Output;
};

// command is a shell command line; the caller quotes its paths and chooses its redirections.
ProgramRun RunProgram(const std::string& command);

} // namespace KavTest
