/*
 * Puts one main-thread interface in front of an advert platform whose callbacks may arrive on
 * other threads. Initialise subscribes to the platform's events; requests and shows wrap the
 * caller's callbacks so that they run from the main thread's queue. Each wrapped callback carries
 * the generation it was made in, and a reset raises that number, so late callbacks of a destroyed
 * platform do nothing. The showing flags keep a rewarded advert and an interstitial from
 * overlapping.
 */
#include "kit/adverts/AdvertHelper.h"

#include "kit/InvalidOperationError.h"
#include "kit/adverts/MediationAdapter.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/queue/ExecutionHelper.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

namespace KestrovaHelper {

namespace {

constexpr const char* PRIVACY_FIRST_MESSAGE = "The PrivacyHelper must be initialised first";
constexpr const char* ALREADY_INITIALISED_MESSAGE = "Already initialised";
constexpr const char* NOT_YET_INITIALISED_MESSAGE = "Not yet initialised";

// Main thread only, except where noted.
struct HelperState {
    std::unique_ptr<AdvertHelper::IPlatform> Platform;
    std::optional<Kestrova::AdvertConfiguration> Configuration;
    bool IsInitialising = false;
    // Raised when the platform accepts a show and lowered by its completion or failure callback,
    // on the main thread.
    bool ShowingRewarded = false;
    bool ShowingInterstitial = false;
    // Work queued before a reset belongs to a platform that is gone: it finds a newer generation
    // and does nothing. Changed under TokenMutex.
    std::atomic<uint64_t> Generation = 0;

