/*
 * Drives the mediation SDK by listening to its notifications. Initialise has to come first: it
 * stores the ad units, without which requests are refused, and adds the permanent listeners that
 * turn load and display events into availability changes and revenue records. A request or show
 * then registers a one-shot listener set for its ad unit before calling the SDK, and the first
 * matching outcome withdraws that set and reports to the caller. The listeners share one State,
 * whose Mutex is released before the SDK is called or a callback or event runs. The destructor
 * withdraws the sets that are still listening.
 */
#include "kit/adverts/MediationAdapter.h"

#include "kit/InvalidOperationError.h"
#include "platform/Mediation.h"
#include "vendors/mediation/MediationSdkStandIn.h"

#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace KestrovaHelper {

namespace {

constexpr const char* NOT_YET_INITIALISED_MESSAGE = "Not yet initialised";
constexpr const char* ADVERT_PLATFORM_NAME = "AppLovin";
constexpr const char* REVENUE_CURRENCY = "USD";

// Listeners added to SDK notifications that are withdrawn together, once: by the first one-shot
// listener that fires, or by the adapter's destructor. Listeners added after the withdrawal are
// withdrawn at once, so a notification that fires while the set is still being built leaves none
// behind.
class Subscriptions {
public:
    // The notification is kept by reference in the remover, so it must outlive this set or at
    // least its withdrawal. Here the notifications belong to the SDK object, which the adapter
    // holds until after its destructor has withdrawn everything.
    template <class... Args, class F>
    void Add(Platform::SdkNotification<Args...>& notification, F listener)
    {
        const uint64_t token = notification.Add(std::move(listener));
        const std::lock_guard lock(m_Mutex);
        // The listener is live as soon as it is added, so another thread may fire it and withdraw
        // the set before the lock is taken. m_Removers has then already been emptied, and this is
        // the last place that knows the token.
        if (m_Withdrawn) {
            notification.Remove(token);
            return;
        }
        m_Removers.emplace_back([&notification, token] { notification.Remove(token); });
    }

    // True for the first caller only.
    bool Withdraw()
    {
        std::vector<std::function<void()>> removers;
        {
            const std::lock_guard lock(m_Mutex);
            if (m_Withdrawn)
                return false;
            m_Withdrawn = true;
            removers.swap(m_Removers);
        }
        // Run after the lock is released, so a remover that leads back into this set does not
        // block on m_Mutex.
        for (const auto& remove : removers)
            remove();
        return true;
    }

    bool IsWithdrawn() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Withdrawn;
    }

private:
    mutable std::mutex m_Mutex;
    bool m_Withdrawn = false;
    std::vector<std::function<void()>> m_Removers;
};

// A value outside the two cases throws rather than falling back to a position: a cast 7 gives
// "Banner position: 7: has not been implemented".
Platform::e_MediationBannerPosition MapBannerPosition(Kestrova::BannerPosition position)
{
    switch (position) {
    case Kestrova::BannerPosition::Top: return Platform::e_MediationBannerPosition::TopCenter;
    case Kestrova::BannerPosition::Bottom: return Platform::e_MediationBannerPosition::BottomCenter;
    }
    throw std::logic_error("Banner position: " + std::to_string(static_cast<int32_t>(position)) +
                           ": has not been implemented");
}

} // namespace

// Held by shared_ptr from the adapter and from the listeners that need it, so a listener still
// running on an SDK thread while the adapter is destroyed keeps valid data. Mutex guards the plain
// fields and the Listeners vector; the three notifications are raised without it.
struct AdvertHelper::MediationAdapter::State {
    mutable std::mutex Mutex;
    // An empty ad unit means that kind is not in use: its Has method answers false and its
    // requests are refused without calling the SDK.
    std::string BannerAdUnit;
    std::string InterstitialAdUnit;
    std::string RewardedAdUnit;
    // Empty until the SDK reports that it has initialised; its presence is what IsInitialised
    // tests.
    std::optional<Platform::MediationSdkConfiguration> SdkConfiguration;
    // True from an accepted RequestBanner until its load outcome, which blocks a second request in
    // between.
    bool LoadingBanner = false;
    // Set by the first successful load and not cleared afterwards, so one adapter creates at most
    // one loaded banner; hiding it changes only BannerShown.
    bool BannerLoaded = false;
    // Records the last ShowBanner or HideBanner call, not a report from the SDK.
    bool BannerShown = false;
    // Last availability reported, or none before the first check. Checks yielding false, false,
    // true, true raise the event on the first and third only.
    std::optional<bool> HadRewarded;
    std::optional<bool> HadInterstitial;
    // Every listener set given to the SDK and not yet withdrawn, so that the adapter can withdraw
    // them all (the permanent ones are held nowhere else).
    std::vector<std::shared_ptr<Subscriptions>> Listeners;

