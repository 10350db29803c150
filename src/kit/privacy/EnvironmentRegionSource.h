#pragma once
// The desktop's region reading. An override setting wins (a country code such as "DE", or a locale
// such as "de_DE" or "de-DE"; by default read from KAV_REGION); else the territory of the effective
// message locale: the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty, in the POSIX
// form language[_TERRITORY][.codeset][@modifier]. "C", "POSIX" or a territory that is not two
// letters cannot be read. The environment lookup can be replaced (tests). Main thread.

#include "kit/privacy/IRegionSource.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace KestrovaHelper {

class EnvironmentRegionSource final : public IRegionSource {
public:
    static constexpr const char* OVERRIDE_ENVIRONMENT_VARIABLE = "KAV_REGION";

    // name -> value, nullopt when unset.
    using Lookup = std::function<std::optional<std::string>(const char* name)>;

    // Reads the process environment.
    EnvironmentRegionSource();
    explicit EnvironmentRegionSource(Lookup lookup);

    // Replaces the override variable's value; nullopt leaves the override to the environment.
    void SetOverride(std::optional<std::string> region) { m_Override = std::move(region); }

    std::optional<std::string> CountryCode() override;

    // The two-letter territory of a locale ("de_DE.UTF-8", "pt-BR"); nullopt when it has none
    // (a bare "de" is a language, not a country).
    static std::optional<std::string> TerritoryOf(std::string_view locale);

private:
    Lookup m_Lookup;
    std::optional<std::string> m_Override;
};

} // namespace KestrovaHelper
