/*
 * Checks how an event keeps its list of delegates and calls them. Each test adds listeners that
 * write to a local list of strings, invokes the event and compares that list, so both the set of
 * calls and their order are covered. Identity decides whether an add or a remove finds an entry:
 * object and function for a member, the original and its copies for a lambda. Changes made from
 * inside a call wait for the next invocation.
 */
#include "engine/Delegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Eng;

namespace {

// Writes its name to a list owned by the test, so one list shows the order of calls across several
// listeners. The list must outlive the listener.
struct Listener {
    std::vector<std::string>* Calls;
    std::string Name;
    void OnEvent() { Calls->push_back(Name); }
    void OnOther() { Calls->push_back(Name + "-other"); }
};

TEST(EventTest, AddingTheSameListenerTwiceKeepsOneEntry)
{
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Event<> event;
    EXPECT_TRUE(event.Add({&a, &Listener::OnEvent}));
    // This delegate is built anew, yet it is refused as a duplicate because it has the same object
    // and function as the first.
    EXPECT_FALSE(event.Add({&a, &Listener::OnEvent}));
    const Delegate<> lambda = [&] { calls.push_back("lambda"); };
    EXPECT_TRUE(event.Add(lambda));
    EXPECT_FALSE(event.Add(lambda)); // a copy keeps the identity
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "lambda"}));
}

TEST(EventTest, RemovalIsByIdentityAndOrderIsOrderOfAddition)
{
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    Event<> event;
    event.Add({&b, &Listener::OnEvent});
    event.Add({&a, &Listener::OnEvent});
    event.Add({&a, &Listener::OnOther});
    EXPECT_FALSE(event.Remove({&b, &Listener::OnOther})); // same object, other function
    EXPECT_TRUE(event.Remove({&a, &Listener::OnEvent}));
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a-other"}));

    // Two lambdas with the same body are different listeners.
    Event<> other;
    // Each call builds a new delegate with an identity of its own. That is why both adds succeed,
    // and why the third one, made only for Remove, matches nothing.
    auto make = [&] { return Delegate<>([&] { calls.push_back("same"); }); };
    EXPECT_TRUE(other.Add(make()));
    EXPECT_TRUE(other.Add(make()));
    EXPECT_FALSE(other.Remove(make()));
    EXPECT_EQ(other.Count(), 2u);
}

TEST(EventTest, ChangesMadeWhileInvokingApplyToTheNextInvocation)
{
    std::vector<std::string> calls;
    Event<int> event;
    // Declared before first, whose body refers to it.
    Delegate<int> second = [&](int value) { calls.push_back("second " + std::to_string(value)); };
    Delegate<int> first = [&](int value) {
        calls.push_back("first " + std::to_string(value));
        event.Remove(second);
        event.Add([&](int v) { calls.push_back("added " + std::to_string(v)); });
    };
    event.Add(first);
    event.Add(second);
    event.Invoke(1);
    // The removed listener still runs and the added one does not: the invocation under way keeps
    // the list it started with.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    // If first stayed, it would run again here and add yet another listener.
    event.Remove(first);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"added 2"}));
}

TEST(EventTest, NullDelegatesAreNotAdded)
{
    Event<> event;
    EXPECT_FALSE(event.Add(nullptr));
    EXPECT_TRUE(event.Empty());
}

} // namespace
