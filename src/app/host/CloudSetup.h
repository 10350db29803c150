#pragma once
// The hosts' cloud options: pointing the game at a cloud save server (--cloud URL, else the
// address saved by the settings popup) turns cloud saving on for this process (the A/B state
// becomes CloudSave) with the HTTP client and the device identity of the data directory;
// --cloud-recovery joins another device's account; --restore-backup puts a device copy back at
// the next start-up. Both hosts call ApplyCloudOptions after the save is open and before the
// engine starts.

#include "app/host/CommandLine.h"
#include "platform/PreferenceStore.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Kav::App {

std::vector<OptionDefinition> CloudOptions();

// Empty on success, else the one error line (a bad address, a backup file that does not exist).
// dataDir empty (a save in memory): no cloud saving and no backups.
std::string ApplyCloudOptions(const CommandLine& options, const std::filesystem::path& dataDir,
                              const Platform::IPreferenceStore& save);

// A host without a screen answers the save-conflict popup with a fixed choice (true: the cloud
// copy), logging the two summaries it chose between.
void UseAutomaticConflictChoice(bool takeCloudCopy);

// A sign-in, conflict check or upload is under way: a host leaving runs frames until it is not,
// so that the last upload is not cut off.
bool CloudBusy();

} // namespace Kav::App
