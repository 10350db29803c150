/*
 * Stores the player's privacy answers and derives from them, together with the region, what the
 * other layers may do. A stored answer reads false until it is set; a derived switch consults its
 * answer when the regime applies and otherwise returns the permissive value. Initialise hands the
 * tracking switch to the social SDK and has to run before the adverts start.
 */
#include "kit/privacy/PrivacyHelper.h"

#include "engine/Log.h"
#include "kit/InvalidOperationError.h"
#include "kit/adverts/AdvertHelper.h"
#include "kit/privacy/RegionHelper.h"
#include "kit/privacy/SocialPlatform.h"
#include "kit/save/SaveGameHelper.h"

namespace KestrovaHelper {

namespace {

bool g_Initialised = false;

} // namespace

void PrivacyHelper::Initialise()
{
    // Both checks come before any change, so a call that throws leaves the SDK and the flag as
    // they were.
    if (AdvertHelper::IsInitialising() || AdvertHelper::IsInitialised())
        throw Kestrova::InvalidOperationError(ADVERTS_ALREADY_STARTED_MESSAGE);
    if (g_Initialised)
        throw Kestrova::InvalidOperationError(ALREADY_INITIALISED_MESSAGE);
    // A missing SDK and one not yet started both end in the error log, and neither stops the
    // initialisation.
    Platform::ISocialSdk* social = SocialPlatform::SocialSdk();
    if (social && social->IsInitialized())
        social->SetAdvertiserTrackingEnabled(TrackingAllowed());
    else
        Eng::Log::Error(SOCIAL_NOT_INITIALISED_MESSAGE);
    g_Initialised = true;
}

bool PrivacyHelper::IsInitialised() { return g_Initialised; }

bool PrivacyHelper::GdprComplete() { return SaveGameHelper::GetBoolean(GDPR_COMPLETE_KEY, false); }
void PrivacyHelper::SetGdprComplete(bool value) { SaveGameHelper::SetBoolean(GDPR_COMPLETE_KEY, value); }
bool PrivacyHelper::GdprAgeConfirmed() { return SaveGameHelper::GetBoolean(GDPR_AGE_CONFIRMED_KEY, false); }
void PrivacyHelper::SetGdprAgeConfirmed(bool value) { SaveGameHelper::SetBoolean(GDPR_AGE_CONFIRMED_KEY, value); }
bool PrivacyHelper::GdprAcceptedTracking() { return SaveGameHelper::GetBoolean(GDPR_ACCEPTED_TRACKING_KEY, false); }
void PrivacyHelper::SetGdprAcceptedTracking(bool value)
{
    SaveGameHelper::SetBoolean(GDPR_ACCEPTED_TRACKING_KEY, value);
}
bool PrivacyHelper::GdprAcceptedAnalytics() { return SaveGameHelper::GetBoolean(GDPR_ACCEPTED_ANALYTICS_KEY, false); }
void PrivacyHelper::SetGdprAcceptedAnalytics(bool value)
{
    SaveGameHelper::SetBoolean(GDPR_ACCEPTED_ANALYTICS_KEY, value);
}
bool PrivacyHelper::CcpaDoNotSell() { return SaveGameHelper::GetBoolean(CCPA_DO_NOT_SELL_KEY, false); }
void PrivacyHelper::SetCcpaDoNotSell(bool value) { SaveGameHelper::SetBoolean(CCPA_DO_NOT_SELL_KEY, value); }

bool PrivacyHelper::GdprApplicable() { return RegionHelper::IsGdprRegion(RegionHelper::Region()); }

// A region in both sets counts as GDPR, so the two regimes never apply together.
bool PrivacyHelper::CcpaApplicable()
{
    const std::string region = RegionHelper::Region();
    return !RegionHelper::IsGdprRegion(region) && RegionHelper::IsCcpaRegion(region);
}

bool PrivacyHelper::AgeConfirmed() { return GdprApplicable() ? GdprAgeConfirmed() : true; }
// In a GDPR region with nothing stored this is false; elsewhere it is true even if a refusal is
// stored.
bool PrivacyHelper::TrackingAllowed() { return GdprApplicable() ? GdprAcceptedTracking() : true; }
bool PrivacyHelper::AnalyticsAllowed() { return GdprApplicable() ? GdprAcceptedAnalytics() : true; }
bool PrivacyHelper::DoNotSell() { return CcpaApplicable() ? CcpaDoNotSell() : false; }

void PrivacyHelper::ResetForTests() { g_Initialised = false; }

} // namespace KestrovaHelper
