/*
 * Plays the mediation SDK from one worker thread and one heap of timed jobs. A public call records
 * its effect under m_Mutex, then queues a job through Post; the worker runs that job with the
 * mutex released and raises the notification from it. A full-screen advert goes from Loading to
 * Ready in Load, leaves Ready in Show, and ends through PostEnd or a display failure. Scripted
 * settings are mostly read when the request is made, so they must be set before the call they
 * should affect. Helpers that lock or post must be entered without the mutex, because it is not
 * recursive.
 */
#include "vendors/mediation/MediationSdkStandIn.h"

#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Vendors {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t SDK_KEY_LENGTH = 86;
// Sent with DisplayFailed when Show finds the unit not in Ready.
constexpr int32_t NOT_READY_ERROR_CODE = -24;
constexpr int32_t NOT_INITIALISED_ERROR_CODE = -5;
// Sent with LoadFailed for a load that FailLoads scripted to fail.
constexpr int32_t NO_FILL_ERROR_CODE = 204;
// Shared by the scripted FailToDisplay outcome and FailHeldShow; only the message tells them
// apart.
constexpr int32_t DISPLAY_ERROR_CODE = -4205;

bool IsWellFormedKey(const std::string& key)
{
    // The length is tested first and must match exactly. The cast matters because std::isalnum is
    // undefined for negative char values, which bytes above 127 can be.
    return key.size() == SDK_KEY_LENGTH && std::all_of(key.begin(), key.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
           });
}

// Turns a scripted delay into clock ticks, with negative values clamped to zero: 0.25 gives 250
// ms, -1.0 gives no delay.
Clock::duration Seconds(double seconds)
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
}

// A max-heap comparison that puts the earliest due job on top; equal times in posting order.
struct LaterJob {
    template <class J>
    bool operator()(const J& a, const J& b) const
    {
        // The standard heap functions keep the "largest" element in front, so the comparison is
        // reversed. Jobs with (Due, Order) of (10, 0), (10, 1) and (5, 2) come out as (5, 2), (10,
        // 0), (10, 1).
        return a.Due != b.Due ? a.Due > b.Due : a.Order > b.Order;
    }
};

} // namespace

MediationSdkStandIn::MediationSdkStandIn()
{
    // Creates an entry for each kind before the worker starts. The const queries look kinds up
    // with at(), which throws on a missing key.
    for (e_Kind kind : {e_Kind::Rewarded, e_Kind::Interstitial, e_Kind::Banner})
        m_Kinds[kind];
    m_Worker = std::thread([this] { WorkerLoop(); });
}

MediationSdkStandIn::~MediationSdkStandIn()
{
    {
        const std::lock_guard lock(m_Mutex);
        // Set under the mutex so the worker cannot miss it between testing the flag and going to
        // sleep. A job already running is finished, while jobs still queued are dropped without
        // being raised.
        m_Stopping = true;
    }
    m_WorkChanged.notify_all();
    // Must not be reached on the worker itself, for example from a listener, since a thread cannot
    // join itself.
    m_Worker.join();
}

// Queues work to run on the worker no earlier than the delay. Takes m_Mutex, so callers release it
// first. The order number keeps jobs with equal due times in posting order.
void MediationSdkStandIn::Post(double delaySeconds, std::function<void()> work)
{
    {
        const std::lock_guard lock(m_Mutex);
        m_Jobs.push_back(Job{Clock::now() + Seconds(delaySeconds), m_NextOrder++, std::move(work)});
        std::push_heap(m_Jobs.begin(), m_Jobs.end(), LaterJob{});
    }
    // Wakes all waiters, because WaitForIdle sleeps on the same condition variable as the worker
    // and a single wake-up could go to the wrong one.
    m_WorkChanged.notify_all();
}

