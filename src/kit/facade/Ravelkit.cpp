/*
 * Ties the kit's services together behind one static interface and one engine component. The host
 * calls SetConfiguration, SetTemplateDirectory and then Create; Start hands the settings to the
 * services and begins a chain of callbacks: permission, privacy and analytics, advert mediation,
 * welcome screen, consent. When mediation has started, the end of that chain enables Update, which
 * asks for adverts at a fixed interval. The static methods and the component share one
 * RavelkitState, so queries made before Start see defaults or nothing. There is no locking, so
 * everything belongs on the main thread.
 */
#include "kit/facade/Ravelkit.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h" // KestrovaUiText.h needs it complete
#include "kit/InvalidOperationError.h"
#include "kit/ab/AbHelper.h"
#include "kit/adverts/AdvertHelper.h"
#include "kit/analytics/AnalyticsHelper.h"
#include "kit/facade/ArgumentNullError.h"
#include "kit/offline/OfflineHelper.h"
#include "kit/privacy/AdvertisingIdentifierHelper.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/privacy/PrivacyScreen.h"
#include "kit/rate/RatePopup.h"
#include "kit/save/SaveGameHelper.h"
#include "kit/survey/SurveyHelper.h"
#include "kit/ui/KestrovaUiText.h"
#include "kit/util/DayHelper.h"
#include "kit/util/EmailHelper.h"
#include "kit/util/IdHelper.h"

#include <exception>
#include <utility>

