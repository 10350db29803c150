#pragma once
// A headless engine with the kit's analytics facade over fresh back-end stand-ins, in a
// data-protection region so that the stored analytics answer decides the consent. The
// app-analytics back end answers its dependency check at once (on its own thread); tests that
// need the answer wait for it and run the frame that hands it to the main thread.

#include "kit/analytics/AnalyticsHelper.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/privacy/RegionHelper.h"
#include "kit/privacy/ScriptedRegionSource.h"
#include "kit/queue/ExecutionHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "support/HeadlessEngine.h"
#include "vendors/analytics/AnalyticsVendors.h"

#include <chrono>
#include <string>
#include <vector>

namespace KavTest {

class AnalyticsHelperFixture : public EngineFixture {
protected:
    static constexpr std::chrono::seconds ANSWER_TIMEOUT{10};

    KestrovaHelper::ScriptedRegionSource Region{std::string("GB")};
    KestrovaHelper::ScopedRegionSource RegionScope{Region};

    AnalyticsHelperFixture()
    {
        ResetKit();
        AppAnalytics()->SetDependencyDelay(std::chrono::milliseconds(0));
    }
    ~AnalyticsHelperFixture() override { ResetKit(); }

    static void ResetKit()
    {
        KestrovaHelper::AnalyticsHelper::ResetForTests();
        Vendors::AnalyticsVendors::ResetForTests();
        KestrovaHelper::ExecutionHelper::ResetForTests();
        KestrovaHelper::PrivacyHelper::ResetForTests();
        KestrovaHelper::SaveGameHelper::ResetForTests();
    }

    static std::shared_ptr<Vendors::AttributionSdk> Attribution() { return Vendors::AnalyticsVendors::Attribution(); }
    static std::shared_ptr<Vendors::AppAnalyticsBackEnd> AppAnalytics()
    {
        return Vendors::AnalyticsVendors::AppAnalytics();
    }
    static std::shared_ptr<Vendors::GameAnalyticsSdk> GameAnalytics()
    {
        return Vendors::AnalyticsVendors::GameAnalytics();
    }

    // The player's stored answer; the region makes it the one that counts.
    static void SetAnalyticsAccepted(bool accepted) { KestrovaHelper::PrivacyHelper::SetGdprAcceptedAnalytics(accepted); }

    void ApplyConsent(bool accepted)
    {
        SetAnalyticsAccepted(accepted);
        KestrovaHelper::AnalyticsHelper::UpdateConsent();
    }

    // The dependency answer has come and the main thread has taken it over.
    void TakeDependencyAnswer()
    {
        ASSERT_TRUE(AppAnalytics()->WaitForPendingAnswers(ANSWER_TIMEOUT));
        Frames(1);
    }
};

} // namespace KavTest
