/*
 * Ties a persistent engine object to a queue that other threads can reach. Activate creates the
 * object and publishes its queue under a mutex; Append takes a copy of that pointer and enqueues,
 * and the object's Update runs what is pending. The instance reference stays on the main thread,
 * so enqueuing threads go through the guarded queue pointer instead.
 */
#include "kit/queue/ExecutionHelper.h"

#include "engine/Engine.h"
#include "kit/InvalidOperationError.h"

#include <mutex>

namespace KestrovaHelper {

namespace {

constexpr const char* NOT_MAIN_THREAD_MESSAGE = "Activate can only be called from the main thread";
constexpr const char* NO_ENGINE_MESSAGE = "Activate needs a running engine";
constexpr const char* NOT_ACTIVATED_MESSAGE = "Activate must be called before EnqueueExecution";

// Dynamic initialisation runs before main, on the thread that starts the process.
const std::thread::id g_MainThreadId = std::this_thread::get_id();

// Main thread only.
Eng::Ref<ExecutionHelper> g_Instance;

// The queue that enqueuing threads reach; kept after the object is gone so that late callers
// see the shut-down error rather than a dangling queue.
std::mutex g_QueueMutex;
std::shared_ptr<ExecutionQueue> g_Queue;

// The returned copy keeps the queue alive after the lock is released, even if the object is
// destroyed before the caller has finished with it.
std::shared_ptr<ExecutionQueue> CurrentQueue()
{
    std::lock_guard lock(g_QueueMutex);
    return g_Queue;
}

} // namespace

std::thread::id ExecutionHelper::MainThreadId() { return g_MainThreadId; }

void ExecutionHelper::Activate()
{
    if (std::this_thread::get_id() != g_MainThreadId)
        throw Kestrova::InvalidOperationError(NOT_MAIN_THREAD_MESSAGE);
    // An instance that is already being destroyed does not count, so a new object is created and
    // its queue takes the old one's place.
    if (const ExecutionHelper* existing = g_Instance.Get(); existing && !existing->IsDestroying())
        return;
    if (!Eng::Engine::HasCurrent())
        throw Kestrova::InvalidOperationError(NO_ENGINE_MESSAGE);
    Eng::Engine& engine = Eng::Engine::Current();
    Eng::GameObject* object = engine.CreateGameObject(OBJECT_NAME);
    engine.DontDestroyOnLoad(object);
    ExecutionHelper* helper = object->AddComponent<ExecutionHelper>();
    g_Instance = helper;
    // Published last, when the component and its queue exist; until then other threads still see
    // the earlier state.
    std::lock_guard lock(g_QueueMutex);
    g_Queue = helper->m_ExecutionQueue;
}

void ExecutionHelper::EnqueueExecution(std::shared_ptr<IExecutable> execution)
{
    if (execution)
        Append(std::move(execution));
}

void ExecutionHelper::EnqueueExecution(std::function<void()> executionAction)
{
    if (executionAction)
        Append(std::make_shared<ExecutableAction<>>(std::move(executionAction)));
}

void ExecutionHelper::RemoveExecution(std::shared_ptr<IExecutable> execution)
{
    // Without a queue there is nothing to withdraw, so this returns quietly where Append throws.
    if (auto queue = CurrentQueue())
        queue->Remove(std::move(execution));
}

void ExecutionHelper::Append(std::shared_ptr<IExecutable> execution)
{
    auto queue = CurrentQueue();
    // Null means not activated since process start or ResetForTests. A queue that was shut down is
    // not null and throws from its own Enqueue.
    if (!queue)
        throw Kestrova::InvalidOperationError(NOT_ACTIVATED_MESSAGE);
    queue->Enqueue(std::move(execution));
}

ExecutionHelper* ExecutionHelper::Instance() { return g_Instance.Get(); }

void ExecutionHelper::ResetForTests()
{
    g_Instance.Reset();
    std::lock_guard lock(g_QueueMutex);
    g_Queue.reset();
}

ExecutionHelper::ExecutionHelper() : m_ExecutionQueue(std::make_shared<ExecutionQueue>()) {}

// Repeats the shutdown of OnDestroy; a queue that is already closed simply stays closed.
ExecutionHelper::~ExecutionHelper() { m_ExecutionQueue->Shutdown(); }

void ExecutionHelper::Update() { m_ExecutionQueue->Process(); }

void ExecutionHelper::OnDestroy() { m_ExecutionQueue->Shutdown(); }

} // namespace KestrovaHelper