    Platform::SdkNotification<> RewardedAvailabilityHasChanged;
    Platform::SdkNotification<> InterstitialAvailabilityHasChanged;
    Platform::SdkNotification<RevenueData> AdvertRevenueHasPaid;

    std::shared_ptr<Subscriptions> NewListeners()
    {
        auto listeners = std::make_shared<Subscriptions>();
        const std::lock_guard lock(Mutex);
        // Dropping finished sets here keeps the list from growing with each request and show.
        // IsWithdrawn locks the set's own mutex while Mutex is held, so code holding a set's mutex
        // must not take Mutex, or the two could deadlock.
        std::erase_if(Listeners, [](const std::shared_ptr<Subscriptions>& known) { return known->IsWithdrawn(); });
        Listeners.push_back(listeners);
        return listeners;
    }

    // Returns a copy taken under the lock, so the caller can pass the ad unit to the SDK without
    // holding Mutex.
    std::string Unit(std::string State::*unit) const
    {
        const std::lock_guard lock(Mutex);
        return this->*unit;
    }

    // Raises the event when the availability differs from the last one reported (always the first
    // time).
    void CheckAvailability(bool available, std::optional<bool> State::*had, Platform::SdkNotification<>& changed)
    {
        {
            const std::lock_guard lock(Mutex);
            if ((this->*had).has_value() && *(this->*had) == available)
                return;
            // Recorded before the event is raised, so a second thread that finds the same value in
            // the meantime does not raise it again. Raising happens outside the lock because a
            // listener may call back into HasBanner or other methods that take Mutex.
            this->*had = available;
        }
        changed.Raise();
    }

    void ReportRevenue(AdvertType type, const Platform::MediationAdInfo& info)
    {
        RevenueData revenue;
        revenue.AdvertType = type;
        revenue.AdvertPlatform = ADVERT_PLATFORM_NAME;
        revenue.Currency = REVENUE_CURRENCY;
        // Copied as the SDK gives it, with no conversion; the currency is the fixed
        // REVENUE_CURRENCY.
        revenue.Revenue = info.Revenue;
        revenue.AdUnitId = info.AdUnitIdentifier;
        revenue.NetworkName = info.NetworkName;
        revenue.PlacementName = info.Placement;
        AdvertRevenueHasPaid.Raise(revenue);
    }
};

AdvertHelper::MediationAdapter::MediationAdapter() : MediationAdapter(std::make_shared<Vendors::MediationSdkStandIn>())
{
}

// The SDK must not be null, since the methods use it unchecked. Nothing is registered with it
// until Initialise.
AdvertHelper::MediationAdapter::MediationAdapter(std::shared_ptr<Platform::IMediationSdk> sdk)
    : m_Sdk(std::move(sdk)), m_State(std::make_shared<State>())
{
}

// Withdraws the permanent listeners and those of pending loads and shows, whose callers then hear
// no outcome. The removers refer to notifications inside the SDK, which is still alive because
// members are destroyed only after this body.
AdvertHelper::MediationAdapter::~MediationAdapter()
{
    std::vector<std::shared_ptr<Subscriptions>> listeners;
    {
        const std::lock_guard lock(m_State->Mutex);
        // Swapped out so that the withdrawals run without Mutex; removing a listener may destroy
        // closures that hold the State.
        listeners.swap(m_State->Listeners);
    }
    for (const auto& known : listeners)
        known->Withdraw();
}

// Turns true when the SDK raises its Initialised notification, which may be later than the return
// of Initialise.
bool AdvertHelper::MediationAdapter::IsInitialised() const
{
    const std::lock_guard lock(m_State->Mutex);
    return m_State->SdkConfiguration.has_value();
}

