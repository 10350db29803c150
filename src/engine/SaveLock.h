#pragma once
// One process per save. Two processes on one data directory would each overwrite the other's
// values (each keeps its own copy of the player's progress in memory), so a host takes this lock on
// the data directory before it opens the save and keeps it for the rest of the process. The lock is
// an advisory flock on LOCK_FILE_NAME inside the directory: the system drops it when the process
// ends, however it ends, so a killed game never leaves a stale lock behind. Main thread, at start-up.

#include <filesystem>
#include <string>
#include <string_view>

namespace Eng {

class SaveLock {
public:
    static constexpr std::string_view LOCK_FILE_NAME = "save.lock";

    SaveLock() = delete;

    // Takes the lock of dataDir (created when absent) for the rest of the process; taking it again
    // in the same process succeeds. False with error set to one line when another process holds it
    // ("... the save is in use by another process (process 1234)") or the lock file cannot be made.
    static bool AcquireForProcess(const std::filesystem::path& dataDir, std::string& error);
};

} // namespace Eng
