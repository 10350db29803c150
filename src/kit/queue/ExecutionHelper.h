#pragma once
// Hands work from any thread to the main thread. Vendor SDK callbacks arrive on threads of their
// own; they enqueue here, and the behaviour on the persistent "ExecutionHelper" object runs the
// queue in its Update, once per frame, so the work runs at the next frame's Update phase.
// Activate on the main thread before the first enqueue (the services that receive callbacks do so
// when they start). The object lives until the engine ends; its queue is shut down with it.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "kit/queue/ExecutionQueue.h"
#include "kit/queue/IExecutable.h"

#include <functional>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

namespace KestrovaHelper {

class ExecutionHelper final : public Eng::Behaviour {
public:
    // Callables and the values they are called with, captured by copy when enqueued.
    template <class... Values>
    class ExecutableAction;

    // The name of the persistent object.
    static constexpr const char* OBJECT_NAME = "ExecutionHelper";

    // The thread that started the process (captured at static initialisation).
    static std::thread::id MainThreadId();

    // Main thread only, with a running engine (else Kestrova::InvalidOperationError). Creates the
    // persistent object once; later calls do nothing while it exists.
    static void Activate();

    // Any thread. A null item or callable is ignored. Throws Kestrova::InvalidOperationError
    // before Activate and after the queue has been shut down.
    static void EnqueueExecution(std::shared_ptr<IExecutable> execution);
    static void EnqueueExecution(std::function<void()> executionAction);
    template <class T>
    static void EnqueueExecution(T value, std::type_identity_t<std::function<void(T)>> executionAction);
    template <class T1, class T2>
    static void EnqueueExecution(T1 firstValue, T2 secondValue,
                                 std::type_identity_t<std::function<void(T1, T2)>> executionAction);
    template <class T1, class T2, class T3>
    static void EnqueueExecution(T1 firstValue, T2 secondValue, T3 thirdValue,
                                 std::type_identity_t<std::function<void(T1, T2, T3)>> executionAction);

    // Any thread. Withdraws work that no pass has taken yet; only work enqueued as the caller's
    // own IExecutable can be withdrawn.
    static void RemoveExecution(std::shared_ptr<IExecutable> execution);

    // The activated instance, nullptr before Activate or once the engine has destroyed it.
    static ExecutionHelper* Instance();

    // Tests: forgets the instance and its queue, as at process start.
    static void ResetForTests();

    ExecutionHelper();
    ~ExecutionHelper() override;

    ExecutionQueue& Queue() { return *m_ExecutionQueue; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static void Append(std::shared_ptr<IExecutable> execution);

    // Shared with enqueuing threads, which may still hold it while the object is destroyed.
    std::shared_ptr<ExecutionQueue> m_ExecutionQueue;
};

template <>
class ExecutionHelper::ExecutableAction<> final : public IExecutable {
public:
    explicit ExecutableAction(std::function<void()> action) : Action(std::move(action)) {}
    void Execute() override { Action(); }

    std::function<void()> Action;
};

template <class T>
class ExecutionHelper::ExecutableAction<T> final : public IExecutable {
public:
    ExecutableAction(T value, std::function<void(T)> action) : Value(std::move(value)), Action(std::move(action)) {}
    void Execute() override { Action(Value); }

    T Value;
    std::function<void(T)> Action;
};

template <class T1, class T2>
class ExecutionHelper::ExecutableAction<T1, T2> final : public IExecutable {
public:
    ExecutableAction(T1 firstValue, T2 secondValue, std::function<void(T1, T2)> action)
        : FirstValue(std::move(firstValue)), SecondValue(std::move(secondValue)), Action(std::move(action))
    {
    }
    void Execute() override { Action(FirstValue, SecondValue); }

    T1 FirstValue;
    T2 SecondValue;
    std::function<void(T1, T2)> Action;
};

template <class T1, class T2, class T3>
class ExecutionHelper::ExecutableAction<T1, T2, T3> final : public IExecutable {
public:
    ExecutableAction(T1 firstValue, T2 secondValue, T3 thirdValue, std::function<void(T1, T2, T3)> action)
        : FirstValue(std::move(firstValue)), SecondValue(std::move(secondValue)), ThirdValue(std::move(thirdValue)),
          Action(std::move(action))
    {
    }
    void Execute() override { Action(FirstValue, SecondValue, ThirdValue); }

    T1 FirstValue;
    T2 SecondValue;
    T3 ThirdValue;
    std::function<void(T1, T2, T3)> Action;
};

template <class T>
void ExecutionHelper::EnqueueExecution(T value, std::type_identity_t<std::function<void(T)>> executionAction)
{
    if (executionAction)
        Append(std::make_shared<ExecutableAction<T>>(std::move(value), std::move(executionAction)));
}

template <class T1, class T2>
void ExecutionHelper::EnqueueExecution(T1 firstValue, T2 secondValue,
                                       std::type_identity_t<std::function<void(T1, T2)>> executionAction)
{
    if (executionAction)
        Append(std::make_shared<ExecutableAction<T1, T2>>(std::move(firstValue), std::move(secondValue),
                                                           std::move(executionAction)));
}

template <class T1, class T2, class T3>
void ExecutionHelper::EnqueueExecution(T1 firstValue, T2 secondValue, T3 thirdValue,
                                       std::type_identity_t<std::function<void(T1, T2, T3)>> executionAction)
{
    if (executionAction)
        Append(std::make_shared<ExecutableAction<T1, T2, T3>>(std::move(firstValue), std::move(secondValue),
                                                               std::move(thirdValue), std::move(executionAction)));
}

} // namespace KestrovaHelper