// Asks the SDK each time instead of caching, so the answer can change between two calls.
bool AdvertHelper::MediationAdapter::HasRewarded() const
{
    const std::string unit = m_State->Unit(&State::RewardedAdUnit);
    return !unit.empty() && m_Sdk->IsRewardedAdReady(unit);
}

bool AdvertHelper::MediationAdapter::HasInterstitial() const
{
    const std::string unit = m_State->Unit(&State::InterstitialAdUnit);
    return !unit.empty() && m_Sdk->IsInterstitialReady(unit);
}

// Answered from the flags that RequestBanner's listeners maintain, unlike the other two kinds,
// whose readiness comes from the SDK.
bool AdvertHelper::MediationAdapter::HasBanner() const
{
    const std::lock_guard lock(m_State->Mutex);
    return !m_State->BannerAdUnit.empty() && m_State->BannerLoaded;
}

bool AdvertHelper::MediationAdapter::BannerVisible() const
{
    const std::lock_guard lock(m_State->Mutex);
    return !m_State->BannerAdUnit.empty() && m_State->BannerLoaded && m_State->BannerShown;
}

// Throws before initialisation, so callers must check IsInitialised first. An unknown consent
// state gives none, which is distinct from false.
std::optional<bool> AdvertHelper::MediationAdapter::GdprApplicable() const
{
    const std::lock_guard lock(m_State->Mutex);
    if (!m_State->SdkConfiguration)
        throw Kestrova::InvalidOperationError(NOT_YET_INITIALISED_MESSAGE);
    using e_State = Platform::MediationSdkConfiguration::e_ConsentFlowState;
    switch (m_State->SdkConfiguration->ConsentFlowState) {
    case e_State::Applies: return true;
    case e_State::DoesNotApply: return false;
    case e_State::Unknown: break;
    }
    return std::nullopt;
}

void AdvertHelper::MediationAdapter::DoNotSell(bool value) { m_Sdk->SetDoNotSell(value); }

// Inverted, because the SDK asks the opposite question: a confirmed age (true) is passed as not
// age-restricted (false).
void AdvertHelper::MediationAdapter::AgeConfirmed(bool value) { m_Sdk->SetIsAgeRestrictedUser(!value); }

void AdvertHelper::MediationAdapter::TrackingAllowed(bool value) { m_Sdk->SetHasUserConsent(value); }

// Listens to the State's event, not to the SDK directly, so the listener hears only real changes,
// on whichever thread the SDK raised the underlying notification.
uint64_t AdvertHelper::MediationAdapter::SubscribeRewardedAvailabilityHasChanged(std::function<void()> listener)
{
    return m_State->RewardedAvailabilityHasChanged.Add(std::move(listener));
}

void AdvertHelper::MediationAdapter::UnsubscribeRewardedAvailabilityHasChanged(uint64_t token)
{
    m_State->RewardedAvailabilityHasChanged.Remove(token);
}

uint64_t AdvertHelper::MediationAdapter::SubscribeInterstitialAvailabilityHasChanged(std::function<void()> listener)
{
    return m_State->InterstitialAvailabilityHasChanged.Add(std::move(listener));
}

void AdvertHelper::MediationAdapter::UnsubscribeInterstitialAvailabilityHasChanged(uint64_t token)
{
    m_State->InterstitialAvailabilityHasChanged.Remove(token);
}

// Receives revenue for rewarded, interstitial and banner adverts alike; the record's AdvertType
// tells them apart.
uint64_t AdvertHelper::MediationAdapter::SubscribeAdvertRevenueHasPaid(std::function<void(const RevenueData&)> listener)
{
    return m_State->AdvertRevenueHasPaid.Add(std::move(listener));
}

void AdvertHelper::MediationAdapter::UnsubscribeAdvertRevenueHasPaid(uint64_t token)
{
    m_State->AdvertRevenueHasPaid.Remove(token);
}

