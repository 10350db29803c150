#pragma once
// The operating-system services on a desktop: a device id kept in a file of the data directory
// (made on first use, the same for every later instance and launch), the package's build number
// and version from the host's settings, the kernel's release text, the boot-time clock, and links
// handed to the desktop's opener program. Built by the host at start-up and installed for the kit;
// thread-safe, so vendor threads may read it too.

#include "platform/Os.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Vendors {

// Starts a program with this argument vector (element 0 is the program, found on PATH unless it
// holds a '/'); true when it started. Never given to a shell.
using SpawnFunction = std::function<bool(const std::vector<std::string>& arguments)>;

struct DesktopOsSettings {
    std::string PackageIdentifier = "com.kav.desktop";
    std::string ApplicationVersion = "0.1.0";
    std::optional<int64_t> BuildNumber;
    // Where the device id file lives; empty: Eng::DefaultDataDirectory().
    std::filesystem::path DataDirectory;
    std::string OpenerProgram = "xdg-open";
    // Replaces the process spawn (tests); empty: posix_spawnp.
    SpawnFunction Spawn;
};

class DesktopOs final : public Platform::IOs {
public:
    // The name of the device id file inside the data directory.
    static constexpr const char* DEVICE_ID_FILE_NAME = "device_id";

    explicit DesktopOs(DesktopOsSettings settings = {});
    ~DesktopOs() override;
    DesktopOs(const DesktopOs&) = delete;
    DesktopOs& operator=(const DesktopOs&) = delete;

    std::string DeviceId() override;
    std::optional<int64_t> PackageBuildNumber() override;
    std::string PackageIdentifier() override;
    std::string ApplicationVersion() override;
    std::optional<std::string> OsReleaseText() override;
    int64_t ElapsedRealtimeMilliseconds() override;
    // Only https, http and mailto links are handed over; anything else is refused with a warning.
    bool OpenUrl(const std::string& url) override;

    // Blocks until every opener started by this instance has exited (tests, shut-down).
    void WaitForOpeners();

private:
    std::string LoadOrCreateDeviceId();
    bool SpawnDetached(const std::vector<std::string>& arguments);
    void ReapFinishedOpeners();

    DesktopOsSettings m_Settings;
    std::mutex m_Mutex;
    std::optional<std::string> m_DeviceId;
    std::vector<pid_t> m_Openers; // started, not yet reaped
};

} // namespace Vendors
