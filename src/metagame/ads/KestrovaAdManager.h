#pragma once
// Minimal collaborator, completed by the adverts issue: the game's entry for rewarded adverts. Until
// the advert kit exists it is a stand-in whose outcome tests script: by default a rewarded video
// completes at once (inside the call); it can also fail at once, or be held until the test completes
// or fails it. Static; main thread only. The stand-in is reset when the registry dies.

#include "engine/Delegate.h"

#include <cstdint>

namespace Kav::Metagame {

class KestrovaAdManager {
public:
    enum class e_StandInOutcome : int32_t { CompleteAtOnce = 0, FailAtOnce = 1, Hold = 2 };

    // Either callback may be null. A held video replaces one held before (which then gets no answer).
    static void ShowRewardedVideo(const Eng::Delegate<>& onComplete, const Eng::Delegate<>& onFailed);

    static void SetStandInOutcome(e_StandInOutcome outcome);
    static bool HasHeldVideo();
    // Answer the held video; nothing happens without one.
    static void CompleteHeldVideo();
    static void FailHeldVideo();
    static int32_t ShownVideoCount();
    static void ResetStandIn();
};

} // namespace Kav::Metagame
