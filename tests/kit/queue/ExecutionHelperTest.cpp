// The main-thread hand-over as vendor threads use it: real producer threads, frames on the main
// thread, the persistent object and its life-cycle.

#include "kit/InvalidOperationError.h"
#include "kit/queue/ExecutionHelper.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using KestrovaHelper::ExecutionHelper;
using KestrovaHelper::IExecutable;

namespace {

// Exercises a queue that takes work from any thread and runs it on the main thread during engine
// frames. A test activates the helper, enqueues work, then steps frames and looks at what ran, so
// nothing is expected to have happened before a frame is stepped. The helper's state is static and
// can outlast an engine, which is why it is reset around each test. Failures of the calls
// themselves are compared by message, since not yet activated and already shut down raise the same
// error type.
class ExecutionHelperTest : public KavTest::EngineFixture {
protected:
    // Reset before as well as after, so a queue left shut down by an earlier test cannot make this
    // one fail.
    void SetUp() override { ExecutionHelper::ResetForTests(); }
    void TearDown() override { ExecutionHelper::ResetForTests(); }

    // Runs `what`, which must throw the kit's error, and gives its message.
    template <class F>
    static std::string InvalidOperationMessage(F&& what)
    {
        // Tests also call this inside std::thread bodies, where an exception that escaped would
        // end the process through std::terminate. An exception of another type is not caught here.
        try {
            what();
        } catch (const Kestrova::InvalidOperationError& error) {
            return error.what();
        }
        // Ordinary text rather than an empty result, so a failed comparison says plainly that no
        // error came.
        return "<nothing thrown>";
    }
};

// Runs is a plain int: the tests read it on the main thread after Frames returns, the same thread
// that executes the items.
class CountingItem final : public IExecutable {
public:
    void Execute() override { ++Runs; }
    int Runs = 0;
};

TEST_F(ExecutionHelperTest, ActivateMakesOnePersistentObjectThatSurvivesSceneLoads)
{
    // An empty scene, so whatever is found after the load was carried over and not built by the
    // scene.
    Engine().RegisterScene(0, [](Eng::Engine&) {});
    ExecutionHelper::Activate();
    // The second call must be harmless; the count below stays at 1.
    ExecutionHelper::Activate();
    int named = 0;
    for (Eng::GameObject* root : Engine().RootObjects())
        named += root->Name() == "ExecutionHelper" ? 1 : 0;
    EXPECT_EQ(named, 1);

    Engine().LoadScene(0);
    Eng::GameObject* object = Engine().Find("ExecutionHelper");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<ExecutionHelper>(), ExecutionHelper::Instance());

    // Being found after the load is not enough: the surviving object must still serve its queue.
    auto item = std::make_shared<CountingItem>();
    ExecutionHelper::EnqueueExecution(item);
    Frames(1);
    EXPECT_EQ(item->Runs, 1);
}

TEST_F(ExecutionHelperTest, ActivateOffTheMainThreadFailsAndCreatesNothing)
{
    std::string message;
    std::thread other([&] { message = InvalidOperationMessage([] { ExecutionHelper::Activate(); }); });
    // The join comes before the message is read, so the main thread sees the finished write
    // without a lock.
    other.join();
    EXPECT_EQ(message, "Activate can only be called from the main thread");
    EXPECT_EQ(Engine().Find("ExecutionHelper"), nullptr);
    EXPECT_EQ(ExecutionHelper::Instance(), nullptr);
}

TEST_F(ExecutionHelperTest, WorkRunsInTheNextFrameAndWorkItEnqueuesOneFrameLater)
{
    ExecutionHelper::Activate();
    std::vector<std::pair<std::string, int64_t>> runs;
    ExecutionHelper::EnqueueExecution([&] {
        runs.emplace_back("outer", Engine().FrameCount());
        ExecutionHelper::EnqueueExecution([&] { runs.emplace_back("inner", Engine().FrameCount()); });
    });
    EXPECT_TRUE(runs.empty()) << "work ran inside the enqueue call";
    // Taken before any frame is stepped. If the count stands at 10, outer must report 11 and inner
    // 12. The third frame is there to show that neither runs again.
    const int64_t first = Engine().FrameCount() + 1;
    Frames(3);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], std::make_pair(std::string("outer"), first));
    EXPECT_EQ(runs[1], std::make_pair(std::string("inner"), first + 1));
}

