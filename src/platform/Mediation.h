#pragma once
// The advert mediation SDK as the kit's adapter sees it: initialise with a key, load and show
// rewarded and interstitial adverts per unit, create, show, hide and move a banner, ready checks,
// the consent flags, and notifications per advert kind (loaded, load failed, displayed, display
// failed, hidden, reward received, revenue paid). Like a real mediation SDK it raises its
// notifications on a thread of its own, so listeners must not assume the main thread; operations
// may be called from any thread. The scriptable stand-in is in src/vendors/mediation/.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// A thread-safe notification: listeners are added and removed by token from any thread and are
// called in the order added, over a snapshot (a listener may remove itself or others while being
// called; the change applies to the next raise).
template <class... Args>
class SdkNotification {
public:
    using Listener = std::function<void(Args...)>;
    using Token = uint64_t;

    // 0 for a null listener.
    Token Add(Listener listener)
    {
        if (!listener)
            return 0;
        const std::lock_guard lock(m_Mutex);
        const Token token = ++m_LastToken;
        m_Listeners.emplace_back(token, std::move(listener));
        return token;
    }
    void Remove(Token token)
    {
        const std::lock_guard lock(m_Mutex);
        std::erase_if(m_Listeners, [token](const auto& entry) { return entry.first == token; });
    }
    // Listeners added and not yet removed.
    size_t Count() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Listeners.size();
    }
    void Raise(const Args&... args) const
    {
        std::vector<std::pair<Token, Listener>> snapshot;
        {
            const std::lock_guard lock(m_Mutex);
            snapshot = m_Listeners;
        }
        for (const auto& entry : snapshot)
            entry.second(args...);
    }
    void Clear()
    {
        const std::lock_guard lock(m_Mutex);
        m_Listeners.clear();
    }

private:
    mutable std::mutex m_Mutex;
    Token m_LastToken = 0;
    std::vector<std::pair<Token, Listener>> m_Listeners;
};

// What the SDK reports once it is initialised.
struct MediationSdkConfiguration {
    enum class e_ConsentFlowState : int32_t { Unknown = 0, Applies = 1, DoesNotApply = 2 };
    // Whether data-protection consent rules apply to this user, as the SDK determined it.
    e_ConsentFlowState ConsentFlowState = e_ConsentFlowState::Unknown;
    std::string CountryCode;
};

// One advert as loaded or shown, with its impression's revenue once displayed.
struct MediationAdInfo {
    std::string AdUnitIdentifier;
    std::string Format; // "REWARDED", "INTER", "BANNER"
    std::string NetworkName;
    std::string Placement;
    double Revenue = 0.0; // in US dollars
    std::string RevenuePrecision;
};

struct MediationError {
    int32_t Code = 0;
    std::string Message;
};

struct MediationReward {
    std::string Label;
    int32_t Amount = 0;
};

enum class e_MediationBannerPosition : int32_t { TopCenter = 0, BottomCenter = 1 };

// The notifications of one advert kind; banners raise only loaded, load failed and revenue paid,
// interstitials everything but reward received. The first argument is the advert unit id.
struct MediationAdNotifications {
    SdkNotification<std::string, MediationAdInfo> Loaded;
    SdkNotification<std::string, MediationError> LoadFailed;
    SdkNotification<std::string, MediationAdInfo> Displayed;
    SdkNotification<std::string, MediationError, MediationAdInfo> DisplayFailed;
    SdkNotification<std::string, MediationAdInfo> Hidden;
    SdkNotification<std::string, MediationReward, MediationAdInfo> RewardReceived;
    SdkNotification<std::string, MediationAdInfo> RevenuePaid;
};

class IMediationSdk {
public:
    virtual ~IMediationSdk() = default;

    virtual SdkNotification<MediationSdkConfiguration>& Initialised() = 0;
    virtual MediationAdNotifications& Rewarded() = 0;
    virtual MediationAdNotifications& Interstitial() = 0;
    virtual MediationAdNotifications& Banner() = 0;

    // The key must be set before InitialiseSdk; the SDK never reveals it again.
    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts initialisation; Initialised is raised once it is done.
    virtual void InitialiseSdk() = 0;
    virtual bool IsInitialised() const = 0;

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // Empty placement and custom data for none.
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                                const std::string& customData) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                  const std::string& customData) = 0;

    // Creating a banner loads it; it stays hidden until ShowBanner.
    virtual void CreateBanner(const std::string& adUnitId, e_MediationBannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void UpdateBannerPosition(const std::string& adUnitId, e_MediationBannerPosition position) = 0;

    virtual void ShowMediationDebugger() = 0;
};

} // namespace Platform
