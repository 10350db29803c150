#pragma once
// The kit's read-only configuration asset: analytics credentials, advert unit ids, the A/B test
// phase and modes, and the facade's own timings, templates and addresses. Authored in
// content/kestrova_configuration.json, which the resource path "Configuration/KestrovaConfiguration"
// names; loaded once at start-up and read by every kit service on the main thread.
//
// Secrets are settings, never shipped values: the survey key (and, should one be authored, any
// other credential) may be left empty in the file and supplied by the environment at start-up
// (ApplyEnvironmentSettings).

#include "engine/Content.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrova {

inline constexpr std::string_view KESTROVA_CONFIGURATION_RESOURCE = "Configuration/KestrovaConfiguration";
inline constexpr std::string_view KESTROVA_CONFIGURATION_FILE = "kestrova_configuration.json";
// Environment variables that supply secrets the content file leaves out.
inline constexpr const char* SURVEY_KEY_ENVIRONMENT_VARIABLE = "KAV_SURVEY_KEY";
inline constexpr const char* MEDIATION_SDK_KEY_ENVIRONMENT_VARIABLE = "KAV_MEDIATION_SDK_KEY";
// The game analytics credentials of the platform this build runs as.
inline constexpr const char* GAME_ANALYTICS_GAME_KEY_ENVIRONMENT_VARIABLE = "KAV_GAME_ANALYTICS_GAME_KEY";
inline constexpr const char* GAME_ANALYTICS_SECRET_KEY_ENVIRONMENT_VARIABLE = "KAV_GAME_ANALYTICS_SECRET_KEY";

enum class BannerPosition : int32_t { Top = 0, Bottom = 1 };

enum class Phase : int32_t {
    Alpha = 0, Bravo, Charlie, Delta, Echo, Foxtrot, Golf, Hotel, India, Juliett, Kilo, Lima, Mike,
    November, Oscar, Papa, Quebec, Romeo, Sierra, Tango, Uniform, Victor, Whiskey, XRay, Yankee, Zulu
};

// The phase's name as text ("Delta").
std::string_view PhaseName(Phase phase);

struct GameAnalyticsConfiguration {
    std::string iosGameKey;
    std::string iosSecretKey;
    std::string androidGameKey;
    std::string androidSecretKey;
};

struct AdvertConfiguration {
    struct IdSet {
        std::string bannerId;
        std::string interstitialId;
        std::string rewardedId;
        std::string adMobId;
    };
    IdSet iosIdSet;
    IdSet androidIdSet;
    // The mediation SDK's key: a setting of the kit (86 letters, digits, "-" or "_"), empty when the
    // file leaves it to the environment.
    std::string mediationSdkKey;

    // The platform this build runs as is Android.
    const IdSet& CurrentIdSet() const { return androidIdSet; }
};

struct AbConfiguration {
    Phase abPhase = Phase::Alpha;
    int32_t individualPercentage = 5;
    std::vector<std::string> modeList;
};

struct RavelkitConfiguration {
    float advertRequestInterval = 10.0f;
    float interstitialBlockTime = 30.0f;
    float initialInterstitialBlockTime = 60.0f;
    double minimumOfflineDuration = 600.0;
    double maximumOfflineDuration = 28800.0;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    // Names of the screen templates to create at start; empty for none.
    std::string privacyScreen;
    std::string ratePopup;
    std::string supportEmailAddress;
    std::string surveyUrl;
    std::string surveyKey;
    // The game's store page (rating) and its chat-group invitation (settings popup); empty: none.
    std::string storePageUrl;
    std::string chatGroupUrl;
};

struct KestrovaConfiguration {
    ::Kestrova::GameAnalyticsConfiguration GameAnalyticsConfiguration;
    ::Kestrova::AdvertConfiguration AdvertConfiguration;
    ::Kestrova::AbConfiguration AbConfiguration;
    ::Kestrova::RavelkitConfiguration RavelkitConfiguration;
};

void Read(Eng::ContentReader& reader, KestrovaConfiguration& configuration);

// contentDir/kestrova_configuration.json, validated.
Eng::ContentResult<KestrovaConfiguration> LoadKestrovaConfiguration(const std::filesystem::path& contentDir);

// Fills secrets left empty in the file from the environment (the *_ENVIRONMENT_VARIABLE names
// above); a value in the file is kept.
void ApplyEnvironmentSettings(KestrovaConfiguration& configuration);

} // namespace Kestrova
