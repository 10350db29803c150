#pragma once
// The mobile operating system's services that the kit reads: identities of the device and the
// installed package, version texts, a monotonic clock that keeps counting through deep sleep, and
// the link handler that opens web and mail links. The host installs one implementation (a desktop
// stand-in, a scripted one in tests); the kit reads it on the main thread.

#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

class IOs {
public:
    virtual ~IOs() = default;

    // The per-device identifier; stable across launches of the application on this device.
    virtual std::string DeviceId() = 0;
    // The numeric build number of the installed package; nullopt when it cannot be read.
    virtual std::optional<int64_t> PackageBuildNumber() = 0;
    // The package identifier, e.g. "com.example.game".
    virtual std::string PackageIdentifier() = 0;
    // The application's version text, e.g. "1.4.0".
    virtual std::string ApplicationVersion() = 0;
    // The operating system's release text; nullopt when it cannot be read.
    virtual std::optional<std::string> OsReleaseText() = 0;
    // Milliseconds since the device booted, deep sleep included; never goes back and ignores
    // changes of the wall clock.
    virtual int64_t ElapsedRealtimeMilliseconds() = 0;
    // Hands the link to the system's handler (browser, mail program). False when the link was
    // refused or could not be handed over; true does not mean the user saw it.
    virtual bool OpenUrl(const std::string& url) = 0;
};

} // namespace Platform
