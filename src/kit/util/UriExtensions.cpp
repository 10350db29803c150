/*
 * Looks up one query part by walking the "&"-separated parts from left to right.
 */
#include "kit/util/UriExtensions.h"

#include "kit/util/UriBuilder.h"

namespace KestrovaHelper {

bool UriExtensions::GetQuery(std::string_view link, std::string_view prefix, std::string& value)
{
    value.clear();
    const UriBuilder uri(link);
    const std::string& query = uri.Query();
    if (!query.starts_with('?'))
        return false;
    // With "=" in the key, "token" matches neither "tokens=1" nor a bare "token".
    const std::string key = std::string(prefix) + "=";
    std::string_view rest = std::string_view(query).substr(1);
    while (true) {
        const auto amp = rest.find('&');
        const std::string_view part = rest.substr(0, amp);
        if (part.starts_with(key)) {
            value = part.substr(key.size());
            return true;
        }
        // No further "&" means the part just compared was the last.
        if (amp == std::string_view::npos)
            return false;
        rest = rest.substr(amp + 1);
    }
}

} // namespace KestrovaHelper
