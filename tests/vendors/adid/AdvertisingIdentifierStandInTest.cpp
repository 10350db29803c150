// The advertising-identifier stand-in as a device behaves: the permission dialog is shown once and
// its answer kept, answers come from the stand-in's own thread after the scripted delay, and the
// identifier is zeroed unless tracking is authorised.

#include "vendors/adid/AdvertisingIdentifierStandIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::e_TrackingAuthorization;
using Vendors::AdvertisingIdentifierStandIn;

TEST(AdvertisingIdentifierStandInTest, TheDialogIsShownOnceAndItsAnswerKept)
{
    AdvertisingIdentifierStandIn service;
    service.SetDialogAnswer(e_TrackingAuthorization::Denied);
    std::mutex mutex;
    std::vector<e_TrackingAuthorization> answers;
    auto record = [&](e_TrackingAuthorization status) {
        std::lock_guard lock(mutex);
        answers.push_back(status);
    };
    service.RequestTrackingAuthorization(record);
    ASSERT_TRUE(service.WaitForPendingCallbacks());
    // Changing what the player would answer changes nothing once answered.
    service.SetDialogAnswer(e_TrackingAuthorization::Authorized);
    service.RequestTrackingAuthorization(record);
    ASSERT_TRUE(service.WaitForPendingCallbacks());

    EXPECT_EQ(answers, (std::vector{e_TrackingAuthorization::Denied, e_TrackingAuthorization::Denied}));
    EXPECT_EQ(service.DialogsShown(), 1);
    EXPECT_EQ(service.PermissionRequests(), 2);

    service.ResetAuthorization();
    service.RequestTrackingAuthorization(record);
    ASSERT_TRUE(service.WaitForPendingCallbacks());
    EXPECT_EQ(answers.back(), e_TrackingAuthorization::Authorized);
    EXPECT_EQ(service.DialogsShown(), 2);
}

TEST(AdvertisingIdentifierStandInTest, AnswersComeFromItsOwnThreadAfterTheDelay)
{
    AdvertisingIdentifierStandIn service;
    service.SetAnswerDelay(std::chrono::milliseconds(30));
    std::atomic<bool> answered{false};
    std::thread::id answerThread;
    std::string identifier;
    bool tracking = true;
    service.RequestAdvertisingIdentifier([&](std::string id, bool enabled, std::string) {
        answerThread = std::this_thread::get_id();
        identifier = std::move(id);
        tracking = enabled;
        answered = true;
    });
    EXPECT_FALSE(answered.load()) << "answered inside the request";
    ASSERT_TRUE(service.WaitForPendingCallbacks());
    ASSERT_TRUE(answered.load());
    EXPECT_NE(answerThread, std::this_thread::get_id());
    // Not asked yet: no tracking, the zeroed identifier.
    EXPECT_EQ(identifier, AdvertisingIdentifierStandIn::ZEROED_IDENTIFIER);
    EXPECT_FALSE(tracking);
    EXPECT_EQ(service.IdentifierRequests(), 1);
}

TEST(AdvertisingIdentifierStandInTest, DestroyingItWithAnAnswerPendingDropsTheAnswer)
{
    std::atomic<int> calls{0};
    {
        AdvertisingIdentifierStandIn service;
        service.SetAnswerDelay(std::chrono::seconds(30));
        service.RequestTrackingAuthorization([&](e_TrackingAuthorization) { ++calls; });
    }
    EXPECT_EQ(calls.load(), 0);
}

} // namespace