TEST_F(ExecutionHelperTest, WrappersCallTheActionWithTheValuesCapturedAtEnqueue)
{
    ExecutionHelper::Activate();
    std::vector<std::string> calls;
    std::string text = "at enqueue";
    ExecutionHelper::EnqueueExecution([&] { calls.push_back("none"); });
    ExecutionHelper::EnqueueExecution(text, [&](std::string value) { calls.push_back(value); });
    ExecutionHelper::EnqueueExecution(1, 2.5, [&](int a, double b) {
        // std::to_string(2.5) gives 2.500000, and its first three characters are 2.5.
        calls.push_back(std::to_string(a) + "," + std::to_string(b).substr(0, 3));
    });
    ExecutionHelper::EnqueueExecution(std::string("x"), 'y', true, [&](std::string a, char b, bool c) {
        calls.push_back(a + b + (c ? "!" : "?"));
    });
    // Changed after the enqueue but before the frame, so a wrapper that held a reference would
    // deliver the new text.
    text = "changed later";
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"none", "at enqueue", "1,2.5", "xy!"}));
}

// Calling an empty std::function throws std::bad_function_call, and an item's exception ends up in
// the log. An exception count of zero therefore shows that no empty function was called.
TEST_F(ExecutionHelperTest, NullWorkOfEveryFormIsIgnored)
{
    ExecutionHelper::Activate();
    ExecutionHelper::EnqueueExecution(std::shared_ptr<IExecutable>());
    ExecutionHelper::EnqueueExecution(std::function<void()>());
    ExecutionHelper::EnqueueExecution(1, std::function<void(int)>());
    ExecutionHelper::EnqueueExecution(1, 2, std::function<void(int, int)>());
    ExecutionHelper::EnqueueExecution(1, 2, 3, std::function<void(int, int, int)>());
    Frames(2);
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Exception), 0u);
}

TEST_F(ExecutionHelperTest, RemovedWorkDoesNotRun)
{
    ExecutionHelper::Activate();
    auto kept = std::make_shared<CountingItem>();
    auto removed = std::make_shared<CountingItem>();
    ExecutionHelper::EnqueueExecution(kept);
    ExecutionHelper::EnqueueExecution(removed);
    // Removal goes by the same shared pointer that was enqueued and may come from another thread.
    // Joining before the frames makes sure it is complete before any item can run.
    std::thread other([&] { ExecutionHelper::RemoveExecution(removed); });
    other.join();
    Frames(2);
    EXPECT_EQ(kept->Runs, 1);
    EXPECT_EQ(removed->Runs, 0);
}

TEST_F(ExecutionHelperTest, AFailingItemIsLoggedAsAnExceptionAndTheFrameGoesOn)
{
    ExecutionHelper::Activate();
    int after = 0;
    // The failing item goes first, so the second one runs only if the pass continues past the
    // exception.
    ExecutionHelper::EnqueueExecution([] { throw std::runtime_error("callback failed"); });
    ExecutionHelper::EnqueueExecution([&] { ++after; });
    Frames(1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Exception, "callback failed"));
}

TEST_F(ExecutionHelperTest, EnqueueingBeforeActivateFails)
{
    EXPECT_EQ(InvalidOperationMessage([] { ExecutionHelper::EnqueueExecution([] {}); }),
              "Activate must be called before EnqueueExecution");
}

// Pending work is dropped with the object: the frame that destroys it must not run the item. Later
// callers get the shut-down message, not the one for a missing Activate.
TEST_F(ExecutionHelperTest, OnceTheObjectIsDestroyedItsQueueIsShutDown)
{
    ExecutionHelper::Activate();
    auto pending = std::make_shared<CountingItem>();
    ExecutionHelper::EnqueueExecution(pending);
    Engine().Destroy(Engine().Find("ExecutionHelper"));
    Frames(1);
    EXPECT_EQ(ExecutionHelper::Instance(), nullptr);

    std::string message;
    std::thread other([&] { message = InvalidOperationMessage([] { ExecutionHelper::EnqueueExecution([] {}); }); });
    other.join();
    EXPECT_EQ(message, "Execution Queue has been shutdown and will no longer process the queue");
    EXPECT_EQ(pending->Runs, 0);

    // Activating again brings a new, open queue.
    ExecutionHelper::Activate();
    // The same item is enqueued afresh. Exactly one run shows that its entry in the old queue was
    // not carried over to the new one.
    ExecutionHelper::EnqueueExecution(pending);
    Frames(1);
    EXPECT_EQ(pending->Runs, 1);
}

