#pragma once
// The platform's advertising identifier and its tracking permission, as a phone's operating system
// offers them: asking the player once for permission to track, and reading the identifier with
// whether tracking is enabled. Both answer on a thread of the service's own; the kit's
// AdvertisingIdentifierHelper hands the answers to the main thread. The host installs one
// implementation where the platform has these (none on Android).

#include <functional>
#include <string>

namespace Platform {

enum class e_TrackingAuthorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class IAdvertisingIdentifierService {
public:
    using PermissionCallback = std::function<void(e_TrackingAuthorization status)>;
    // identifier: the zeroed identifier when tracking is not enabled; error: empty on success.
    using IdentifierCallback = std::function<void(std::string identifier, bool trackingEnabled, std::string error)>;

    virtual ~IAdvertisingIdentifierService() = default;

    // Shows the system's permission dialog the first time; later requests answer with the status
    // already given. Called back exactly once, on the service's thread.
    virtual void RequestTrackingAuthorization(PermissionCallback onAnswer) = 0;
    // Called back exactly once, on the service's thread.
    virtual void RequestAdvertisingIdentifier(IdentifierCallback onAnswer) = 0;
};

} // namespace Platform
