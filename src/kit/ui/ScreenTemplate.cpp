/*
 * Checks template names and turns them into layout file paths.
 */
#include "kit/ui/ScreenTemplate.h"

#include <algorithm>
#include <cctype>

namespace KestrovaUi {

bool IsTemplateName(std::string_view name)
{
    // The cast is needed because isalnum is undefined for negative char values.
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string TemplateFile(std::string_view templateName)
{
    std::string file = "layouts/";
    for (std::size_t i = 0; i < templateName.size(); ++i) {
        const auto c = static_cast<unsigned char>(templateName[i]);
        if (std::isupper(c)) {
            // Each capital after the first character gets its own underscore, so "UIText" gives
            // "layouts/u_i_text.json".
            if (i > 0)
                file += '_';
            file += static_cast<char>(std::tolower(c));
        } else {
            file += static_cast<char>(c);
        }
    }
    return file + ".json";
}

} // namespace KestrovaUi
