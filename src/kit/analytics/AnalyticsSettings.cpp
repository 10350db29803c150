/*
 * Gathers the credentials for the analytics sinks from two sources, the process environment and
 * the kit configuration.
 */
#include "kit/analytics/AnalyticsSettings.h"

#include <cstdlib>

namespace KestrovaHelper {

namespace {

std::string Environment(const char* name)
{
    // getenv returns null for an unset variable, and building a std::string from null is
    // undefined, hence the explicit empty result.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

AnalyticsSettings AnalyticsSettings::FromConfiguration(const Kestrova::GameAnalyticsConfiguration& configuration)
{
    AnalyticsSettings settings;
    settings.AttributionApiKey = Environment(ATTRIBUTION_API_KEY_ENVIRONMENT_VARIABLE);
    settings.AttributionSecret = Environment(ATTRIBUTION_SECRET_ENVIRONMENT_VARIABLE);
    settings.GameKey = configuration.androidGameKey;
    settings.SecretKey = configuration.androidSecretKey;
    return settings;
}

} // namespace KestrovaHelper
