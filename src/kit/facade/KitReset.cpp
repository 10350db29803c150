/*
 * Calls each service's own reset in a fixed order, users before the things they use. Nothing is
 * caught here, so an exception from one reset would leave the later ones undone. A new service
 * belongs above whatever it depends on.
 */
#include "kit/facade/KitReset.h"

#include "kit/ab/AbHelper.h"
#include "kit/adverts/AdvertHelper.h"
#include "kit/analytics/AnalyticsHelper.h"
#include "kit/facade/Ravelkit.h"
#include "kit/offline/OfflineHelper.h"
#include "kit/privacy/AdvertisingIdentifierHelper.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/queue/ExecutionHelper.h"
#include "kit/rate/RatePopup.h"
#include "kit/save/PauseHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "kit/survey/SurveyHelper.h"
#include "kit/ui/KestrovaUiText.h"
#include "kit/util/ApplicationHelper.h"
#include "kit/util/InitialiserHelper.h"
#include "kit/util/VersionHelper.h"
#include "kit/webview/WebView.h"
#include "vendors/analytics/AnalyticsVendors.h"

namespace Kestrova {

void KitReset::ResetAll()
{
    // The facade first: it holds subscriptions to the services below.
    Ravelkit::ResetForTests();
    // Joins the advert stand-in's threads before the queue they post to goes.
    KestrovaHelper::AdvertHelper::ResetForTests();
    KestrovaHelper::AnalyticsHelper::ResetForTests();
    // After the analytics facade, whose sinks work on top of the vendor SDKs.
    Vendors::AnalyticsVendors::ResetForTests();
    KestrovaHelper::AbHelper::ResetForTests();
    KestrovaHelper::OfflineHelper::ResetForTests();
    KestrovaHelper::SurveyHelper::ResetForTests();
    KestrovaHelper::WebView::ResetForTests();
    KestrovaHelper::PrivacyHelper::ResetForTests();
    KestrovaHelper::AdvertisingIdentifierHelper::ResetForTests();
    KestrovaUi::RatePopup::ResetForTests();
    KestrovaUi::KestrovaUiText::ResetForTests();
    KestrovaHelper::InitialiserHelper::ResetForTests();
    KestrovaHelper::ApplicationHelper::ResetForTests();
    KestrovaHelper::VersionHelper::ResetForTests();
    // The facade keeps its survey day and count through this store, so the store is reset after
    // it.
    KestrovaHelper::SaveGameHelper::ResetForTests();
    KestrovaHelper::PauseHelper::ResetForTests();
    // Last, so that a service above can still reach the main-thread queue while it shuts down.
    KestrovaHelper::ExecutionHelper::ResetForTests();
}

} // namespace Kestrova
