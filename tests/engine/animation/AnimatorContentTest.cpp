// Controllers from content: a full controller that drives an animator, and the one error line of
// each kind of fault, naming the field.

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Eng;

namespace {

// Feeds animator controllers written as JSON through the content loader and checks both outcomes.
// The sound controller is attached to an Animator and driven through its states by parameters, a
// trigger and time. The faulty ones are copies with one field changed or removed, and each must
// fail with one exact error line. All tests start from the same JSON text, so its array positions
// are what the pointers and messages refer to. The file name here is handed over along with the
// text and begins each expected message.
constexpr const char* FILE_NAME = "content/skeleton.json";

// Run is listed before Idle, so starting in Idle shows that DefaultState decides and not the
// order. The Attack transition has no From and is taken from Run in the test below. Reordering any
// array breaks the indices in the fault cases.
const char* const CONTROLLER_JSON = R"({
  "Parameters": [
    {"Name": "RunSpeed", "Type": "Float", "Default": 1.5},
    {"Name": "Moving", "Type": "Bool"},
    {"Name": "Attack", "Type": "Trigger"}
  ],
  "Clips": [
    {"Name": "Idle", "Length": 1, "Loop": true},
    {"Name": "Run", "Length": 0.5, "Loop": true},
    {"Name": "Attack", "Length": 0.8, "Events": [{"Name": "Hit", "Time": 0.4}]}
  ],
  "Layers": [
    {
      "Name": "Base",
      "DefaultState": "Idle",
      "States": [
        {"Name": "Run", "Clip": "Run", "SpeedParameter": "RunSpeed"},
        {"Name": "Idle", "Clip": "Idle"},
        {"Name": "Attack", "Clip": "Attack"}
      ],
      "Transitions": [
        {"To": "Attack", "Conditions": [{"Parameter": "Attack", "Mode": "Trigger"}]},
        {"From": "Idle", "To": "Run", "Conditions": [{"Parameter": "Moving", "Mode": "Equals", "Value": true}]},
        {"From": "Run", "To": "Idle", "Conditions": [{"Parameter": "RunSpeed", "Mode": "Less", "Threshold": 0.1}]},
        {"From": "Attack", "To": "Idle", "ExitTime": 1}
      ]
    }
  ]
})";

ContentResult<AnimatorControllerSettings> Load(const nlohmann::json& json)
{
    // The JSON is turned back into text so that each test goes through the loader's parsing as
    // well as its field checks.
    return LoadContentText<AnimatorControllerSettings>(json.dump(), FILE_NAME);
}

class AnimatorContentTest : public KavTest::EngineFixture {};