void MediationSdkStandIn::WorkerLoop()
{
    std::unique_lock lock(m_Mutex);
    // Each wake-up returns to this test, so spurious wake-ups, a newly posted earlier job and a
    // stop request are all handled by looking at the state again.
    while (!m_Stopping) {
        if (m_Jobs.empty()) {
            m_WorkChanged.wait(lock);
            continue;
        }
        // A copy, because the wait below releases the mutex and another thread may then change the
        // heap.
        const Clock::time_point due = m_Jobs.front().Due;
        if (due > Clock::now()) {
            m_WorkChanged.wait_until(lock, due);
            continue;
        }
        // pop_heap only moves the earliest job to the back of the vector; it is taken out from
        // there.
        std::pop_heap(m_Jobs.begin(), m_Jobs.end(), LaterJob{});
        Job job = std::move(m_Jobs.back());
        m_Jobs.pop_back();
        // Set before the mutex is released, so that WaitForIdle still sees a job that has left the
        // heap but has not finished.
        m_Working = true;
        lock.unlock();
        job.Work();
        job.Work = nullptr; // listeners' captures die on this thread, outside the lock
        lock.lock();
        m_Working = false;
        m_WorkChanged.notify_all();
    }
}

// Idle means no running job and no job already due; later jobs do not count. With only a load due
// in 2 s queued, this returns true at once. Called from a listener it can only time out, since the
// job running that listener keeps m_Working true.
bool MediationSdkStandIn::WaitForIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_Mutex);
    const Clock::time_point deadline = Clock::now() + timeout;
    while (true) {
        const bool dueWork = !m_Jobs.empty() && m_Jobs.front().Due <= Clock::now();
        if (!m_Working && !dueWork)
            return true;
        // The worker signals after each job, which brings the loop back to its test. At the
        // deadline the state is checked one last time, so work that finished just then still
        // counts as idle.
        if (m_WorkChanged.wait_until(lock, deadline) == std::cv_status::timeout && Clock::now() >= deadline)
            return !m_Working && (m_Jobs.empty() || m_Jobs.front().Due > Clock::now());
    }
}

void MediationSdkStandIn::SetSdkKey(const std::string& key)
{
    if (!key.empty() && !IsWellFormedKey(key))
        Eng::Log::Warning("The mediation SDK key is malformed: it must be 86 letters, digits, \"-\" or \"_\"");
    // A malformed key is stored all the same; the warning does not stop the call.
    const std::lock_guard lock(m_Mutex);
    m_SdkKey = key;
}

void MediationSdkStandIn::InitialiseSdk()
{
    double delay = 0.0;
    {
        const std::lock_guard lock(m_Mutex);
        // The flag is set on the request, not on completion, so a second call during the delay
        // does not queue a second initialisation.
        if (m_InitialiseStarted)
            return;
        m_InitialiseStarted = true;
        delay = m_InitialiseDelay;
    }
    Post(delay, [this] {
        Platform::MediationSdkConfiguration configuration;
        {
            // The configuration is copied when the job runs, so a consent state set during the
            // delay is still delivered. The initialised flag goes up before the notification, so a
            // listener asking IsInitialised gets true.
            const std::lock_guard lock(m_Mutex);
            m_SdkInitialised = true;
            configuration = m_Configuration;
        }
        m_Initialised.Raise(configuration);
    });
}

bool MediationSdkStandIn::IsInitialised() const
{
    const std::lock_guard lock(m_Mutex);
    return m_SdkInitialised;
}

void MediationSdkStandIn::SetHasUserConsent(bool consent)
{
    const std::lock_guard lock(m_Mutex);
    m_HasUserConsent = consent;
}

void MediationSdkStandIn::SetIsAgeRestrictedUser(bool restricted)
{
    const std::lock_guard lock(m_Mutex);
    m_IsAgeRestrictedUser = restricted;
}

void MediationSdkStandIn::SetDoNotSell(bool doNotSell)
{
    const std::lock_guard lock(m_Mutex);
    m_DoNotSell = doNotSell;
}

Platform::MediationAdNotifications& MediationSdkStandIn::NotificationsOf(e_Kind kind)
{
    switch (kind) {
    case e_Kind::Rewarded: return m_Rewarded;
    case e_Kind::Interstitial: return m_Interstitial;
    case e_Kind::Banner: break;
    }
    return m_Banner;
}

const char* MediationSdkStandIn::FormatOf(e_Kind kind)
{
    switch (kind) {
    case e_Kind::Rewarded: return "REWARDED";
    case e_Kind::Interstitial: return "INTER";
    case e_Kind::Banner: break;
    }
    return "BANNER";
}

