/*
 * Joins query parts with "&" through the builder's own getter and setter.
 */
#include "kit/util/UriBuilderExtensions.h"

#include <string>

namespace KestrovaHelper {

void UriBuilderExtensions::AppendQuery(UriBuilder& builder, std::string_view prefix, std::string_view value)
{
    AppendQuery(builder, std::string(prefix) + "=" + std::string(value));
}

void UriBuilderExtensions::AppendQuery(UriBuilder& builder, std::string_view query)
{
    const std::string& current = builder.Query();
    // A lone "?" has no parts, so it is replaced rather than giving "?&a=1".
    if (current.size() > 1)
        builder.SetQuery(current.substr(1) + "&" + std::string(query));
    else
        builder.SetQuery(query);
}

} // namespace KestrovaHelper
