#pragma once
// Rewarded adverts for run tests, through the real advert kit: the kit's advert facade runs on its
// default mediation stand-in, which the test scripts (show outcome, held shows). Whether the kit's
// own start-up brought the facade up or not, ReadyRewardedAdvert leaves it initialised with one
// rewarded advert loaded; SettleAdverts lets the stand-in's notifications reach the main thread.

#include "kit/adverts/AdvertHelper.h"
#include "kit/adverts/MediationAdapter.h"
#include "kit/facade/KestrovaConfiguration.h"
#include "kit/facade/Ravelkit.h"
#include "kit/privacy/PrivacyHelper.h"
#include "support/HeadlessEngine.h"
#include "vendors/mediation/MediationSdkStandIn.h"

#include <gtest/gtest.h>

namespace KavTest {

// The kit configuration's advert section for tests: one unit of each kind.
inline Kestrova::AdvertConfiguration TestAdvertConfiguration()
{
    Kestrova::AdvertConfiguration configuration;
    configuration.androidIdSet = {"test-banner", "test-interstitial", "test-rewarded", ""};
    configuration.iosIdSet = configuration.androidIdSet;
    return configuration;
}

// Before the run starts: the kit's start-up, if it runs, uses the test units.
inline void UseTestAdvertUnits()
{
    Kestrova::KestrovaConfiguration configuration;
    configuration.AdvertConfiguration = TestAdvertConfiguration();
    Kestrova::Ravelkit::SetConfiguration(configuration);
}

// The stand-in behind the facade's default platform.
inline Vendors::MediationSdkStandIn& AdvertStandIn()
{
    auto& adapter = dynamic_cast<KestrovaHelper::AdvertHelper::MediationAdapter&>(KestrovaHelper::AdvertHelper::Platform());
    return dynamic_cast<Vendors::MediationSdkStandIn&>(adapter.Sdk());
}

// A few rounds of: every notification due has been raised, then a frame runs the queue.
inline void SettleAdverts(HeadlessEngine& headless, int rounds = 4)
{
    for (int i = 0; i < rounds; ++i) {
        EXPECT_TRUE(AdvertStandIn().WaitForIdle());
        headless.Frames(1);
    }
}

inline void ReadyRewardedAdvert(HeadlessEngine& headless)
{
    using KestrovaHelper::AdvertHelper;
    using KestrovaHelper::PrivacyHelper;
    if (!AdvertHelper::IsInitialising() && !AdvertHelper::IsInitialised()) {
        if (!AdvertHelper::Configuration())
            AdvertHelper::SetConfiguration(TestAdvertConfiguration());
        if (!PrivacyHelper::IsInitialised())
            PrivacyHelper::Initialise();
        AdvertHelper::Initialise({}, {}, {}, {});
    }
    SettleAdverts(headless);
    ASSERT_TRUE(AdvertHelper::IsInitialised());
    AdvertHelper::RequestRewarded();
    SettleAdverts(headless);
    ASSERT_TRUE(AdvertHelper::HasRewarded()) << "the kit was started without a rewarded advert unit";
}

} // namespace KavTest
