#pragma once
// A headless engine with the kit facade on its persistent object, over a scripted advert platform
// that records every request and holds each completion until the test releases it, the kit's
// analytics over fresh back-end stand-ins, a scripted OS and a region outside both consent
// regimes (so no consent screen waits) unless a test picks another. The facade's start-up steps
// are recorded in order. Every kit service is reset before and after each test.

#include "engine/Engine.h"
#include "kit/adverts/AdvertHelper.h"
#include "kit/facade/KestrovaConfiguration.h"
#include "kit/facade/KitReset.h"
#include "kit/facade/Ravelkit.h"
#include "kit/privacy/RegionHelper.h"
#include "kit/privacy/ScriptedRegionSource.h"
#include "kit/queue/ExecutionHelper.h"
#include "kit/util/OsPlatform.h"
#include "support/HeadlessEngine.h"
#include "vendors/analytics/AnalyticsVendors.h"
#include "vendors/os/ScriptedOs.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KavTest {

// The advert SDK as the facade sees it, scripted: loads finish when the test says so.
class ScriptedAdvertPlatform final : public KestrovaHelper::AdvertHelper::IPlatform {
public:
    using CompleteCallback = KestrovaHelper::AdvertHelper::CompleteCallback;
    using FailedCallback = KestrovaHelper::AdvertHelper::FailedCallback;
    using RewardCallback = KestrovaHelper::AdvertHelper::RewardCallback;

    // What the test scripts and reads; the facade only reaches it through AdvertHelper.
    struct Script {
        bool InitialiseStarts = true;
        bool HoldInitialisation = false;
        bool Rewarded = false;
        bool Interstitial = false;
        bool Banner = false;
        bool BannerShown = false;
        int Initialisations = 0;
        int BannerRequests = 0;
        int RewardedRequests = 0;
        int InterstitialRequests = 0;
        int BannerHides = 0;
        int BannerShows = 0;
        int ConsentUpdates = 0;
        std::function<void()> OnInitialise;
        CompleteCallback PendingInitialisation;
        CompleteCallback PendingBannerLoad;
        CompleteCallback PendingShowComplete;
        FailedCallback PendingShowFailed;
    };

    explicit ScriptedAdvertPlatform(std::shared_ptr<Script> script) : m_Script(std::move(script)) {}

    bool IsInitialised() const override { return m_Initialised; }
    bool HasRewarded() const override { return m_Script->Rewarded; }
    bool HasInterstitial() const override { return m_Script->Interstitial; }
    bool HasBanner() const override { return m_Script->Banner; }
    bool BannerVisible() const override { return m_Script->Banner && m_Script->BannerShown; }
    std::optional<bool> GdprApplicable() const override { return false; }
    void DoNotSell(bool) override { ++m_Script->ConsentUpdates; }
    void AgeConfirmed(bool) override {}
    void TrackingAllowed(bool) override {}

    uint64_t SubscribeRewardedAvailabilityHasChanged(std::function<void()>) override { return 0; }
    void UnsubscribeRewardedAvailabilityHasChanged(uint64_t) override {}
    uint64_t SubscribeInterstitialAvailabilityHasChanged(std::function<void()>) override { return 0; }
    void UnsubscribeInterstitialAvailabilityHasChanged(uint64_t) override {}
    uint64_t SubscribeAdvertRevenueHasPaid(std::function<void(const KestrovaHelper::RevenueData&)> listener) override
    {
        m_Revenue = std::move(listener);
        return 1;
    }
    void UnsubscribeAdvertRevenueHasPaid(uint64_t) override { m_Revenue = nullptr; }

