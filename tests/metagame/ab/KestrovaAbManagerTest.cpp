// The game's A/B state from mode texts, and the check of the remembered mode.

#include "metagame/ab/KestrovaAbManager.h"

#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

using Kav::Metagame::KestrovaAbManager;
using e_ABState = KestrovaAbManager::e_ABState;

namespace {

// A mode text is turned into a state, and a remembered mode is valid if that state equals the
// manager's current one. The current state is static, so it is reset on both sides of each test to
// keep one test's state out of the next.
class KestrovaAbManagerTest : public KavTest::EngineFixture {
protected:
    void SetUp() override { KestrovaAbManager::ResetForTests(); }
    void TearDown() override { KestrovaAbManager::ResetForTests(); }
};

// The match is exact: lower-case "delta", a trailing space or a missing prefix all fall back to
// Default, as do empty and absent texts.
TEST_F(KestrovaAbManagerTest, OnlyTheTwoDeltaModesHaveAStateOfTheirOwn)
{
    const struct {
        std::optional<std::string_view> Text;
        e_ABState Expected;
    } CASES[] = {
        {"Delta chapters", e_ABState::Chapters},
        {"Delta cloud_save", e_ABState::CloudSave},
        {"Default Pool", e_ABState::Default},
        {"Delta Control", e_ABState::Default},
        {"delta chapters", e_ABState::Default},
        {"Delta chapters ", e_ABState::Default},
        {"chapters", e_ABState::Default},
        {"", e_ABState::Default},
        {std::nullopt, e_ABState::Default},
    };
    for (const auto& entry : CASES)
        EXPECT_EQ(KestrovaAbManager::GetABStateFromString(entry.Text), entry.Expected)
            << (entry.Text ? std::string(*entry.Text) : "none");
}

TEST_F(KestrovaAbManagerTest, AModeIsValidWhenItsStateIsTheCurrentOne)
{
    // With Default as the current state, every text that converts to Default is valid, even an
    // empty one; only the two modes with their own state are refused.
    const struct {
        const char* Mode;
        bool Valid;
    } CASES[] = {
        {"", true},
        {"Default Pool", true},
        {"Delta Control", true},
        {"Delta cloud_save", false},
        {"Delta chapters", false},
    };
    KestrovaAbManager::InitializeAbManager();
    ASSERT_EQ(KestrovaAbManager::AbState(), e_ABState::Default) << "nothing sets the state";
    for (const auto& entry : CASES)
        EXPECT_EQ(KestrovaAbManager::IsABModeValid(entry.Mode), entry.Valid) << entry.Mode;

    // Both log lines come from the checks in the loop above.
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info,
                               "Converting provided ab mode string (Delta cloud_save) to AB state: CloudSave"));
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "Provided AB mode string does not match current AB mode"));
}

} // namespace
