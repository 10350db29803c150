#pragma once
// What puts a full-screen advert in front of the player for the mediation stand-in. The desktop
// installs the countdown overlay (AdvertOverlayPresenter); headless hosts install none, and the
// stand-in then plays its scripted outcome instead. Present is called on the thread that asked for
// the show (the main thread in the game); onFinished may be called from that thread at any later
// frame, once.

#include <functional>
#include <string>

namespace Vendors {

enum class e_AdvertFormat : int { Rewarded = 0, Interstitial = 1 };

class IAdvertPresenter {
public:
    virtual ~IAdvertPresenter() = default;

    // onFinished(true) when watched to the end, (false) when closed early.
    virtual void Present(e_AdvertFormat format, const std::string& adUnitId, std::function<void(bool watched)> onFinished) = 0;
};

} // namespace Vendors
