/*
 * Runs queued callbacks one at a time on its own thread, with one mutex guarding the queue and the
 * running and stopping flags.
 */
#include "vendors/webview/CallbackWorker.h"

namespace Vendors {

// Run may begin at once, so m_Thread must stay the last member, after everything the thread uses.
CallbackWorker::CallbackWorker() : m_Thread([this] { Run(); }) {}

CallbackWorker::~CallbackWorker()
{
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
        m_Items.clear();
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void CallbackWorker::Post(std::chrono::milliseconds delay, std::function<void()> callback)
{
    if (!callback)
        return;
    {
        std::lock_guard lock(m_Mutex);
        if (m_Stopping)
            return;
        m_Items.push_back({delay, std::move(callback)});
    }
    m_Wake.notify_all();
}

bool CallbackWorker::WaitForIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_Mutex);
    return m_IdleChanged.wait_for(lock, timeout, [this] { return m_Items.empty() && !m_Running; });
}

bool CallbackWorker::Idle() const
{
    std::lock_guard lock(m_Mutex);
    return m_Items.empty() && !m_Running;
}

void CallbackWorker::Run()
{
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stopping || !m_Items.empty(); });
        if (m_Stopping)
            break;
        // Counted as running while it waits out its delay, so WaitForIdle covers the delay too.
        m_Running = true;
        // The delay counts from when an item reaches the front: two items of 100 ms posted
        // together run after about 100 and 200 ms.
        const auto due = std::chrono::steady_clock::now() + m_Items.front().Delay;
        // Only stopping ends this wait early; a Post wakes it, but it goes back to waiting for the
        // same item.
        if (m_Wake.wait_until(lock, due, [this] { return m_Stopping; }))
            break;
        std::function<void()> callback = std::move(m_Items.front().Callback);
        m_Items.pop_front();
        // Released during the call so that the callback can itself use Post.
        lock.unlock();
        callback();
        lock.lock();
        m_Running = false;
        m_IdleChanged.notify_all();
    }
    m_Running = false;
    m_IdleChanged.notify_all();
}

} // namespace Vendors
