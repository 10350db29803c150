#include "kit/privacy/EnvironmentRegionSource.h"

#include <cstdlib>

namespace KestrovaHelper {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsTwoLetters(std::string_view text)
{
    return text.size() == 2 && IsAsciiLetter(text[0]) && IsAsciiLetter(text[1]);
}

std::optional<std::string> ProcessEnvironment(const char* name)
{
    // getenv on the main thread only; nothing in the kit changes the environment.
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

} // namespace

EnvironmentRegionSource::EnvironmentRegionSource() : m_Lookup(ProcessEnvironment) {}

EnvironmentRegionSource::EnvironmentRegionSource(Lookup lookup)
    : m_Lookup(lookup ? std::move(lookup) : Lookup(ProcessEnvironment))
{
}

std::optional<std::string> EnvironmentRegionSource::TerritoryOf(std::string_view locale)
{
    // language[_TERRITORY][.codeset][@modifier], or the tag form language-TERRITORY.
    const std::size_t end = locale.find_first_of(".@");
    const std::string_view name = locale.substr(0, end);
    const std::size_t separator = name.find_first_of("_-");
    if (separator == std::string_view::npos)
        return std::nullopt;
    std::string_view territory = name.substr(separator + 1);
    // A script between language and territory ("zh-Hant-TW", "sr_Latn_RS").
    if (const std::size_t next = territory.find_first_of("_-"); next != std::string_view::npos)
        territory = territory.substr(next + 1);
    if (!IsTwoLetters(territory))
        return std::nullopt;
    return std::string(territory);
}

std::optional<std::string> EnvironmentRegionSource::CountryCode()
{
    std::optional<std::string> overridden = m_Override ? m_Override : m_Lookup(OVERRIDE_ENVIRONMENT_VARIABLE);
    if (overridden && !overridden->empty()) {
        // The override may name the region alone ("DE"); in a locale, two letters are a language.
        if (IsTwoLetters(*overridden))
            return overridden;
        if (std::optional<std::string> territory = TerritoryOf(*overridden))
            return territory;
    }
    // The effective message locale: the first of these that is set and not empty decides alone.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = m_Lookup(name);
        if (value && !value->empty())
            return TerritoryOf(*value);
    }
    return std::nullopt;
}

} // namespace KestrovaHelper