// Reads the scripted network and revenue without locking, so the caller must hold m_Mutex.
Platform::MediationAdInfo MediationSdkStandIn::InfoFor(e_Kind kind, const std::string& adUnitId,
                                                        const std::string& placement) const
{
    Platform::MediationAdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.Format = FormatOf(kind);
    info.NetworkName = m_NetworkName;
    info.Placement = placement;
    info.Revenue = m_Revenue;
    info.RevenuePrecision = "exact";
    return info;
}

// Starts a load unless the unit is already loading or ready. A dropped request still counts in
// LoadRequests, but raises nothing and uses up no scripted failure.
void MediationSdkStandIn::Load(e_Kind kind, const std::string& adUnitId)
{
    double delay = 0.0;
    std::optional<std::string> scriptedFailure;
    {
        const std::lock_guard lock(m_Mutex);
        KindState& state = m_Kinds[kind];
        ++state.LoadRequests;
        if (state.Loading.contains(adUnitId) || state.Ready.contains(adUnitId))
            return;
        state.Loading.insert(adUnitId);
        delay = m_LoadDelay;
        // The failure is claimed at request time. A positive count goes down by one per accepted
        // load; a negative one is never decremented and so never runs out.
        if (state.FailuresLeft != 0) {
            scriptedFailure = state.FailureMessage;
            if (state.FailuresLeft > 0)
                --state.FailuresLeft;
        }
    }
    // Whether the SDK is up is decided when the load runs, after an initialisation asked for first.
    Post(delay, [this, kind, adUnitId, scriptedFailure] {
        std::optional<Platform::MediationError> error;
        Platform::MediationAdInfo info;
        {
            const std::lock_guard lock(m_Mutex);
            KindState& state = m_Kinds[kind];
            // Both sets are updated before the notification is raised, so a LoadFailed listener
            // can ask for the same unit again at once, and a Loaded listener finds it ready.
            state.Loading.erase(adUnitId);
            // A missing initialisation takes precedence over a scripted failure, even though that
            // failure was already used up by the request.
            if (!m_SdkInitialised)
                error = Platform::MediationError{NOT_INITIALISED_ERROR_CODE, "The SDK is not initialised"};
            else if (scriptedFailure)
                error = Platform::MediationError{NO_FILL_ERROR_CODE, *scriptedFailure};
            else
                state.Ready.insert(adUnitId);
            info = InfoFor(kind, adUnitId, {});
        }
        if (error)
            NotificationsOf(kind).LoadFailed.Raise(adUnitId, *error);
        else
            NotificationsOf(kind).Loaded.Raise(adUnitId, info);
    });
}

// Queues the end of a show. The reward is read now, not when the job fires, so a later SetReward
// does not alter a show already ending.
void MediationSdkStandIn::PostEnd(e_Kind kind, const std::string& adUnitId, const Platform::MediationAdInfo& info,
                                  bool watched, double delaySeconds)
{
    Platform::MediationReward reward;
    {
        const std::lock_guard lock(m_Mutex);
        reward = Platform::MediationReward{m_RewardLabel, m_RewardAmount};
    }
    Post(delaySeconds, [this, kind, adUnitId, info, watched, reward] {
        // Both notifications are raised in one job, so no other job can come between the reward
        // and Hidden.
        if (watched && kind == e_Kind::Rewarded)
            m_Rewarded.RewardReceived.Raise(adUnitId, reward, info);
        NotificationsOf(kind).Hidden.Raise(adUnitId, info);
    });
}

