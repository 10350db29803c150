/*
 * Drives coroutine sequences through a headless engine, frame by frame, and checks when each
 * resumes and when it ends. A test starts a sequence on a Recorder, which runs it up to its first
 * wait, then ticks the engine and compares counters, event lists or frame numbers that the
 * sequence wrote. Those results are locals of the test passed in by reference, so they must
 * outlive any resumption. The later tests cover stopping, failing, large numbers of sequences and
 * tasks completed from other threads.
 */
#include "support/HeadlessEngine.h"

#include "engine/Task.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Eng;

namespace {

// A behaviour that records what happens, for sequences to write into.
class Recorder : public Behaviour {
public:
    // Update, LateUpdate and sequences all append here, so the order of the entries shows the
    // order of phases within a frame.
    std::vector<std::string> Events;
    void Update() override { Events.push_back("Update"); }
    void LateUpdate() override { Events.push_back("LateUpdate"); }
};

class SequenceTest : public KavTest::EngineFixture {
protected:
    Recorder* MakeRecorder(const std::string& name = "recorder")
    {
        return Engine().CreateGameObject(name)->AddComponent<Recorder>();
    }
    // Frame in which `flag` first became true.
    int64_t FrameOf(const std::atomic<int64_t>& frame) const { return frame.load(); }
};

// Takes the awaiter by value so that it lives in the coroutine's own frame, while resumedFrame
// refers to the caller's variable and must outlive the sequence.
Sequence WaitThenMark(WaitAwaiter wait, int64_t& resumedFrame)
{
    co_await std::move(wait);
    resumedFrame = Engine::Current().FrameCount();
}

// ExpectedFrame counts from 1, the first tick after the start. Step is the unscaled length of a
// tick, which TimeScale multiplies for game time but not for real time.
struct WaitCase {
    const char* Name;
    bool RealTime;
    double Seconds;
    double Step;
    float TimeScale;
    int64_t ExpectedFrame;
};

class SequenceWaitTest : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SequenceWaitTest, ResumesInFirstFrameWhoseClockReachedTheDueTime)
{
    const WaitCase& c = GetParam();
    Engine().SetTimeScale(c.TimeScale);
    Recorder* owner = MakeRecorder();
    int64_t resumed = -1;
    auto handle = owner->StartSequence(WaitThenMark(c.RealTime ? WaitReal(c.Seconds) : Wait(c.Seconds), resumed));
    // Ticks through the frames before the expected one and checks after each that nothing resumed.
    // For an expected frame of 3 that is frames 1 and 2; the tick after the loop is the third.
    for (int64_t frame = 1; frame < c.ExpectedFrame; ++frame) {
        Engine().Tick(c.Step);
        ASSERT_EQ(resumed, -1) << "resumed early, in frame " << frame;
    }
    Engine().Tick(c.Step);
    EXPECT_EQ(resumed, c.ExpectedFrame);
    EXPECT_FALSE(handle.IsRunning());
}

// The expected frame is the wait divided by the clock's advance per tick, rounded up, and at least
// 1. At speed five a tick of 0.1 adds 0.5, so one second is reached in frame 2; at 0.001 it adds
// 0.0001 and takes 10,000 frames. A wait of 0.25 is still short at 0.2 and ends in frame 3.
INSTANTIATE_TEST_SUITE_P(
    Waits, SequenceWaitTest,
    ::testing::Values(WaitCase{"OneSecondInTenthFrameOfTenths", false, 1.0, 0.1, 1.0f, 10},
                      WaitCase{"PartialStepRoundsUpToNextFrame", false, 0.25, 0.1, 1.0f, 3},
                      WaitCase{"ZeroWaitsForNextFrame", false, 0.0, 0.1, 1.0f, 1},
                      WaitCase{"GameTimeAtSpeedFive", false, 1.0, 0.1, 5.0f, 2},
                      WaitCase{"GameTimeAtPauseSpeed", false, 1.0, 0.1, 0.001f, 10000},
                      WaitCase{"RealTimeIgnoresSpeedFive", true, 1.0, 0.1, 5.0f, 10},
                      WaitCase{"RealTimeIgnoresPauseSpeed", true, 1.0, 0.1, 0.001f, 10},
                      WaitCase{"SixtyFramesPerSecond", false, 3.0, 1.0 / 60.0, 1.0f, 180}),
    [](const auto& info) { return std::string(info.param.Name); });

Sequence Steps(Recorder& recorder)
{
    recorder.Events.push_back("start");
    co_await NextFrame();
    recorder.Events.push_back("next frame");
    co_await EndOfFrame();
    recorder.Events.push_back("end of frame");
}