// A vendor thread that calls back after the engine has ended finds a shut-down queue, never a
// dangling one.
TEST(ExecutionHelperLifetimeTest, AfterTheEngineEndsEnqueueingFailsAndActivateNeedsANewEngine)
{
    ExecutionHelper::ResetForTests();
    {
        // The block ends the engine's life before the late thread starts. The fixture is not used
        // here because its engine would still be alive at that point.
        KavTest::HeadlessEngine engine;
        ExecutionHelper::Activate();
    }
    EXPECT_EQ(ExecutionHelper::Instance(), nullptr);
    std::string message;
    std::thread late([&] {
        // The catch has to be inside the thread body, because the exception cannot cross to the
        // joining thread.
        try {
            ExecutionHelper::EnqueueExecution([] {});
        } catch (const Kestrova::InvalidOperationError& error) {
            message = error.what();
        }
    });
    late.join();
    EXPECT_EQ(message, "Execution Queue has been shutdown and will no longer process the queue");
    EXPECT_THROW(ExecutionHelper::Activate(), Kestrova::InvalidOperationError);
    // Clears the shut-down state, which would otherwise stay behind for whichever test runs next
    // in this process.
    ExecutionHelper::ResetForTests();
}

// Several producer threads enqueue while the main thread runs frames: every item runs exactly
// once, on the main thread inside a frame, and each producer's items run in the order enqueued.
TEST_F(ExecutionHelperTest, ProducersOnManyThreadsWhileTheMainThreadRunsFrames)
{
    constexpr int PRODUCER_COUNT = 4;
    constexpr int ITEMS_PER_PRODUCER = 5000;
    ExecutionHelper::Activate();

    struct Record {
        int Producer;
        int Sequence;
        bool OnMainThread;
        bool InFrame;
    };
    std::vector<Record> records; // main thread only
    records.reserve(PRODUCER_COUNT * ITEMS_PER_PRODUCER);
    const std::thread::id mainThread = std::this_thread::get_id();
    Eng::Engine& engine = Engine();
    // Captures records by reference and appends without a lock, which holds only as long as items
    // run on the main thread. The asserts at the end check exactly that.
    auto record = [&records, &engine, mainThread](int producer, int sequence) {
        records.push_back({producer, sequence, std::this_thread::get_id() == mainThread, engine.InFrame()});
    };

    std::atomic<int> finishedProducers = 0;
    std::atomic<int> framesRun = 0;
    std::vector<std::thread> producers;
    for (int producer = 0; producer < PRODUCER_COUNT; ++producer) {
        // producer is captured by value because the loop variable changes while the threads run.
        // The other captures are references to locals of the test, which stay alive until the
        // threads are joined.
        producers.emplace_back([&, producer] {
            for (int sequence = 0; sequence < ITEMS_PER_PRODUCER; ++sequence) {
                // Every wrapper form, so each is exercised across threads.
                switch (sequence % 4) {
                case 0:
                    ExecutionHelper::EnqueueExecution([&record, producer, sequence] { record(producer, sequence); });
                    break;
                case 1:
                    ExecutionHelper::EnqueueExecution(sequence, [&record, producer](int s) { record(producer, s); });
                    break;
                case 2:
                    ExecutionHelper::EnqueueExecution(producer, sequence, [&record](int p, int s) { record(p, s); });
                    break;
                default:
                    ExecutionHelper::EnqueueExecution(producer, sequence, std::string("x"),
                                                      [&record](int p, int s, std::string) { record(p, s); });
                }
                // Halfway, wait for passes to have run, so that frames surely overlap enqueueing.
                if (sequence == ITEMS_PER_PRODUCER / 2)
                    while (framesRun.load() < 2)
                        std::this_thread::yield();
            }
            // Counted after the last enqueue, so once the main thread reads 4, all 20000 items
            // have been handed over.
            ++finishedProducers;
        });
    }

    // Frames run while the producers work; then one more frame takes what the last pass missed.
    while (finishedProducers.load() < PRODUCER_COUNT) {
        Frames(1);
        // Raised only after a whole frame. Producers waiting at item 2500 are released after the
        // second one, and this loop cannot end before that because none of them has finished yet.
        ++framesRun;
    }
    for (std::thread& producer : producers)
        producer.join();
    Frames(1);

    ASSERT_EQ(records.size(), static_cast<std::size_t>(PRODUCER_COUNT * ITEMS_PER_PRODUCER));
    // Holds the next sequence number expected from each producer. If producer 2 delivered 0, 1, 1,
    // the third record would fail against an expected 2. Together with the total count this rules
    // out lost, repeated and reordered items, while the interleaving between producers stays free.
    std::vector<int> next(PRODUCER_COUNT, 0);
    for (const Record& entry : records) {
        ASSERT_TRUE(entry.OnMainThread);
        ASSERT_TRUE(entry.InFrame);
        ASSERT_EQ(entry.Sequence, next[entry.Producer]) << "producer " << entry.Producer << " out of order";
        ++next[entry.Producer];
    }
    // Further frames must add nothing, which shows that items leave the queue once they have run.
    Frames(2);
    EXPECT_EQ(records.size(), static_cast<std::size_t>(PRODUCER_COUNT * ITEMS_PER_PRODUCER));
}

} // namespace