// Call once per adapter: a second call would add another permanent set, and each payment would
// then be reported twice. The result is true in every case, so completion is known only through
// onComplete.
bool AdvertHelper::MediationAdapter::Initialise(const std::string& bannerId, const std::string& interstitialId,
                                                const std::string& rewardedId, CompleteCallback onComplete)
{
    {
        const std::lock_guard lock(m_State->Mutex);
        // Stored before any listener is added, because the availability checks read the units back
        // from the State.
        m_State->BannerAdUnit = bannerId;
        m_State->InterstitialAdUnit = interstitialId;
        m_State->RewardedAdUnit = rewardedId;
    }

    // Permanent listeners; the SDK (and so sdk) outlives every call of theirs.
    const std::shared_ptr<State> state = m_State;
    // A raw pointer on purpose: a shared_ptr captured in listeners that the SDK itself stores
    // would make the SDK own itself and never be freed.
    Platform::IMediationSdk* sdk = m_Sdk.get();
    const auto permanent = state->NewListeners();
    // The trailing generic parameters let one lambda serve notifications with different arguments,
    // such as ad info for Loaded and an error for LoadFailed. The reported ad unit is ignored, as
    // readiness is asked afresh for the configured one.
    const auto checkRewarded = [state, sdk](const std::string&, const auto&...) {
        const std::string unit = state->Unit(&State::RewardedAdUnit);
        state->CheckAvailability(!unit.empty() && sdk->IsRewardedAdReady(unit), &State::HadRewarded,
                                 state->RewardedAvailabilityHasChanged);
    };
    const auto checkInterstitial = [state, sdk](const std::string&, const auto&...) {
        const std::string unit = state->Unit(&State::InterstitialAdUnit);
        state->CheckAvailability(!unit.empty() && sdk->IsInterstitialReady(unit), &State::HadInterstitial,
                                 state->InterstitialAvailabilityHasChanged);
    };
    const auto revenueOf = [state](AdvertType type) {
        return [state, type](const std::string&, const Platform::MediationAdInfo& info) { state->ReportRevenue(type, info); };
    };
    Platform::MediationAdNotifications& rewarded = m_Sdk->Rewarded();
    permanent->Add(rewarded.Loaded, checkRewarded);
    permanent->Add(rewarded.LoadFailed, checkRewarded);
    permanent->Add(rewarded.Displayed, checkRewarded);
    permanent->Add(rewarded.DisplayFailed, checkRewarded);
    permanent->Add(rewarded.RevenuePaid, revenueOf(AdvertType::VideoReward));
    Platform::MediationAdNotifications& interstitial = m_Sdk->Interstitial();
    permanent->Add(interstitial.Loaded, checkInterstitial);
    permanent->Add(interstitial.LoadFailed, checkInterstitial);
    permanent->Add(interstitial.Displayed, checkInterstitial);
    permanent->Add(interstitial.DisplayFailed, checkInterstitial);
    permanent->Add(interstitial.RevenuePaid, revenueOf(AdvertType::Interstitial));
    // Banners get only the revenue listener; there is no availability event for them.
    permanent->Add(m_Sdk->Banner().RevenuePaid, revenueOf(AdvertType::Banner));

    const auto once = state->NewListeners();
    // Added before InitialiseSdk, so an SDK that finishes within that call is still heard.
    once->Add(m_Sdk->Initialised(), [state, once, onComplete = std::move(onComplete)](
                                        const Platform::MediationSdkConfiguration& configuration) {
        if (!once->Withdraw())
            return;
        {
            const std::lock_guard lock(state->Mutex);
            // Stored before onComplete runs, so that IsInitialised and GdprApplicable already work
            // inside the callback; the lock is released first because both take it.
            state->SdkConfiguration = configuration;
        }
        if (onComplete)
            onComplete();
    });

    const Kestrova::AdvertConfiguration* configuration = AdvertHelper::Configuration();
    // The key has to be set before initialisation starts; without a configuration it is empty.
    m_Sdk->SetSdkKey(configuration ? configuration->mediationSdkKey : std::string());
    m_Sdk->InitialiseSdk();
    return true;
}

