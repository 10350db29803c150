#pragma once
// The kit's offline clock: how long the player was away between a pause and the next resume
// (across restarts too) and how long the player has played in total. The away time mixes the wall
// clock with the device's steady clock, so that neither a wall clock set forward nor a device
// restart inflates it. Static; main thread. The facade sets the limits at start-up and activates
// it when the game registers for the end of offline periods; PauseHelper tells it of pauses.
//
// Stored in the kit's store: the wall and steady clock at the last pause, and the total played.

#include "engine/Delegate.h"

#include <string_view>

namespace KestrovaHelper {

class OfflineHelper {
public:
    static constexpr std::string_view OFFLINE_EPOCH_TIME_KEY = "OfflineHelperOfflineEpochTime";
    static constexpr std::string_view OFFLINE_STEADY_TIME_KEY = "OfflineHelperOfflineSteadyTime";
    static constexpr std::string_view ONLINE_TOTAL_TIME_KEY = "OfflineHelperOnlineTotalTime";
    static constexpr double DEFAULT_MINIMUM_OFFLINE_DURATION = 600.0;
    static constexpr double DEFAULT_MAXIMUM_OFFLINE_DURATION = 28800.0;

    OfflineHelper() = delete;

    // Raised on return online with the away time in seconds, when it is at least the minimum.
    // Listeners stay until removed or ResetForTests.
    static Eng::Event<double> OfflineHasEnded;

    // Once per process (later calls do nothing): listens to pauses and runs the return online.
    // Needs a running engine and the OS service.
    static void Activate();
    static bool IsActivated();

    // Seconds away measured at the last return online (capped at the maximum); 0 before.
    static double OfflineDuration();
    static double MinimumOfflineDuration();
    static void SetMinimumOfflineDuration(double seconds);
    static double MaximumOfflineDuration();
    static void SetMaximumOfflineDuration(double seconds);

    // The stored total played, in seconds, up to the last pause.
    static double OnlineTotalTime();
    // The wall clock as seconds since 1970-01-01 00:00 UTC.
    static double EpochTime();

    // Tests: not activated, default limits, no listeners; the stored keys are left alone.
    static void ResetForTests();

private:
    static void OnPause(bool paused);
    static void ReturnOnline();
    static void GoOffline();
};

} // namespace KestrovaHelper
