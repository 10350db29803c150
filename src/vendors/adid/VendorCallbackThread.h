#pragma once
// The thread on which a vendor stand-in answers, as the real SDK answers on a thread of its own:
// callbacks are posted with a delay and run in due order on one worker. Tests wait for the posted
// work deterministically (WaitUntilIdle). Owned by its stand-in; the destructor drops what is not
// yet due and joins the worker. Thread-safe.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Vendors {

class VendorCallbackThread {
public:
    VendorCallbackThread();
    ~VendorCallbackThread();
    VendorCallbackThread(const VendorCallbackThread&) = delete;
    VendorCallbackThread& operator=(const VendorCallbackThread&) = delete;

    // Runs `work` on the worker once `delay` has passed; work of equal due time runs in post order.
    void Post(std::function<void()> work, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Blocks until nothing is posted or running, or the timeout passed; true when idle.
    bool WaitUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Forgets posted work that has not started.
    void DropPending();
    bool IsWorkerThread() const;

private:
    struct Item {
        std::chrono::steady_clock::time_point Due;
        unsigned long long Order = 0;
        std::function<void()> Work;
    };

    void Run();

    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<Item> m_Items;
    unsigned long long m_NextOrder = 0;
    bool m_Running = false;
    bool m_Stopping = false;
    std::thread m_Worker;
};

} // namespace Vendors
