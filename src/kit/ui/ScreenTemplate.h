#pragma once
// The kit's screens are made from templates named in its configuration ("PrivacyScreen"); a name
// picks the layout file "layouts/privacy_screen.json" under the content folder, so only plain names
// (letters and digits) are accepted. A template file carries its own Name, which must match.

#include "engine/Content.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace KestrovaUi {

// Non-empty, letters and digits only.
bool IsTemplateName(std::string_view name);

// "PrivacyScreen" -> "layouts/privacy_screen.json".
std::string TemplateFile(std::string_view templateName);

// The template of that name, validated; kind ("privacy screen template") names it in errors.
template <class Template>
Eng::ContentResult<Template> LoadScreenTemplate(const std::filesystem::path& contentDir,
                                                std::string_view templateName, std::string_view kind)
{
    using Result = Eng::ContentResult<Template>;
    if (templateName.empty())
        return Result::Failure(std::string(kind) + ": expected a name");
    if (!IsTemplateName(templateName))
        return Result::Failure(std::string(kind) + " '" + std::string(templateName) +
                               "': expected letters and digits only");
    const std::string file = TemplateFile(templateName);
    auto result = Eng::LoadContentFile<Template>(contentDir, file);
    if (result.Ok() && result.Value().Name != templateName)
        return Result::Failure(Eng::ContentFileLabel(contentDir, file) + ": Name: expected \"" +
                               std::string(templateName) + "\"");
    return result;
}

} // namespace KestrovaUi
