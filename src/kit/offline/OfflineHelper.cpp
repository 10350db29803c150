/*
 * Works out how long the player was away and adds up the time played, using times kept in the save
 * between runs. Going offline stores the wall and steady clocks and adds the stretch just ended to
 * the total. Returning reads those times back, derives the absence, and raises OfflineHasEnded
 * when it is long enough. Activate connects both to the pause event and performs the first return
 * itself.
 */
#include "kit/offline/OfflineHelper.h"

#include "engine/Log.h"
#include "engine/Services.h"
#include "kit/analytics/AnalyticsHelper.h"
#include "kit/save/PauseHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "kit/util/SteadyTime.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace KestrovaHelper {

Eng::Event<double> OfflineHelper::OfflineHasEnded;

namespace {

constexpr std::array<TotalPlayTime, 1> TOTAL_PLAY_TIME_MARKS = {TotalPlayTime::FiveMinutes};

struct OfflineState {
    bool Activated = false;
    double OnlineEpochTime = 0.0;
    double OnlineSteadyTime = 0.0;
    double OfflineDuration = 0.0;
    double MinimumOfflineDuration = OfflineHelper::DEFAULT_MINIMUM_OFFLINE_DURATION;
    double MaximumOfflineDuration = OfflineHelper::DEFAULT_MAXIMUM_OFFLINE_DURATION;
    Eng::Delegate<bool> PauseListener;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
OfflineState& State()
{
    static OfflineState state;
    return state;
}

} // namespace

void OfflineHelper::Activate()
{
    OfflineState& state = State();
    if (state.Activated)
        return;
    PauseHelper::Activate();
    // The delegate is kept so that the same one can be removed later.
    state.PauseListener = Eng::Delegate<bool>(&OfflineHelper::OnPause);
    PauseHelper::OnPause.Add(state.PauseListener);
    state.Activated = true;
    // Starting up counts as a return, so a listener that wants the absence since the last run must
    // subscribe to OfflineHasEnded before calling Activate.
    ReturnOnline();
}

bool OfflineHelper::IsActivated() { return State().Activated; }

double OfflineHelper::OfflineDuration() { return State().OfflineDuration; }
double OfflineHelper::MinimumOfflineDuration() { return State().MinimumOfflineDuration; }
void OfflineHelper::SetMinimumOfflineDuration(double seconds) { State().MinimumOfflineDuration = seconds; }
double OfflineHelper::MaximumOfflineDuration() { return State().MaximumOfflineDuration; }
void OfflineHelper::SetMaximumOfflineDuration(double seconds) { State().MaximumOfflineDuration = seconds; }

double OfflineHelper::OnlineTotalTime() { return SaveGameHelper::GetDouble(ONLINE_TOTAL_TIME_KEY, 0.0); }

double OfflineHelper::EpochTime()
{
    const auto sinceEpoch = Eng::Services::WallClock().UtcNow().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

void OfflineHelper::OnPause(bool paused)
{
    if (paused)
        GoOffline();
    else
        ReturnOnline();
}

void OfflineHelper::ReturnOnline()
{
    OfflineState& state = State();
    state.OnlineEpochTime = EpochTime();
    state.OnlineSteadyTime = SteadyTime::Now();

    // With nothing saved the current time stands in, so a first run has a gap of zero and raises
    // no event.
    const double offlineEpoch = SaveGameHelper::GetDouble(OFFLINE_EPOCH_TIME_KEY, state.OnlineEpochTime);
    const double offlineSteady = SaveGameHelper::GetDouble(OFFLINE_STEADY_TIME_KEY, state.OnlineSteadyTime);
    double wallGap = state.OnlineEpochTime - offlineEpoch;
    // Written as a negated test so that NaN also becomes zero, as does a wall clock that was set
    // back.
    if (!(wallGap > 0.0))
        wallGap = 0.0;
    const double steadyGap = state.OnlineSteadyTime - offlineSteady;
    // The steady clock cannot be set by the player, but restarts at a reboot (its gap is then
    // negative): trust it whenever it is positive and says less than the wall clock.
    const double away = (steadyGap > 0.0 && steadyGap < wallGap) ? steadyGap : wallGap;

    // Example: with a wall gap of 7200 seconds and a steady gap of 600, the absence is 600, then
    // cut to the maximum. The test for more than zero keeps a zero absence silent even when the
    // minimum is 0.
    state.OfflineDuration = std::min(away, state.MaximumOfflineDuration);
    if (state.OfflineDuration > 0.0 && state.OfflineDuration >= state.MinimumOfflineDuration)
        OfflineHasEnded.Invoke(state.OfflineDuration);
}

void OfflineHelper::GoOffline()
{
    const OfflineState& state = State();
    // Must be read before the new total is saved, because the marks below compare the two.
    const double before = OnlineTotalTime();
    const double offlineEpoch = EpochTime();
    const double offlineSteady = SteadyTime::Now();
    SaveGameHelper::SetDouble(OFFLINE_EPOCH_TIME_KEY, offlineEpoch);
    SaveGameHelper::SetDouble(OFFLINE_STEADY_TIME_KEY, offlineSteady);

    // Taking the smaller gap means that moving the wall clock forward adds no play time.
    double played = std::min(offlineEpoch - state.OnlineEpochTime, offlineSteady - state.OnlineSteadyTime);
    if (!(played > 0.0))
        played = 0.0;
    const double total = before + played;
    SaveGameHelper::SetDouble(ONLINE_TOTAL_TIME_KEY, total);

    for (const TotalPlayTime mark : TOTAL_PLAY_TIME_MARKS) {
        const double threshold = static_cast<double>(static_cast<int32_t>(mark));
        // A mark counts only in the stretch that crosses it. For a threshold of 100, going from 90
        // to 120 reports it, while going from 100 to 130 does not.
        if (!(before < threshold && threshold <= total))
            continue;
        // The new total is already saved, so a mark passed before analytics are ready is not met
        // again later.
        if (AnalyticsHelper::IsInitialised())
            AnalyticsHelper::LogTotalPlayTime(mark);
        else
            Eng::Log::Warning("OfflineHelper: play time passed " + TotalPlayTimeName(mark) +
                              " before analytics were initialised; not reported");
    }
}

void OfflineHelper::ResetForTests()
{
    OfflineState& state = State();
    // This has to come before the reset, which discards the stored delegate. Times already in the
    // save are left as they are.
    if (state.PauseListener)
        PauseHelper::OnPause.Remove(state.PauseListener);
    state = OfflineState();
    OfflineHasEnded.Clear();
}

} // namespace KestrovaHelper
