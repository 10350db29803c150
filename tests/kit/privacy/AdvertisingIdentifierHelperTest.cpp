// The advertising identifier and tracking permission as the kit reaches them: nothing starts where
// the platform has no such service, and answers from the service's thread arrive on the main
// thread at a frame's queue pass, never inside the request or on the service's thread.

#include "kit/privacy/PrivacyTestFixture.h"
#include "vendors/adid/AdvertisingIdentifierStandIn.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

namespace {

using KavTest::PrivacyTestFixture;
using KestrovaHelper::AdvertisingIdentifierHelper;
using Platform::e_TrackingAuthorization;

// Holds the three callback arguments together with the id of the thread that ran the callback, so
// one record shows both what was answered and where.
struct IdentifierAnswer {
    std::string Identifier;
    bool TrackingEnabled = false;
    std::string Error;
    std::thread::id Thread;
};

class AdvertisingIdentifierHelperTest : public PrivacyTestFixture {
protected:
    void SetUp() override
    {
        PrivacyTestFixture::SetUp();
        AdvertisingIdentifierHelper::SetService(&Service);
    }
    void TearDown() override
    {
        // Answers still under way finish here, while the engine and Service are alive. gtest
        // destroys the fixture's members after TearDown, and a callback must not outlive them.
        Service.WaitForPendingCallbacks();
        PrivacyTestFixture::TearDown();
    }

    // Lets the service answer, then runs the frame whose queue pass delivers it.
    void DeliverAnswers()
    {
        // A failed ASSERT here returns from DeliverAnswers alone, not from the test that called
        // it.
        ASSERT_TRUE(Service.WaitForPendingCallbacks());
        Frames(1);
    }

    Vendors::AdvertisingIdentifierStandIn Service;
};

TEST_F(PrivacyTestFixture, WithoutTheServiceNeitherRequestStartsNorCallsBack)
{
    int calls = 0;
    EXPECT_FALSE(AdvertisingIdentifierHelper::RequestPermission([&] { ++calls; }));
    EXPECT_FALSE(AdvertisingIdentifierHelper::RequestIdentifier([&](std::string, bool, std::string) { ++calls; }));
    // Three frames give a wrongly queued callback time to run, so the count of zero below means
    // something.
    Frames(3);
    EXPECT_EQ(calls, 0);
    // Nothing was started, so the main-thread queue was not needed either.
    EXPECT_EQ(Engine().Find(KestrovaHelper::ExecutionHelper::OBJECT_NAME), nullptr);
}

TEST_F(AdvertisingIdentifierHelperTest, PermissionAnswerArrivesOnTheMainThreadAtTheNextFrame)
{
    std::optional<std::thread::id> answeredOn;
    ASSERT_TRUE(AdvertisingIdentifierHelper::RequestPermission([&] { answeredOn = std::this_thread::get_id(); }));
    // The wait ends once the service has answered, so the optional that is still empty after it
    // shows that the answer was queued for a later frame.
    ASSERT_TRUE(Service.WaitForPendingCallbacks());
    EXPECT_FALSE(answeredOn.has_value()) << "answered on the service's thread";
    Frames(1);
    ASSERT_TRUE(answeredOn.has_value());
    EXPECT_EQ(*answeredOn, std::this_thread::get_id());
    EXPECT_EQ(Service.Status(), e_TrackingAuthorization::Authorized);
}

// ReadError is both the error the service is told to give and the one the callback must receive,
// so it has no separate expected field.
struct IdentifierCase {
    const char* Name;
    e_TrackingAuthorization DialogAnswer;
    std::string ReadError;
    std::string ExpectedIdentifier;
    bool ExpectedTracking;
};

class AdvertisingIdentifierAnswerTest : public AdvertisingIdentifierHelperTest,
                                        public ::testing::WithParamInterface<IdentifierCase> {};

TEST_P(AdvertisingIdentifierAnswerTest, IdentifierFollowsThePermissionGiven)
{
    const IdentifierCase& c = GetParam();
    Service.SetDialogAnswer(c.DialogAnswer);
    Service.SetIdentifier("AAAA-1111");
    Service.SetReadError(c.ReadError);
    // The dialog's answer takes effect through this request, so it is delivered before the
    // identifier is asked for. The callback may be empty, as the answer itself is not needed here.
    ASSERT_TRUE(AdvertisingIdentifierHelper::RequestPermission({}));
    DeliverAnswers();

    std::optional<IdentifierAnswer> answer;
    ASSERT_TRUE(AdvertisingIdentifierHelper::RequestIdentifier([&](std::string id, bool tracking, std::string error) {
        answer = IdentifierAnswer{std::move(id), tracking, std::move(error), std::this_thread::get_id()};
    }));
    EXPECT_FALSE(answer.has_value()) << "answered inside the request";
    DeliverAnswers();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->Identifier, c.ExpectedIdentifier);
    EXPECT_EQ(answer->TrackingEnabled, c.ExpectedTracking);
    EXPECT_EQ(answer->Error, c.ReadError);
    EXPECT_EQ(answer->Thread, std::this_thread::get_id());
}

// The service holds "AAAA-1111" in each case. Denied and Restricted still expect the zeroed
// identifier with no error, while ReadFails is authorised and expects an empty identifier,
// tracking false and the error text.
INSTANTIATE_TEST_SUITE_P(
    Answers, AdvertisingIdentifierAnswerTest,
    ::testing::Values(IdentifierCase{"Authorized", e_TrackingAuthorization::Authorized, "", "AAAA-1111", true},
                      IdentifierCase{"Denied", e_TrackingAuthorization::Denied, "",
                                     Vendors::AdvertisingIdentifierStandIn::ZEROED_IDENTIFIER, false},
                      IdentifierCase{"Restricted", e_TrackingAuthorization::Restricted, "",
                                     Vendors::AdvertisingIdentifierStandIn::ZEROED_IDENTIFIER, false},
                      IdentifierCase{"ReadFails", e_TrackingAuthorization::Authorized, "no identifier", "", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AdvertisingIdentifierHelperTest, AnAnswerAfterTheEngineEndedIsDroppedWithoutHarm)
{
    // The delay keeps the answer pending while the queue's object is destroyed and the next frame
    // runs. With an immediate answer the callback could already be queued before the object goes.
    Service.SetAnswerDelay(std::chrono::milliseconds(100));
    int calls = 0;
    ASSERT_TRUE(AdvertisingIdentifierHelper::RequestPermission([&] { ++calls; }));
    // The queue shuts down with its object; the service still answers later on its thread.
    Engine().Destroy(Engine().Find(KestrovaHelper::ExecutionHelper::OBJECT_NAME));
    Frames(1);
    ASSERT_TRUE(Service.WaitForPendingCallbacks());
    Frames(2);
    EXPECT_EQ(calls, 0);
}

} // namespace