TEST_F(SequenceTest, RunsAtOnceThenInTheFramePhasesOfItsWaits)
{
    Recorder* recorder = MakeRecorder();
    auto handle = recorder->StartSequence(Steps(*recorder));
    // StartSequence has already run the body up to its first co_await, before any frame is ticked.
    EXPECT_EQ(recorder->Events, (std::vector<std::string>{"start"}));
    Frames(1);
    // Update, then due sequences, then LateUpdate, then end-of-frame sequences.
    EXPECT_EQ(recorder->Events,
              (std::vector<std::string>{"start", "Update", "next frame", "LateUpdate", "end of frame"}));
    EXPECT_FALSE(handle.IsRunning());
}

// Adds one per awaited end of frame. If the count is at the limit from the start, it ends without
// waiting.
Sequence CountFrames(int& frames, int limit)
{
    while (frames < limit) {
        co_await EndOfFrame();
        ++frames;
    }
}

TEST_F(SequenceTest, EndOfFrameAwaitedAtTheEndOfAFrameWaitsForTheNextOne)
{
    Recorder* recorder = MakeRecorder();
    int frames = 0;
    auto handle = recorder->StartSequence(CountFrames(frames, 5));
    // Two frames more than the limit needs, so a count still at 5 shows that the loop stopped by
    // itself.
    Frames(7);
    EXPECT_EQ(frames, 5);
    EXPECT_FALSE(handle.IsRunning());
}

// The predicates read gate by reference when they are evaluated, so the test steers the sequence
// by changing its own variable between frames.
Sequence UntilThenWhile(bool& gate, std::vector<int64_t>& marks)
{
    co_await WaitUntil([&] { return gate; });
    marks.push_back(Engine::Current().FrameCount());
    co_await WaitWhile([&] { return gate; });
    marks.push_back(Engine::Current().FrameCount());
}

TEST_F(SequenceTest, WaitUntilAndWaitWhileFollowThePredicate)
{
    Recorder* recorder = MakeRecorder();
    bool gate = false;
    std::vector<int64_t> marks;
    auto handle = recorder->StartSequence(UntilThenWhile(gate, marks));
    // The gate is shut in frames 1 to 3 and opened before frame 4, which gives the first mark. It
    // stays open through frame 6 and is shut before frame 7, which gives the second.
    Frames(3);
    EXPECT_TRUE(marks.empty());
    gate = true;
    Frames(1);
    EXPECT_EQ(marks, (std::vector<int64_t>{4}));
    Frames(2);
    gate = false;
    Frames(1);
    EXPECT_EQ(marks, (std::vector<int64_t>{4, 7}));
}

TEST_F(SequenceTest, WaitUntilAlreadyTrueGoesOnWithoutWaiting)
{
    Recorder* recorder = MakeRecorder();
    std::vector<int64_t> marks;
    bool gate = true;
    auto handle = recorder->StartSequence(UntilThenWhile(gate, marks));
    // Frame 0 means the mark was made inside StartSequence, before any tick. The gate is still
    // open, so the sequence then stays in WaitWhile and adds no second mark.
    EXPECT_EQ(marks, (std::vector<int64_t>{0}));
}

Sequence Child(std::vector<std::string>& log)
{
    log.push_back("child begins");
    co_await Wait(1.0);
    log.push_back("child ends");
}

// Each co_await starts the child at once and holds the parent until the child has ended, so the
// log interleaves them in call order.
Sequence Parent(std::vector<std::string>& log)
{
    log.push_back("parent begins");
    co_await Child(log);
    log.push_back("parent after child at frame " + std::to_string(Engine::Current().FrameCount()));
    co_await Child(log);
    log.push_back("parent ends");
}

TEST_F(SequenceTest, AwaitingAnotherSequenceRunsItToItsEndFirst)
{
    Recorder* recorder = MakeRecorder();
    std::vector<std::string> log;
    auto handle = recorder->StartSequence(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    // Two steps of 0.5 make the child's second due in frame 2. In that same frame the parent goes
    // on and starts the second child, which therefore ends two frames later.
    Advance(1.0, 0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends",
                                             "parent after child at frame 2", "child begins"}));
    EXPECT_TRUE(handle.IsRunning());
    Advance(1.0, 0.5);
    EXPECT_EQ(log.back(), "parent ends");
    EXPECT_FALSE(handle.IsRunning());
}

// Counts live frames so that a test sees whether a stopped sequence was torn down.
struct Alive {
    int& Count;
    explicit Alive(int& count) : Count(count) { ++Count; }
    // Runs when the coroutine frame is destroyed, also while it is suspended, so the count falls
    // even for a sequence that never reaches its end.
    ~Alive() { --Count; }
};