// Takes the advert out of Ready and copies the scripted settings under one lock, then chooses a
// path: not ready, scripted display failure, presenter, or scripted outcome. An installed
// presenter overrides the scripted outcome.
void MediationSdkStandIn::Show(e_Kind kind, const std::string& adUnitId, const std::string& placement)
{
    Platform::MediationAdInfo info;
    IAdvertPresenter* presenter = nullptr;
    e_ShowOutcome outcome = e_ShowOutcome::Watch;
    double duration = 0.0;
    std::string displayFailure;
    bool ready = false;
    {
        const std::lock_guard lock(m_Mutex);
        KindState& state = m_Kinds[kind];
        ++state.ShowRequests;
        info = InfoFor(kind, adUnitId, placement);
        // erase returns 1 if the unit was ready and 0 if not. The advert is spent here even if it
        // then fails to display, so a second show needs a new load.
        ready = state.Ready.erase(adUnitId) > 0;
        presenter = m_Presenter;
        outcome = m_ShowOutcome;
        duration = m_ShowDuration;
        displayFailure = m_DisplayFailureMessage;
        // Recorded before Show returns, so HasHeldShow is true at once, even if Displayed has not
        // been raised yet.
        if (ready && !presenter && outcome == e_ShowOutcome::Hold)
            m_HeldShow = HeldShow{kind, adUnitId, info};
    }
    if (!ready) {
        // Failures also go through the worker, so no listener runs inside the caller's Show.
        Post(0.0, [this, kind, adUnitId, info] {
            NotificationsOf(kind).DisplayFailed.Raise(
                adUnitId, Platform::MediationError{NOT_READY_ERROR_CODE, "The advert is not ready"}, info);
        });
        return;
    }
    if (!presenter && outcome == e_ShowOutcome::FailToDisplay) {
        Post(0.0, [this, kind, adUnitId, info, displayFailure] {
            NotificationsOf(kind).DisplayFailed.Raise(adUnitId, Platform::MediationError{DISPLAY_ERROR_CODE, displayFailure},
                                                      info);
        });
        return;
    }
    // Posted before the presenter is called or the end is queued. Its due time is no later and its
    // order number is lower, so Displayed and RevenuePaid precede Hidden even with a duration of
    // zero.
    Post(0.0, [this, kind, adUnitId, info] {
        NotificationsOf(kind).Displayed.Raise(adUnitId, info);
        {
            const std::lock_guard lock(m_Mutex);
            // Counted before RevenuePaid is raised, so a listener that reads PaidImpressions sees
            // this impression included.
            ++m_Kinds[kind].PaidImpressions;
        }
        NotificationsOf(kind).RevenuePaid.Raise(adUnitId, info);
    });
    if (presenter) {
        // Called without the mutex, because the completion goes through PostEnd, which locks it.
        presenter->Present(kind == e_Kind::Rewarded ? e_AdvertFormat::Rewarded : e_AdvertFormat::Interstitial, adUnitId,
                           [this, alive = std::weak_ptr<int>(m_Alive), kind, adUnitId, info](bool watched) {
                               if (alive.lock())
                                   PostEnd(kind, adUnitId, info, watched, 0.0);
                           });
        return;
    }
    // With Watch and a duration of 2.0, the reward and Hidden follow about two seconds after the
    // show. Hold queues nothing more; FinishHeldShow or FailHeldShow ends it.
    switch (outcome) {
    case e_ShowOutcome::Watch: PostEnd(kind, adUnitId, info, true, duration); break;
    case e_ShowOutcome::CloseEarly: PostEnd(kind, adUnitId, info, false, duration); break;
    case e_ShowOutcome::FailToDisplay:
    case e_ShowOutcome::Hold: break;
    }
}

void MediationSdkStandIn::LoadRewardedAd(const std::string& adUnitId) { Load(e_Kind::Rewarded, adUnitId); }

bool MediationSdkStandIn::IsRewardedAdReady(const std::string& adUnitId) const
{
    const std::lock_guard lock(m_Mutex);
    return m_Kinds.at(e_Kind::Rewarded).Ready.contains(adUnitId);
}

// The custom data is ignored and appears in no notification.
void MediationSdkStandIn::ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                                         const std::string& /*customData*/)
{
    Show(e_Kind::Rewarded, adUnitId, placement);
}

void MediationSdkStandIn::LoadInterstitial(const std::string& adUnitId) { Load(e_Kind::Interstitial, adUnitId); }

bool MediationSdkStandIn::IsInterstitialReady(const std::string& adUnitId) const
{
    const std::lock_guard lock(m_Mutex);
    return m_Kinds.at(e_Kind::Interstitial).Ready.contains(adUnitId);
}

