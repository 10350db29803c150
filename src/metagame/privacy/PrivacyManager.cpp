/*
 * Forwards each privacy question to the kit's helper at the moment of the call and keeps no copy
 * of the answer here.
 */
#include "metagame/privacy/PrivacyManager.h"

#include "kit/privacy/PrivacyHelper.h"

namespace Kav::Metagame::Privacy {

bool PrivacyManager::AnalyticsAllowed() const { return KestrovaHelper::PrivacyHelper::AnalyticsAllowed(); }

bool PrivacyManager::TrackingAllowed() const { return KestrovaHelper::PrivacyHelper::TrackingAllowed(); }

bool PrivacyManager::DoNotSell() const { return KestrovaHelper::PrivacyHelper::DoNotSell(); }

} // namespace Kav::Metagame::Privacy
