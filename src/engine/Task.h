#pragma once
// The result of an asynchronous operation (a service call, a player's choice in a popup). Whoever
// holds a copy may complete it once, from any thread; a sequence that awaits it resumes on the main
// thread at the next frame boundary after completion, never inside the completer's call.
// Copies share one result.

#include "engine/Sequence.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace Eng {

namespace Detail {

template <class T>
struct TaskState {
    std::mutex Mutex;
    std::optional<T> Value;
    std::atomic<bool> Completed{false};
};

template <>
struct TaskState<void> {
    std::atomic<bool> Completed{false};
};

} // namespace Detail

template <class T>
class Task {
public:
    Task() : m_State(std::make_shared<Detail::TaskState<T>>()) {}

    static Task FromResult(T value)
    {
        Task task;
        task.SetResult(std::move(value));
        return task;
    }

    // Completes the task; only the first call counts. Returns whether this call completed it.
    bool SetResult(T value)
    {
        std::lock_guard lock(m_State->Mutex);
        if (m_State->Completed.load(std::memory_order_relaxed))
            return false;
        m_State->Value = std::move(value);
        m_State->Completed.store(true, std::memory_order_release);
        return true;
    }

    bool IsCompleted() const { return m_State->Completed.load(std::memory_order_acquire); }

    // The result; only valid once IsCompleted().
    const T& Result() const
    {
        std::lock_guard lock(m_State->Mutex);
        return *m_State->Value;
    }

    struct Awaiter {
        std::shared_ptr<Detail::TaskState<T>> State;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Sequence::Handle handle)
        {
            auto state = State;
            Detail::SuspendWith(handle.promise().State, handle, e_WaitKind::Condition, 0.0,
                                [state] { return state->Completed.load(std::memory_order_acquire); });
        }
        T await_resume() const
        {
            std::lock_guard lock(State->Mutex);
            return *State->Value;
        }
    };
    Awaiter operator co_await() const { return {m_State}; }

private:
    std::shared_ptr<Detail::TaskState<T>> m_State;
};

template <>
class Task<void> {
public:
    Task() : m_State(std::make_shared<Detail::TaskState<void>>()) {}

    static Task Completed()
    {
        Task task;
        task.SetResult();
        return task;
    }

    bool SetResult() { return !m_State->Completed.exchange(true, std::memory_order_acq_rel); }
    bool IsCompleted() const { return m_State->Completed.load(std::memory_order_acquire); }

    struct Awaiter {
        std::shared_ptr<Detail::TaskState<void>> State;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Sequence::Handle handle)
        {
            auto state = State;
            Detail::SuspendWith(handle.promise().State, handle, e_WaitKind::Condition, 0.0,
                                [state] { return state->Completed.load(std::memory_order_acquire); });
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return {m_State}; }

private:
    std::shared_ptr<Detail::TaskState<void>> m_State;
};

} // namespace Eng