namespace Kestrova {

namespace {

constexpr const char* NO_ENGINE_MESSAGE = "Ravelkit needs a running engine";

using KestrovaHelper::AdvertHelper;
using KestrovaHelper::AnalyticsHelper;
using KestrovaHelper::OfflineHelper;
using KestrovaHelper::SaveGameHelper;
using KestrovaHelper::SurveyHelper;

// Holds all that the facade remembers, so that ResetForTests can clear it by assigning a fresh
// value. New state belongs here rather than in separate statics, or it would outlive a reset.
struct RavelkitState {
    // The asset as the host handed it over; Start reads it.
    std::optional<KestrovaConfiguration> providedConfiguration;
    std::filesystem::path templateDirectory;
    // Held from Start on.
    std::optional<KestrovaConfiguration> configuration;
    // Seconds until the next loading pass; zero makes the next enabled Update run one.
    float advertRequestTimer = 0.0f;
    // The moment, on the RealTimeSinceStart clock, from which interstitials may show again.
    double interstitalAllowTime = 0.0;
    Eng::Ref<KestrovaUi::PrivacyScreen> privacyScreenInstance;
    Eng::Ref<KestrovaUi::RatePopup> ratePopupInstance;
    Ravelkit::OnlineAction onlineAction;
    // What the host wants, kept apart from what is on screen: a banner that finishes loading later
    // looks here to decide whether to show.
    bool hidingBanner = false;
    // Set at the end of a successful start-up and cleared by OnDestroy.
    bool running = false;
    Eng::Ref<Ravelkit> instance;
    Ravelkit::StepRecorder recorder;
};

// Built on first use, so the facade can be called before any component exists.
RavelkitState& State()
{
    static RavelkitState state;
    return state;
}

// Identities of the facade's own subscriptions, so that destruction removes exactly them.
const Eng::Delegate<const KestrovaHelper::RevenueData&>& RevenueLogging()
{
    static const Eng::Delegate<const KestrovaHelper::RevenueData&> logging(
        [](const KestrovaHelper::RevenueData& revenueData) { AnalyticsHelper::LogAdvertRevenue(revenueData); });
    return logging;
}

const Eng::Delegate<double>& OnlineListener()
{
    static const Eng::Delegate<double> listener([](double duration) { Ravelkit::OnOnline(duration); });
    return listener;
}

// Does nothing without a recorder. The names and their order are what a recorder sees of the
// start-up, so moving a call changes the recorded sequence.
void Record(std::string_view step)
{
    if (const Ravelkit::StepRecorder& recorder = State().recorder)
        recorder(step);
}

// Real seconds since the engine (the process) started.
double RealTimeSinceStart() { return Eng::Engine::HasCurrent() ? Eng::Engine::Current().RealTime() : 0.0; }

// Lets the getters work before Start: the advert interval is then the struct's own 10 seconds. The
// reference points into the shared state, so do not keep it across a Start or a reset.
const RavelkitConfiguration& SectionOrDefaults()
{
    static const RavelkitConfiguration defaults;
    const auto& configuration = State().configuration;
    return configuration ? configuration->RavelkitConfiguration : defaults;
}

// The last link of the start-up chain. It may run long after Start, when the component could be
// gone, hence the null check.
void EnableUpdate()
{
    State().running = true;
    if (Ravelkit* instance = State().instance.Get())
        instance->SetEnabled(true);
}

} // namespace

// --- Set-up -------------------------------------------------------------------------------------

void Ravelkit::SetConfiguration(std::optional<KestrovaConfiguration> configuration)
{
    // The game's analytics start with the registry, before this object starts: they need the
    // credentials now.
    if (configuration)
        AnalyticsHelper::Configure(
            KestrovaHelper::AnalyticsSettings::FromConfiguration(configuration->GameAnalyticsConfiguration));
    // Moved last, because the call above still reads it. An empty optional leaves analytics
    // unconfigured until Start falls back to defaults.
    State().providedConfiguration = std::move(configuration);
}

void Ravelkit::SetTemplateDirectory(std::filesystem::path contentDir) { State().templateDirectory = std::move(contentDir); }

Ravelkit& Ravelkit::Create()
{
    // Repeated calls give the same component. One already being destroyed does not count, so a
    // replacement can be made before the old one is gone.
    if (Ravelkit* existing = State().instance.Get(); existing && !existing->IsDestroying())
        return *existing;
    if (!Eng::Engine::HasCurrent())
        throw InvalidOperationError(NO_ENGINE_MESSAGE);
    Eng::Engine& engine = Eng::Engine::Current();
    Eng::GameObject* object = engine.CreateGameObject(OBJECT_NAME);
    engine.DontDestroyOnLoad(object);
    Ravelkit* ravelkit = object->AddComponent<Ravelkit>();
    // From here the static methods reach this component; OnDestroy compares against it to tell a
    // replaced one from the current one.
    State().instance = ravelkit;
    return *ravelkit;
}

Ravelkit* Ravelkit::Instance() { return State().instance.Get(); }

bool Ravelkit::IsRunning() { return State().running; }

void Ravelkit::SetStepRecorder(StepRecorder recorder) { State().recorder = std::move(recorder); }

// --- Configuration ------------------------------------------------------------------------------

bool Ravelkit::HasConfiguration() { return State().configuration.has_value(); }

// Null until Start has taken the configuration over, even if SetConfiguration was called. The
// pointer goes into the shared state and must not be kept past a reset.
const RavelkitConfiguration* Ravelkit::Configuration()
{
    const auto& configuration = State().configuration;
    return configuration ? &configuration->RavelkitConfiguration : nullptr;
}

float Ravelkit::AdvertRequestInterval() { return SectionOrDefaults().advertRequestInterval; }

::Kestrova::BannerPosition Ravelkit::BannerPosition() { return SectionOrDefaults().bannerPosition; }

float Ravelkit::InterstitialBlockTime() { return SectionOrDefaults().interstitialBlockTime; }

float Ravelkit::InitialInterstitialBlockTime() { return SectionOrDefaults().initialInterstitialBlockTime; }

std::string Ravelkit::PrivacyScreenTemplate() { return SectionOrDefaults().privacyScreen; }

std::string Ravelkit::RatePopupTemplate() { return SectionOrDefaults().ratePopup; }

// No value means not started yet; an empty string means started without an address.
// SendSupportEmail treats both as nothing to do.
std::optional<std::string> Ravelkit::SupportEmailAddress()
{
    if (const RavelkitConfiguration* section = Configuration())
        return section->supportEmailAddress;
    return std::nullopt;
}

// --- Queries ------------------------------------------------------------------------------------

bool Ravelkit::HasPrivacyScreen() { return State().privacyScreenInstance.Get() != nullptr; }

bool Ravelkit::HasRatePopup() { return State().ratePopupInstance.Get() != nullptr; }

KestrovaUi::PrivacyScreen* Ravelkit::PrivacyScreenInstance() { return State().privacyScreenInstance.Get(); }

KestrovaUi::RatePopup* Ravelkit::RatePopupInstance() { return State().ratePopupInstance.Get(); }

// Both are needed: the key for the set-up in Start, the address for OpenSurvey.
bool Ravelkit::HasSurvey()
{
    const RavelkitConfiguration* section = Configuration();
    return section && !section->surveyUrl.empty() && !section->surveyKey.empty();
}

bool Ravelkit::CanShowRewardedVideo() { return AdvertHelper::HasRewarded(); }

// Looks at time alone, not at whether an advert is loaded. With Start at 4 s and an initial block
// of 60 s, interstitials are allowed from 64 s on, that moment included.
bool Ravelkit::InterstitialAllowed()
{
    return HasConfiguration() && RealTimeSinceStart() >= State().interstitalAllowTime;
}

bool Ravelkit::CanShowInterstitial() { return AdvertHelper::HasInterstitial() && InterstitialAllowed(); }

bool Ravelkit::CanShowPrivacySettings()
{
    const KestrovaUi::PrivacyScreen* screen = PrivacyScreenInstance();
    return screen && screen->CanShowSettings();
}

int32_t Ravelkit::SurveySeenDay() { return SaveGameHelper::GetInt(SURVEY_SEEN_DAY_KEY, 0); }

void Ravelkit::SetSurveySeenDay(int32_t day) { SaveGameHelper::SetInt(SURVEY_SEEN_DAY_KEY, day); }

int32_t Ravelkit::SurveySeenCount() { return SaveGameHelper::GetInt(SURVEY_SEEN_COUNT_KEY, 0); }

void Ravelkit::SetSurveySeenCount(int32_t count) { SaveGameHelper::SetInt(SURVEY_SEEN_COUNT_KEY, count); }

// At or after today, not just equal: with day 100 stored, a clock set back to day 99 still counts
// as seen, and day 101 does not. The default 0 stands for not seen yet.
bool Ravelkit::SurveySeenToday() { return SurveySeenDay() >= KestrovaHelper::DayHelper::CurrentDay(); }

bool Ravelkit::CanShowSurvey()
{
    return HasSurvey() && !SurveyHelper::SurveyRewardGiven() && !SurveySeenToday() &&
           SurveySeenCount() < MaximumSurveySeenCount;
}

bool Ravelkit::BannerVisible() { return AdvertHelper::BannerVisible(); }

bool Ravelkit::HidingBanner() { return State().hidingBanner; }

// Changes the wish alone; HideBanner and ShowBanner also act on the banner that is there.
void Ravelkit::SetHidingBanner(bool hiding) { State().hidingBanner = hiding; }

// --- Operations ---------------------------------------------------------------------------------

namespace {

// An advert shown through the facade blocks interstitials again and runs a loading pass next frame.
std::function<void()> ResetTimersThen(Ravelkit::DoneCallback onDone)
{
    // The timers are reset before the host's callback, so code in it already finds interstitials
    // blocked. With a block time of 30 s, an advert done at 100 s blocks them until 130 s.
    return [onDone = std::move(onDone)] {
        Ravelkit::ResetAdvertTimers(Ravelkit::InterstitialBlockTime());
        if (onDone)
            onDone();
    };
}

// A failed advert leaves the timers alone, so it costs no block time. The host gets the same
// callback as after success and is not told the reason.
std::function<void(const std::string&)> FailedThen(Ravelkit::DoneCallback onDone)
{
    return [onDone = std::move(onDone)](const std::string&) {
        if (onDone)
            onDone();
    };
}

} // namespace

// onDone is copied into both the finished and the failed path. Rewarded adverts ignore the
// interstitial block time, but finishing one starts it anew.
bool Ravelkit::ShowRewardedVideo(DoneCallback onDone, RewardCallback onReward)
{
    return AdvertHelper::ShowRewarded(ResetTimersThen(onDone), FailedThen(onDone),
                                      [onReward = std::move(onReward)](const std::string& label, double amount) {
                                          if (onReward)
                                              onReward(label, amount);
                                      });
}

bool Ravelkit::ShowInterstitialAdvert(DoneCallback onDone)
{
    // Refused during the block time, and then onDone is not called: the caller must go on by
    // itself when this returns false.
    if (!InterstitialAllowed())
        return false;
    return AdvertHelper::ShowInterstitial(ResetTimersThen(onDone), FailedThen(onDone));
}

void Ravelkit::ShowAdvertDebugger() { AdvertHelper::ShowDebugger(); }

// Without a popup this returns false and drops the callback, so the caller has to check the
// result.
bool Ravelkit::ShowRateDialog(DoneCallback onComplete)
{
    KestrovaUi::RatePopup* popup = RatePopupInstance();
    return popup && popup->Show(std::move(onComplete));
}

void Ravelkit::HideBanner()
{
    // The wish is stored before the banner is touched, so a banner still loading follows it too
    // when it arrives.
    SetHidingBanner(true);
    AdvertHelper::HideBanner();
}

void Ravelkit::ShowBanner()
{
    SetHidingBanner(false);
    AdvertHelper::ShowBanner();
}

bool Ravelkit::ShowPrivacySettings(DoneCallback onComplete)
{
    KestrovaUi::PrivacyScreen* screen = PrivacyScreenInstance();
    return screen && screen->ShowSettings(std::move(onComplete));
}

void Ravelkit::SendSupportEmail(std::string_view body)
{
    const std::optional<std::string> address = SupportEmailAddress();
    if (!address || address->empty())
        return;
    const std::string subject = std::string(SUPPORT_EMAIL_SUBJECT_PREFIX) + KestrovaUi::KestrovaUiText::ProductName();
    KestrovaHelper::EmailHelper::SendEmail(*address, subject, body);
}

bool Ravelkit::OpenSurvey(DoneCallback onReward)
{
    if (!HasSurvey())
        return false;
    // One identity for the subscription, so that the close removes this one only.
    const Eng::Delegate<> reward(std::move(onReward));
    const bool opened = SurveyHelper::Open(KestrovaHelper::IdHelper::PlayerId(), KestrovaHelper::IdHelper::DeepLinkId(),
                                           Configuration()->surveyUrl,
                                           [reward] { SurveyHelper::SurveyHasCompleted.Remove(reward); });
    // A survey that did not open leaves no subscription behind, as the reward is added after this
    // check.
    if (!opened)
        return false;
    SurveyHelper::SurveyHasCompleted.Add(reward);
    return true;
}

void Ravelkit::RegisterOnline(OnlineAction onOnline)
{
    // One action at a time. The check for an existing one comes first, so passing an empty action
    // while one is registered raises the already-registered error, not the null one.
    RavelkitState& state = State();
    if (state.onlineAction)
        throw InvalidOperationError(ONLINE_ALREADY_REGISTERED_MESSAGE);
    if (!onOnline)
        throw ArgumentNullError(ON_ONLINE_PARAMETER);
    state.onlineAction = std::move(onOnline);
    // Subscribed before activation, so an end of offline time raised during Activate would still
    // reach the action.
    OfflineHelper::OfflineHasEnded.Add(OnlineListener());
    OfflineHelper::Activate();
}

// Makes room for a new RegisterOnline. OfflineHelper itself stays active.
void Ravelkit::UnregisterOnline()
{
    State().onlineAction = nullptr;
    OfflineHelper::OfflineHasEnded.Remove(OnlineListener());
}

void Ravelkit::LogDesignEvent(const std::vector<std::string>& parameterList)
{
    AnalyticsHelper::LogDesignEvent(parameterList);
}

void Ravelkit::LogDesignEvent(float value, const std::vector<std::string>& parameterList)
{
    AnalyticsHelper::LogDesignEvent(value, parameterList);
}

// --- Start-up -----------------------------------------------------------------------------------

void Ravelkit::Start()
{
    // 1. The loop waits for the services.
    SetEnabled(false);
    try {
        RavelkitState& state = State();
        // 2. A host that handed nothing over runs the kit on a freshly created asset.
        Record("Ravelkit.LoadConfiguration");
        // Copies rather than moves, so the handed-over configuration is still there if a new
        // component starts later.
        state.configuration = state.providedConfiguration.value_or(KestrovaConfiguration{});
        const RavelkitConfiguration& section = state.configuration->RavelkitConfiguration;
        AdvertHelper::SetConfiguration(state.configuration->AdvertConfiguration);
        AnalyticsHelper::Configure(
            KestrovaHelper::AnalyticsSettings::FromConfiguration(state.configuration->GameAnalyticsConfiguration));
        // The A/B settings must be in place before AbHelper::Initialise below picks them up.
        KestrovaHelper::AbHelper::SetConfiguration(state.configuration->AbConfiguration);

        // 3.
        Record("AbHelper.Initialise");
        KestrovaHelper::AbHelper::Initialise();

        // 4.
        Record("OfflineHelper.SetLimits");
        OfflineHelper::SetMinimumOfflineDuration(section.minimumOfflineDuration);
        OfflineHelper::SetMaximumOfflineDuration(section.maximumOfflineDuration);

        // 5. Both screens outlive the scene that was active when they were made.
        Eng::Engine& engine = GetEngine();
        if (!section.privacyScreen.empty()) {
            Record("PrivacyScreen.Create");
            // A template that yields no screen is not an error: the reference stays empty and
            // ShowWelcome goes straight on to the consent.
            if (KestrovaUi::PrivacyScreen* screen =
                    KestrovaUi::PrivacyScreen::CreateFromTemplate(engine, state.templateDirectory, section.privacyScreen)) {
                engine.DontDestroyOnLoad(&screen->GetGameObject());
                state.privacyScreenInstance = screen;
            }
        }
        if (!section.ratePopup.empty()) {
            Record("RatePopup.Create");
            if (KestrovaUi::RatePopup* popup = KestrovaUi::RatePopup::CreateFromTemplate(engine, state.templateDirectory, section.ratePopup)) {
                engine.DontDestroyOnLoad(&popup->GetGameObject());
                state.ratePopupInstance = popup;
            }
        }

        // 6.
        AdvertHelper::AdvertRevenueHasPaid.Add(RevenueLogging());

        // 7.
        ResetAdvertTimers(section.initialInterstitialBlockTime);

        // 8. Android never starts a request, so this usually continues at once.
        Record("AdvertisingIdentifierHelper.RequestPermission");
        // False means no request is pending and no callback will come, so the next step is called
        // directly. When it returns true, the rest of the chain waits for the callback while Start
        // carries on.
        if (!KestrovaHelper::AdvertisingIdentifierHelper::RequestPermission(OnPermissionRequested))
            OnPermissionRequested();

        // 9.
        if (HasSurvey()) {
            Record("SurveyHelper.Setup");
            SurveyHelper::Setup(KestrovaHelper::IdHelper::PlayerId(), KestrovaHelper::IdHelper::DeepLinkId(),
                                section.surveyKey);
        }

        // 10.
        engine.DontDestroyOnLoad(&GetGameObject());
    } catch (const std::exception& error) {
        // The engine's hooks must not throw; what the services raised ends the start-up here.
        Eng::Log::Exception(std::string("Ravelkit start-up failed: ") + error.what());
    }
}

// Runs either from inside Start or later from the permission callback, so it must not count on
// Start having finished.
void Ravelkit::OnPermissionRequested()
{
    // 1. Before the advert mediation, which reads the answers.
    Record("PrivacyHelper.Initialise");
    KestrovaHelper::PrivacyHelper::Initialise();
    // 2. Caches until the consent is applied.
    Record("AnalyticsHelper.Initialise");
    AnalyticsHelper::Initialise();
    // 3.
    Record("AbHelper.ReportMode");
    KestrovaHelper::AbHelper::ReportMode();
    // 4.
    Activate(ShowWelcome);
}

// Passes onComplete the action to run at the very end. On success the path is
// ShowWelcome(EnableUpdate), then UpdateConsent, then EnableUpdate.
void Ravelkit::Activate(std::function<void(DoneCallback)> onComplete)
{
    Record("AdvertHelper.Initialise");
    // Empty ids: the advert facade takes the configured ones.
    const bool started = AdvertHelper::Initialise({}, {}, {}, [onComplete] {
        if (onComplete)
            onComplete(EnableUpdate);
    });
    // Without mediation the welcome and consent still happen, but with an empty action, so the
    // loading loop stays off.
    if (!started && onComplete)
        onComplete({});
}

void Ravelkit::ShowWelcome(DoneCallback onComplete)
{
    Record("Ravelkit.ShowWelcome");
    // Consent is applied before the next step runs, so the first advert requests come after the
    // player's answers have been passed on.
    auto finish = [onComplete = std::move(onComplete)] {
        UpdateConsent();
        if (onComplete)
            onComplete();
    };
    if (KestrovaUi::PrivacyScreen* screen = PrivacyScreenInstance()) {
        Record("PrivacyScreen.ShowWelcome");
        // True means the screen took over and will call finish itself; false falls through to the
        // call below. Returning here keeps finish from running twice.
        if (screen->ShowWelcome(finish))
            return;
    }
    finish();
}

void Ravelkit::UpdateConsent()
{
    Record("Ravelkit.UpdateConsent");
    AnalyticsHelper::UpdateConsent();
    // An advert SDK that did not start has nothing to pass the answers to.
    if (AdvertHelper::IsInitialised())
        AdvertHelper::UpdateConsent();
}

// A zero timer makes the next enabled Update run a loading pass, which replaces the advert just
// shown.
void Ravelkit::ResetAdvertTimers(float interstitialBlockTime)
{
    RavelkitState& state = State();
    state.advertRequestTimer = 0.0f;
    state.interstitalAllowTime = RealTimeSinceStart() + interstitialBlockTime;
}

void Ravelkit::OnOnline(double duration)
{
    // Copied: the action may unregister itself.
    if (const OnlineAction action = State().onlineAction)
        action(duration);
}

float Ravelkit::AdvertRequestTimer() { return State().advertRequestTimer; }

double Ravelkit::InterstitalAllowTime() { return State().interstitalAllowTime; }

void Ravelkit::Update()
{
    // 1.
    const float interval = AdvertRequestInterval();
    // A configured interval of zero or less turns automatic loading off.
    if (interval <= 0.0f)
        return;
    // 2. Real time: the loop keeps its period at any game speed.
    RavelkitState& state = State();
    // With an interval of 10 s, a timer at 0 and a frame of 0.02 s give -0.02; the pass runs and
    // the timer becomes 9.98. After a very long frame the timer can stay below zero, and the
    // following frames each run a pass until it has caught up.
    state.advertRequestTimer -= GetEngine().RealDeltaTime();
    if (state.advertRequestTimer > 0.0f)
        return;
    // 3. A fixed period even when a frame overshoots.
    state.advertRequestTimer += interval;
    // 4. Each request does nothing while one of its kind is loaded, loading or showing.
    Record("Ravelkit.AdvertLoadingPass");
    // The wish is read when the callback runs, not when the request is made, so a HideBanner call
    // in between is respected.
    AdvertHelper::RequestBanner(BannerPosition(), [] {
        if (HidingBanner())
            AdvertHelper::HideBanner();
        else
            AdvertHelper::ShowBanner();
    });
    AdvertHelper::RequestRewarded();
    AdvertHelper::RequestInterstitial();
}

void Ravelkit::OnDestroy()
{
    // A component that Create has already replaced must not remove the subscriptions or stop the
    // loop of its successor. An empty reference counts as this component's own.
    if (State().instance.Get() != this && State().instance.Get() != nullptr)
        return;
    AdvertHelper::AdvertRevenueHasPaid.Remove(RevenueLogging());
    OfflineHelper::OfflineHasEnded.Remove(OnlineListener());
    State().running = false;
}

Ravelkit::~Ravelkit() = default;

// Clears the facade's own state, the recorder and the registered online action included. It does
// not unsubscribe from the services; OnDestroy does that.
void Ravelkit::ResetForTests() { State() = RavelkitState(); }

} // namespace Kestrova
