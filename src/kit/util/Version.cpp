/*
 * Reads and writes dotted version numbers, rejecting a text as a whole rather than keeping the
 * part that was readable.
 */
#include "kit/util/Version.h"

#include <charconv>
#include <limits>

namespace KestrovaHelper {

namespace {

constexpr std::size_t MAXIMUM_COMPONENTS = 4;

} // namespace

std::optional<Version> Version::Parse(std::string_view text)
{
    Version version;
    // A default Version already holds one 0; left in, "14" would become 0.14.
    version.Components.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // An empty part covers the empty text, "1..2" and a trailing dot as in "1.2.".
        if (part.empty() || version.Components.size() == MAXIMUM_COMPONENTS)
            return std::nullopt;
        // from_chars would accept a minus sign, so digits are checked first.
        for (char c : part)
            if (c < '0' || c > '9')
                return std::nullopt;
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Catches numbers too large for int, such as 2147483648.
        if (error != std::errc() || end != part.data() + part.size())
            return std::nullopt;
        version.Components.push_back(value);
        if (dot == std::string_view::npos)
            return version;
        start = dot + 1;
    }
}

std::string Version::ToString() const
{
    std::string text;
    for (std::size_t i = 0; i < Components.size(); ++i) {
        if (i > 0)
            text += '.';
        text += std::to_string(Components[i]);
    }
    return text;
}

} // namespace KestrovaHelper
