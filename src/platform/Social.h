#pragma once
// The social-network SDK as the system needs it: started once (it reports being initialised on a
// thread of its own, or at once when it already is) and told whether advertiser tracking is enabled.
// The game's start-up starts it; the kit's PrivacyHelper sets the tracking flag. The host installs
// one implementation (KestrovaHelper::SocialPlatform); main thread, except the callback.

#include <functional>

namespace Platform {

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;

    // Calls onInitialized exactly once when the SDK is initialised: at once if it already is,
    // else from the SDK's thread. Starting again while a start is pending adds the callback.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
};

} // namespace Platform
