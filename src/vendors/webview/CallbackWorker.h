#pragma once
// A stand-in SDK's own thread: runs posted callbacks in order, each after its delay, as a real
// SDK answers from a thread of its own. Tests wait for it to run dry (WaitForIdle) instead of
// sleeping. The thread is joined on destruction; callbacks still pending then are dropped.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Vendors {

class CallbackWorker {
public:
    CallbackWorker();
    ~CallbackWorker();
    CallbackWorker(const CallbackWorker&) = delete;
    CallbackWorker& operator=(const CallbackWorker&) = delete;

    // Any thread. The callback runs on the worker once `delay` has passed after the one posted
    // before it has run.
    void Post(std::chrono::milliseconds delay, std::function<void()> callback);
    // Any thread but the worker's. True once nothing is pending or running; false on timeout.
    bool WaitForIdle(std::chrono::milliseconds timeout);
    bool Idle() const;

private:
    struct Item {
        std::chrono::milliseconds Delay;
        std::function<void()> Callback;
    };

    void Run();

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_IdleChanged;
    std::deque<Item> m_Items;
    bool m_Running = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};

} // namespace Vendors
