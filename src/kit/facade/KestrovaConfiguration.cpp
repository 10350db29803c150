/*
 * Turns the kit's JSON settings into a KestrovaConfiguration and fills credentials left empty from
 * the environment. LoadKestrovaConfiguration names the file, and Read hands each section to its
 * own reader, which checks ranges, enum names and template names as it goes.
 * ApplyEnvironmentSettings is a separate second step for the host: loading does not call it. It
 * has to run before the configuration is given to Ravelkit::SetConfiguration, which takes its own
 * copy.
 */
#include "kit/facade/KestrovaConfiguration.h"

#include "engine/ContentReader.h"
#include "kit/ui/ScreenTemplate.h"

#include <array>
#include <utility>
#include <cstdlib>

namespace Kestrova {

namespace {

// Indexed by the enum's value in PhaseName, so the order must match Phase exactly; a phase
// inserted in the enum needs its name at the same place here.
constexpr std::array<std::string_view, 26> PHASE_NAMES = {
    "Alpha",  "Bravo",  "Charlie", "Delta",   "Echo",    "Foxtrot", "Golf",  "Hotel", "India",
    "Juliett", "Kilo",  "Lima",    "Mike",    "November", "Oscar",  "Papa",  "Quebec", "Romeo",
    "Sierra", "Tango",  "Uniform", "Victor",  "Whiskey", "XRay",    "Yankee", "Zulu"};

// Pairs each name with its value, so order does not matter here, but a new phase needs an entry as
// well as one in PHASE_NAMES.
constexpr Eng::ContentEnumName<Phase> PHASE_CONTENT_NAMES[] = {
    {"Alpha", Phase::Alpha},       {"Bravo", Phase::Bravo},     {"Charlie", Phase::Charlie},
    {"Delta", Phase::Delta},       {"Echo", Phase::Echo},       {"Foxtrot", Phase::Foxtrot},
    {"Golf", Phase::Golf},         {"Hotel", Phase::Hotel},     {"India", Phase::India},
    {"Juliett", Phase::Juliett},   {"Kilo", Phase::Kilo},       {"Lima", Phase::Lima},
    {"Mike", Phase::Mike},         {"November", Phase::November}, {"Oscar", Phase::Oscar},
    {"Papa", Phase::Papa},         {"Quebec", Phase::Quebec},   {"Romeo", Phase::Romeo},
    {"Sierra", Phase::Sierra},     {"Tango", Phase::Tango},     {"Uniform", Phase::Uniform},
    {"Victor", Phase::Victor},     {"Whiskey", Phase::Whiskey}, {"XRay", Phase::XRay},
    {"Yankee", Phase::Yankee},     {"Zulu", Phase::Zulu}};

constexpr Eng::ContentEnumName<BannerPosition> BANNER_POSITION_NAMES[] = {
    {"Top", BannerPosition::Top}, {"Bottom", BannerPosition::Bottom}};

// Shared by the iOS and Android sets, so both use the same field names in the file.
void ReadIdSet(Eng::ContentReader& reader, AdvertConfiguration::IdSet& ids)
{
    reader.Optional("bannerId", ids.bannerId);
    reader.Optional("interstitialId", ids.interstitialId);
    reader.Optional("rewardedId", ids.rewardedId);
    reader.Optional("adMobId", ids.adMobId);
}

void ReadGameAnalytics(Eng::ContentReader& reader, GameAnalyticsConfiguration& section)
{
    reader.Optional("iosGameKey", section.iosGameKey);
    reader.Optional("iosSecretKey", section.iosSecretKey);
    reader.Optional("androidGameKey", section.androidGameKey);
    reader.Optional("androidSecretKey", section.androidSecretKey);
}

void ReadAdvert(Eng::ContentReader& reader, AdvertConfiguration& section)
{
    reader.Optional("iosIdSet", section.iosIdSet, ReadIdSet);
    reader.Optional("androidIdSet", section.androidIdSet, ReadIdSet);
    reader.Optional("mediationSdkKey", section.mediationSdkKey);
}

void ReadAb(Eng::ContentReader& reader, AbConfiguration& section)
{
    reader.Optional("abPhase", section.abPhase, PHASE_CONTENT_NAMES);
    // A share in percent, limited to 0 to 100.
    reader.Optional("individualPercentage", section.individualPercentage, Eng::Between(0, 100));
    reader.Optional("modeList", section.modeList);
}

void ReadRavelkit(Eng::ContentReader& reader, RavelkitConfiguration& section)
{
    // Has no lower bound, unlike the times below: Ravelkit::Update takes zero or less as no advert
    // loading at all.
    reader.Optional("advertRequestInterval", section.advertRequestInterval);
    reader.Optional("interstitialBlockTime", section.interstitialBlockTime, Eng::AtLeast(0));
    reader.Optional("initialInterstitialBlockTime", section.initialInterstitialBlockTime, Eng::AtLeast(0));
    reader.Optional("minimumOfflineDuration", section.minimumOfflineDuration, Eng::AtLeast(0));
    reader.Optional("maximumOfflineDuration", section.maximumOfflineDuration, Eng::AtLeast(0));
    reader.Optional("bannerPosition", section.bannerPosition, BANNER_POSITION_NAMES);
    reader.Optional("privacyScreen", section.privacyScreen);
    reader.Optional("ratePopup", section.ratePopup);
    // A template name picks a file under the content folder.
    for (const auto& [field, name] : {std::pair{"privacyScreen", &section.privacyScreen}, {"ratePopup", &section.ratePopup}})
        if (!name->empty() && !KestrovaUi::IsTemplateName(*name))
            reader.Field(field).Fail("a template name of letters and digits, or empty for none");
    reader.Optional("supportEmailAddress", section.supportEmailAddress);
    reader.Optional("surveyUrl", section.surveyUrl);
    reader.Optional("storePageUrl", section.storePageUrl);
    reader.Optional("chatGroupUrl", section.chatGroupUrl);
    reader.Optional("surveyKey", section.surveyKey);
    // Compares two fields, so it must come after both are read. Equal limits pass; a minimum of
    // 600 with a maximum of 300 fails, and the error is put on the maximum.
    if (section.maximumOfflineDuration < section.minimumOfflineDuration)
        reader.Field("maximumOfflineDuration").Fail("a number of minimumOfflineDuration or more");
}

void FillFromEnvironment(std::string& value, const char* variable)
{
    // A value from the file wins over the environment.
    if (!value.empty())
        return;
    // getenv gives null for an unset variable, which must not be assigned to a string; the value
    // then stays empty.
    if (const char* fromEnvironment = std::getenv(variable))
        value = fromEnvironment;
}

} // namespace

std::string_view PhaseName(Phase phase)
{
    // A negative phase becomes a huge index in the unsigned cast, so the one upper check catches
    // both ends. Phase::Delta is 3 and gives "Delta"; 26 or -1 gives an empty view.
    const auto index = static_cast<std::size_t>(phase);
    return index < PHASE_NAMES.size() ? PHASE_NAMES[index] : std::string_view{};
}

void Read(Eng::ContentReader& reader, KestrovaConfiguration& configuration)
{
    reader.Optional("GameAnalyticsConfiguration", configuration.GameAnalyticsConfiguration, ReadGameAnalytics);
    reader.Optional("AdvertConfiguration", configuration.AdvertConfiguration, ReadAdvert);
    reader.Optional("AbConfiguration", configuration.AbConfiguration, ReadAb);
    // The one section the file must have; the three above may be left out.
    reader.Required("RavelkitConfiguration", configuration.RavelkitConfiguration, ReadRavelkit);
}

Eng::ContentResult<KestrovaConfiguration> LoadKestrovaConfiguration(const std::filesystem::path& contentDir)
{
    return Eng::LoadContentFile<KestrovaConfiguration>(contentDir, KESTROVA_CONFIGURATION_FILE);
}

// Takes each setting on its own, so a file may hold one credential and leave the others to the
// environment. The iOS keys are not filled, in line with CurrentIdSet, which picks Android.
void ApplyEnvironmentSettings(KestrovaConfiguration& configuration)
{
    FillFromEnvironment(configuration.RavelkitConfiguration.surveyKey, SURVEY_KEY_ENVIRONMENT_VARIABLE);
    FillFromEnvironment(configuration.AdvertConfiguration.mediationSdkKey, MEDIATION_SDK_KEY_ENVIRONMENT_VARIABLE);
    FillFromEnvironment(configuration.GameAnalyticsConfiguration.androidGameKey, GAME_ANALYTICS_GAME_KEY_ENVIRONMENT_VARIABLE);
    FillFromEnvironment(configuration.GameAnalyticsConfiguration.androidSecretKey,
                        GAME_ANALYTICS_SECRET_KEY_ENVIRONMENT_VARIABLE);
}

} // namespace Kestrova
