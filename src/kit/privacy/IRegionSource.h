#pragma once
// Where the device's region comes from: the country part of the device's locale. A phone reads its
// locale settings; the desktop reads the environment (EnvironmentRegionSource); tests script it
// (ScriptedRegionSource). Read by RegionHelper on the main thread.

#include <optional>
#include <string>

namespace KestrovaHelper {

class IRegionSource {
public:
    virtual ~IRegionSource() = default;
    // The locale's country code as the platform gives it (any case); nullopt when it cannot be read.
    virtual std::optional<std::string> CountryCode() = 0;
};

} // namespace KestrovaHelper