// Has no end of its own, so alive falls again only when its frame is torn down from outside.
Sequence Forever(int& alive, int& ticks)
{
    Alive guard(alive);
    while (true) {
        co_await Wait(0.1);
        ++ticks;
    }
}

// Adds a second guard around the nested sequence: alive is 2 while both run, and returns to 0 only
// if parent and child frames are both released.
Sequence ParentOfForever(int& alive, int& ticks)
{
    Alive guard(alive);
    co_await Forever(alive, ticks);
}

enum class e_Ender { StopSequence, StopAll, DestroyOwner, DestroyParentObject, DeactivateObject, DeactivateParent };

struct EndCase {
    const char* Name;
    e_Ender Ender;
};

class SequenceEndTest : public SequenceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SequenceEndTest, EndsWithoutResumingAndReleasesItsFrames)
{
    // The owner sits on a child object so that destroying or deactivating the parent tests whether
    // the effect reaches sequences further down.
    GameObject* parent = Engine().CreateGameObject("parent");
    GameObject* child = Engine().CreateGameObject("child", &parent->GetTransform());
    Recorder* owner = child->AddComponent<Recorder>();
    int alive = 0;
    int ticks = 0;
    auto handle = owner->StartSequence(ParentOfForever(alive, ticks), "forever");
    // Three steps of 0.1 give three ticks. Checking this first proves that the sequence was
    // running before it is ended.
    Advance(0.3, 0.1);
    ASSERT_EQ(ticks, 3);
    ASSERT_EQ(alive, 2);

