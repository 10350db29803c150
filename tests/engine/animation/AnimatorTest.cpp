// The animator's state machines as the game drives them: triggers and their consumption, exit
// times, events at fixed clip times, speeds and layer weights, and misuse of parameters.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/animation/AnimatorSystem.h"
#include "support/HeadlessEngine.h"

#include <string>
#include <vector>

using namespace Eng;

namespace {

// Records the animation events its game object receives.
class EventRecorder : public Behaviour, public Platform::IAnimationEventListener {
public:
    // Names are kept in the order they were raised, so a test can compare the list as a whole to
    // check both order and count.
    std::vector<std::string> Events;
    bool DestroyObjectOnEvent = false;

    void OnAnimationEvent(std::string_view name) override
    {
        // The name arrives as a view, so it is stored as a string of its own that stays valid
        // after the call. Storing comes before the destruction below, so the event that triggers
        // it is still recorded.
        Events.emplace_back(name);
        if (DestroyObjectOnEvent)
            GetEngine().Destroy(&GetGameObject());
    }
};

// Sets a trigger from its Update, as enemy code does.
class TriggerInUpdate : public Behaviour {
public:
    // The animator is held through a Ref, which reads as false once its target is destroyed.
    // Update can therefore test it before use.
    explicit TriggerInUpdate(Animator& animator) : m_Animator(&animator) {}
    bool Fire = false;

protected:
    void Update() override
    {
        if (Fire && m_Animator)
            m_Animator->SetTrigger("Attack");
        // The flag is dropped after one Update, so setting Fire once sets the trigger at most
        // once. Were it left on, the trigger would be set again in every frame and Attack would be
        // entered over and over.
        Fire = false;
    }

private:
    Ref<Animator> m_Animator;
};

// Idle and Run loop; Attack (0.8 s, "Hit" at 0.4) is entered from any state and returns to Idle
// at its end; Run plays at "RunSpeed" and lays "Step" a quarter into every loop.
AnimatorControllerSettings EnemyController()
{
    // The calls depend on their order: an Event belongs to the Clip before it, a State to the
    // Layer before it, and a When or ExitTime to the transition before it. The layer starts in its
    // first state, Idle. Run is States[1], an index that the faulty-settings test below relies on.
    // RunSpeed starts at 1, so Run plays at its clip's own rate until a test changes it.
    return AnimatorControllerBuilder()
        .Float("RunSpeed", 1.0f)
        .Bool("Moving")
        .Trigger("Attack")
        .Bool("Dead")
        .Clip("Idle", 1.0f, true)
        .Clip("Run", 1.0f, true)
        .Event("Step", 0.25f)
        .Clip("Attack", 0.8f)
        .Event("Hit", 0.4f)
        .Clip("Death", 1.5f)
        .Event("Fall", 0.0f)
        .Layer("Base")
        .State("Idle", "Idle")
        .State("Run", "Run", 1.0f, "RunSpeed")
        .State("Attack", "Attack")
        .State("Death", "Death")
        .AnyStateTransition("Death")
        .WhenBool("Dead", true)
        .AnyStateTransition("Attack")
        .WhenTrigger("Attack")
        .Transition("Idle", "Run")
        .WhenBool("Moving", true)
        .Transition("Run", "Idle")
        .WhenBool("Moving", false)
        .Transition("Attack", "Idle")
        .ExitTime(1.0f)
        .Build();
}

// Each test starts with an animator in Idle and a recorder on the same object, since events go to
// listeners on the animator's own object.
class AnimatorTest : public KavTest::EngineFixture {
protected:
    void SetUp() override
    {
        GameObject* object = Engine().CreateGameObject("Skeleton");
        Anim = object->AddComponent<Animator>(EnemyController());
        Recorder = object->AddComponent<EventRecorder>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use Anim
        // without checking its controller again.
        ASSERT_TRUE(Anim->HasController());
    }

