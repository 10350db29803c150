#pragma once
// A headless engine with the advert facade on a MediationAdapter over a scripted mediation
// stand-in (zero delays), the privacy state at its first launch in a region outside both consent
// regimes unless a test says otherwise, and helpers that let the stand-in's thread report and the
// main-thread queue run.

#include "kit/InvalidOperationError.h"
#include "kit/adverts/AdvertHelper.h"
#include "kit/adverts/MediationAdapter.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/privacy/RegionHelper.h"
#include "kit/privacy/ScriptedRegionSource.h"
#include "kit/queue/ExecutionHelper.h"
#include "kit/save/PauseHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "support/HeadlessEngine.h"
#include "vendors/mediation/MediationSdkStandIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KavTest {

class AdvertHelperFixture : public EngineFixture {
protected:
    using AdvertHelper = KestrovaHelper::AdvertHelper;
    using StandIn = Vendors::MediationSdkStandIn;

    static constexpr const char* BANNER_UNIT = "unit-banner";
    static constexpr const char* INTERSTITIAL_UNIT = "unit-interstitial";
    static constexpr const char* REWARDED_UNIT = "unit-rewarded";

    std::shared_ptr<StandIn> Sdk = std::make_shared<StandIn>();
    KestrovaHelper::ScriptedRegionSource Region{std::string("JP")};

    void SetUp() override
    {
        ResetKit();
        AdvertHelper::SetPlatform(std::make_unique<AdvertHelper::MediationAdapter>(Sdk));
    }
    void TearDown() override { ResetKit(); }

    static void ResetKit()
    {
        AdvertHelper::ResetForTests();
        KestrovaHelper::PrivacyHelper::ResetForTests();
        KestrovaHelper::ExecutionHelper::ResetForTests();
        KestrovaHelper::SaveGameHelper::ResetForTests();
        KestrovaHelper::PauseHelper::ResetForTests();
    }

    // Every notification due so far has been raised; then frames run what they queued, and what
    // that work asked of the stand-in in turn.
    void Settle(int rounds = 3)
    {
        for (int i = 0; i < rounds; ++i) {
            ASSERT_TRUE(Sdk->WaitForIdle());
            Frames(1);
        }
    }

    // Privacy first, then the facade with the given ids; settled.
    void InitialiseAdverts(const std::string& banner = BANNER_UNIT, const std::string& interstitial = INTERSTITIAL_UNIT,
                           const std::string& rewarded = REWARDED_UNIT)
    {
        KestrovaHelper::PrivacyHelper::Initialise();
        ASSERT_TRUE(AdvertHelper::Initialise(banner, interstitial, rewarded, {}));
        Settle();
        ASSERT_TRUE(AdvertHelper::IsInitialised());
    }

    void LoadRewarded()
    {
        ASSERT_TRUE(AdvertHelper::RequestRewarded());
        Settle();
        ASSERT_TRUE(AdvertHelper::HasRewarded());
    }
    void LoadInterstitial()
    {
        ASSERT_TRUE(AdvertHelper::RequestInterstitial());
        Settle();
        ASSERT_TRUE(AdvertHelper::HasInterstitial());
    }

    template <class F>
    static std::string InvalidOperationMessage(F&& what)
    {
        try {
            what();
        } catch (const Kestrova::InvalidOperationError& error) {
            return error.what();
        }
        return "<nothing thrown>";
    }

private:
    KestrovaHelper::ScopedRegionSource m_RegionScope{Region};
};

} // namespace KavTest