    switch (GetParam().Ender) {
    case e_Ender::StopSequence: owner->StopSequence(handle); break;
    case e_Ender::StopAll: owner->StopAllSequences(); break;
    case e_Ender::DestroyOwner: Engine().Destroy(owner); break;
    case e_Ender::DestroyParentObject: Engine().Destroy(parent); break;
    case e_Ender::DeactivateObject: child->SetActive(false); break;
    case e_Ender::DeactivateParent: parent->SetActive(false); break;
    }
    // Were the sequence still running, ten more steps would take ticks from 3 to 13.
    Advance(1.0, 0.1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(handle.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Enders, SequenceEndTest,
                         ::testing::Values(EndCase{"StopSequence", e_Ender::StopSequence},
                                           EndCase{"StopAllSequences", e_Ender::StopAll},
                                           EndCase{"DestroyOwner", e_Ender::DestroyOwner},
                                           EndCase{"DestroyParentObject", e_Ender::DestroyParentObject},
                                           EndCase{"DeactivateObject", e_Ender::DeactivateObject},
                                           EndCase{"DeactivateParent", e_Ender::DeactivateParent}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SequenceTest, DisablingTheBehaviourAloneKeepsItsSequences)
{
    Recorder* owner = MakeRecorder();
    int alive = 0;
    int ticks = 0;
    auto handle = owner->StartSequence(Forever(alive, ticks));
    owner->SetEnabled(false);
    Advance(0.5, 0.1);
    EXPECT_EQ(ticks, 5);
    // No Update was recorded, so disabling took effect on the behaviour while its sequence went on
    // ticking.
    EXPECT_TRUE(owner->Events.empty());
    owner->StopAllSequences(); // before the counters it writes to go out of scope
}

TEST_F(SequenceTest, StopSequenceLeavesTheOtherSequencesOfTheOwner)
{
    Recorder* owner = MakeRecorder();
    int alive = 0;
    int first = 0;
    int second = 0;
    auto a = owner->StartSequence(Forever(alive, first));
    auto b = owner->StartSequence(Forever(alive, second));
    // Stopped before any frame has passed, so its first wait never ends and its counter stays at
    // 0.
    owner->StopSequence(a);
    Advance(0.3, 0.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(owner->RunningSequenceCount(), 1u);
    owner->StopAllSequences();
    EXPECT_EQ(alive, 0);
}

Sequence StopsItself(Behaviour& owner, int& after)
{
    co_await NextFrame();
    // Called from inside the running body, whose frame is still in use, so the stop can only take
    // effect once the body suspends.
    owner.StopAllSequences();
    ++after; // runs on to the next suspension, which never resumes
    co_await NextFrame();
    ++after;
}

TEST_F(SequenceTest, StoppingItselfEndsAtTheNextSuspension)
{
    Recorder* owner = MakeRecorder();
    int after = 0;
    auto handle = owner->StartSequence(StopsItself(*owner, after));
    // Enough frames for the second NextFrame to end as well; after would then be 2.
    Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(handle.IsRunning());
}

// Has no wait, so it is over by the time StartSequence returns and its handle refers to an ended
// sequence from the outset.
Sequence Finishes() { co_return; }

// A handle kept after its sequence ended (a pooled widget's timer) is stopped again when the
// widget is reused; inside another sequence the ended one is not yet swept away.
Sequence StartsAndStopsAFinishedOne(Behaviour& owner, bool& stopped)
{
    SequenceHandle finished = owner.StartSequence(Finishes());
    owner.StopSequence(finished);
    stopped = true;
    co_return;
}

TEST_F(SequenceTest, StoppingAnEndedSequenceDoesNothingAndWarnsNothing)
{
    Recorder* owner = MakeRecorder();
    bool stopped = false;
    owner->StartSequence(StartsAndStopsAFinishedOne(*owner, stopped));
    Frames(1);
    EXPECT_TRUE(stopped);
    // The streamed message is evaluated only when the check fails, so front is never called on an
    // empty list.
    EXPECT_TRUE(Log().Lines(e_LogLevel::Warning).empty()) << Log().Lines(e_LogLevel::Warning).front();
}

TEST_F(SequenceTest, InactiveObjectStartsNothingAndWarns)
{
    Recorder* owner = MakeRecorder("sleeper");
    owner->GetGameObject().SetActive(false);
    int alive = 0;
    int ticks = 0;
    auto handle = owner->StartSequence(Forever(alive, ticks), "nap");
    EXPECT_FALSE(handle.IsRunning());
    // Forever raises alive as its first act, so zero shows that no body was left running on the
    // inactive object.
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(Log().Contains(e_LogLevel::Warning, "'nap' couldn't be started"));
}

// Throws after a wait, so the exception arises while the engine ticks a frame and not inside
// StartSequence.
Sequence Throws()
{
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(SequenceTest, AFailingSequenceIsLoggedWithItsNameAndEnds)
{
    Recorder* owner = MakeRecorder();
    auto handle = owner->StartSequence(Throws(), "exploder");
    Frames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(Log().Contains(e_LogLevel::Exception, "Sequence 'exploder' failed: boom"));
}

// Leaves a trace of both waits in one number: the frame in which the first ended, plus 1000 once
// the second is over. Index 250 waits 0.51 seconds, stores 51 and ends with 1051.
Sequence Staggered(int index, std::vector<int64_t>& resumedAt)
{
    co_await Wait(0.01 * (index % 100 + 1));
    resumedAt[index] = Engine::Current().FrameCount();
    co_await Wait(1.0);
    resumedAt[index] += 1000;
}

TEST_F(SequenceTest, TenThousandConcurrentSequencesEachResumeOnTime)
{
    constexpr int COUNT = 10000;
    std::vector<Recorder*> owners;
    for (int i = 0; i < 100; ++i)
        owners.push_back(MakeRecorder("owner" + std::to_string(i)));
    std::vector<int64_t> resumedAt(COUNT, -1);
    // A hundred owners get a hundred sequences each, and indexes that are equal modulo 100 fall
    // due in the same frame.
    for (int i = 0; i < COUNT; ++i)
        (void)owners[i % owners.size()]->StartSequence(Staggered(i, resumedAt));
    EXPECT_EQ(Engine().Sequences().LiveCount(), static_cast<std::size_t>(COUNT));
    // The longest sequence needs 1.0 + 1.0 seconds, so 2.5 leaves time for all of them to end.
    Advance(2.5, 0.01);
    for (int i = 0; i < COUNT; ++i) {
        // The first wait of (k+1) hundredths ends in frame k+1; the second 100 frames later.
        ASSERT_EQ(resumedAt[i], (i % 100 + 1) + 1000) << "sequence " << i;
    }
    EXPECT_EQ(Engine().Sequences().LiveCount(), 0u);
}

// Ends in the frame given by its argument, counted from the start; with zero it ends at once.
Sequence EndAfterFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
}

// Waits for the next frame's due pass, then for its end, and logs both with the frame.
Sequence DueThenEndOfFrame(int rounds, std::vector<std::string>& log)
{
    for (int round = 0; round < rounds; ++round) {
        co_await NextFrame();
        log.push_back("due " + std::to_string(Engine::Current().FrameCount()));
        co_await EndOfFrame();
        log.push_back("end " + std::to_string(Engine::Current().FrameCount()));
    }
}

// Many sequences ending frame after frame (the list is compacted only now and then) among a few
// that wait for the end of some frames and not others: each wait is met in its own frame, and the
// live count follows the ends.
TEST_F(SequenceTest, EndOfFrameWaitsAmongEndingSequencesAreMetInTheirFrame)
{
    constexpr int ENDING = 400;
    Recorder* recorder = MakeRecorder();
    // Lengths run from 1 to 40 frames with ten sequences of each, so ten end in every frame up to
    // the fortieth.
    for (int i = 0; i < ENDING; ++i)
        (void)recorder->StartSequence(EndAfterFrames(i % 40 + 1));
    std::vector<std::string> log;
    Frames(3); // no sequence waits for the end of these frames
    (void)recorder->StartSequence(DueThenEndOfFrame(3, log));
    int counted = 0;
    (void)recorder->StartSequence(CountFrames(counted, 2));
    for (int frame = 4; frame <= 45; ++frame) {
        Frames(1);
        // After frame 4 this gives 400 - 40 = 360, and the two others make 362. Past frame 40 the
        // difference turns negative, so it is held at zero before the cast to an unsigned type.
        const auto stillRunning = static_cast<std::size_t>(std::max(0, ENDING - ENDING / 40 * frame));
        // DueThenEndOfFrame takes three rounds, in frames 4 to 6, and CountFrames two, in frames 4
        // and 5. Each is gone from the count after its last frame.
        const std::size_t others = (frame < 6 ? 1u : 0u) + (frame < 5 ? 1u : 0u);
        ASSERT_EQ(Engine().Sequences().LiveCount(), stillRunning + others) << "frame " << frame;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"due 4", "end 4", "due 5", "end 5", "due 6", "end 6"}));
    EXPECT_EQ(counted, 2);
}

// Takes the task by value; the copy shares its completion with the caller's, so a result set there
// reaches this wait. The other parameters are references and must outlive the sequence.
Sequence AwaitTask(Task<int> task, int& result, std::thread::id& resumedOn, int64_t& frame)
{
    result = co_await task;
    resumedOn = std::this_thread::get_id();
    frame = Engine::Current().FrameCount();
}

TEST_F(SequenceTest, ATaskCompletedOnAnotherThreadResumesOnTheMainThreadAtAFrameBoundary)
{
    Recorder* owner = MakeRecorder();
    Task<int> task;
    int result = 0;
    std::thread::id resumedOn;
    int64_t frame = -1;
    auto handle = owner->StartSequence(AwaitTask(task, result, resumedOn, frame));
    Frames(2);
    std::thread worker([task]() mutable { task.SetResult(42); });
    // Joining first makes the completion certain before the check, so an unchanged frame shows
    // that SetResult did not resume the sequence itself.
    worker.join();
    EXPECT_EQ(frame, -1) << "resumed inside the completer's call";
    Frames(1);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    // Two frames passed before the completion, so the next one is frame 3.
    EXPECT_EQ(frame, 3);
}

TEST_F(SequenceTest, AnAlreadyCompletedTaskStillResumesAtTheNextFrame)
{
    Recorder* owner = MakeRecorder();
    int result = 0;
    std::thread::id resumedOn;
    int64_t frame = -1;
    auto handle = owner->StartSequence(AwaitTask(Task<int>::FromResult(7), result, resumedOn, frame));
    // The result was there from the start, yet co_await still suspends, so code after it never
    // runs inside StartSequence.
    EXPECT_EQ(frame, -1);
    Frames(1);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(frame, 1);
}

Sequence AwaitVoid(Task<void> task, bool& done)
{
    co_await task;
    done = true;
}

TEST_F(SequenceTest, TasksCompleteOnceAndManyThreadsMayRace)
{
    Recorder* owner = MakeRecorder();
    Task<void> task;
    bool done = false;
    auto handle = owner->StartSequence(AwaitVoid(task, done));
    std::atomic<int> winners = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([task, &winners]() mutable {
            // SetResult returns true just for the call that completes the task, so exactly one of
            // the eight threads may count itself as winner.
            if (task.SetResult())
                ++winners;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(winners.load(), 1);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, AnOwnerDestroyedWhileAwaitingATaskIsNotResumedWhenItCompletes)
{
    Recorder* owner = MakeRecorder();
    Task<int> task;
    int result = 0;
    std::thread::id resumedOn;
    int64_t frame = -1;
    auto handle = owner->StartSequence(AwaitTask(task, result, resumedOn, frame));
    Engine().Destroy(&owner->GetGameObject());
    // Lets a frame pass after Destroy, so that the owner is gone when the task completes.
    Frames(1);
    // The task outlives the sequence that awaited it. Completing it must not touch the released
    // coroutine, so result and frame keep their starting values through two more frames.
    task.SetResult(5);
    Frames(2);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(frame, -1);
}

} // namespace