TEST_F(AnimatorContentTest, AControllerFromContentDrivesAnAnimator)
{
    const auto loaded = Load(nlohmann::json::parse(CONTROLLER_JSON));
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    // A warning here would mean that the loader does not know one of the fields used above.
    EXPECT_EQ(Log().Count(e_LogLevel::Warning), 0u);

    auto* animator = Engine().CreateGameObject("Skeleton")->AddComponent<Animator>(loaded.Value());
    std::vector<std::string> events;
    // The name is copied into a string because a string_view does not own its text.
    animator->AnimationEvent().Add([&](std::string_view name) { events.emplace_back(name); });
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(animator->GetFloat("RunSpeed"), 1.5f);

    animator->SetBool("Moving", true);
    // A frame of 0.0 seconds takes the transition without adding play time, so the time checked
    // next comes from Advance(0.5) alone.
    Frames(1, 0.0);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    Advance(0.5);
    // The value counts passes of the looping clip instead of wrapping at 1, so 1.5 is one and a
    // half passes.
    EXPECT_NEAR(animator->NormalizedTime(), 1.5, 1e-4); // 0.5 s at speed 1.5 of a 0.5 s clip

    animator->SetTrigger("Attack");
    // One second covers the whole 0.8 s Attack clip: Hit fires at 0.4 s, the exit time of 1 is
    // reached at 0.8 s, and 0.2 s remain for the way back through Idle to Run.
    Advance(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(animator->CurrentStateName(), "Run"); // Attack -> Idle at its end, Idle -> Run (Moving)

    // Run is left because the speed falls below 0.1, not because of Moving. Moving is cleared as
    // well, or Idle would lead straight back to Run.
    animator->SetFloat("RunSpeed", 0.0f);
    animator->SetBool("Moving", false);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

struct BadField {
    const char* Pointer; // JSON pointer of the field to change; a value of null removes it
    nlohmann::json Value;
    const char* Error;
};

class AnimatorContentFaultTest : public ::testing::TestWithParam<BadField> {};

TEST_P(AnimatorContentFaultTest, AFaultGivesOneLineNamingTheField)
{
    const BadField& bad = GetParam();
    // This fixture has no engine behind it, so the test brings its own log sink.
    CaptureLogSink log; // a changed mode leaves fields that are then unknown
    ScopedLogSink scope(log);
    nlohmann::json json = nlohmann::json::parse(CONTROLLER_JSON);
    const nlohmann::json::json_pointer pointer(bad.Pointer);
    // Erasing works on the containing object: for /Layers/0/Transitions/3/ExitTime the parent is
    // the fourth transition and the last token the key to erase. Assigning through a pointer also
    // adds a key that is absent, as with DefaultWeight.
    if (bad.Value.is_null())
        json[pointer.parent_pointer()].erase(pointer.back());
    else
        json[pointer] = bad.Value;

    const auto loaded = Load(json);
    ASSERT_FALSE(loaded.Ok());
    EXPECT_EQ(loaded.Error(), bad.Error);
}

// Some messages depend on other fields: 0.9 is refused because the Attack clip lasts 0.8 s.
// Renaming the third parameter to Moving also orphans the condition on Attack, yet the duplicate
// name is the fault expected.
INSTANTIATE_TEST_SUITE_P(
    Controllers, AnimatorContentFaultTest,
    ::testing::Values(
        BadField{"/Layers/0/States/1/Clip", "Walk",
                 "content/skeleton.json: Layers[0].States[1].Clip: expected the name of a clip (\"Walk\" is none)"},
        BadField{"/Clips/1/Length", 0, "content/skeleton.json: Clips[1].Length: expected a number greater than 0"},
        BadField{"/Clips/2/Events/0/Time", 0.9,
                 "content/skeleton.json: Clips[2].Events[0].Time: expected a number from 0 to 0.8"},
        BadField{"/Parameters/1/Type", "Int",
                 "content/skeleton.json: Parameters[1].Type: expected Float, Bool or Trigger"},
        BadField{"/Parameters/2/Name", "Moving",
                 "content/skeleton.json: Parameters[2].Name: expected a name not used by another parameter"},
        BadField{"/Layers/0/Transitions/1/Conditions/0/Mode", "Trigger",
                 "content/skeleton.json: Layers[0].Transitions[1].Conditions[0].Mode: expected Equals for a bool "
                 "parameter"},
        BadField{"/Layers/0/Transitions/2/Conditions/0/Parameter", "Speed",
                 "content/skeleton.json: Layers[0].Transitions[2].Conditions[0].Parameter: expected the name of a "
                 "parameter (\"Speed\" is none)"},
        BadField{"/Layers/0/Transitions/3/ExitTime", nullptr,
                 "content/skeleton.json: Layers[0].Transitions[3]: expected Conditions or an ExitTime"},
        BadField{"/Layers/0/Transitions/0/To", nullptr,
                 "content/skeleton.json: Layers[0].Transitions[0].To: expected a string (missing)"},
        BadField{"/Layers/0/Transitions/1/From", "Jump",
                 "content/skeleton.json: Layers[0].Transitions[1].From: expected the name of a state of the layer "
                 "(\"Jump\" is none)"},
        BadField{"/Layers/0/States/0/SpeedParameter", "Moving",
                 "content/skeleton.json: Layers[0].States[0].SpeedParameter: expected the name of a float parameter "
                 "(\"Moving\" is a bool)"},
        BadField{"/Layers/0/DefaultWeight", 1.5,
                 "content/skeleton.json: Layers[0].DefaultWeight: expected a number from 0 to 1"},
        BadField{"/Layers", nlohmann::json::array(), "content/skeleton.json: Layers: expected an array of at least one layer"}));

TEST_F(AnimatorContentTest, AMisspelledOptionalFieldIsWarnedAbout)
{
    nlohmann::json json = nlohmann::json::parse(CONTROLLER_JSON);
    // Dropping Loop while adding Looping imitates a misspelling. Loop is optional, so the load
    // still succeeds and the warning is the one sign of the mistake.
    json["Clips"][0].erase("Loop");
    json["Clips"][0]["Looping"] = true;
    ASSERT_TRUE(Load(json).Ok());
    EXPECT_TRUE(Log().Contains(e_LogLevel::Warning, "content/skeleton.json: Clips[0].Looping: unknown field (ignored)"));
}

} // namespace
