#pragma once
// The game's entry for rewarded adverts and their per-placement caps (at most a set number of
// adverts for one reward within a time window). Adverts go through the kit's AdvertHelper; the
// caps live on the saved monetization section's capped-ad records (MonetizationData), so they
// survive restarts, and a window lasts the catalogue's advert cap time (AdSettings.DefualtAdCapTime)
// from the latest counted advert. Static; main thread only; called by the revive and results
// screens of a run, the free rewards, the shop's advert items, the blessings and super speed.

#include "engine/Delegate.h"

#include <cstdint>
#include <string_view>

namespace Kav::Metagame {

class KestrovaAdManager {
public:
    KestrovaAdManager() = delete;

    // Shows a rewarded advert. Exactly one of the callbacks follows, on the main thread: onComplete
    // when it was watched to its reward, onFailed when it was closed early or could not be shown,
    // also when none was loaded or another advert is on screen (then at once, inside the call).
    // Once a shown advert ends the next one is requested. Either callback may be null.
    static void ShowRewardedVideo(const Eng::Delegate<>& onComplete, const Eng::Delegate<>& onFailed);
    // A rewarded advert is loaded.
    static bool IsRewardedVideoAvailable();

    // Whether the placement counted cap adverts or more in its window; a window that has ended is
    // reset to a count of 0 first (persisted). An unregistered placement is never capped (with a
    // warning).
    static bool IsRewardedVideoCapped(std::string_view placementName, int32_t cap);
    // Adverts counted in the placement's window; 0 for an unregistered one.
    static int32_t GetRewardedVideoCap(std::string_view placementName);
    // Whole seconds from now to the end of the placement's window, negative once it has passed;
    // 0 for an unregistered one.
    static int32_t GetRewardedVideoCapTimeInSeconds(std::string_view placementName);
    // Counts one advert; the window then ends the cap time from now. Both persisted.
    static void AddRewardedVideoCap(std::string_view placementName);
};

} // namespace Kav::Metagame
