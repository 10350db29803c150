/*
 * Writes the local save sections to a JSON file and puts such a file back into the slots.
 * WriteBackup takes each section's text from PlayerCloudData, writes a side file, renames it and
 * then trims the folder with the help of ListBackups. RestoreNow checks the whole file before it
 * touches a slot, then saves the result locally. ApplyPendingRestore hands it the path left by
 * SetPendingRestore.
 */
#include "cloud/SaveBackup.h"

#include "core/systems/TimeSystem.h"
#include "engine/Log.h"
#include "metagame/data/PlayerCloudData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Kav::Metagame::Cloud {

namespace {

constexpr const char* FORMAT_MEMBER = "kavDeviceBackup";
constexpr int FORMAT_VERSION = 1;
// 16 MiB; checked before a restore reads the whole file into memory.
constexpr std::uintmax_t MAX_BACKUP_BYTES = 16u * 1024u * 1024u;

// Accepts "backup-1700000000000.json". A side file ending in ".json.part" has the extension
// ".part", so an unfinished backup is not listed.
bool IsBackupName(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    return name.starts_with("backup-") && path.extension() == ".json";
}

} // namespace

std::optional<std::filesystem::path> SaveBackup::WriteBackup(const std::filesystem::path& folder)
{
    nlohmann::ordered_json backup;
    backup[FORMAT_MEMBER] = FORMAT_VERSION;
    backup["createdAt"] = Core::Systems::TimeSystem::GetCurrentTimeString();
    // The reference holds only while no further member is added to backup: ordered_json keeps
    // members in a vector, which may move them.
    nlohmann::ordered_json& sections = backup["sections"];
    sections = nlohmann::ordered_json::object();
    for (std::string_view key : PlayerCloudData::CLOUD_KEYS) {
        const std::string text = PlayerCloudData::ToCloudText(key);
        if (!text.empty())
            sections[std::string(key)] = text;
    }

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Milliseconds since the epoch keep names unique and sorted by age.
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path file = folder / ("backup-" + std::to_string(stamp) + ".json");
    // Two backups in one millisecond get "-1", "-2" and so on instead of overwriting each other.
    for (int suffix = 1; std::filesystem::exists(file); ++suffix)
        file = folder / ("backup-" + std::to_string(stamp) + "-" + std::to_string(suffix) + ".json");
    const std::filesystem::path partial = file.string() + ".part";
    {
        // The block closes the stream before the rename.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << backup.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        // Flushing brings a late write error, such as a full disk, into the stream state tested
        // next.
        out.flush();
        if (!out) {
            Eng::Log::Error("Device copy backup could not be written to " + partial.string());
            std::filesystem::remove(partial, error);
            return std::nullopt;
        }
    }
    // The final name appears only once the content is written; both names are in one folder, so
    // this is a plain rename.
    std::filesystem::rename(partial, file, error);
    if (error) {
        Eng::Log::Error("Device copy backup could not be written to " + file.string() + ": " + error.message());
        std::filesystem::remove(partial, error);
        return std::nullopt;
    }

    // Trimming comes after the new file is in place, so a failed write costs no old backup. With
    // five kept, the new one makes six and the first is removed. The list shrinks even if a
    // removal fails, so the loop ends.
    std::vector<std::filesystem::path> backups = ListBackups(folder);
    while (backups.size() > MAX_BACKUPS) {
        std::filesystem::remove(backups.front(), error);
        backups.erase(backups.begin());
    }
    Eng::Log::Info("Device copy backed up to " + file.string());
    return file;
}

std::vector<std::filesystem::path> SaveBackup::ListBackups(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> backups;
    std::error_code error;
    // With the error code passed, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && IsBackupName(entry.path()))
            backups.push_back(entry.path());
    // Names carry the time of writing with a fixed digit count for centuries to come.
    std::sort(backups.begin(), backups.end());
    return backups;
}

void SaveBackup::SetPendingRestore(std::filesystem::path file) { m_PendingRestore = std::move(file); }

bool SaveBackup::ApplyPendingRestore()
{
    if (m_PendingRestore.empty())
        return false;
    // Cleared before the attempt, so a file that fails is not tried again by a later call.
    const std::filesystem::path file = std::exchange(m_PendingRestore, {});
    return RestoreNow(file);
}

bool SaveBackup::RestoreNow(const std::filesystem::path& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MAX_BACKUP_BYTES) {
        Eng::Log::Error("Backup " + file.string() + " cannot be read" + (error ? ": " + error.message() : ": too large"));
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Parsing without exceptions: damaged text gives a discarded value, tested below.
    const auto backup = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (backup.is_discarded() || !backup.is_object() || !backup.contains(FORMAT_MEMBER) ||
        !backup.contains("sections") || !backup["sections"].is_object()) {
        Eng::Log::Error("Backup " + file.string() + " is not a device copy backup; nothing restored");
        return false;
    }
    const auto& sections = backup["sections"];
    // Every section is checked before the first slot changes, so a refused file cannot leave a mix
    // of old and restored sections.
    for (std::string_view key : PlayerCloudData::CLOUD_KEYS) {
        const auto found = sections.find(std::string(key));
        if (found == sections.end() || !found->is_string()) {
            Eng::Log::Error("Backup " + file.string() + " lacks the " + std::string(key) + " section; nothing restored");
            return false;
        }
    }
    // The slots may hold the sections loaded before; the backup's copies replace them all.
    for (std::string_view key : PlayerCloudData::CLOUD_KEYS)
        PlayerCloudData::ReadCloudSection(key, sections[std::string(key)].get<std::string>());
    PlayerCloudData::SaveAllLocalData();
    Eng::Log::Info("Device copy restored from " + file.string());
    return true;
}

} // namespace Kav::Metagame::Cloud
