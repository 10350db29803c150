#pragma once
// The data of an animator controller: parameters with their defaults, clips with their lengths and
// events, and layers, each a state machine of states and transitions. Loaded from the game's
// content (Read) or made by AnimatorControllerBuilder; an Animator compiles them when it is set up,
// once for all animators of equal settings.
// Names are case-sensitive. A transition without From leaves from any state.

#include <string>
#include <vector>

namespace Eng {

class ContentReader;

enum class e_AnimatorParameterType { Float, Bool, Trigger };

// "float", "bool" or "trigger", as messages name the kinds.
const char* TypeName(e_AnimatorParameterType type);

// Trigger: the trigger is set. Equals: the bool equals BoolValue. Greater/Less: the float is
// strictly above/below Threshold.
enum class e_AnimatorConditionMode { Trigger, Equals, Greater, Less };

struct AnimatorParameterSettings {
    std::string Name;
    e_AnimatorParameterType Type = e_AnimatorParameterType::Float;
    float DefaultFloat = 0.0f;
    bool DefaultBool = false;

    bool operator==(const AnimatorParameterSettings&) const = default;
};

struct AnimationEventSettings {
    std::string Name;
    float Time = 0.0f; // seconds from the start of the clip, within its length

    bool operator==(const AnimationEventSettings&) const = default;
};

struct AnimationClipSettings {
    std::string Name;
    float Length = 1.0f; // seconds at speed 1, above 0
    bool Loop = false;
    std::vector<AnimationEventSettings> Events;

    bool operator==(const AnimationClipSettings&) const = default;
};

struct AnimatorConditionSettings {
    std::string Parameter;
    e_AnimatorConditionMode Mode = e_AnimatorConditionMode::Trigger;
    bool BoolValue = true;
    float Threshold = 0.0f;

    bool operator==(const AnimatorConditionSettings&) const = default;
};

struct AnimatorTransitionSettings {
    std::string From; // empty: from any state (never into the state the layer is already in)
    std::string To;
    std::vector<AnimatorConditionSettings> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1.0f; // a fraction of the source state's clip; above 1 counts loops

    bool operator==(const AnimatorTransitionSettings&) const = default;
};

struct AnimatorStateSettings {
    std::string Name;
    std::string Clip;
    float Speed = 1.0f;
    std::string SpeedParameter; // a float parameter multiplying Speed; empty: none

    bool operator==(const AnimatorStateSettings&) const = default;
};

struct AnimatorLayerSettings {
    std::string Name;
    float DefaultWeight = 1.0f;
    std::string DefaultState; // empty: the first state
    std::vector<AnimatorStateSettings> States;
    std::vector<AnimatorTransitionSettings> Transitions;

    bool operator==(const AnimatorLayerSettings&) const = default;
};

struct AnimatorControllerSettings {
    std::vector<AnimatorParameterSettings> Parameters;
    std::vector<AnimationClipSettings> Clips;
    std::vector<AnimatorLayerSettings> Layers;

    const AnimatorParameterSettings* FindParameter(const std::string& name) const;
    const AnimationClipSettings* FindClip(const std::string& name) const;

    bool operator==(const AnimatorControllerSettings&) const = default;
};

// Reads and cross-checks a controller: unique names, states naming declared clips, transitions
// naming states of their layer, conditions naming parameters of a type their mode tests, events
// within their clip, and a transition that has conditions or an exit time.
void Read(ContentReader& reader, AnimatorControllerSettings& settings);
// The parts, each without the checks across fields.
void Read(ContentReader& reader, AnimatorParameterSettings& parameter);
void Read(ContentReader& reader, AnimationEventSettings& event);
void Read(ContentReader& reader, AnimationClipSettings& clip);
void Read(ContentReader& reader, AnimatorConditionSettings& condition);
void Read(ContentReader& reader, AnimatorTransitionSettings& transition);
void Read(ContentReader& reader, AnimatorStateSettings& state);
void Read(ContentReader& reader, AnimatorLayerSettings& layer);

// The first fault of settings made in code, as one line ("Layers[0].States[1].Clip: no clip
// Run"), or empty when they are sound. The animator refuses faulty settings with this line.
std::string Validate(const AnimatorControllerSettings& settings);

} // namespace Eng