void MediationSdkStandIn::ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                           const std::string& /*customData*/)
{
    Show(e_Kind::Interstitial, adUnitId, placement);
}

// Creating does not make the banner visible. Repeating it for a unit already loading or ready
// moves the banner but starts no new load.
void MediationSdkStandIn::CreateBanner(const std::string& adUnitId, Platform::e_MediationBannerPosition position)
{
    {
        const std::lock_guard lock(m_Mutex);
        m_BannerCreated = true;
        m_BannerPosition = position;
    }
    Load(e_Kind::Banner, adUnitId);
}

void MediationSdkStandIn::ShowBanner(const std::string& adUnitId)
{
    Platform::MediationAdInfo info;
    {
        const std::lock_guard lock(m_Mutex);
        const bool wasVisible = m_BannerVisible;
        if (!m_BannerCreated)
            return;
        m_BannerVisible = true;
        // Only a change from hidden to visible with a ready unit pays. Once loaded, show, show,
        // hide, show gives two impressions. Unlike in Show, the unit stays in Ready.
        if (wasVisible || !m_Kinds[e_Kind::Banner].Ready.contains(adUnitId))
            return;
        info = InfoFor(e_Kind::Banner, adUnitId, {});
    }
    // Each time the banner comes into view counts as one impression.
    Post(0.0, [this, adUnitId, info] {
        {
            const std::lock_guard lock(m_Mutex);
            ++m_Kinds[e_Kind::Banner].PaidImpressions;
        }
        m_Banner.RevenuePaid.Raise(adUnitId, info);
    });
}

void MediationSdkStandIn::HideBanner(const std::string& /*adUnitId*/)
{
    const std::lock_guard lock(m_Mutex);
    m_BannerVisible = false;
}

void MediationSdkStandIn::UpdateBannerPosition(const std::string& /*adUnitId*/,
                                               Platform::e_MediationBannerPosition position)
{
    const std::lock_guard lock(m_Mutex);
    // Ignored before CreateBanner, so BannerPosition stays empty until a banner exists.
    if (m_BannerCreated)
        m_BannerPosition = position;
}

void MediationSdkStandIn::ShowMediationDebugger()
{
    const std::lock_guard lock(m_Mutex);
    ++m_DebuggerOpenings;
}

void MediationSdkStandIn::SetInitialiseDelay(double seconds)
{
    const std::lock_guard lock(m_Mutex);
    m_InitialiseDelay = seconds;
}

// Read when a load is requested; loads already queued keep their due time.
void MediationSdkStandIn::SetLoadDelay(double seconds)
{
    const std::lock_guard lock(m_Mutex);
    m_LoadDelay = seconds;
}

void MediationSdkStandIn::SetShowDuration(double seconds)
{
    const std::lock_guard lock(m_Mutex);
    m_ShowDuration = seconds;
}

void MediationSdkStandIn::SetConsentFlowState(Platform::MediationSdkConfiguration::e_ConsentFlowState state)
{
    const std::lock_guard lock(m_Mutex);
    m_Configuration.ConsentFlowState = state;
}

// Replaces what is left of an earlier script rather than adding to it, and a count of 0 cancels
// it. With a count of 2 on an initialised SDK, loads of three different units fail, fail and
// succeed.
void MediationSdkStandIn::FailLoads(e_Kind kind, int32_t count, std::string message)
{
    const std::lock_guard lock(m_Mutex);
    m_Kinds[kind].FailuresLeft = count;
    m_Kinds[kind].FailureMessage = std::move(message);
}

void MediationSdkStandIn::SetShowOutcome(e_ShowOutcome outcome)
{
    const std::lock_guard lock(m_Mutex);
    m_ShowOutcome = outcome;
}

void MediationSdkStandIn::SetDisplayFailureMessage(std::string message)
{
    const std::lock_guard lock(m_Mutex);
    m_DisplayFailureMessage = std::move(message);
}

void MediationSdkStandIn::SetRevenue(double revenue)
{
    const std::lock_guard lock(m_Mutex);
    m_Revenue = revenue;
}

void MediationSdkStandIn::SetNetworkName(std::string networkName)
{
    const std::lock_guard lock(m_Mutex);
    m_NetworkName = std::move(networkName);
}

