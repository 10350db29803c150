/*
 * Takes the pending items and the withdrawals out under the lock, then runs the items without it,
 * so work may enqueue more work without deadlocking. One mutex guards both containers, and a null
 * queue pointer serves as the shut-down flag.
 */
#include "kit/queue/ExecutionQueue.h"

#include "engine/Log.h"
#include "kit/InvalidOperationError.h"

#include <exception>
#include <string>

namespace KestrovaHelper {

namespace {

constexpr const char* SHUTDOWN_MESSAGE = "Execution Queue has been shutdown and will no longer process the queue";

} // namespace

ExecutionQueue::ExecutionQueue() : m_ExecutionQueue(std::make_unique<Queue>()) {}

void ExecutionQueue::Enqueue(std::shared_ptr<IExecutable> execution)
{
    std::lock_guard lock(m_Mutex);
    if (!m_ExecutionQueue)
        throw Kestrova::InvalidOperationError(SHUTDOWN_MESSAGE);
    if (execution)
        m_ExecutionQueue->push_back(std::move(execution));
}

void ExecutionQueue::Remove(std::shared_ptr<IExecutable> execution)
{
    if (!execution)
        return;
    std::lock_guard lock(m_Mutex);
    m_RemovedSet.insert(std::move(execution));
}

void ExecutionQueue::Process()
{
    Queue taken;
    RemovedSet removed;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_ExecutionQueue || m_ExecutionQueue->empty())
            return;
        // Both swaps happen under one lock, so items and withdrawals are taken as of the same
        // moment.
        taken.swap(*m_ExecutionQueue);
        removed.swap(m_RemovedSet);
    }
    for (const auto& execution : taken) {
        // A withdrawal covers each entry of the same object: with A, B, A taken and A removed,
        // only B runs.
        if (removed.contains(execution))
            continue;
        try {
            execution->Execute();
        } catch (const std::exception& error) {
            Eng::Log::Exception(error.what());
        } catch (...) {
            Eng::Log::Exception("ExecutionQueue: an item failed with an error that is not a std::exception");
        }
    }
}

void ExecutionQueue::Shutdown()
{
    std::lock_guard lock(m_Mutex);
    // Items may be destroyed here with the lock held, so their destructors must not call back into
    // this queue.
    m_ExecutionQueue.reset();
    m_RemovedSet.clear();
}

bool ExecutionQueue::IsShutdown() const
{
    std::lock_guard lock(m_Mutex);
    return !m_ExecutionQueue;
}

} // namespace KestrovaHelper
