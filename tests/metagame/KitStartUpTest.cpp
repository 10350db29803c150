// The game's start-up and the kit: the registry switches the kit facade on once per process, the
// kit then brings its services up in its own fixed order after the registry's first start, scene
// changes neither repeat nor stop it, and the registry's teardown leaves the kit as at process
// start, so that the next engine of the process starts it afresh.

#include "engine/Engine.h"
#include "kit/ab/AbHelper.h"
#include "kit/adverts/AdvertHelper.h"
#include "kit/analytics/AnalyticsHelper.h"
#include "kit/adverts/MediationAdapter.h"
#include "kit/facade/Ravelkit.h"
#include "kit/offline/OfflineHelper.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/queue/ExecutionHelper.h"
#include "metagame/state/KitFacade.h"
#include "metagame/state/MenuSceneFixture.h"
#include "vendors/mediation/MediationSdkStandIn.h"
#include "vendors/os/ScriptedOs.h"
#include "kit/util/OsPlatform.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Kestrova::Ravelkit;
using Kav::Metagame::KitFacade;

constexpr const char* KIT_STEP_PREFIX = "kit:";

// The kit's steps on a launch in which nothing waits for the player.
const std::vector<std::string> KIT_START_UP = {
    "kit:Ravelkit.LoadConfiguration",
    "kit:AbHelper.Initialise",
    "kit:OfflineHelper.SetLimits",
    "kit:AdvertisingIdentifierHelper.RequestPermission",
    "kit:PrivacyHelper.Initialise",
    "kit:AnalyticsHelper.Initialise",
    "kit:AbHelper.ReportMode",
    "kit:AdvertHelper.Initialise",
    "kit:Ravelkit.ShowWelcome",
    "kit:Ravelkit.UpdateConsent",
};

std::vector<std::string> KitSteps(const std::vector<std::string>& trace)
{
    std::vector<std::string> steps;
    std::ranges::copy_if(trace, std::back_inserter(steps), [](const std::string& step) {
        return step.starts_with(KIT_STEP_PREFIX) && step != "kit:Ravelkit.AdvertLoadingPass";
    });
    return steps;
}

// The advert SDK stand-in answers on its own thread; owned by the advert facade, which the
// registry's teardown resets.
Vendors::MediationSdkStandIn& InstallAdvertSdk()
{
    auto sdk = std::make_unique<Vendors::MediationSdkStandIn>();
    Vendors::MediationSdkStandIn& standIn = *sdk;
    KestrovaHelper::AdvertHelper::SetPlatform(std::make_unique<KestrovaHelper::AdvertHelper::MediationAdapter>(std::move(sdk)));
    return standIn;
}

// The frames that hand the SDK's answers to the main thread, each after the SDK's worker is idle.
void Settle(KavTest::HeadlessEngine& headless, Vendors::MediationSdkStandIn& sdk)
{
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_TRUE(sdk.WaitForIdle());
        headless.Frames(1);
    }
}

// The test content has no scenery, which the run reports; nothing else may fail.
std::vector<std::string> UnexpectedErrors(const Eng::CaptureLogSink& log)
{
    std::vector<std::string> errors;
    for (const std::string& line : log.Lines(Eng::e_LogLevel::Error))
        if (line.find("plays without scenery") == std::string::npos)
            errors.push_back(line);
    for (const std::string& line : log.Lines(Eng::e_LogLevel::Exception))
        errors.push_back(line);
    return errors;
}

class KitStartUpTest : public KavTest::MenuSceneFixture {
protected:
    Vendors::MediationSdkStandIn& AdvertSdk = InstallAdvertSdk();

    KitStartUpTest()
    {
        Ravelkit::SetStepRecorder([this](std::string_view step) { Trace.push_back(KIT_STEP_PREFIX + std::string(step)); });
    }
    ~KitStartUpTest() override { Ravelkit::SetStepRecorder({}); }

    void Settle() { ::Settle(Headless, AdvertSdk); }
};

