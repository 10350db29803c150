/*
 * Plays the start-up of an SDK, answering Initialize at once, after a delay or on release.
 * Callbacks gather in m_Waiting until FinishStart marks the SDK initialised and hands them all
 * over. They are then called with m_Mutex released, so a callback may use this object again. A
 * generation number, raised by Reset, tells a delayed start that it belongs to an earlier run.
 */
#include "vendors/social/SocialSdkStandIn.h"

namespace Vendors {

void SocialSdkStandIn::Initialize(std::function<void()> onInitialized)
{
    std::unique_lock lock(m_Mutex);
    ++m_InitializeCalls;
    // Once started, a further call is answered directly on the calling thread, whatever answer is
    // scripted.
    if (m_Initialized) {
        lock.unlock();
        if (onInitialized)
            onInitialized();
        return;
    }
    if (onInitialized)
        m_Waiting.push_back(std::move(onInitialized));
    // A start already under way answers this callback too, so three calls before it finishes lead
    // to one start and three callbacks. A null callback still starts the SDK but is not queued.
    if (m_StartPending)
        return;
    switch (m_Answer) {
    case e_SocialAnswer::Immediate: {
        std::vector<std::function<void()>> callbacks;
        FinishStart(callbacks);
        lock.unlock();
        for (auto& callback : callbacks)
            callback();
        return;
    }
    case e_SocialAnswer::Delayed: {
        m_StartPending = true;
        const unsigned generation = m_Generation;
        const auto delay = m_Delay;
        lock.unlock();
        m_Thread.Post(
            [this, generation] {
                std::vector<std::function<void()>> callbacks;
                {
                    std::lock_guard inner(m_Mutex);
                    // Reset changes the generation and ReleaseHeld clears the pending flag; in
                    // either case this start has nothing left to answer.
                    if (generation != m_Generation || !m_StartPending)
                        return;
                    FinishStart(callbacks);
                }
                for (auto& callback : callbacks)
                    callback();
            },
            delay);
        return;
    }
    case e_SocialAnswer::Held:
        m_StartPending = true;
        return;
    }
}

// Needs m_Mutex held. Expects an empty vector, since the swap puts its contents into m_Waiting;
// the caller runs the callbacks after unlocking.
void SocialSdkStandIn::FinishStart(std::vector<std::function<void()>>& callbacks)
{
    m_Initialized = true;
    m_StartPending = false;
    callbacks.swap(m_Waiting);
}

bool SocialSdkStandIn::IsInitialized() const
{
    std::lock_guard lock(m_Mutex);
    return m_Initialized;
}

void SocialSdkStandIn::SetAdvertiserTrackingEnabled(bool enabled)
{
    std::lock_guard lock(m_Mutex);
    m_TrackingEnabled = enabled;
}

void SocialSdkStandIn::SetAnswer(e_SocialAnswer answer)
{
    std::lock_guard lock(m_Mutex);
    m_Answer = answer;
}

e_SocialAnswer SocialSdkStandIn::Answer() const
{
    std::lock_guard lock(m_Mutex);
    return m_Answer;
}

void SocialSdkStandIn::SetAnswerDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_Mutex);
    m_Delay = delay;
}

void SocialSdkStandIn::ReleaseHeld()
{
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard lock(m_Mutex);
        // Also stops a second release from answering twice, because FinishStart cleared the flag
        // the first time.
        if (!m_StartPending)
            return;
        FinishStart(callbacks);
    }
    for (auto& callback : callbacks)
        callback();
}

bool SocialSdkStandIn::HasHeldStart() const
{
    std::lock_guard lock(m_Mutex);
    return m_StartPending && m_Answer == e_SocialAnswer::Held;
}

std::optional<bool> SocialSdkStandIn::AdvertiserTrackingEnabled() const
{
    std::lock_guard lock(m_Mutex);
    return m_TrackingEnabled;
}

int SocialSdkStandIn::InitializeCalls() const
{
    std::lock_guard lock(m_Mutex);
    return m_InitializeCalls;
}

bool SocialSdkStandIn::WaitForPendingCallbacks(std::chrono::milliseconds timeout)
{
    return m_Thread.WaitUntilIdle(timeout);
}

void SocialSdkStandIn::Reset()
{
    m_Thread.DropPending();
    std::lock_guard lock(m_Mutex);
    // A delayed task already past the queue may be waiting for the mutex. The pending flag alone
    // would not stop it if a new start began after the reset, but its older generation does.
    ++m_Generation;
    m_Answer = e_SocialAnswer::Immediate;
    m_Delay = DEFAULT_DELAY;
    m_Initialized = false;
    m_StartPending = false;
    m_Waiting.clear();
    m_TrackingEnabled.reset();
    m_InitializeCalls = 0;
}

} // namespace Vendors
