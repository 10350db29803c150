#pragma once
// The kit's static facade over the advert mediation SDK for rewarded, interstitial and banner
// adverts. It owns the flags that tell whether an advert is on screen and the platform (by
// default a MediationAdapter over the mediation stand-in), re-posts every SDK callback to the
// main-thread queue (ExecutionHelper), and republishes availability and revenue as events.
//
// Called on the main thread: by the kit facade (initialisation, loading passes, banner control,
// consent) and by the game's KestrovaAdManager (rewarded adverts). Every callback handed in runs on
// the main thread, in the queue's pass of the frame after the SDK reported. Out-of-order calls throw
// Kestrova::InvalidOperationError with a fixed message.

#include "engine/Delegate.h"
#include "kit/analytics/RevenueData.h"
#include "kit/facade/KestrovaConfiguration.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace KestrovaHelper {

class AdvertHelper {
public:
    using CompleteCallback = std::function<void()>;
    using FailedCallback = std::function<void(const std::string& error)>;
    using RewardCallback = std::function<void(const std::string& label, double amount)>;

    // What the facade needs of a mediation SDK. Implementations raise their events and call the
    // callbacks in the SDK's context (any thread); AdvertHelper moves them to the main thread.
    class IPlatform {
    public:
        virtual ~IPlatform() = default;

        virtual bool IsInitialised() const = 0;
        virtual bool HasRewarded() const = 0;
        virtual bool HasInterstitial() const = 0;
        virtual bool HasBanner() const = 0;
        virtual bool BannerVisible() const = 0;
        virtual std::optional<bool> GdprApplicable() const = 0;
        virtual void DoNotSell(bool value) = 0;
        virtual void AgeConfirmed(bool value) = 0;
        virtual void TrackingAllowed(bool value) = 0;

        // Each returns a token for the matching unsubscribe (0 for a null listener).
        virtual uint64_t SubscribeRewardedAvailabilityHasChanged(std::function<void()> listener) = 0;
        virtual void UnsubscribeRewardedAvailabilityHasChanged(uint64_t token) = 0;
        virtual uint64_t SubscribeInterstitialAvailabilityHasChanged(std::function<void()> listener) = 0;
        virtual void UnsubscribeInterstitialAvailabilityHasChanged(uint64_t token) = 0;
        virtual uint64_t SubscribeAdvertRevenueHasPaid(std::function<void(const RevenueData&)> listener) = 0;
        virtual void UnsubscribeAdvertRevenueHasPaid(uint64_t token) = 0;

        virtual bool Initialise(const std::string& bannerId, const std::string& interstitialId,
                                const std::string& rewardedId, CompleteCallback onComplete) = 0;
        virtual bool RequestRewarded(CompleteCallback onComplete, FailedCallback onFailed) = 0;
        virtual bool ShowRewarded(CompleteCallback onComplete, FailedCallback onFailed, RewardCallback onReward) = 0;
        virtual bool RequestInterstitial(CompleteCallback onComplete, FailedCallback onFailed) = 0;
        virtual bool ShowInterstitial(CompleteCallback onComplete, FailedCallback onFailed) = 0;
        virtual bool RequestBanner(Kestrova::BannerPosition position, CompleteCallback onComplete,
                                   FailedCallback onFailed) = 0;
        virtual bool ShowBanner() = 0;
        virtual bool HideBanner() = 0;
        virtual bool SetBannerPosition(Kestrova::BannerPosition position) = 0;
        virtual void ShowDebugger() = 0;
    };

    class MediationAdapter;

    AdvertHelper() = delete;

    // Raised on the main thread: rewarded / interstitial availability flipped; an impression paid.
    static inline Eng::Event<> RewardedAvailabilityHasChanged;
    static inline Eng::Event<> InterstitialAvailabilityHasChanged;
    static inline Eng::Event<const RevenueData&> AdvertRevenueHasPaid;

    // The advert section of the kit configuration; empty ids given to Initialise are replaced by
    // its current id set, and its mediationSdkKey is handed to the SDK. Set by whoever loaded the
    // configuration (the facade) before Initialise; without one the ids are used as given.
    static void SetConfiguration(std::optional<Kestrova::AdvertConfiguration> configuration);
    static const Kestrova::AdvertConfiguration* Configuration();

    // Replaces the platform; only before Initialise (else "Already initialised"). Tests hand in a
    // MediationAdapter over their scripted SDK stand-in, or a platform of their own.
    static void SetPlatform(std::unique_ptr<IPlatform> platform);
    // The platform, made on first use: a MediationAdapter over a default stand-in.
    static IPlatform& Platform();

    // Requires the privacy state to be initialised ("The PrivacyHelper must be initialised first")
    // and may be called once ("Already initialised"). Returns whether the platform started.
    static bool Initialise(const std::string& bannerId, const std::string& interstitialId,
                           const std::string& rewardedId, CompleteCallback onComplete);
    static bool IsInitialising();
    static bool IsInitialised();
    static bool HasRewarded();
    static bool HasInterstitial();
    static bool HasBanner();
    static bool BannerVisible();
    // None until initialised, then the platform's answer.
    static std::optional<bool> GdprApplicable();
    static bool ShowingRewarded();
    static bool ShowingInterstitial();

    // Passes the privacy answers to the SDK; "Not yet initialised" before initialisation.
    static void UpdateConsent();

    // False, doing nothing, when not initialised, one of that kind is loaded, or one is showing.
    static bool RequestRewarded(CompleteCallback onComplete = {}, FailedCallback onFailed = {});
    static bool RequestInterstitial(CompleteCallback onComplete = {}, FailedCallback onFailed = {});
    // False when not initialised or a banner is loaded.
    static bool RequestBanner(Kestrova::BannerPosition position, CompleteCallback onComplete = {},
                              FailedCallback onFailed = {});

    // False, calling nothing, when not initialised, nothing of that kind is loaded, or any advert
    // is showing. Otherwise exactly one of onComplete / onFailed follows; onReward may come before.
    static bool ShowRewarded(CompleteCallback onComplete, FailedCallback onFailed, RewardCallback onReward);
    static bool ShowInterstitial(CompleteCallback onComplete, FailedCallback onFailed);

    // Only when initialised and a banner is loaded; else false.
    static bool ShowBanner();
    static bool HideBanner();
    static void ShowDebugger();

    // Back to the state at process start: a fresh default platform, no flags, no listeners, no
    // configuration.
    static void ResetForTests();
};

} // namespace KestrovaHelper
