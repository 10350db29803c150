#pragma once
// The advert mediation SDK stand-in. It behaves as the real SDK does where the kit can see it:
// initialisation, loads and shows take a while, loads can fail, a shown advert pays its revenue
// once, and every notification is raised on the stand-in's own worker thread (joined when the
// stand-in is destroyed). Operations may be called from any thread.
//
// Tests script it: delays (zero by default, so notifications follow as soon as the worker runs),
// load failures, the outcome of a show (watched, closed early, failed to display, or held until the
// test finishes it), revenue and network. WaitForIdle waits, with a timeout, until every
// notification due so far has been raised. With a presenter installed (the desktop's countdown
// overlay) a show lasts until the presenter reports; without one the scripted outcome applies, so
// a headless host watches every advert to the end at once.

#include "vendors/mediation/IAdvertPresenter.h"
#include "platform/Mediation.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Vendors {

class MediationSdkStandIn final : public Platform::IMediationSdk {
public:
    enum class e_ShowOutcome : int32_t {
        Watch = 0,         // displayed, rewarded, hidden
        CloseEarly = 1,    // displayed, hidden without reward
        FailToDisplay = 2, // display failed
        Hold = 3,          // displayed; the test finishes it (FinishHeldShow, FailHeldShow)
    };
    enum class e_Kind : int32_t { Rewarded = 0, Interstitial = 1, Banner = 2 };

    MediationSdkStandIn();
    ~MediationSdkStandIn() override;
    MediationSdkStandIn(const MediationSdkStandIn&) = delete;
    MediationSdkStandIn& operator=(const MediationSdkStandIn&) = delete;

    Platform::SdkNotification<Platform::MediationSdkConfiguration>& Initialised() override { return m_Initialised; }
    Platform::MediationAdNotifications& Rewarded() override { return m_Rewarded; }
    Platform::MediationAdNotifications& Interstitial() override { return m_Interstitial; }
    Platform::MediationAdNotifications& Banner() override { return m_Banner; }

    // A key that is not 86 letters, digits, "-" or "_" is reported (never shown) as malformed.
    void SetSdkKey(const std::string& key) override;
    void InitialiseSdk() override;
    bool IsInitialised() const override;

    void SetHasUserConsent(bool consent) override;
    void SetIsAgeRestrictedUser(bool restricted) override;
    void SetDoNotSell(bool doNotSell) override;

    // A load while that unit is loading or loaded does nothing.
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string& customData) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string& customData) override;
    void CreateBanner(const std::string& adUnitId, Platform::e_MediationBannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void UpdateBannerPosition(const std::string& adUnitId, Platform::e_MediationBannerPosition position) override;
    void ShowMediationDebugger() override;

    // Scripting. Delays are in real seconds.
    void SetInitialiseDelay(double seconds);
    void SetLoadDelay(double seconds);
    // How long a show without presenter lasts before its outcome.
    void SetShowDuration(double seconds);
    void SetConsentFlowState(Platform::MediationSdkConfiguration::e_ConsentFlowState state);
    // The next `count` loads of that kind fail with the message (count < 0: every load).
    void FailLoads(e_Kind kind, int32_t count, std::string message = "No fill");
    void SetShowOutcome(e_ShowOutcome outcome);
    void SetDisplayFailureMessage(std::string message);
    void SetRevenue(double revenue);
    void SetNetworkName(std::string networkName);
    void SetReward(std::string label, int32_t amount);
    // nullptr removes it. Not owned; it must outlive its shows.
    void SetPresenter(IAdvertPresenter* presenter);

    // A held show: finish it watched (reward, hidden) or not (hidden), or make it fail.
    bool HasHeldShow() const;
    void FinishHeldShow(bool watched);
    void FailHeldShow(std::string message = "Display failed");

    // Until every notification due by now has been raised and no worker job runs; false on timeout.
    bool WaitForIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // What callers did.
    bool HasSdkKey() const;
    bool SdkKeyMatches(const std::string& key) const;
    std::optional<bool> HasUserConsent() const;
    std::optional<bool> IsAgeRestrictedUser() const;
    std::optional<bool> DoNotSell() const;
    int32_t LoadRequests(e_Kind kind) const;
    int32_t ShowRequests(e_Kind kind) const;
    bool BannerCreated() const;
    bool BannerVisible() const;
    std::optional<Platform::e_MediationBannerPosition> BannerPosition() const;
    int32_t DebuggerOpenings() const;
    // Impressions that paid revenue, per kind.
    int32_t PaidImpressions(e_Kind kind) const;

private:
    struct Job {
        std::chrono::steady_clock::time_point Due;
        uint64_t Order = 0;
        std::function<void()> Work;
    };
    struct KindState {
        std::set<std::string> Loading;
        std::set<std::string> Ready;
        int32_t FailuresLeft = 0;
        std::string FailureMessage;
        int32_t LoadRequests = 0;
        int32_t ShowRequests = 0;
        int32_t PaidImpressions = 0;
    };
    struct HeldShow {
        e_Kind Kind = e_Kind::Rewarded;
        std::string AdUnitId;
        Platform::MediationAdInfo Info;
    };

    void Post(double delaySeconds, std::function<void()> work);
    void WorkerLoop();
    void Load(e_Kind kind, const std::string& adUnitId);
    void Show(e_Kind kind, const std::string& adUnitId, const std::string& placement);
    // Raised on the worker: the reward when watched (rewarded only), then hidden.
    void PostEnd(e_Kind kind, const std::string& adUnitId, const Platform::MediationAdInfo& info, bool watched,
                 double delaySeconds);
    Platform::MediationAdNotifications& NotificationsOf(e_Kind kind);
    Platform::MediationAdInfo InfoFor(e_Kind kind, const std::string& adUnitId, const std::string& placement) const;
    static const char* FormatOf(e_Kind kind);

    Platform::SdkNotification<Platform::MediationSdkConfiguration> m_Initialised;
    Platform::MediationAdNotifications m_Rewarded;
    Platform::MediationAdNotifications m_Interstitial;
    Platform::MediationAdNotifications m_Banner;

    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_WorkChanged;
    std::vector<Job> m_Jobs; // a heap on (Due, Order)
    uint64_t m_NextOrder = 0;
    bool m_Working = false;
    bool m_Stopping = false;

    std::string m_SdkKey;
    bool m_InitialiseStarted = false;
    bool m_SdkInitialised = false;
    double m_InitialiseDelay = 0.0;
    double m_LoadDelay = 0.0;
    double m_ShowDuration = 0.0;
    Platform::MediationSdkConfiguration m_Configuration;
    std::optional<bool> m_HasUserConsent;
    std::optional<bool> m_IsAgeRestrictedUser;
    std::optional<bool> m_DoNotSell;
    std::map<e_Kind, KindState> m_Kinds;
    e_ShowOutcome m_ShowOutcome = e_ShowOutcome::Watch;
    std::string m_DisplayFailureMessage = "Display failed";
    double m_Revenue = 0.01;
    std::string m_NetworkName = "StandInNetwork";
    std::string m_RewardLabel = "Reward";
    int32_t m_RewardAmount = 1;
    IAdvertPresenter* m_Presenter = nullptr;
    std::optional<HeldShow> m_HeldShow;
    bool m_BannerCreated = false;
    bool m_BannerVisible = false;
    std::optional<Platform::e_MediationBannerPosition> m_BannerPosition;
    int32_t m_DebuggerOpenings = 0;
    // Presenters' completions hold it weakly: one that reports after the stand-in died does nothing.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);

    // Last: started once everything above exists, joined first in the destructor.
    std::thread m_Worker;
};

} // namespace Vendors
