#pragma once
// The advert cap defaults: how many adverts one placement may show within a window, and how long a
// window lasts after the latest counted advert. Content (content/ad_settings.json), loaded by the
// host at start-up and held by the registry; the window length also goes to the save catalogue
// (PlayerDataCatalogue::DefaultAdCapTime) that the capped-ad records use.

#include "engine/Content.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Kav::Metagame {

inline constexpr std::string_view AD_SETTINGS_FILE = "ad_settings.json";

struct AdSettings {
    // Adverts allowed per window (at least 1).
    int32_t DefaultAdCapCount = 1;
    // Seconds a window lasts (at least 1).
    int32_t DefualtAdCapTime = 1;
};

void Read(Eng::ContentReader& reader, AdSettings& settings);

// contentDir/ad_settings.json, validated.
Eng::ContentResult<AdSettings> LoadAdSettings(const std::filesystem::path& contentDir);

} // namespace Kav::Metagame
