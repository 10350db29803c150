#pragma once
// The privacy screen's template: its settings (the addresses the pages link to and the mailbox of
// data requests) and its layout (sizes, colours, the switches' motion). Authored as a content file in
// layouts/ named after the template ("PrivacyScreen" -> layouts/privacy_screen.json), validated at
// load; read once by PrivacyScreen::Create on the main thread.

#include "engine/Color.h"
#include "engine/Content.h"
#include "engine/Math.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace KestrovaUi {

struct PrivacyScreenSettings {
    // Data-protection requests (access, deletion) are mailed here.
    std::string RequestEmailAddress;
    std::string PrivacyPolicyUrl;
    std::string PartnerPoliciesUrl;
    // Where each platform explains resetting its advertising identifier.
    std::string IosHelpUrl;
    std::string AndroidHelpUrl;
};

struct PrivacySwitchLayout {
    Eng::Vector2 Size{160.0f, 80.0f};
    float HandleSize = 72.0f;
    float SlideDuration = 0.25f;
    Eng::Vector2 SliderPosition{-40.0f, 0.0f};
    Eng::Vector2 SliderOffset{1.1f, 0.0f};
    float FillRatio = 1.0f;
    float FillAspectRatio = 1.0f;
    Eng::Color OnColor{0.3f, 0.8f, 0.4f, 1.0f};
    Eng::Color OffColor{0.5f, 0.5f, 0.5f, 1.0f};
};

struct PrivacyScreenLayout {
    int32_t SortOrder = 100;
    Eng::Vector2 PanelSize{960.0f, 1600.0f};
    float Padding = 40.0f;
    float Spacing = 24.0f;
    float TitleHeight = 180.0f;
    float BodyHeight = 480.0f;
    float LineHeight = 120.0f;
    float ButtonHeight = 150.0f;
    float FieldHeight = 100.0f;
    float TitleFontSize = 64.0f;
    float BodyFontSize = 36.0f;
    float ButtonFontSize = 44.0f;
    Eng::Color BackgroundColor{0.0f, 0.0f, 0.0f, 0.6f};
    Eng::Color PanelColor{1.0f, 1.0f, 1.0f, 1.0f};
    Eng::Color ButtonColor{0.2f, 0.5f, 0.9f, 1.0f};
    Eng::Color TextColor{0.1f, 0.1f, 0.1f, 1.0f};
    PrivacySwitchLayout Switch;
};

struct PrivacyScreenTemplate {
    std::string Name;
    PrivacyScreenSettings Settings;
    PrivacyScreenLayout Layout;
};

void Read(Eng::ContentReader& reader, PrivacyScreenTemplate& screenTemplate);

// "PrivacyScreen" -> "layouts/privacy_screen.json".
std::string PrivacyScreenTemplateFile(std::string_view templateName);
// The template's file under contentDir, validated; its Name must be templateName.
Eng::ContentResult<PrivacyScreenTemplate> LoadPrivacyScreenTemplate(const std::filesystem::path& contentDir,
                                                                    std::string_view templateName);

} // namespace KestrovaUi
