#pragma once
// Reads a named part of a link's query ("token" of a survey completion link).

#include <string>
#include <string_view>

namespace KestrovaHelper {

class UriExtensions {
public:
    UriExtensions() = delete;

    // Finds the first query part that starts with prefix + "=" (exact, case-sensitive). True with
    // `value` the text after it when there is one; false with `value` empty otherwise (also for
    // a link without query). The value is returned as written, not unescaped.
    static bool GetQuery(std::string_view link, std::string_view prefix, std::string& value);
};

} // namespace KestrovaHelper