void MediationSdkStandIn::SetReward(std::string label, int32_t amount)
{
    const std::lock_guard lock(m_Mutex);
    m_RewardLabel = std::move(label);
    m_RewardAmount = amount;
}

// Show copies the pointer, so a change affects later shows and not one already presented.
void MediationSdkStandIn::SetPresenter(IAdvertPresenter* presenter)
{
    const std::lock_guard lock(m_Mutex);
    m_Presenter = presenter;
}

bool MediationSdkStandIn::HasHeldShow() const
{
    const std::lock_guard lock(m_Mutex);
    return m_HeldShow.has_value();
}

void MediationSdkStandIn::FinishHeldShow(bool watched)
{
    std::optional<HeldShow> held;
    {
        const std::lock_guard lock(m_Mutex);
        // Taking the show out under the lock means it can be ended only once, even if two threads
        // try. With nothing held the call does nothing.
        held = std::exchange(m_HeldShow, std::nullopt);
    }
    if (held)
        PostEnd(held->Kind, held->AdUnitId, held->Info, watched, 0.0);
}

// Ends a held show with DisplayFailed instead of Hidden. Displayed and the paid impression were
// queued by Show and are not taken back.
void MediationSdkStandIn::FailHeldShow(std::string message)
{
    std::optional<HeldShow> held;
    {
        const std::lock_guard lock(m_Mutex);
        held = std::exchange(m_HeldShow, std::nullopt);
    }
    if (!held)
        return;
    Post(0.0, [this, held = *held, message = std::move(message)] {
        NotificationsOf(held.Kind).DisplayFailed.Raise(held.AdUnitId, Platform::MediationError{DISPLAY_ERROR_CODE, message},
                                                       held.Info);
    });
}

bool MediationSdkStandIn::HasSdkKey() const
{
    const std::lock_guard lock(m_Mutex);
    return !m_SdkKey.empty();
}

bool MediationSdkStandIn::SdkKeyMatches(const std::string& key) const
{
    const std::lock_guard lock(m_Mutex);
    return m_SdkKey == key;
}

// Empty until the setter is first called, so a test can tell "never set" from an explicit false.
std::optional<bool> MediationSdkStandIn::HasUserConsent() const
{
    const std::lock_guard lock(m_Mutex);
    return m_HasUserConsent;
}

std::optional<bool> MediationSdkStandIn::IsAgeRestrictedUser() const
{
    const std::lock_guard lock(m_Mutex);
    return m_IsAgeRestrictedUser;
}

std::optional<bool> MediationSdkStandIn::DoNotSell() const
{
    const std::lock_guard lock(m_Mutex);
    return m_DoNotSell;
}

int32_t MediationSdkStandIn::LoadRequests(e_Kind kind) const
{
    const std::lock_guard lock(m_Mutex);
    return m_Kinds.at(kind).LoadRequests;
}

// Includes shows refused because the unit was not ready. ShowBanner does not count here.
int32_t MediationSdkStandIn::ShowRequests(e_Kind kind) const
{
    const std::lock_guard lock(m_Mutex);
    return m_Kinds.at(kind).ShowRequests;
}

bool MediationSdkStandIn::BannerCreated() const
{
    const std::lock_guard lock(m_Mutex);
    return m_BannerCreated;
}

// Follows the show and hide calls only; it can be true while the banner is still loading.
bool MediationSdkStandIn::BannerVisible() const
{
    const std::lock_guard lock(m_Mutex);
    return m_BannerVisible;
}

std::optional<Platform::e_MediationBannerPosition> MediationSdkStandIn::BannerPosition() const
{
    const std::lock_guard lock(m_Mutex);
    return m_BannerPosition;
}

int32_t MediationSdkStandIn::DebuggerOpenings() const
{
    const std::lock_guard lock(m_Mutex);
    return m_DebuggerOpenings;
}

int32_t MediationSdkStandIn::PaidImpressions(e_Kind kind) const
{
    const std::lock_guard lock(m_Mutex);
    return m_Kinds.at(kind).PaidImpressions;
}

} // namespace Vendors
