/*
 * Runs posted functions one at a time on a worker thread. Post queues them under m_Mutex, and Run
 * repeatedly takes the one due first. The single condition variable m_Changed wakes the worker for
 * new work or stopping, and WaitUntilIdle when work ends or is dropped.
 */
#include "vendors/adid/VendorCallbackThread.h"

#include <algorithm>

namespace Vendors {

VendorCallbackThread::VendorCallbackThread() : m_Worker([this] { Run(); }) {}

VendorCallbackThread::~VendorCallbackThread()
{
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
        m_Items.clear();
    }
    m_Changed.notify_all();
    // Waits for work already running, so the owner must not destroy this object from the worker
    // itself.
    m_Worker.join();
}

void VendorCallbackThread::Post(std::function<void()> work, std::chrono::milliseconds delay)
{
    if (!work)
        return;
    {
        std::lock_guard lock(m_Mutex);
        if (m_Stopping)
            return;
        m_Items.push_back(Item{std::chrono::steady_clock::now() + delay, m_NextOrder++, std::move(work)});
    }
    m_Changed.notify_all();
}

bool VendorCallbackThread::WaitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_Mutex);
    return m_Changed.wait_for(lock, timeout, [this] { return m_Items.empty() && !m_Running; });
}

void VendorCallbackThread::DropPending()
{
    {
        std::lock_guard lock(m_Mutex);
        m_Items.clear();
    }
    m_Changed.notify_all();
}

bool VendorCallbackThread::IsWorkerThread() const { return std::this_thread::get_id() == m_Worker.get_id(); }

void VendorCallbackThread::Run()
{
    std::unique_lock lock(m_Mutex);
    while (!m_Stopping) {
        if (m_Items.empty()) {
            m_Changed.wait(lock);
            continue;
        }
        const auto next = std::min_element(m_Items.begin(), m_Items.end(), [](const Item& a, const Item& b) {
            return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
        });
        if (std::chrono::steady_clock::now() < next->Due) {
            // Any notification ends the wait early and the choice is made afresh: work due in 100
            // ms overtakes work due in 500 ms.
            m_Changed.wait_until(lock, next->Due);
            continue;
        }
        // Taken out before unlocking, since a Post during the work may move the vector's items.
        // m_Running keeps WaitUntilIdle waiting although the queue may be empty.
        std::function<void()> work = std::move(next->Work);
        m_Items.erase(next);
        m_Running = true;
        lock.unlock();
        work();
        lock.lock();
        m_Running = false;
        m_Changed.notify_all();
    }
}

} // namespace Vendors
