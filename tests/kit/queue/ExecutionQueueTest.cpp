// The queue on its own: what one pass runs, what withdrawals skip, failures and shut-down.

#include "engine/Log.h"
#include "kit/InvalidOperationError.h"
#include "kit/queue/ExecutionQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using KestrovaHelper::ExecutionQueue;
using KestrovaHelper::IExecutable;

namespace {

// Records its name into a shared trace and runs an optional extra step.
class TraceItem final : public IExecutable {
public:
    // The trace is held by reference, so it must outlive the item's last run; an empty extra means
    // the item only records its name.
    TraceItem(std::vector<std::string>& trace, std::string name, std::function<void()> extra = {})
        : m_Trace(trace), m_Name(std::move(name)), m_Extra(std::move(extra))
    {
    }
    // The name goes into the trace before the extra step, so an item that throws still shows that
    // it was run.
    void Execute() override
    {
        m_Trace.push_back(m_Name);
        if (m_Extra)
            m_Extra();
    }

private:
    std::vector<std::string>& m_Trace;
    std::string m_Name;
    std::function<void()> m_Extra;
};

class ExecutionQueueTest : public ::testing::Test {
protected:
    std::shared_ptr<IExecutable> Item(std::string name, std::function<void()> extra = {})
    {
        return std::make_shared<TraceItem>(Trace, std::move(name), std::move(extra));
    }

    ExecutionQueue Queue;
    std::vector<std::string> Trace;
    Eng::CaptureLogSink Log;
    // Built after Log and destroyed before it, because it is given that sink and members are
    // destroyed in reverse order of declaration.
    Eng::ScopedLogSink LogScope{Log};
};

using Names = std::vector<std::string>;

TEST_F(ExecutionQueueTest, APassRunsPendingWorkOnceInOrder)
{
    Queue.Enqueue(Item("a"));
    Queue.Enqueue(Item("b"));
    Queue.Enqueue(Item("c"));
    Queue.Process();
    EXPECT_EQ(Trace, (Names{"a", "b", "c"}));
    Queue.Process();
    EXPECT_EQ(Trace, (Names{"a", "b", "c"}));
}

TEST_F(ExecutionQueueTest, WorkEnqueuedDuringAPassRunsAtTheNextPass)
{
    // The inner item is enqueued while the pass is running, so it has to wait: the trace is first,
    // second after one pass and gains from first only after the next.
    Queue.Enqueue(Item("first", [&] { Queue.Enqueue(Item("from first")); }));
    Queue.Enqueue(Item("second"));
    Queue.Process();
    EXPECT_EQ(Trace, (Names{"first", "second"}));
    Queue.Process();
    EXPECT_EQ(Trace, (Names{"first", "second", "from first"}));
}

TEST_F(ExecutionQueueTest, RemovedWorkIsSkippedAndTheRestRuns)
{
    // Kept in a variable because Remove is given the same object that was enqueued, not a name.
    auto removed = Item("removed");
    Queue.Enqueue(Item("a"));
    Queue.Enqueue(removed);
    Queue.Enqueue(Item("b"));
    Queue.Remove(removed);
    Queue.Process();
    EXPECT_EQ(Trace, (Names{"a", "b"}));
}

TEST_F(ExecutionQueueTest, RemovalWaitsForThePassThatFindsWorkAndEndsWithIt)
{
    auto item = Item("item");
    Queue.Remove(item);
    Queue.Process(); // nothing pending: the removal stays
    Queue.Enqueue(item);
    Queue.Process();
    // The removal was asked for before the item was enqueued and outlived an empty pass, yet it
    // still blocks the item here.
    EXPECT_TRUE(Trace.empty());

    // That pass took the removed set with it: the same item runs when enqueued again.
    Queue.Enqueue(item);
    Queue.Process();
    EXPECT_EQ(Trace, (Names{"item"}));
}

// The later item is pending when the pass begins, so a removal made by the item in front of it
// comes too late for this pass.
TEST_F(ExecutionQueueTest, RemovingWorkAlreadyTakenByTheRunningPassDoesNotStopIt)
{
    auto later = Item("later");
    Queue.Enqueue(Item("remover", [&] { Queue.Remove(later); }));
    Queue.Enqueue(later);
    Queue.Process();
    EXPECT_EQ(Trace, (Names{"remover", "later"}));
}

TEST_F(ExecutionQueueTest, AFailingItemIsLoggedAndThePassGoesOn)
{
    Queue.Enqueue(Item("before"));
    Queue.Enqueue(Item("throws", [] { throw std::runtime_error("vendor callback failed"); }));
    // An int is not derived from std::exception, so the queue must also survive thrown values that
    // carry no message.
    Queue.Enqueue(Item("throws other", [] { throw 42; }));
    Queue.Enqueue(Item("after"));
    Queue.Process();
    EXPECT_EQ(Trace, (Names{"before", "throws", "throws other", "after"}));
    ASSERT_EQ(Log.Count(Eng::e_LogLevel::Exception), 2u);
    EXPECT_EQ(Log.Lines(Eng::e_LogLevel::Exception).front(), "vendor callback failed");
}

TEST_F(ExecutionQueueTest, ShutdownDropsPendingWorkAndRefusesMore)
{
    Queue.Enqueue(Item("pending"));
    Queue.Shutdown();
    EXPECT_TRUE(Queue.IsShutdown());
    Queue.Process();
    EXPECT_TRUE(Trace.empty());
    // Written as try and catch because the message is compared as well as the type of the
    // exception.
    try {
        Queue.Enqueue(Item("late"));
        FAIL() << "enqueue after shutdown succeeded";
    } catch (const Kestrova::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Execution Queue has been shutdown and will no longer process the queue");
    }
}

TEST_F(ExecutionQueueTest, ShutdownDuringAPassLetsTheTakenWorkFinish)
{
    // Shutdown drops pending work, but the second item already belongs to the running pass and
    // still runs.
    Queue.Enqueue(Item("stopper", [&] { Queue.Shutdown(); }));
    Queue.Enqueue(Item("taken"));
    Queue.Process();
    EXPECT_EQ(Trace, (Names{"stopper", "taken"}));
}

TEST_F(ExecutionQueueTest, NullWorkIsIgnored)
{
    Queue.Enqueue(nullptr);
    Queue.Remove(nullptr);
    Queue.Enqueue(Item("real"));
    Queue.Process();
    EXPECT_EQ(Trace, (Names{"real"}));
    // The count shows that the nulls were dropped without being reported as failed items.
    EXPECT_EQ(Log.Count(Eng::e_LogLevel::Exception), 0u);
}

} // namespace
