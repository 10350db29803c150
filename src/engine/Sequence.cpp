/*
 * Drives coroutine chains from frame to frame. Start takes over a sequence's coroutine and runs it
 * up to its first wait; a wait records its kind, due time and innermost coroutine in the
 * SequenceState through SuspendWith, and ResumeDue or ResumeEndOfFrame resumes that coroutine once
 * the wait is over. The clock must be set before these passes run. While the scheduler lives, an
 * ended sequence goes through Finish, which destroys its coroutine and detaches it from its owner;
 * the state stays listed until CompactIfDue drops it outside any pass.
 */
#include "engine/Sequence.h"

#include "engine/Behaviour.h"
#include "engine/Log.h"

#include <algorithm>
#include <exception>

namespace Eng {

namespace {

// Clocks are sums of frame steps; a due time reached up to this much early counts as reached, so
// that ten steps of 0.1 s complete a 1 s wait in the tenth frame.
constexpr double DUE_EPSILON_SECONDS = 1e-7;

} // namespace

// A child that returned hands control straight back to its parent; a root, or a child that threw,
// ends the whole sequence, so a parent is not resumed after its child failed. The coroutine is
// only suspended here; Finish destroys it after control is back in Resume.
std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> handle) noexcept
{
    promise_type& promise = handle.promise();
    SequenceState* state = promise.State;
    if (promise.Continuation && !promise.Failed && state) {
        state->Leaf = promise.Continuation;
        state->Wait = e_WaitKind::Running;
        return promise.Continuation;
    }
    if (state)
        state->Done = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception()
{
    Failed = true;
    std::string name = State && !State->Name.empty() ? State->Name : "unnamed";
    try {
        // Rethrown only to learn its type for the log. Once caught, the coroutine goes on to its
        // final suspension, where Failed ends the sequence.
        throw;
    } catch (const std::exception& error) {
        Log::Exception("Sequence '" + name + "' failed: " + error.what());
    } catch (...) {
        Log::Exception("Sequence '" + name + "' failed");
    }
}

std::coroutine_handle<> Sequence::ChildAwaiter::await_suspend(Handle parent) noexcept
{
    // The child shares the parent's state and becomes the leaf, so a wait inside it holds up the
    // whole chain. Returning its handle starts it without nesting another resume call.
    promise_type& child = Child.promise();
    child.State = parent.promise().State;
    child.Continuation = parent;
    if (child.State) {
        child.State->Leaf = Child;
        child.State->Wait = e_WaitKind::Running;
    }
    return Child;
}

bool SequenceHandle::IsRunning() const
{
    const auto state = m_State.lock();
    return state && !state->Done;
}

void Detail::SuspendWith(SequenceState* state, std::coroutine_handle<> leaf, e_WaitKind kind, double seconds,
                         std::function<bool()> condition)
{
    const SequenceScheduler::Clock& now = state->Scheduler->Now();
    state->Leaf = leaf;
    state->Wait = kind;
    state->SuspendFrame = now.Frame;
    // Wait(1.0) at game time 3.5 is due at 4.5. ResumeDue reads Due only for the two timed kinds.
    state->Due = (kind == e_WaitKind::RealTime ? now.RealTime : now.GameTime) + seconds;
    state->Condition = std::move(condition);
    if (kind == e_WaitKind::EndOfFrame)
        state->Scheduler->m_EndOfFrameWaits = true;
}

SequenceScheduler::~SequenceScheduler()
{
    for (auto& state : m_States) {
        if (!state->Done && state->Root) {
            state->Root.destroy();
            state->Done = true;
        }
    }
}

SequenceHandle SequenceScheduler::Start(Behaviour& owner, Sequence sequence, std::string name)
{
    Sequence::Handle handle = sequence.Release();
    if (!handle)
        return {};
    auto state = std::make_shared<SequenceState>();
    state->Id = m_NextId++;
    state->Name = std::move(name);
    state->Owner = &owner;
    state->Scheduler = this;
    state->Root = handle;
    state->Leaf = handle;
    state->SuspendFrame = m_Clock.Frame;
    handle.promise().State = state.get();
    m_States.push_back(state);
    owner.m_Sequences.push_back(state.get());
    // Runs the first part now. The local shared_ptr keeps the state alive if the sequence ends at
    // once and compaction drops it from the list.
    Resume(*state);
    return SequenceHandle(state);
}

void SequenceScheduler::Stop(SequenceState& state)
{
    if (state.Done)
        return;
    if (state.Resuming) {
        // It is running this very moment: end it at its next suspension.
        state.StopRequested = true;
        return;
    }
    Finish(state);
}

void SequenceScheduler::Stop(const SequenceHandle& handle, const Behaviour& owner)
{
    const auto state = handle.m_State.lock();
    // An ended sequence has no owner any more and nothing to stop.
    if (!state || state->Done)
        return;
    if (state->Owner != &owner) {
        Log::Warning("StopSequence: the sequence '" + state->Name + "' belongs to another behaviour");
        return;
    }
    Stop(*state);
}

void SequenceScheduler::StopAll(Behaviour& owner)
{
    // A copy, because Finish erases from the owner's list while this loop runs.
    const std::vector<SequenceState*> owned = owner.m_Sequences;
    for (SequenceState* state : owned)
        Stop(*state);
}

void SequenceScheduler::Resume(SequenceState& state)
{
    state.Resuming = true;
    state.Wait = e_WaitKind::Running;
    state.Condition = nullptr;
    ++m_PassDepth;
    state.Leaf.resume();
    --m_PassDepth;
    state.Resuming = false;
    // A stop requested during the run takes effect here, where the coroutine is suspended and may
    // be destroyed.
    if (state.Done || state.StopRequested)
        Finish(state);
    CompactIfDue();
}

void SequenceScheduler::Finish(SequenceState& state)
{
    if (state.Root) {
        state.Root.destroy();
        state.Root = {};
        state.Leaf = {};
    }
    state.Done = true;
    if (state.Owner) {
        auto& owned = state.Owner->m_Sequences;
        owned.erase(std::remove(owned.begin(), owned.end(), &state), owned.end());
        state.Owner = nullptr;
    }
    ++m_EndedSinceCompaction;
}

void SequenceScheduler::ResumeDue()
{
    ++m_PassDepth;
    // Sequences started during the pass land past count and have already run to their first wait.
    // Indexing, unlike iterators, survives the list growing under the loop.
    const std::size_t count = m_States.size();
    for (std::size_t i = 0; i < count; ++i) {
        SequenceState& state = *m_States[i];
        // A wait begun in frame 7 is first looked at in frame 8, even one of zero seconds.
        if (state.Done || state.Resuming || m_Clock.Frame <= state.SuspendFrame)
            continue;
        bool due = false;
        switch (state.Wait) {
        case e_WaitKind::GameTime: due = m_Clock.GameTime + DUE_EPSILON_SECONDS >= state.Due; break;
        case e_WaitKind::RealTime: due = m_Clock.RealTime + DUE_EPSILON_SECONDS >= state.Due; break;
        case e_WaitKind::NextFrame: due = true; break;
        case e_WaitKind::Condition: due = state.Condition && state.Condition(); break;
        case e_WaitKind::EndOfFrame:
        case e_WaitKind::Running: break;
        }
        // The condition just called may itself have stopped this sequence.
        if (due && !state.Done)
            Resume(state);
    }
    --m_PassDepth;
    CompactIfDue();
}

void SequenceScheduler::ResumeEndOfFrame()
{
    // Every end-of-frame wait of this frame is resumed below; one begun meanwhile marks it again.
    if (!m_EndOfFrameWaits)
        return;
    m_EndOfFrameWaits = false;
    ++m_PassDepth;
    const std::size_t count = m_States.size();
    for (std::size_t i = 0; i < count; ++i) {
        SequenceState& state = *m_States[i];
        if (state.Done || state.Resuming || state.Wait != e_WaitKind::EndOfFrame)
            continue;
        Resume(state);
    }
    --m_PassDepth;
    CompactIfDue();
}

std::size_t SequenceScheduler::LiveCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_States.begin(), m_States.end(), [](const auto& state) { return !state->Done; }));
}

void SequenceScheduler::CompactIfDue()
{
    // Ended sequences stay in the list (the passes skip them) until they are an eighth of it:
    // compacting visits every sequence, which after every ended one was a walk over all enemies'
    // sequences per frame.
    if (m_PassDepth != 0 || m_EndedSinceCompaction == 0 || m_EndedSinceCompaction * 8 < m_States.size())
        return;
    // With 80 states listed, nine ended ones stay (72 < 80) and the tenth lets the sweep run. A
    // sweep inside a pass would shift the indices and free states the pass still refers to.
    std::erase_if(m_States, [](const auto& state) { return state->Done; });
    m_EndedSinceCompaction = 0;
}

} // namespace Eng
