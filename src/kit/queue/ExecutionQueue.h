#pragma once
// The thread-safe queue behind ExecutionHelper. Any thread enqueues or withdraws work; the main
// thread processes it once per frame. One pass runs what was pending when it began: work enqueued
// during a pass (also by the work itself) runs at the next pass. A withdrawal applies to the next
// pass that finds work; an item already taken by a running pass still runs.

#include "kit/queue/IExecutable.h"

#include <deque>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace KestrovaHelper {

class ExecutionQueue {
public:
    ExecutionQueue();

    // Any thread. A null item is ignored. Throws Kestrova::InvalidOperationError once shut down.
    void Enqueue(std::shared_ptr<IExecutable> execution);
    // Any thread. The removed set keeps the item alive until a pass takes the set, so a new
    // object at the same address is never mistaken for it.
    void Remove(std::shared_ptr<IExecutable> execution);
    // Main thread. Runs the taken items in FIFO order without holding the lock; an item that
    // throws is logged as an exception and the pass goes on.
    void Process();
    // Drops the pending work; later Enqueue calls fail and Process does nothing.
    void Shutdown();
    bool IsShutdown() const;

private:
    using Queue = std::deque<std::shared_ptr<IExecutable>>;
    using RemovedSet = std::unordered_set<std::shared_ptr<IExecutable>>;

    mutable std::mutex m_Mutex;
    std::unique_ptr<Queue> m_ExecutionQueue; // nullptr after Shutdown
    RemovedSet m_RemovedSet;
};

} // namespace KestrovaHelper
