#pragma once
// The platform's advertising identifier and tracking permission, reached through the installed
// advertising-identifier service. Where the platform has none (Android, this build's platform: no
// service installed) neither request starts: both return false at once and never call back. Else
// both activate the main-thread queue and call back on the main thread, at a frame's queue pass.
// Called by the kit facade at start-up and by the privacy screen. Static; main thread.

#include "platform/AdvertisingIdentifier.h"

#include <functional>
#include <string>

namespace KestrovaHelper {

class AdvertisingIdentifierHelper {
public:
    AdvertisingIdentifierHelper() = delete;

    using IdentifierCallback = std::function<void(std::string identifier, bool trackingEnabled, std::string error)>;

    // Asks for tracking permission; onComplete runs once the player answered. False when no
    // request was started.
    static bool RequestPermission(std::function<void()> onComplete);
    // Reads the identifier; false when no request was started.
    static bool RequestIdentifier(IdentifierCallback onComplete);

    // Not owned; nullptr: the platform has no such service. Returns the one installed before.
    static Platform::IAdvertisingIdentifierService* SetService(Platform::IAdvertisingIdentifierService* service);
    static Platform::IAdvertisingIdentifierService* Service();

    // Tests: no service installed.
    static void ResetForTests();
};

} // namespace KestrovaHelper