namespace {

// One-shot load listeners for one unit of one advert kind: the first of loaded / load failed for
// that unit withdraws both, then reports.
template <class OnLoaded>
void ListenForLoad(const std::shared_ptr<Subscriptions>& once, Platform::MediationAdNotifications& notifications,
                   const std::string& unit, OnLoaded onLoaded, AdvertHelper::FailedCallback onFailed)
{
    // The ad unit is compared first, so an event for "B" leaves a set waiting on "A" intact
    // instead of using it up. The captured set also keeps itself alive until its listeners are
    // removed.
    once->Add(notifications.Loaded, [once, unit, onLoaded](const std::string& adUnit, const Platform::MediationAdInfo&) {
        if (adUnit != unit || !once->Withdraw())
            return;
        // Called without a check, so callers must pass a real function; they wrap an optional
        // onComplete in a lambda that tests it.
        onLoaded();
    });
    once->Add(notifications.LoadFailed,
              [once, unit, onFailed](const std::string& adUnit, const Platform::MediationError& error) {
                  if (adUnit != unit || !once->Withdraw())
                      return;
                  if (onFailed)
                      onFailed(error.Message);
              });
}

// One-shot show listeners: hidden or display failed withdraws all of them; a reward reports while
// the show lasts.
void ListenForShow(const std::shared_ptr<Subscriptions>& once, Platform::MediationAdNotifications& notifications,
                   const std::string& unit, AdvertHelper::CompleteCallback onComplete,
                   AdvertHelper::FailedCallback onFailed, AdvertHelper::RewardCallback onReward)
{
    once->Add(notifications.Hidden, [once, unit, onComplete](const std::string& adUnit, const Platform::MediationAdInfo&) {
        if (adUnit != unit || !once->Withdraw())
            return;
        if (onComplete)
            onComplete();
    });
    once->Add(notifications.DisplayFailed, [once, unit, onFailed](const std::string& adUnit,
                                                                  const Platform::MediationError& error,
                                                                  const Platform::MediationAdInfo&) {
        if (adUnit != unit || !once->Withdraw())
            return;
        if (onFailed)
            onFailed(error.Message);
    });
    // Interstitials pass no reward callback and so listen to two notifications instead of three.
    if (!onReward)
        return;
    once->Add(notifications.RewardReceived, [once, unit, onReward](const std::string& adUnit,
                                                                   const Platform::MediationReward& reward,
                                                                   const Platform::MediationAdInfo&) {
        // Only looks at the set without withdrawing it, because Hidden must still arrive to report
        // completion. A usual rewarded show thus calls onReward, then onComplete; a reward
        // arriving after Hidden is dropped.
        if (adUnit != unit || once->IsWithdrawn())
            return;
        onReward(reward.Label, static_cast<double>(reward.Amount));
    });
}

} // namespace

// Each request has its own listener set, so with two pending for the same unit, the first load
// event completes both.
bool AdvertHelper::MediationAdapter::RequestRewarded(CompleteCallback onComplete, FailedCallback onFailed)
{
    const std::string unit = m_State->Unit(&State::RewardedAdUnit);
    if (unit.empty())
        return false;
    ListenForLoad(
        m_State->NewListeners(), m_Sdk->Rewarded(), unit,
        [onComplete = std::move(onComplete)] {
            if (onComplete)
                onComplete();
        },
        std::move(onFailed));
    // Called last: the outcome may be raised before this returns, and listeners added afterwards
    // would miss it.
    m_Sdk->LoadRewardedAd(unit);
    return true;
}

bool AdvertHelper::MediationAdapter::ShowRewarded(CompleteCallback onComplete, FailedCallback onFailed,
                                                  RewardCallback onReward)
{
    // Covers an empty ad unit as well as an advert that is not ready; no listener is added, so no
    // callback follows a false result.
    if (!HasRewarded())
        return false;
    const std::string unit = m_State->Unit(&State::RewardedAdUnit);
    ListenForShow(m_State->NewListeners(), m_Sdk->Rewarded(), unit, std::move(onComplete), std::move(onFailed),
                  std::move(onReward));
    m_Sdk->ShowRewardedAd(unit, {}, {});
    return true;
}

bool AdvertHelper::MediationAdapter::RequestInterstitial(CompleteCallback onComplete, FailedCallback onFailed)
{
    const std::string unit = m_State->Unit(&State::InterstitialAdUnit);
    if (unit.empty())
        return false;
    ListenForLoad(
        m_State->NewListeners(), m_Sdk->Interstitial(), unit,
        [onComplete = std::move(onComplete)] {
            if (onComplete)
                onComplete();
        },
        std::move(onFailed));
    m_Sdk->LoadInterstitial(unit);
    return true;
}