TEST_F(KitStartUpTest, TheFirstStartSwitchesTheKitOnWhichThenStartsItsServicesInOrderOncePerProcess)
{
    LaunchToMenu();
    Settle();
    Ravelkit* kit = Ravelkit::Instance();
    ASSERT_NE(kit, nullptr);
    EXPECT_TRUE(KitFacade::IsActive());

    const auto activate = std::ranges::find(Trace, "KitFacade.Activate");
    const auto firstKitStep = std::ranges::find_if(Trace, [](const std::string& step) { return step.starts_with(KIT_STEP_PREFIX); });
    ASSERT_NE(activate, Trace.end());
    EXPECT_LT(activate, firstKitStep) << "the kit starts after the registry switched it on";
    EXPECT_EQ(KitSteps(Trace), KIT_START_UP);

    PressPlay();
    LeaveRun();
    PressPlay();

    EXPECT_EQ(Ravelkit::Instance(), kit) << "the facade survives scene changes";
    const auto roots = Engine().RootObjects();
    EXPECT_EQ(std::ranges::count_if(roots, [](const Eng::GameObject* root) { return root->Name() == Ravelkit::OBJECT_NAME; }),
              1);
    EXPECT_EQ(KitSteps(Trace), KIT_START_UP) << "later scenes do not start the kit again";
    EXPECT_TRUE(Ravelkit::IsRunning());
    EXPECT_THAT(UnexpectedErrors(Log()), ::testing::IsEmpty());
}

TEST_F(KitStartUpTest, AProcessThatBeginsInTheRunStartsTheKitThereWithoutErrors)
{
    Engine().LoadScene(RUN_SCENE);
    Settle();
    ASSERT_NE(Ravelkit::Instance(), nullptr);
    EXPECT_EQ(KitSteps(Trace), KIT_START_UP);
    EXPECT_TRUE(Ravelkit::IsRunning());
    EXPECT_THAT(UnexpectedErrors(Log()), ::testing::IsEmpty());
}

// One engine's life in the process: the menu launches, the kit comes up, the engine ends.
std::vector<std::string> LaunchAndEnd()
{
    std::vector<std::string> trace;
    Vendors::ScriptedOs os;
    KestrovaHelper::ScopedOs osScope(os);
    KavTest::HeadlessEngine headless;
    Vendors::MediationSdkStandIn& sdk = InstallAdvertSdk();
    Kav::Gameplay::RunContent content = KavTest::TestRunContent();
    headless.Store().SetInt("Tutorial_1", 3);
    headless.Engine().RegisterScene(0, [&content](Eng::Engine& engine) { Kav::Metagame::BuildMenuScene(engine, content); });
    headless.Engine().RegisterScene(1, [&content](Eng::Engine& engine) { Kav::Gameplay::BuildRunScene(engine, content); });
    Ravelkit::SetStepRecorder([&trace](std::string_view step) { trace.push_back(KIT_STEP_PREFIX + std::string(step)); });
    KestrovaHelper::OfflineHelper::OfflineHasEnded.Add([](double) {});
    headless.Engine().LoadScene(0);
    headless.Advance(1.0);
    Settle(headless, sdk);
    Ravelkit::RegisterOnline([](double) {});
    EXPECT_TRUE(Ravelkit::IsRunning());
    EXPECT_THAT(UnexpectedErrors(headless.Log()), ::testing::IsEmpty());
    return trace;
}

TEST(KitTeardownTest, TheRegistrysEndLeavesTheKitAsAtProcessStartForTheNextEngine)
{
    EXPECT_EQ(KitSteps(LaunchAndEnd()), KIT_START_UP);

    EXPECT_EQ(Ravelkit::Instance(), nullptr);
    EXPECT_FALSE(Ravelkit::HasConfiguration());
    EXPECT_FALSE(Ravelkit::IsRunning());
    EXPECT_FALSE(KitFacade::IsActive());
    EXPECT_FALSE(KestrovaHelper::AbHelper::IsInitialised());
    EXPECT_FALSE(KestrovaHelper::PrivacyHelper::IsInitialised());
    EXPECT_FALSE(KestrovaHelper::AnalyticsHelper::IsInitialised());
    EXPECT_FALSE(KestrovaHelper::AdvertHelper::IsInitialised());
    EXPECT_FALSE(KestrovaHelper::OfflineHelper::IsActivated());
    EXPECT_TRUE(KestrovaHelper::OfflineHelper::OfflineHasEnded.Empty());
    EXPECT_EQ(KestrovaHelper::ExecutionHelper::Instance(), nullptr);

    // Without the reset the second start would meet services that are already initialised, and a
    // second online registration would be refused.
    EXPECT_EQ(KitSteps(LaunchAndEnd()), KIT_START_UP);
}

} // namespace
