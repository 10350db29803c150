#pragma once
// Adds query parts to a link being built, keeping the parts already there.

#include "kit/util/UriBuilder.h"

#include <string_view>

namespace KestrovaHelper {

class UriBuilderExtensions {
public:
    UriBuilderExtensions() = delete;

    // AppendQuery(builder, prefix + "=" + value); nothing is escaped.
    static void AppendQuery(UriBuilder& builder, std::string_view prefix, std::string_view value);
    // Appends "&" + query to a query that has parts, else makes query the whole query.
    static void AppendQuery(UriBuilder& builder, std::string_view query);
};

} // namespace KestrovaHelper