    // Both pointers belong to the game object's components and dangle once that object is
    // destroyed. A test that destroys it must watch the animator through a Ref instead.
    Animator* Anim = nullptr;
    EventRecorder* Recorder = nullptr;
};

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsConsumed)
{
    Anim->SetTrigger("Attack");
    // Setting a trigger only marks it. The state changes, and the mark is cleared, when the
    // animator next steps.
    EXPECT_TRUE(Anim->IsTriggerSet("Attack"));
    Frames(1);
    EXPECT_EQ(Anim->CurrentStateName(), "Attack");
    EXPECT_FALSE(Anim->IsTriggerSet("Attack"));

    // Consumed: after the clip ends the animator goes back to Idle and stays there.
    Advance(1.0);
    EXPECT_EQ(Anim->CurrentStateName(), "Idle");
    EXPECT_EQ(Recorder->Events, (std::vector<std::string>{"Hit"}));

    // A reset trigger never fires.
    Anim->SetTrigger("Attack");
    Anim->ResetTrigger("Attack");
    Frames(3);
    EXPECT_EQ(Anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerSetInUpdateActsInThatFrameWhateverTheCreationOrder)
{
    // The setter is created after the animator: the animator still steps after it in the frame.
    auto* setter = Engine().CreateGameObject("Brain")->AddComponent<TriggerInUpdate>(*Anim);
    // Fire is turned into a trigger during the frame's Update. If the animator stepped before the
    // Updates, Attack would not be entered until the following frame and the check would fail.
    setter->Fire = true;
    Frames(1);
    EXPECT_EQ(Anim->CurrentStateName(), "Attack");
}

TEST_F(AnimatorTest, BoolConditionsMoveBetweenStatesBothWays)
{
    // Unlike a trigger, a bool keeps its value after a transition. The way back to Idle therefore
    // needs its own condition on false.
    Anim->SetBool("Moving", true);
    Frames(1);
    EXPECT_EQ(Anim->CurrentStateName(), "Run");
    Anim->SetBool("Moving", false);
    Frames(1);
    EXPECT_EQ(Anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnAnyStateTransitionDoesNotRestartTheStateItLeadsTo)
{
    // Dead stays true, so the any-state condition holds in all ten steps. If Death could enter
    // itself, each step would restart the clip and raise "Fall" again.
    Anim->SetBool("Dead", true);
    Advance(1.0, 0.1);
    EXPECT_EQ(Anim->CurrentStateName(), "Death");
    // The whole second counts towards Death, the first step included: 1.0 s of a 1.5 s clip is
    // about 0.667. Entering a state uses up no time.
    EXPECT_NEAR(Anim->NormalizedTime(), 1.0 / 1.5, 1e-4);
    EXPECT_EQ(Recorder->Events, (std::vector<std::string>{"Fall"})); // the entry event, once
}

TEST_F(AnimatorTest, TheExitTimeHandsTheRestOfTheStepToTheNextStateAtAnyFrameRate)
{
    // The steps range from many small frames to a single one that covers all of Attack and part of
    // Idle. The last case has to leave Attack in the middle of the step and carry the remaining
    // 0.2 s over.
    for (const double step : {1.0 / 60.0, 0.1, 0.3, 1.0}) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Every pass starts from Idle again, whatever the pass before left behind.
        Anim->Play("Idle");
        Anim->SetTrigger("Attack");
        Advance(1.0, step);
        // 0.8 s of Attack, then 0.2 s into Idle.
        EXPECT_EQ(Anim->CurrentStateName(), "Idle");
        EXPECT_NEAR(Anim->NormalizedTime(), 0.2, 1e-4);
        Advance(0.5, step); // steady afterwards
        EXPECT_EQ(Anim->CurrentStateName(), "Idle");
    }
    // The recorder is not cleared between passes, so four entries for four step sizes mean exactly
    // one "Hit" per pass.
    EXPECT_EQ(Recorder->Events, std::vector<std::string>(4, "Hit"));
}

TEST_F(AnimatorTest, AnEventIsRaisedOncePerPassWhateverTheStep)
{
    // With a step of 0.4, the first step ends on the event and the second begins on it. Only one
    // of the two may raise it, otherwise "Hit" would be missing or doubled. With 0.8, one step
    // passes the event and reaches the end of the clip.
    for (const double step : {1.0 / 60.0, 0.1, 0.4, 0.8}) {
        SCOPED_TRACE("step " + std::to_string(step));
        Recorder->Events.clear();
        Anim->Play("Idle");
        Anim->SetTrigger("Attack");
        Advance(0.8, step); // 0.4 lands exactly on the event in one case
        // Attack is over by now, so this second stretch runs in Idle. It shows that no late or
        // repeated "Hit" follows.
        Advance(0.8, step);
        EXPECT_EQ(Recorder->Events, (std::vector<std::string>{"Hit"}));
    }
}

TEST_F(AnimatorTest, ALoopingClipRaisesItsEventsEveryLoopAlsoWithinOneBigStep)
{
    struct Case {
        double Seconds;
        double Step;
        // The number of "Step" events expected in the whole stretch, not the number of frames.
        std::size_t Steps;
    };
    const Case cases[] = {
        {3.0, 1.0 / 60.0, 3}, // 0.25, 1.25, 2.25
        {3.0, 3.0, 3},        // one step over three loops
        {3.3, 1.1, 4},        // 0.25 | 1.25 | 2.25, 3.25
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("seconds " + std::to_string(test.Seconds) + " step " + std::to_string(test.Step));
        Anim->SetBool("Moving", true);
        // A frame of zero length lets the transition happen without moving the clip, so the
        // measured stretch starts at the beginning of Run.
        Frames(1, 0.0);
        ASSERT_EQ(Anim->CurrentStateName(), "Run");
        Recorder->Events.clear();
        Advance(test.Seconds, test.Step);
        EXPECT_EQ(Recorder->Events, std::vector<std::string>(test.Steps, "Step"));
        Anim->SetBool("Moving", false);
        // Going back to Idle makes the next case enter Run afresh. Without it the clip would
        // continue from where this case stopped, and after 3.3 s the event times would be shifted
        // by 0.3.
        Frames(1, 0.0);
    }
}

TEST_F(AnimatorTest, OneBigStepOverTwoEventTimesRaisesBothInTimeOrder)
{
    // "Release" is declared before "Draw" although it comes later in the clip, so the expected
    // order can only come from the event times. The clip, the state and one event share the name
    // "Draw" without clashing.
    const auto controller = AnimatorControllerBuilder()
                                .Clip("Draw", 1.0f)
                                .Event("Release", 0.5f)
                                .Event("Draw", 0.2f)
                                .Layer("Base")
                                .State("Draw", "Draw")
                                .Build();
    GameObject* bow = Engine().CreateGameObject("Bow");
    auto* animator = bow->AddComponent<Animator>(controller);
    auto* recorder = bow->AddComponent<EventRecorder>();
    std::vector<std::string> viaEvent;
    animator->AnimationEvent().Add([&](std::string_view name) { viaEvent.emplace_back(name); });

    // The step runs from 0 to 0.6 and so crosses both 0.2 and 0.5.
    Frames(1, 0.6);
    EXPECT_EQ(recorder->Events, (std::vector<std::string>{"Draw", "Release"}));
    // Listener components and subscribers to AnimationEvent receive the same names in the same
    // order.
    EXPECT_EQ(viaEvent, recorder->Events);
    // The clip does not loop and ends at 1.0, while these frames bring the total to 3.6 s.
    // Wrapping around would raise both events again.
    Frames(5, 0.6); // a finished clip raises nothing more
    EXPECT_EQ(recorder->Events.size(), 2u);
}

TEST_F(AnimatorTest, EventsGoOnlyToEnabledListenersOnTheSameObject)
{
    auto* other = Engine().CreateGameObject("Other")->AddComponent<EventRecorder>();
    auto* disabled = Anim->GetGameObject().AddComponent<EventRecorder>();
    // This second listener sits on the animator's own object, so being disabled is all that keeps
    // the event from it. The one on "Other" is enabled but on the wrong object.
    disabled->SetEnabled(false);
    Anim->SetTrigger("Attack");
    Advance(0.5);
    EXPECT_EQ(Recorder->Events, (std::vector<std::string>{"Hit"}));
    EXPECT_TRUE(other->Events.empty());
    EXPECT_TRUE(disabled->Events.empty());
}

TEST_F(AnimatorTest, AListenerThatDestroysItsObjectStopsTheRemainingEvents)
{
    Recorder->DestroyObjectOnEvent = true;
    // Anim itself cannot be tested after the destruction, because a raw pointer does not change
    // when its target goes. The Ref becomes false.
    Ref<Animator> animator(Anim);
    int raised = 0;
    Anim->AnimationEvent().Add([&](std::string_view) { ++raised; });
    Anim->SetBool("Moving", true);
    // Run is entered with no time passing, so the next frame alone covers the events at 0.25, 1.25
    // and 2.25.
    Frames(1, 0.0);
    Frames(1, 3.0); // three "Step" events due in this step
    // The subscriber still hears the first event, but the two others are dropped because the
    // object was destroyed while events were being raised.
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(animator);
    // Further frames check that the system copes with an animator that went away in the middle of
    // its own step.
    Frames(2);
}

TEST_F(AnimatorTest, SpeedsScaleTheClipTime)
{
    struct Case {
        float AnimatorSpeed;
        float RunSpeed;
        std::size_t StepsInTwoSeconds;
    };
    // The clip's rate is the product of both speeds. At 2 times 1, two seconds cover four loops
    // and raise four events; at 0.5 times 2 the rate is 1 again and raises two. Speeds of 0 and -1
    // raise none, so a negative speed does not play the events backwards.
    const Case cases[] = {{1, 1, 2}, {2, 1, 4}, {1, 2, 4}, {0.5f, 2, 2}, {0, 1, 0}, {-1, 1, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE("speed " + std::to_string(test.AnimatorSpeed) + " run " + std::to_string(test.RunSpeed));
        Anim->SetSpeed(test.AnimatorSpeed);
        Anim->SetFloat("RunSpeed", test.RunSpeed);
        Anim->SetBool("Moving", true);
        Frames(1, 0.0);
        // Cleared once Run has been entered, so that what the case before raised is not counted.
        Recorder->Events.clear();
        Advance(2.0, 0.05);
        EXPECT_EQ(Recorder->Events.size(), test.StepsInTwoSeconds);
        Anim->SetBool("Moving", false);
        Anim->SetSpeed(1.0f);
        Frames(1, 0.0);
    }
}

TEST_F(AnimatorTest, ALayerOfWeightZeroRunsOnButRaisesNoEvents)
{
    auto controller = AnimatorControllerBuilder()
                          .Clip("Idle", 1.0f, true)
                          .Clip("Aim", 1.0f, true)
                          .Event("Creak", 0.5f)
                          .Layer("Base")
                          .State("Idle", "Idle")
                          .Layer("AimHeight", 0.0f)
                          .State("Aim", "Aim")
                          .Build();
    GameObject* tower = Engine().CreateGameObject("Tower");
    auto* animator = tower->AddComponent<Animator>(controller);
    auto* recorder = tower->AddComponent<EventRecorder>();
    ASSERT_EQ(animator->LayerIndex("AimHeight"), 1);

    Advance(1.0);
    EXPECT_TRUE(recorder->Events.empty());
    // The time advances although the layer weighs nothing. It also counts whole loops instead of
    // wrapping: one full pass of the looping clip reads 1.0, the second 2.0.
    EXPECT_NEAR(animator->NormalizedTime(1), 1.0, 1e-4);

    animator->SetLayerWeight(1, 2.0f);
    // Weights are limited to 1, so the 2.0 passed in is stored as 1.0.
    EXPECT_EQ(animator->GetLayerWeight(1), 1.0f);
    Advance(1.0);
    // The "Creak" passed at 0.5 while the weight was 0 is not made up for later. The one entry
    // comes from the second loop.
    EXPECT_EQ(recorder->Events, (std::vector<std::string>{"Creak"}));
    EXPECT_NEAR(animator->NormalizedTime(1), 2.0, 1e-4);
}

TEST_F(AnimatorTest, MisusedParametersAreIgnoredWithOneWarningEach)
{
    // No parameter has this name. Both calls are ignored, but only the first is logged, and
    // reading the name gives 0.
    Anim->SetFloat("Sped", 3.0f);
    Anim->SetFloat("Sped", 4.0f);
    EXPECT_EQ(Anim->GetFloat("Sped"), 0.0f);
    // If this call switched the bool on, the frame at the end of the test would move the animator
    // to Run.
    Anim->SetTrigger("Moving"); // a bool, not a trigger
    EXPECT_FALSE(Anim->GetBool("Moving"));
    // The controller has a single layer, so index 3 is out of range. This accounts for the third
    // warning.
    Anim->SetLayerWeight(3, 1.0f);

    const auto warnings = Log().Lines(e_LogLevel::Warning);
    // An ASSERT rather than an EXPECT, since the lines below index into the list.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("\"Sped\""), std::string::npos);
    EXPECT_NE(warnings[0].find("Skeleton"), std::string::npos);
    EXPECT_NE(warnings[1].find("\"Moving\" is a bool parameter"), std::string::npos);
    Frames(1);
    EXPECT_EQ(Anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, FaultySettingsAreRefusedWithTheirFault)
{
    auto settings = EnemyController();
    // States[1] is Run, and no clip is called "Sprint". The logged fault names the place by the
    // same zero-based path as used here.
    settings.Layers[0].States[1].Clip = "Sprint";
    EXPECT_FALSE(Anim->SetController(settings));
    EXPECT_TRUE(Log().Contains(e_LogLevel::Error, "Layers[0].States[1].Clip: expected the name of a clip"));
    // The controller it had stays.
    Anim->SetTrigger("Attack");
    Frames(1);
    EXPECT_EQ(Anim->CurrentStateName(), "Attack");

    // An animator built from faulty settings still exists, but without a controller. Its state
    // name is empty, and the frame below checks that it can live through a step.
    auto* empty = Engine().CreateGameObject("Empty")->AddComponent<Animator>(settings);
    EXPECT_FALSE(empty->HasController());
    EXPECT_EQ(empty->CurrentStateName(), "");
    Frames(1);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsStateAndLeavesTheModule)
{
    Anim->SetBool("Moving", true);
    Advance(0.5, 0.1);
    const float time = Anim->NormalizedTime();
    Anim->SetEnabled(false);
    // The animator leaves the system as soon as it is disabled; no frame has to run first.
    EXPECT_EQ(Engine().GetModule<AnimatorSystem>().AnimatorCount(), 0u);
    Advance(1.0);
    // Compared exactly, because the time must not be touched at all while the animator is
    // disabled.
    EXPECT_EQ(Anim->NormalizedTime(), time);
    Anim->SetEnabled(true);
    Advance(0.5, 0.1);
    // The 0.5 s before and the 0.5 s after add up to 1.0. The second spent disabled is not caught
    // up.
    EXPECT_NEAR(Anim->NormalizedTime(), 1.0, 1e-4);
}

} // namespace

namespace {

// Animators made from one controller share its compiled graph; each keeps its own progress.
TEST_F(AnimatorTest, AnimatorsOfOneControllerKeepTheirOwnParametersStatesAndTimes)
{
    Animator* other = Engine().CreateGameObject("Other")->AddComponent<Animator>(EnemyController());
    ASSERT_TRUE(other->HasController());
    Anim->SetBool("Moving", true);
    // Set on the second animator only. The check on Anim further down would read 3 if parameter
    // values were shared along with the graph.
    other->SetFloat("RunSpeed", 3.0f);
    Advance(0.25, 0.05);
    EXPECT_TRUE(Anim->IsInState("Run"));
    EXPECT_TRUE(other->IsInState("Idle"));
    EXPECT_FALSE(other->GetBool("Moving"));
    EXPECT_FLOAT_EQ(Anim->GetFloat("RunSpeed"), 1.0f);

    other->SetTrigger("Attack");
    Advance(0.1);
    EXPECT_TRUE(other->IsInState("Attack"));
    EXPECT_TRUE(Anim->IsInState("Run"));
    EXPECT_FALSE(Anim->IsTriggerSet("Attack"));

    // Play takes effect at once: Anim is in Death at time 0 without a frame, while the other stays
    // 0.1 s into its 0.8 s Attack, at 0.125.
    Anim->Play("Death");
    other->SetLayerWeight(0, 0.0f);
    EXPECT_TRUE(other->IsInState("Attack"));
    EXPECT_FLOAT_EQ(Anim->GetLayerWeight(0), 1.0f);
    EXPECT_NEAR(other->NormalizedTime(), 0.1 / 0.8, 1e-4);
    EXPECT_NEAR(Anim->NormalizedTime(), 0.0, 1e-6);
}

// Settings changed after an animator took them are new settings: the next animator plays the
// change, the first keeps what it took.
TEST_F(AnimatorTest, SettingsChangedInPlaceMakeAnotherController)
{
    AnimatorControllerSettings settings = EnemyController();
    Animator* before = Engine().CreateGameObject("Before")->AddComponent<Animator>(settings);
    // Only the local settings change here. "Before" must keep an Attack of 0.8 s and "After" must
    // get one of 0.4 s, so neither may end up with the other's graph.
    for (auto& clip : settings.Clips)
        if (clip.Name == "Attack")
            clip.Length = 0.4f;
    Animator* after = Engine().CreateGameObject("After")->AddComponent<Animator>(settings);
    before->Play("Attack");
    after->Play("Attack");
    Advance(0.2);
    // The same 0.2 s is a quarter of 0.8 s but half of 0.4 s.
    EXPECT_NEAR(before->NormalizedTime(), 0.25, 1e-4);
    EXPECT_NEAR(after->NormalizedTime(), 0.5, 1e-4);
    // This brings the total to 0.5 s, which is past the shortened Attack but still inside the
    // original one.
    Advance(0.3, 0.1);
    EXPECT_TRUE(before->IsInState("Attack"));
    EXPECT_TRUE(after->IsInState("Idle"));
}

// Animators leaving and joining between frames, enough to close the gaps they leave, are counted
// and stepped each once, the disabled ones not at all.
TEST_F(AnimatorTest, ManyAnimatorsLeavingAndJoiningAreCountedAndStepped)
{
    std::vector<Animator*> animators;
    for (int i = 0; i < 100; ++i)
        animators.push_back(Engine().CreateGameObject("A" + std::to_string(i))->AddComponent<Animator>(EnemyController()));
    auto& system = Engine().GetModule<AnimatorSystem>();
    // The hundred made here plus the one from SetUp.
    EXPECT_EQ(system.AnimatorCount(), 101u);
    // Indices 1, 5, 9 and so on stay enabled, which is 25 of the hundred. With the fixture's own
    // animator that makes 26.
    for (int i = 0; i < 100; ++i)
        if (i % 4 != 1)
            animators[static_cast<std::size_t>(i)]->SetEnabled(false);
    EXPECT_EQ(system.AnimatorCount(), 26u);
    animators[10]->SetEnabled(true);
    // Index 13 was enabled, so switching it off and on must leave the count as it was. Index 10
    // was disabled and adds one, which gives 27.
    animators[13]->SetEnabled(false);
    animators[13]->SetEnabled(true);
    EXPECT_EQ(system.AnimatorCount(), 27u);
    for (Animator* animator : animators) {
        // Moving has to be true, or the transition from Run to Idle would fire in the first step.
        // Disabled animators accept both calls too, and stay at the start of Run.
        animator->SetBool("Moving", true);
        animator->Play("Run");
    }
    Advance(0.5, 0.1);
    for (int i = 0; i < 100; ++i) {
        const bool stepped = i % 4 == 1 || i == 10;
        // An animator stepped twice per frame would read 1.0 and one left out 0.0, so this finds
        // duplicates as well as gaps.
        EXPECT_NEAR(animators[static_cast<std::size_t>(i)]->NormalizedTime(), stepped ? 0.5 : 0.0, 1e-4) << i;
    }
    EXPECT_EQ(system.AnimatorCount(), 27u);
}

} // namespace
