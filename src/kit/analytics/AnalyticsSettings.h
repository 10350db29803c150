#pragma once
// The analytics back ends' credentials. They are settings, never shipped values: the game
// analytics keys come from the kit configuration, the attribution SDK's key and secret from the
// environment. Read by the analytics sinks when they are created and by the game's analytics
// manager when it initialises the game analytics SDK. Never logged.

#include "kit/facade/KestrovaConfiguration.h"

#include <string>

namespace KestrovaHelper {

// Environment variables that supply the attribution SDK's credentials.
inline constexpr const char* ATTRIBUTION_API_KEY_ENVIRONMENT_VARIABLE = "KAV_ATTRIBUTION_API_KEY";
inline constexpr const char* ATTRIBUTION_SECRET_ENVIRONMENT_VARIABLE = "KAV_ATTRIBUTION_SECRET";

struct AnalyticsSettings {
    // 17 characters.
    std::string AttributionApiKey;
    // 32 hexadecimal digits.
    std::string AttributionSecret;
    std::string GameKey;
    std::string SecretKey;

    // The game analytics keys of the platform this build runs as (Android), the attribution
    // credentials from the environment (empty when unset).
    static AnalyticsSettings FromConfiguration(const Kestrova::GameAnalyticsConfiguration& configuration);
};

} // namespace KestrovaHelper
