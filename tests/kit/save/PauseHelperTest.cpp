/*
 * Checks that the engine's pause and quit notices are turned into a single stream of pause
 * changes. Each test starts from a reset and activated helper with a listener that records the
 * raised values, sends notices through the engine and compares the record. The last test also
 * loads a scene to see that the helper's object survives and stays single.
 */
#include "kit/save/PauseHelper.h"

#include "engine/Engine.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using KestrovaHelper::PauseHelper;

class PauseHelperTest : public KavTest::EngineFixture {
protected:
    void SetUp() override
    {
        PauseHelper::ResetForTests();
        PauseHelper::Activate();
        PauseHelper::OnPause.Add(m_Listener);
    }
    void TearDown() override { PauseHelper::ResetForTests(); }

    std::vector<bool> Raised;

private:
    Eng::Delegate<bool> m_Listener{[this](bool paused) { Raised.push_back(paused); }};
};

TEST_F(PauseHelperTest, RaisesOnlyWhenThePauseStateChanges)
{
    Engine().NotifyApplicationPause(true);
    Engine().NotifyApplicationPause(true);
    Engine().NotifyApplicationQuit();
    EXPECT_EQ(Raised, std::vector<bool>{true}) << "a repeated pause and a quit after it raise nothing more";
    Engine().NotifyApplicationPause(false);
    Engine().NotifyApplicationPause(false);
    EXPECT_EQ(Raised, (std::vector<bool>{true, false}));
}

// The state starts unpaused, so false raises nothing; the first quit raises true and the second
// finds the state already paused.
TEST_F(PauseHelperTest, QuitWithoutPauseCountsAsPause)
{
    Engine().NotifyApplicationPause(false);
    Engine().NotifyApplicationQuit();
    Engine().NotifyApplicationQuit();
    EXPECT_EQ(Raised, std::vector<bool>{true});
}

TEST_F(PauseHelperTest, OneObjectSurvivesSceneLoads)
{
    Engine().RegisterScene(0, [](Eng::Engine& engine) { engine.CreateGameObject("Menu"); });
    Engine().LoadScene(0);
    Frames(2);
    // A second Activate after the load must reuse the object that survived; the count would be 2
    // if it made another.
    PauseHelper::Activate();
    std::size_t notifiers = 0;
    for (Eng::GameObject* root : Engine().RootObjects())
        notifiers += root->Name() == PauseHelper::OBJECT_NAME;
    EXPECT_EQ(notifiers, 1u);
    EXPECT_TRUE(PauseHelper::Exists());
    Engine().NotifyApplicationPause(true);
    EXPECT_EQ(Raised, std::vector<bool>{true});
}

} // namespace
