#pragma once
// The rate popup's template: its name and the rectangles, sizes and colours of its widgets,
// authored in content/layouts/<template name in snake case>.json ("RatePopup" ->
// layouts/rate_popup.json) and validated at load. The facade loads it once at start-up; the
// defaults below are those of a new template.

#include "engine/Color.h"
#include "engine/Content.h"
#include "engine/Math.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace KestrovaUi {

struct RatePopupLayout {
    int SortOrder = 100;
    Eng::Color BackgroundColor{0.0f, 0.0f, 0.0f, 0.6f};
    Eng::Vector2 PanelSize{820.0f, 640.0f};
    Eng::Color PanelColor{1.0f, 1.0f, 1.0f, 1.0f};
    Eng::Vector2 TitlePosition{0.0f, 200.0f};
    Eng::Vector2 TitleSize{700.0f, 110.0f};
    float TitleFontSize = 64.0f;
    Eng::Vector2 DescriptionPosition{0.0f, 40.0f};
    Eng::Vector2 DescriptionSize{700.0f, 180.0f};
    float DescriptionFontSize = 40.0f;
    Eng::Color TextColor{0.1f, 0.1f, 0.1f, 1.0f};
    Eng::Vector2 ReviewButtonPosition{0.0f, -190.0f};
    Eng::Vector2 ReviewButtonSize{420.0f, 130.0f};
    Eng::Color ButtonColor{0.2f, 0.5f, 0.9f, 1.0f};
    float ButtonFontSize = 48.0f;
    Eng::Vector2 CloseButtonPosition{360.0f, 270.0f};
    Eng::Vector2 CloseButtonSize{100.0f, 100.0f};
    // Room left at the bottom while a banner advert shows.
    float BannerSpacerHeight = 160.0f;
};

struct RatePopupTemplate {
    std::string Name;
    RatePopupLayout Layout;
};

void Read(Eng::ContentReader& reader, RatePopupTemplate& popupTemplate);

// "layouts/" + the name in snake case + ".json".
std::string RatePopupTemplateFile(std::string_view templateName);

// The template of that name from contentDir, validated; a name of anything but letters and digits
// is refused (it picks a file).
Eng::ContentResult<RatePopupTemplate> LoadRatePopupTemplate(const std::filesystem::path& contentDir,
                                                            std::string_view templateName);

} // namespace KestrovaUi
