#pragma once
// The social-network SDK as tests and the desktop script it. How a start is answered:
// - Immediate: within the Initialize call (an SDK that starts synchronously);
// - Delayed: from the stand-in's own thread after the delay, as the real SDK does;
// - Held: not until ReleaseHeld, which answers within that call, so tests choose the frame.
// The advertiser-tracking flag is recorded. Thread-safe; the destructor joins the thread.

#include "vendors/adid/VendorCallbackThread.h"
#include "platform/Social.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace Vendors {

enum class e_SocialAnswer { Immediate, Delayed, Held };

class SocialSdkStandIn final : public Platform::ISocialSdk {
public:
    SocialSdkStandIn() = default;
    ~SocialSdkStandIn() override = default;

    void Initialize(std::function<void()> onInitialized) override;
    bool IsInitialized() const override;
    void SetAdvertiserTrackingEnabled(bool enabled) override;

    void SetAnswer(e_SocialAnswer answer);
    e_SocialAnswer Answer() const;
    void SetAnswerDelay(std::chrono::milliseconds delay);
    // Initialises and answers a pending start on the calling thread (a delayed one early); nothing
    // without one.
    void ReleaseHeld();
    bool HasHeldStart() const;

    // nullopt until the flag was set.
    std::optional<bool> AdvertiserTrackingEnabled() const;
    int InitializeCalls() const;

    bool WaitForPendingCallbacks(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Back to a fresh, uninitialised SDK answering Immediate; delayed answers not yet given are dropped.
    void Reset();

private:
    void FinishStart(std::vector<std::function<void()>>& callbacks);

    mutable std::mutex m_Mutex;
    e_SocialAnswer m_Answer = e_SocialAnswer::Immediate;
    static constexpr std::chrono::milliseconds DEFAULT_DELAY{200};
    std::chrono::milliseconds m_Delay = DEFAULT_DELAY;
    bool m_Initialized = false;
    bool m_StartPending = false;
    std::vector<std::function<void()>> m_Waiting;
    std::optional<bool> m_TrackingEnabled;
    int m_InitializeCalls = 0;
    unsigned m_Generation = 0;
    // Last member: joined before the state above goes.
    VendorCallbackThread m_Thread;
};

} // namespace Vendors
