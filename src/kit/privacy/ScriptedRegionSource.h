#pragma once
// A region reading that tests set: a country code, or nullopt for a locale that cannot be read.
// Counts its reads. Main thread.

#include "kit/privacy/IRegionSource.h"

#include <optional>
#include <string>
#include <utility>

namespace KestrovaHelper {

class ScriptedRegionSource final : public IRegionSource {
public:
    explicit ScriptedRegionSource(std::optional<std::string> countryCode = std::string("GB"))
        : m_CountryCode(std::move(countryCode))
    {
    }

    void SetCountryCode(std::optional<std::string> countryCode) { m_CountryCode = std::move(countryCode); }
    std::optional<std::string> CountryCode() override
    {
        ++m_Reads;
        return m_CountryCode;
    }
    int Reads() const { return m_Reads; }

private:
    std::optional<std::string> m_CountryCode;
    int m_Reads = 0;
};

} // namespace KestrovaHelper
