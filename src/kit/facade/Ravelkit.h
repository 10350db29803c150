#pragma once
// The kit's single entry point and the owner of its start-up order. The component lives on the
// persistent "Ravelkit" object that the game's start-up creates once per process (Create); from
// its Start it brings up the kit services in a fixed order (A/B mode, offline clock limits,
// privacy screen and rate popup, tracking permission, privacy state, analytics caching, advert
// mediation, welcome/consent), and once those are up its Update runs the advert-loading loop on
// real (unscaled) time. The static facade below serves the game and the kit's screens.
//
// Main thread only. Completions from vendor SDKs reach it through the main-thread queue
// (ExecutionHelper), so every callback handed in runs at a frame's queue pass.
//
// The configuration asset "Configuration/KestrovaConfiguration" is handed over by the host, which
// loaded and validated it (SetConfiguration); without one, Start uses a freshly created asset.

#include "engine/Behaviour.h"
#include "kit/facade/KestrovaConfiguration.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KestrovaUi {
class PrivacyScreen;
class RatePopup;
} // namespace KestrovaUi

namespace Kestrova {

class Ravelkit final : public Eng::Behaviour {
public:
    using DoneCallback = std::function<void()>;
    using RewardCallback = std::function<void(const std::string& label, double amount)>;
    using OnlineAction = std::function<void(double duration)>;
    // Tests: told the name of each start-up step as it runs ("AbHelper.Initialise").
    using StepRecorder = std::function<void(std::string_view step)>;

    static constexpr std::string_view KeyPrefx = "Ravelkit";
    static constexpr std::string_view SURVEY_SEEN_DAY_KEY = "Ravelkit_SurveySeenDay";
    static constexpr std::string_view SURVEY_SEEN_COUNT_KEY = "Ravelkit_SurveySeenCount";
    static constexpr int32_t MaximumSurveySeenCount = 3;
    static constexpr const char* OBJECT_NAME = "Ravelkit";
    static constexpr const char* ONLINE_ALREADY_REGISTERED_MESSAGE = "The online action can only be registered once";
    static constexpr const char* ON_ONLINE_PARAMETER = "onOnline";
    static constexpr std::string_view SUPPORT_EMAIL_SUBJECT_PREFIX = "Help with ";

    // --- Set-up by the host and the game's start-up ---

    // The loaded asset; kept for the next Start. {} forgets it.
    static void SetConfiguration(std::optional<KestrovaConfiguration> configuration);
    // Where the screen templates the configuration names are read from (the content folder).
    static void SetTemplateDirectory(std::filesystem::path contentDir);
    // Creates the persistent object with this component once; later calls return the same one.
    // Needs a running engine (else Kestrova::InvalidOperationError).
    static Ravelkit& Create();
    // The live component; nullptr before Create and after its object died.
    static Ravelkit* Instance();
    // The start-up finished with the advert facade up: the per-frame loop is on.
    static bool IsRunning();

    static void SetStepRecorder(StepRecorder recorder);

    // --- Configuration ---

    static bool HasConfiguration();
    // The loaded section; nullptr without one.
    static const RavelkitConfiguration* Configuration();
    // Read from the section (its defaults without one).
    static float AdvertRequestInterval();
    static ::Kestrova::BannerPosition BannerPosition();
    static float InterstitialBlockTime();
    static float InitialInterstitialBlockTime();
    static std::string PrivacyScreenTemplate();
    static std::string RatePopupTemplate();
    // None without a configuration.
    static std::optional<std::string> SupportEmailAddress();

    // --- Queries ---

    static bool HasPrivacyScreen();
    static bool HasRatePopup();
    static KestrovaUi::PrivacyScreen* PrivacyScreenInstance();
    static KestrovaUi::RatePopup* RatePopupInstance();
    static bool HasSurvey();
    static bool CanShowRewardedVideo();
    static bool InterstitialAllowed();
    static bool CanShowInterstitial();
    static bool CanShowPrivacySettings();
    static int32_t SurveySeenDay();
    static void SetSurveySeenDay(int32_t day);
    static int32_t SurveySeenCount();
    static void SetSurveySeenCount(int32_t count);
    static bool SurveySeenToday();
    static bool CanShowSurvey();
    static bool BannerVisible();
    static bool HidingBanner();
    static void SetHidingBanner(bool hiding);

    // --- Operations ---

    // Whether the advert started. onDone follows its end either way (after a completed advert the
    // interstitial block restarts and the next frame loads); onReward is passed through.
    static bool ShowRewardedVideo(DoneCallback onDone, RewardCallback onReward);
    // False, calling nothing, while interstitials are blocked; else as ShowRewardedVideo.
    static bool ShowInterstitialAdvert(DoneCallback onDone);
    static void ShowAdvertDebugger();
    // False without the rate popup; else the popup's answer.
    static bool ShowRateDialog(DoneCallback onComplete);
    // Set HidingBanner, then hide / show the banner.
    static void HideBanner();
    static void ShowBanner();
    // False without the privacy screen; else whether its settings page opened.
    static bool ShowPrivacySettings(DoneCallback onComplete);
    // An e-mail to SupportEmailAddress with subject "Help with " + the product name; nothing when
    // there is no address.
    static void SendSupportEmail(std::string_view body);
    // False without a survey or when its view did not open. onReward is called if the survey is
    // completed while this view is open.
    static bool OpenSurvey(DoneCallback onReward);
    // Once: throws InvalidOperationError ONLINE_ALREADY_REGISTERED_MESSAGE when an action is
    // registered, ArgumentNullError naming ON_ONLINE_PARAMETER for a null one. Activates the offline
    // clock; the action gets the offline duration in seconds at each return online.
    static void RegisterOnline(OnlineAction onOnline);
    static void UnregisterOnline();
    static void LogDesignEvent(const std::vector<std::string>& parameterList);
    static void LogDesignEvent(float value, const std::vector<std::string>& parameterList);

    // --- Start-up steps (called in this order by Start and its completions) ---

    static void OnPermissionRequested();
    static void Activate(std::function<void(DoneCallback)> onComplete);
    static void ShowWelcome(DoneCallback onComplete);
    static void UpdateConsent();
    // The next frame runs a loading pass; interstitials are blocked for `interstitialBlockTime`
    // real seconds from now.
    static void ResetAdvertTimers(float interstitialBlockTime);
    static void OnOnline(double duration);

    // Seconds until the next loading pass; the real time (since start) from which interstitials
    // are allowed.
    static float AdvertRequestTimer();
    static double InterstitalAllowTime();

    // Tests and the registry's teardown: as at process start (no configuration handed over, no
    // instance, no online action, banner not hidden, no recorder).
    static void ResetForTests();

    Ravelkit() = default;
    ~Ravelkit() override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

} // namespace Kestrova