    bool Initialise(const std::string&, const std::string&, const std::string&, CompleteCallback onComplete) override
    {
        ++m_Script->Initialisations;
        if (m_Script->OnInitialise)
            m_Script->OnInitialise();
        if (!m_Script->InitialiseStarts)
            return false;
        m_Script->PendingInitialisation = [this, onComplete] {
            m_Initialised = true;
            if (onComplete)
                onComplete();
        };
        if (!m_Script->HoldInitialisation)
            CompleteInitialisation();
        return true;
    }
    void CompleteInitialisation()
    {
        if (auto pending = std::exchange(m_Script->PendingInitialisation, nullptr))
            pending();
    }
    bool RequestRewarded(CompleteCallback, FailedCallback) override
    {
        ++m_Script->RewardedRequests;
        return true;
    }
    bool ShowRewarded(CompleteCallback onComplete, FailedCallback onFailed, RewardCallback) override
    {
        m_Script->PendingShowComplete = std::move(onComplete);
        m_Script->PendingShowFailed = std::move(onFailed);
        return true;
    }
    bool RequestInterstitial(CompleteCallback, FailedCallback) override
    {
        ++m_Script->InterstitialRequests;
        return true;
    }
    bool ShowInterstitial(CompleteCallback onComplete, FailedCallback onFailed) override
    {
        m_Script->PendingShowComplete = std::move(onComplete);
        m_Script->PendingShowFailed = std::move(onFailed);
        return true;
    }
    bool RequestBanner(Kestrova::BannerPosition, CompleteCallback onComplete, FailedCallback) override
    {
        ++m_Script->BannerRequests;
        m_Script->PendingBannerLoad = [this, onComplete] {
            m_Script->Banner = true;
            // A fresh banner appears on screen unless it is hidden.
            m_Script->BannerShown = true;
            if (onComplete)
                onComplete();
        };
        return true;
    }
    bool ShowBanner() override
    {
        ++m_Script->BannerShows;
        m_Script->BannerShown = true;
        return true;
    }
    bool HideBanner() override
    {
        ++m_Script->BannerHides;
        m_Script->BannerShown = false;
        return true;
    }
    bool SetBannerPosition(Kestrova::BannerPosition) override { return true; }
    void ShowDebugger() override {}

    void PayRevenue(const KestrovaHelper::RevenueData& revenue)
    {
        if (m_Revenue)
            m_Revenue(revenue);
    }

private:
    std::shared_ptr<Script> m_Script;
    bool m_Initialised = false;
    std::function<void(const KestrovaHelper::RevenueData&)> m_Revenue;
};

class RavelkitFixture : public EngineFixture {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    Vendors::ScriptedOs Os;
    KestrovaHelper::ScopedOs OsScope{Os};
    // Outside both consent regimes: nothing waits for the player.
    KestrovaHelper::ScriptedRegionSource Region{std::string("JP")};
    KestrovaHelper::ScopedRegionSource RegionScope{Region};
    std::shared_ptr<ScriptedAdvertPlatform::Script> Adverts = std::make_shared<ScriptedAdvertPlatform::Script>();
    ScriptedAdvertPlatform* AdvertPlatform = nullptr;
    Kestrova::KestrovaConfiguration Configuration;
    std::vector<std::string> Steps;

    RavelkitFixture()
    {
        Kestrova::KitReset::ResetAll();
        Vendors::AnalyticsVendors::AppAnalytics()->SetDependencyDelay(std::chrono::milliseconds(0));
        auto platform = std::make_unique<ScriptedAdvertPlatform>(Adverts);
        AdvertPlatform = platform.get();
        KestrovaHelper::AdvertHelper::SetPlatform(std::move(platform));
        Kestrova::Ravelkit::SetStepRecorder([this](std::string_view step) { Steps.emplace_back(step); });
        // No screens: these tests are about the facade; the screens have their own.
        Configuration.RavelkitConfiguration.privacyScreen.clear();
        Configuration.RavelkitConfiguration.ratePopup.clear();
    }
    ~RavelkitFixture() override { Kestrova::KitReset::ResetAll(); }

    Kestrova::RavelkitConfiguration& Section() { return Configuration.RavelkitConfiguration; }

    // Hands the configuration over, creates the facade and runs its first frame (Start).
    void StartKit()
    {
        Kestrova::Ravelkit::SetConfiguration(Configuration);
        Kestrova::Ravelkit::Create();
        Frames(1);
    }
    // Start-up plus the frames that hand the SDKs' answers to the main thread.
    void StartKitAndSettle()
    {
        StartKit();
        Frames(3);
    }
};

} // namespace KavTest