bool AdvertHelper::MediationAdapter::ShowInterstitial(CompleteCallback onComplete, FailedCallback onFailed)
{
    if (!HasInterstitial())
        return false;
    const std::string unit = m_State->Unit(&State::InterstitialAdUnit);
    // The empty reward callback leaves out the reward listener.
    ListenForShow(m_State->NewListeners(), m_Sdk->Interstitial(), unit, std::move(onComplete), std::move(onFailed), {});
    m_Sdk->ShowInterstitial(unit, {}, {});
    return true;
}

bool AdvertHelper::MediationAdapter::RequestBanner(Kestrova::BannerPosition position, CompleteCallback onComplete,
                                                   FailedCallback onFailed)
{
    std::string unit;
    {
        const std::lock_guard lock(m_State->Mutex);
        if (m_State->BannerAdUnit.empty() || m_State->LoadingBanner || m_State->BannerLoaded)
            return false;
        unit = m_State->BannerAdUnit;
    }
    // Mapped before any state changes, so an unknown position leaves the banner requestable.
    const Platform::e_MediationBannerPosition sdkPosition = MapBannerPosition(position);
    {
        const std::lock_guard lock(m_State->Mutex);
        // Set before CreateBanner: if a load failed within that call and the flag were set
        // afterwards, it would stay true and block further requests.
        m_State->LoadingBanner = true;
    }
    const std::shared_ptr<State> state = m_State;
    ListenForLoad(
        m_State->NewListeners(), m_Sdk->Banner(), unit,
        [state, onComplete = std::move(onComplete)] {
            {
                const std::lock_guard lock(state->Mutex);
                // Both flags change under one lock and before onComplete, so the callback can call
                // ShowBanner at once.
                state->LoadingBanner = false;
                state->BannerLoaded = true;
            }
            if (onComplete)
                onComplete();
        },
        [state, onFailed = std::move(onFailed)](const std::string& error) {
            {
                const std::lock_guard lock(state->Mutex);
                // Clearing only this flag makes the banner requestable again after a failed load.
                state->LoadingBanner = false;
            }
            if (onFailed)
                onFailed(error);
        });
    m_Sdk->CreateBanner(unit, sdkPosition);
    return true;
}

// Refused until a banner has loaded, so BannerShown cannot be true for one that does not exist.
bool AdvertHelper::MediationAdapter::ShowBanner()
{
    std::string unit;
    {
        const std::lock_guard lock(m_State->Mutex);
        if (m_State->BannerAdUnit.empty() || !m_State->BannerLoaded)
            return false;
        unit = m_State->BannerAdUnit;
        m_State->BannerShown = true;
    }
    m_Sdk->ShowBanner(unit);
    return true;
}

bool AdvertHelper::MediationAdapter::HideBanner()
{
    std::string unit;
    {
        const std::lock_guard lock(m_State->Mutex);
        if (m_State->BannerAdUnit.empty() || !m_State->BannerLoaded)
            return false;
        unit = m_State->BannerAdUnit;
        // The banner stays loaded, so HasBanner remains true and ShowBanner can bring it back
        // without a new request.
        m_State->BannerShown = false;
    }
    m_Sdk->HideBanner(unit);
    return true;
}

bool AdvertHelper::MediationAdapter::SetBannerPosition(Kestrova::BannerPosition position)
{
    // Mapped first, so an unknown position throws even when no banner is loaded, rather than
    // returning false.
    const Platform::e_MediationBannerPosition sdkPosition = MapBannerPosition(position);
    std::string unit;
    {
        const std::lock_guard lock(m_State->Mutex);
        if (m_State->BannerAdUnit.empty() || !m_State->BannerLoaded)
            return false;
        unit = m_State->BannerAdUnit;
    }
    m_Sdk->UpdateBannerPosition(unit, sdkPosition);
    return true;
}

void AdvertHelper::MediationAdapter::ShowDebugger() { m_Sdk->ShowMediationDebugger(); }

} // namespace KestrovaHelper
