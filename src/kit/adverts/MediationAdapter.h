#pragma once
// The advert facade's platform on the mediation SDK (Platform::IMediationSdk). It keeps the unit
// ids given at Initialise (an empty id switches that advert kind off), the banner state, the last
// availability it reported and the SDK configuration, and turns the SDK's per-advert
// notifications into one-shot completions. Its events and callbacks are raised in the SDK's
// callback context (the SDK's thread); AdvertHelper moves them to the main thread. State shared
// with that thread sits behind a mutex, and the SDK's listeners hold it by shared pointer, so a
// late notification never reaches a destroyed adapter; the destructor withdraws every listener.

#include "kit/adverts/AdvertHelper.h"

#include <memory>

namespace Platform {
class IMediationSdk;
}

namespace KestrovaHelper {

class AdvertHelper::MediationAdapter final : public AdvertHelper::IPlatform {
public:
    // Over a default stand-in SDK (instant loads and shows, no overlay).
    MediationAdapter();
    // Shared with whoever scripts or presents it (tests, the desktop host).
    explicit MediationAdapter(std::shared_ptr<Platform::IMediationSdk> sdk);
    ~MediationAdapter() override;
    MediationAdapter(const MediationAdapter&) = delete;
    MediationAdapter& operator=(const MediationAdapter&) = delete;

    bool IsInitialised() const override;
    bool HasRewarded() const override;
    bool HasInterstitial() const override;
    bool HasBanner() const override;
    bool BannerVisible() const override;
    // "Not yet initialised" (InvalidOperationError) before the SDK reported its configuration.
    std::optional<bool> GdprApplicable() const override;
    void DoNotSell(bool value) override;
    void AgeConfirmed(bool value) override;
    void TrackingAllowed(bool value) override;

    uint64_t SubscribeRewardedAvailabilityHasChanged(std::function<void()> listener) override;
    void UnsubscribeRewardedAvailabilityHasChanged(uint64_t token) override;
    uint64_t SubscribeInterstitialAvailabilityHasChanged(std::function<void()> listener) override;
    void UnsubscribeInterstitialAvailabilityHasChanged(uint64_t token) override;
    uint64_t SubscribeAdvertRevenueHasPaid(std::function<void(const RevenueData&)> listener) override;
    void UnsubscribeAdvertRevenueHasPaid(uint64_t token) override;

    bool Initialise(const std::string& bannerId, const std::string& interstitialId, const std::string& rewardedId,
                    CompleteCallback onComplete) override;
    bool RequestRewarded(CompleteCallback onComplete, FailedCallback onFailed) override;
    bool ShowRewarded(CompleteCallback onComplete, FailedCallback onFailed, RewardCallback onReward) override;
    bool RequestInterstitial(CompleteCallback onComplete, FailedCallback onFailed) override;
    bool ShowInterstitial(CompleteCallback onComplete, FailedCallback onFailed) override;
    // Throws std::logic_error ("Banner position: <name>: has not been implemented") for a position
    // the SDK has no place for.
    bool RequestBanner(Kestrova::BannerPosition position, CompleteCallback onComplete,
                       FailedCallback onFailed) override;
    bool ShowBanner() override;
    bool HideBanner() override;
    bool SetBannerPosition(Kestrova::BannerPosition position) override;
    void ShowDebugger() override;

    // The SDK it talks to.
    Platform::IMediationSdk& Sdk() { return *m_Sdk; }

    struct State;

private:
    std::shared_ptr<Platform::IMediationSdk> m_Sdk;
    std::shared_ptr<State> m_State;
};

} // namespace KestrovaHelper