    // The subscriptions made in the SDK's context when initialisation completes; the reset
    // withdraws them under the same lock before it destroys the platform.
    std::mutex TokenMutex;
    // Written in the SDK's context and read by the reset, hence guarded by TokenMutex. Zero means
    // no subscription has been made.
    uint64_t RewardedToken = 0;
    uint64_t InterstitialToken = 0;
    uint64_t RevenueToken = 0;
};

HelperState& State()
{
    static HelperState state;
    return state;
}

// Any thread. Runs work on the main thread at the next queue pass, unless a reset came first. Once
// the queue has shut down (the engine is ending) there is no main thread left to run it.
void PostToMain(uint64_t generation, std::function<void()> work)
{
    try {
        // The generation is compared when the work runs, not when it is queued, so a reset between
        // the two still cancels it.
        ExecutionHelper::EnqueueExecution([generation, work = std::move(work)] {
            if (State().Generation == generation)
                work();
        });
    } catch (const Kestrova::InvalidOperationError&) {
    }
}

AdvertHelper::CompleteCallback OnMain(uint64_t generation, std::function<void()> work)
{
    return [generation, work = std::move(work)] { PostToMain(generation, work); };
}

AdvertHelper::FailedCallback OnMainWithError(uint64_t generation, std::function<void(const std::string&)> work)
{
    return [generation, work = std::move(work)](const std::string& error) {
        // The error text is copied into the queued work, since the reference may no longer be
        // valid by the time the queue runs.
        PostToMain(generation, [work, error] { work(error); });
    };
}

void Call(const AdvertHelper::CompleteCallback& callback)
{
    // Callers may leave a callback out; invoking an empty std::function would throw.
    if (callback)
        callback();
}

void Call(const AdvertHelper::FailedCallback& callback, const std::string& error)
{
    if (callback)
        callback(error);
}

} // namespace

void AdvertHelper::SetConfiguration(std::optional<Kestrova::AdvertConfiguration> configuration)
{
    State().Configuration = std::move(configuration);
}

const Kestrova::AdvertConfiguration* AdvertHelper::Configuration()
{
    const auto& configuration = State().Configuration;
    // Points into the stored configuration, so the pointer must not be kept across
    // SetConfiguration or a reset.
    return configuration ? &*configuration : nullptr;
}

void AdvertHelper::SetPlatform(std::unique_ptr<IPlatform> platform)
{
    HelperState& state = State();
    // Looks at the stored pointer instead of calling IsInitialised(), which would create the
    // default adapter just to ask it.
    if (state.IsInitialising || (state.Platform && state.Platform->IsInitialised()))
        throw Kestrova::InvalidOperationError(ALREADY_INITIALISED_MESSAGE);
    state.Platform = std::move(platform);
}

AdvertHelper::IPlatform& AdvertHelper::Platform()
{
    HelperState& state = State();
    // The default adapter is made on first use, and even a plain query such as HasRewarded counts
    // as use. SetPlatform can still replace it until initialisation starts.
    if (!state.Platform)
        state.Platform = std::make_unique<MediationAdapter>();
    return *state.Platform;
}

bool AdvertHelper::Initialise(const std::string& bannerId, const std::string& interstitialId,
                              const std::string& rewardedId, CompleteCallback onComplete)
{
    // The queue is activated first because every callback set up below is delivered through it.
    ExecutionHelper::Activate();
    if (!PrivacyHelper::IsInitialised())
        throw Kestrova::InvalidOperationError(PRIVACY_FIRST_MESSAGE);
    HelperState& state = State();
    if (state.IsInitialising || IsInitialised())
        throw Kestrova::InvalidOperationError(ALREADY_INITIALISED_MESSAGE);

    std::string banner = bannerId;
    std::string interstitial = interstitialId;
    std::string rewarded = rewardedId;
    if (const Kestrova::AdvertConfiguration* configuration = Configuration()) {
        const Kestrova::AdvertConfiguration::IdSet& ids = configuration->CurrentIdSet();
        // An identifier passed by the caller wins over the configured one, each on its own: a
        // caller may give just the rewarded one and take the other two from the configuration.
        if (banner.empty())
            banner = ids.bannerId;
        if (interstitial.empty())
            interstitial = ids.interstitialId;
        if (rewarded.empty())
            rewarded = ids.rewardedId;
    }

    IPlatform& platform = Platform();
    const uint64_t generation = state.Generation;
    // Set before the platform starts, as its completion may arrive on another thread at once. The
    // flag is lowered only by queued work, so the two writes cannot cross.
    state.IsInitialising = true;
    // Runs in the SDK's context: from now on the platform's events reach the main thread. A reset
    // that came first has withdrawn (or is about to destroy) the platform: then nothing is done.
    auto completion = [generation, platform = &platform, onComplete = std::move(onComplete)] {
        HelperState& shared = State();
        {
            // The generation check and the three subscriptions form one step under the lock.
            // Either the reset comes later and finds all the tokens, or it came first and nothing
            // is subscribed.
            const std::lock_guard lock(shared.TokenMutex);
            if (shared.Generation != generation)
                return;
            shared.RewardedToken = platform->SubscribeRewardedAvailabilityHasChanged(
                [generation] { PostToMain(generation, [] { RewardedAvailabilityHasChanged.Invoke(); }); });
            shared.InterstitialToken = platform->SubscribeInterstitialAvailabilityHasChanged(
                [generation] { PostToMain(generation, [] { InterstitialAvailabilityHasChanged.Invoke(); }); });
            shared.RevenueToken = platform->SubscribeAdvertRevenueHasPaid([generation](const RevenueData& revenue) {
                // Revenue is captured by value because the platform's reference need not outlive
                // this call.
                PostToMain(generation, [revenue] { AdvertRevenueHasPaid.Invoke(revenue); });
            });
        }
        // The flag falls just before onComplete on the main thread, so the callback already sees
        // initialisation as finished.
        PostToMain(generation, [onComplete] {
            State().IsInitialising = false;
            Call(onComplete);
        });
    };
    const bool started = platform.Initialise(banner, interstitial, rewarded, std::move(completion));
    // Without this, a refused start would leave the flag up, and SetPlatform and any later
    // Initialise would throw.
    if (!started)
        state.IsInitialising = false;
    return started;
}

bool AdvertHelper::IsInitialising() { return State().IsInitialising; }

bool AdvertHelper::IsInitialised() { return Platform().IsInitialised(); }

bool AdvertHelper::HasRewarded() { return Platform().HasRewarded(); }

bool AdvertHelper::HasInterstitial() { return Platform().HasInterstitial(); }

bool AdvertHelper::HasBanner() { return Platform().HasBanner(); }

bool AdvertHelper::BannerVisible() { return Platform().BannerVisible(); }

std::optional<bool> AdvertHelper::GdprApplicable()
{
    // An empty result means "not known yet" and is distinct from false, which is an answer from
    // the platform.
    if (!IsInitialised())
        return std::nullopt;
    return Platform().GdprApplicable();
}

bool AdvertHelper::ShowingRewarded() { return State().ShowingRewarded; }

bool AdvertHelper::ShowingInterstitial() { return State().ShowingInterstitial; }

void AdvertHelper::UpdateConsent()
{
    // Unlike the request and show methods, which return false when called too early, this throws,
    // so lost consent settings do not go unnoticed.
    if (!IsInitialised())
        throw Kestrova::InvalidOperationError(NOT_YET_INITIALISED_MESSAGE);
    IPlatform& platform = Platform();
    platform.AgeConfirmed(PrivacyHelper::AgeConfirmed());
    platform.TrackingAllowed(PrivacyHelper::TrackingAllowed());
    platform.DoNotSell(PrivacyHelper::DoNotSell());
}

bool AdvertHelper::RequestRewarded(CompleteCallback onComplete, FailedCallback onFailed)
{
    const HelperState& state = State();
    // Refused while an advert is already loaded or one of the same kind is on screen. On false,
    // neither callback is called.
    if (!IsInitialised() || HasRewarded() || state.ShowingRewarded)
        return false;
    const uint64_t generation = state.Generation;
    return Platform().RequestRewarded(
        OnMain(generation, [onComplete = std::move(onComplete)] { Call(onComplete); }),
        OnMainWithError(generation, [onFailed = std::move(onFailed)](const std::string& error) { Call(onFailed, error); }));
}

bool AdvertHelper::RequestInterstitial(CompleteCallback onComplete, FailedCallback onFailed)
{
    const HelperState& state = State();
    if (!IsInitialised() || HasInterstitial() || state.ShowingInterstitial)
        return false;
    const uint64_t generation = state.Generation;
    return Platform().RequestInterstitial(
        OnMain(generation, [onComplete = std::move(onComplete)] { Call(onComplete); }),
        OnMainWithError(generation, [onFailed = std::move(onFailed)](const std::string& error) { Call(onFailed, error); }));
}

bool AdvertHelper::RequestBanner(Kestrova::BannerPosition position, CompleteCallback onComplete, FailedCallback onFailed)
{
    if (!IsInitialised() || HasBanner())
        return false;
    const uint64_t generation = State().Generation;
    return Platform().RequestBanner(
        position, OnMain(generation, [onComplete = std::move(onComplete)] { Call(onComplete); }),
        OnMainWithError(generation, [onFailed = std::move(onFailed)](const std::string& error) { Call(onFailed, error); }));
}

bool AdvertHelper::ShowRewarded(CompleteCallback onComplete, FailedCallback onFailed, RewardCallback onReward)
{
    HelperState& state = State();
    // Both showing flags are tested here and in ShowInterstitial, so only one full-screen advert
    // can be up at a time.
    if (!IsInitialised() || !HasRewarded() || state.ShowingRewarded || state.ShowingInterstitial)
        return false;
    const uint64_t generation = state.Generation;
    RewardCallback reward;
    // Without a reward callback the platform gets an empty function, not a wrapper around nothing.
    if (onReward)
        reward = [generation, onReward = std::move(onReward)](const std::string& label, double amount) {
            PostToMain(generation, [onReward, label, amount] { onReward(label, amount); });
        };
    const bool accepted = Platform().ShowRewarded(OnMain(generation,
                                                         [onComplete = std::move(onComplete)] {
                                                             // Lowered before the callback runs, so the callback
                                                             // itself may request or show the next advert; with
                                                             // the flag still up, both would be refused.
                                                             State().ShowingRewarded = false;
                                                             Call(onComplete);
                                                         }),
                                                  OnMainWithError(generation,
                                                                  [onFailed = std::move(onFailed)](const std::string& error) {
                                                                      State().ShowingRewarded = false;
                                                                      Call(onFailed, error);
                                                                  }),
                                                  std::move(reward));
    if (!accepted)
        return false;
    // Raising the flag after the call is early enough: even a completion reported during
    // ShowRewarded lowers it only at a later queue pass. A refused show never raises it.
    state.ShowingRewarded = true;
    return true;
}

bool AdvertHelper::ShowInterstitial(CompleteCallback onComplete, FailedCallback onFailed)
{
    HelperState& state = State();
    if (!IsInitialised() || !HasInterstitial() || state.ShowingRewarded || state.ShowingInterstitial)
        return false;
    const uint64_t generation = state.Generation;
    const bool accepted = Platform().ShowInterstitial(
        OnMain(generation,
               [onComplete = std::move(onComplete)] {
                   // As with rewarded adverts, the flag falls first, which lets onComplete request
                   // the next interstitial straight away.
                   State().ShowingInterstitial = false;
                   Call(onComplete);
               }),
        OnMainWithError(generation, [onFailed = std::move(onFailed)](const std::string& error) {
            State().ShowingInterstitial = false;
            Call(onFailed, error);
        }));
    if (!accepted)
        return false;
    state.ShowingInterstitial = true;
    return true;
}

bool AdvertHelper::ShowBanner()
{
    if (!IsInitialised() || !HasBanner())
        return false;
    return Platform().ShowBanner();
}

bool AdvertHelper::HideBanner()
{
    if (!IsInitialised() || !HasBanner())
        return false;
    return Platform().HideBanner();
}

void AdvertHelper::ShowDebugger()
{
    if (IsInitialised())
        Platform().ShowDebugger();
}

void AdvertHelper::ResetForTests()
{
    HelperState& state = State();
    {
        const std::lock_guard lock(state.TokenMutex);
        // Raised under the lock before unsubscribing: a completion waiting for the lock then sees
        // the new number and does not subscribe to a platform about to be destroyed.
        ++state.Generation;
        if (state.Platform) {
            // The tokens are still zero if initialisation never completed, so a platform must
            // accept zero here.
            state.Platform->UnsubscribeRewardedAvailabilityHasChanged(state.RewardedToken);
            state.Platform->UnsubscribeInterstitialAvailabilityHasChanged(state.InterstitialToken);
            state.Platform->UnsubscribeAdvertRevenueHasPaid(state.RevenueToken);
        }
        state.RewardedToken = state.InterstitialToken = state.RevenueToken = 0;
    }
    // Outside the lock: destroying the default stand-in joins its thread, which may be waiting for it.
    state.Platform.reset();
    state.Configuration.reset();
    // The queued work that would have lowered these flags is cancelled by the new generation, so
    // they are lowered by hand.
    state.IsInitialising = false;
    state.ShowingRewarded = false;
    state.ShowingInterstitial = false;
    // The events are static and outlive the platform; listeners left on them would also hear the
    // next one.
    RewardedAvailabilityHasChanged.Clear();
    InterstitialAvailabilityHasChanged.Clear();
    AdvertRevenueHasPaid.Clear();
}

} // namespace KestrovaHelper
