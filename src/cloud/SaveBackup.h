#pragma once
// Backups of the device copy: before the cloud copy replaces the local sections, the six sections
// now in the slots are written as one JSON file into the backup folder of the data directory (the
// newest MAX_BACKUPS are kept). A backup is put back by naming it at start (kav
// --restore-backup FILE) or from the settings popup (the newest); the restore is applied by the
// registry's start-up once the save catalogue is installed, before the sections load. Main thread.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Kav::Metagame::Cloud {

class SaveBackup {
public:
    SaveBackup() = delete;

    static constexpr const char* FOLDER_NAME = "cloud-backups";
    static constexpr std::size_t MAX_BACKUPS = 5;

    // Writes the loaded sections to a new backup file in folder; the file's path, or nothing with
    // an error logged when it cannot be written (the caller then keeps the device copy).
    static std::optional<std::filesystem::path> WriteBackup(const std::filesystem::path& folder);
    // The backups in folder, oldest first.
    static std::vector<std::filesystem::path> ListBackups(const std::filesystem::path& folder);

    // The backup to put back at the next start-up of the registry.
    static void SetPendingRestore(std::filesystem::path file);
    static bool HasPendingRestore() { return !m_PendingRestore.empty(); }
    // Replaces the local sections by the pending backup's (if any): needs the catalogue installed
    // and runs before the sections load. False, the local data untouched and an error logged, when
    // the file cannot be read or is not a backup.
    static bool ApplyPendingRestore();
    // Reads the file and replaces the local sections by its copies.
    static bool RestoreNow(const std::filesystem::path& file);

    static void Reset() { m_PendingRestore.clear(); }

private:
    static inline std::filesystem::path m_PendingRestore;
};

} // namespace Kav::Metagame::Cloud
