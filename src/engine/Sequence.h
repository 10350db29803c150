#pragma once
// Timed sequences: C++20 coroutines returning Sequence, started on a behaviour that owns them.
// A started sequence runs at once up to its first wait; afterwards the engine resumes it in the
// frame phase its wait belongs to. A wait resumes in the first frame at which its clock has reached
// the due time, and never in the frame that started the wait. A sequence ends when it returns, when
// its owner stops it, or when the owner is destroyed or deactivated; an ended sequence is never
// resumed again. Awaiting another Sequence runs it as a child in the same owner; awaiting a Task<T>
// resumes at a frame boundary after the task completed, whatever thread completed it.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Eng {

class Behaviour;
class SequenceScheduler;

enum class e_WaitKind { Running, GameTime, RealTime, NextFrame, EndOfFrame, Condition };

// Book-keeping of one started sequence: its coroutine chain and what it waits for.
struct SequenceState {
    uint64_t Id = 0;
    std::string Name;
    Behaviour* Owner = nullptr;
    SequenceScheduler* Scheduler = nullptr;
    std::coroutine_handle<> Root;
    std::coroutine_handle<> Leaf; // innermost suspended coroutine
    e_WaitKind Wait = e_WaitKind::Running;
    double Due = 0.0;
    int64_t SuspendFrame = 0;
    std::function<bool()> Condition; // resume when it returns true
    bool Resuming = false;
    bool Done = false;
    bool StopRequested = false;
};

class Sequence {
public:
    struct promise_type {
        SequenceState* State = nullptr;
        std::coroutine_handle<> Continuation;
        bool Failed = false;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> handle) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : m_Handle(handle) {}
    Sequence(Sequence&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_Handle); }

    // Awaiting a sequence runs it as a child of the awaiting one until it returns.
    struct ChildAwaiter {
        Handle Child;
        bool await_ready() const noexcept { return !Child || Child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return {m_Handle}; }
    ChildAwaiter operator co_await() && noexcept { return {m_Handle}; }

private:
    friend class SequenceScheduler;
    Handle Release() { return std::exchange(m_Handle, {}); }
    void Reset()
    {
        if (m_Handle)
            m_Handle.destroy();
        m_Handle = {};
    }

    Handle m_Handle;
};

// The handle returned by StartSequence. It does not own the sequence: dropping it leaves the
// sequence running; StopSequence(handle) ends it if it still runs.
class SequenceHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(SequenceHandle&&) noexcept = default;
    SequenceHandle& operator=(SequenceHandle&&) noexcept = default;
    SequenceHandle(const SequenceHandle&) = delete;
    SequenceHandle& operator=(const SequenceHandle&) = delete;

    bool IsRunning() const;

private:
    friend class SequenceScheduler;
    explicit SequenceHandle(std::weak_ptr<SequenceState> state) : m_State(std::move(state)) {}
    std::weak_ptr<SequenceState> m_State;
};

namespace Detail {
// Suspends the awaiting coroutine with the given wait; shared by the awaitables below.
void SuspendWith(SequenceState* state, std::coroutine_handle<> leaf, e_WaitKind kind, double seconds,
                 std::function<bool()> condition);
} // namespace Detail

struct WaitAwaiter {
    e_WaitKind Kind;
    double Seconds = 0.0;
    std::function<bool()> Condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle)
    {
        Detail::SuspendWith(handle.promise().State, handle, Kind, Seconds, std::move(Condition));
    }
    void await_resume() const noexcept {}
};

// Game seconds, scaled by the game-speed factor.
inline WaitAwaiter Wait(double gameSeconds) { return {e_WaitKind::GameTime, gameSeconds, {}}; }
// Real seconds, not scaled.
inline WaitAwaiter WaitReal(double realSeconds) { return {e_WaitKind::RealTime, realSeconds, {}}; }
// Resumes in the next frame's sequence phase.
inline WaitAwaiter NextFrame() { return {e_WaitKind::NextFrame, 0.0, {}}; }
// Resumes after LateUpdate of this frame (of the next frame when awaited at the end of a frame).
inline WaitAwaiter EndOfFrame() { return {e_WaitKind::EndOfFrame, 0.0, {}}; }

struct ConditionAwaiter {
    std::function<bool()> Condition;
    bool await_ready() const { return Condition(); }
    void await_suspend(Sequence::Handle handle)
    {
        Detail::SuspendWith(handle.promise().State, handle, e_WaitKind::Condition, 0.0, std::move(Condition));
    }
    void await_resume() const noexcept {}
};

// Goes on at once if the predicate already holds, else in the first frame at which it holds.
inline ConditionAwaiter WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }
inline ConditionAwaiter WaitWhile(std::function<bool()> predicate)
{
    return {[predicate = std::move(predicate)] { return !predicate(); }};
}

// Owns every started sequence and resumes them in the engine's frame phases.
class SequenceScheduler {
public:
    struct Clock {
        double GameTime = 0.0;
        double RealTime = 0.0;
        int64_t Frame = 0;
    };

    ~SequenceScheduler();

    SequenceHandle Start(Behaviour& owner, Sequence sequence, std::string name);
    void Stop(SequenceState& state);
    void Stop(const SequenceHandle& handle, const Behaviour& owner);
    void StopAll(Behaviour& owner);

    // The engine sets the clocks at the start of each frame, before any phase runs.
    void SetClock(const Clock& clock) { m_Clock = clock; }
    // The sequence phase of a frame: every wait except end-of-frame.
    void ResumeDue();
    // The end-of-frame phase.
    void ResumeEndOfFrame();

    const Clock& Now() const { return m_Clock; }
    std::size_t LiveCount() const;

private:
    friend void Detail::SuspendWith(SequenceState*, std::coroutine_handle<>, e_WaitKind, double,
                                    std::function<bool()>);

    void Resume(SequenceState& state);
    void Finish(SequenceState& state);
    void CompactIfDue();

    std::vector<std::shared_ptr<SequenceState>> m_States; // in start order
    Clock m_Clock;
    uint64_t m_NextId = 1;
    int m_PassDepth = 0;
    std::size_t m_EndedSinceCompaction = 0;
    // Set when a sequence suspends until the end of the frame: most frames none does, and the
    // end-of-frame pass then need not visit every sequence (one per enemy) to find out.
    bool m_EndOfFrameWaits = false;
};

} // namespace Eng
