// Deep links reach every subscriber once and in order, however late it subscribes.

#include "KitUtilFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using KestrovaHelper::InitialiserHelper;

namespace {

// Checks that deep links reach their subscribers completely, in order and without repeats.
// Delivered links are kept in a list as well as passed on, and registering replays that list to
// the new subscriber before it gets new links. The list belongs to one object that survives scene
// changes, so the moment of registering does not matter.
class InitialiserHelperTest : public KitTest::KitUtilFixture {};

using Links = std::vector<std::string>;

TEST_F(InitialiserHelperTest, ALateSubscriberGetsEarlierLinksInOrderThenNewOnes)
{
    Links early;
    InitialiserHelper::DeliverDeepLink("ks1://a");
    InitialiserHelper::RegisterDeepLinkAction([&](const std::string& link) { early.push_back(link); });
    InitialiserHelper::DeliverDeepLink("ks1://b");

    Links late;
    InitialiserHelper::RegisterDeepLinkAction([&](const std::string& link) { late.push_back(link); });
    // The replay happens inside RegisterDeepLinkAction, so both links are there before anything
    // new is delivered.
    EXPECT_EQ(late, (Links{"ks1://a", "ks1://b"}));
    InitialiserHelper::DeliverDeepLink("ks1://c");

    EXPECT_EQ(early, (Links{"ks1://a", "ks1://b", "ks1://c"}));
    EXPECT_EQ(late, (Links{"ks1://a", "ks1://b", "ks1://c"}));
}

TEST_F(InitialiserHelperTest, UnregisteringStopsDeliveryAndRegisteringTwiceDeliversNothingTwice)
{
    Links got;
    // Kept in a variable because registering twice and unregistering have to refer to the same
    // action.
    const InitialiserHelper::DeepLinkAction action = [&](const std::string& link) { got.push_back(link); };
    InitialiserHelper::DeliverDeepLink("ks1://a");
    InitialiserHelper::RegisterDeepLinkAction(action);
    // The second registration neither replays the first link nor adds a second delivery of the
    // next one.
    InitialiserHelper::RegisterDeepLinkAction(action);
    InitialiserHelper::DeliverDeepLink("ks1://b");
    EXPECT_EQ(got, (Links{"ks1://a", "ks1://b"}));

    InitialiserHelper::UnregisterDeepLinkAction(action);
    InitialiserHelper::DeliverDeepLink("ks1://c");
    EXPECT_EQ(got, (Links{"ks1://a", "ks1://b"}));

    // Registered anew, it catches up on everything once more, as any late subscriber would.
    InitialiserHelper::RegisterDeepLinkAction(action);
    EXPECT_EQ(got, (Links{"ks1://a", "ks1://b", "ks1://a", "ks1://b", "ks1://c"}));
}

TEST_F(InitialiserHelperTest, ALinkDeliveredDuringTheCatchUpIsNotLost)
{
    InitialiserHelper::DeliverDeepLink("ks1://a");
    Links got;
    InitialiserHelper::RegisterDeepLinkAction([&](const std::string& link) {
        got.push_back(link);
        // Delivers only for the first link; without this check the follow-up would trigger another
        // delivery, and so on without end. The new link joins the list while it is being replayed
        // and must arrive exactly once.
        if (link == "ks1://a")
            InitialiserHelper::DeliverDeepLink("ks1://follow-up");
    });
    EXPECT_EQ(got, (Links{"ks1://a", "ks1://follow-up"}));
}

TEST_F(InitialiserHelperTest, TheInitialiserIsOnePersistentObjectThatKeepsItsLinksAcrossScenes)
{
    // An empty scene is enough, as loading it is what would destroy an object that is not
    // persistent.
    Engine().RegisterScene(0, [](Eng::Engine&) {});
    InitialiserHelper& created = InitialiserHelper::Create();
    EXPECT_EQ(&InitialiserHelper::Create(), &created);
    InitialiserHelper::DeliverDeepLink("ks1://kept");
    Engine().LoadScene(0);

    Eng::GameObject* object = Engine().Find("Initialiser");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<InitialiserHelper>(), &created);
    EXPECT_EQ(InitialiserHelper::Create().DeepLinkList(), (Links{"ks1://kept"}));
}

} // namespace
