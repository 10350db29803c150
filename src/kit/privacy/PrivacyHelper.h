#pragma once
// The player's privacy answers and the switches derived from them, which the advert and analytics
// layers obey. The answers live in the kit's store (SaveGameHelper) under fixed keys, so they last
// across launches; the regime follows the device's region (RegionHelper). The kit facade calls
// Initialise once per process, before the advert facade starts; the consent screen sets the
// answers. Static; main thread; needs a running engine for the store.

#include <string_view>

namespace KestrovaHelper {

class PrivacyHelper {
public:
    PrivacyHelper() = delete;

    static constexpr std::string_view GDPR_COMPLETE_KEY = "KestrovaPrivacyHelperGdprComplete";
    static constexpr std::string_view GDPR_AGE_CONFIRMED_KEY = "KestrovaPrivacyHelperAgeConfirmed";
    static constexpr std::string_view GDPR_ACCEPTED_TRACKING_KEY = "KestrovaPrivacyHelperAcceptedTracking";
    static constexpr std::string_view GDPR_ACCEPTED_ANALYTICS_KEY = "KestrovaPrivacyHelperAcceptedAnalytics";
    static constexpr std::string_view CCPA_DO_NOT_SELL_KEY = "KestrovaPrivacyHelperDoNotSell";

    static constexpr const char* ADVERTS_ALREADY_STARTED_MESSAGE =
        "Initialise must be called before the AdvertHelper is initialised";
    static constexpr const char* ALREADY_INITIALISED_MESSAGE = "Already initialised";
    static constexpr const char* SOCIAL_NOT_INITIALISED_MESSAGE =
        "Facebook is not yet initialised. If this isn't done at all then ignore, otherwise move the "
        "initialisation to before PrivacyHelper.Initialise()";

    // Throws Kestrova::InvalidOperationError when the advert facade is initialising or initialised,
    // or when already initialised. Tells the social SDK whether advertiser tracking is enabled
    // (TrackingAllowed), or logs an error when it is not initialised.
    static void Initialise();
    static bool IsInitialised();

    // Stored answers (default false).
    static bool GdprComplete();
    static void SetGdprComplete(bool value);
    static bool GdprAgeConfirmed();
    static void SetGdprAgeConfirmed(bool value);
    static bool GdprAcceptedTracking();
    static void SetGdprAcceptedTracking(bool value);
    static bool GdprAcceptedAnalytics();
    static void SetGdprAcceptedAnalytics(bool value);
    static bool CcpaDoNotSell();
    static void SetCcpaDoNotSell(bool value);

    // Derived switches; outside both regimes everything is permitted.
    static bool GdprApplicable();
    static bool CcpaApplicable();
    static bool AgeConfirmed();
    static bool TrackingAllowed();
    static bool AnalyticsAllowed();
    static bool DoNotSell();

    // Tests and the registry's teardown: not initialised (the stored answers stay in the store).
    static void ResetForTests();
};

} // namespace KestrovaHelper
