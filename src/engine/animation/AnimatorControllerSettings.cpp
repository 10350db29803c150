/*
 * Reads controller settings from content and checks that their parts fit together. The Read
 * functions take the fields and test the ranges that one field shows by itself; Check then tests
 * what spans several fields, such as names that refer to other items. Check also repeats the range
 * tests, because settings built in code reach it through Validate without passing a reader. It
 * stops at the first fault and returns it as a path and an expectation, which Read hands to the
 * reader and Validate turns into text.
 */
#include "engine/animation/AnimatorControllerSettings.h"

#include "engine/ContentReader.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace Eng {

namespace {

// The spellings that content uses for the types; the reader matches the Type field against them.
constexpr ContentEnumName<e_AnimatorParameterType> PARAMETER_TYPE_NAMES[] = {
    {"Float", e_AnimatorParameterType::Float},
    {"Bool", e_AnimatorParameterType::Bool},
    {"Trigger", e_AnimatorParameterType::Trigger},
};

constexpr ContentEnumName<e_AnimatorConditionMode> CONDITION_MODE_NAMES[] = {
    {"Trigger", e_AnimatorConditionMode::Trigger},
    {"Equals", e_AnimatorConditionMode::Equals},
    {"Greater", e_AnimatorConditionMode::Greater},
    {"Less", e_AnimatorConditionMode::Less},
};

// Where a cross-field check failed: the field path as steps, and what was expected there. Content
// loading turns it into the reader's error line; Validate into a plain line.
struct PathStep {
    std::string Field; // empty for an index step
    std::size_t Index = 0;
};

// Path runs from the controller inwards, for example Layers, 0, States, 2, Clip. What is worded to
// follow "expected".
struct Fault {
    std::vector<PathStep> Path;
    std::string What;
};

// The overload chosen tells a field step from an index step, so a field name given here must not
// be empty.
PathStep At(std::string field) { return {std::move(field), 0}; }
PathStep At(std::size_t index) { return {{}, index}; }

// to_chars gives the shortest text that reads back as the same float, so 0.8f shows as 0.8 and not
// 0.800000. It writes no terminating zero, hence the end pointer.
std::string FormatNumber(float number)
{
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, written.ptr);
}

// Gives the index of the first item whose name an earlier one already has, so the error points at
// the repeat: Run, Idle, Run gives 2. It compares all pairs, which suits the short lists of a
// controller.
template <class T>
std::optional<std::size_t> DuplicateName(const std::vector<T>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (items[j].Name == items[i].Name)
                return i;
    return std::nullopt;
}

bool HasState(const AnimatorLayerSettings& layer, const std::string& name)
{
    return std::any_of(layer.States.begin(), layer.States.end(),
                       [&](const AnimatorStateSettings& state) { return state.Name == name; });
}

// The wording for a condition whose mode does not suit its parameter; it must agree with ModeFits.
const char* ExpectedModes(e_AnimatorParameterType type)
{
    switch (type) {
    case e_AnimatorParameterType::Trigger:
        return "Trigger for a trigger parameter";
    case e_AnimatorParameterType::Bool:
        return "Equals for a bool parameter";
    case e_AnimatorParameterType::Float:
        break;
    }
    return "Greater or Less for a float parameter";
}

// Each mode reads one kind of value, so it fits exactly one parameter type. The return after the
// switch is reached only by a value outside the enumerators.
bool ModeFits(e_AnimatorConditionMode mode, e_AnimatorParameterType type)
{
    switch (mode) {
    case e_AnimatorConditionMode::Trigger:
        return type == e_AnimatorParameterType::Trigger;
    case e_AnimatorConditionMode::Equals:
        return type == e_AnimatorParameterType::Bool;
    case e_AnimatorConditionMode::Greater:
    case e_AnimatorConditionMode::Less:
        return type == e_AnimatorParameterType::Float;
    }
    return false;
}

// Tests one layer against itself and against the controller's clips and parameters. layerIndex
// serves only to build the path of a fault.
std::optional<Fault> CheckLayer(const AnimatorControllerSettings& settings, const AnimatorLayerSettings& layer,
                                std::size_t layerIndex)
{
    const PathStep layerStep = At(layerIndex);
    // Written as a negated range so that NaN is refused too: every comparison with NaN is false,
    // so testing for below 0 or above 1 would let it through. The other range tests here follow
    // the same form.
    if (!(layer.DefaultWeight >= 0.0f && layer.DefaultWeight <= 1.0f))
        return Fault{{At("Layers"), layerStep, At("DefaultWeight")}, "a number from 0 to 1"};
    if (layer.States.empty())
        return Fault{{At("Layers"), layerStep, At("States")}, "an array of at least one state"};
    // Transitions and DefaultState refer to states by name, so a name may stand for only one
    // state. Two layers may use the same name, as each is checked alone.
    if (const auto duplicate = DuplicateName(layer.States))
        return Fault{{At("Layers"), layerStep, At("States"), At(*duplicate), At("Name")},
                     "a name not used by another state of the layer"};
    for (std::size_t s = 0; s < layer.States.size(); ++s) {
        const AnimatorStateSettings& state = layer.States[s];
        if (!settings.FindClip(state.Clip))
            return Fault{{At("Layers"), layerStep, At("States"), At(s), At("Clip")},
                         "the name of a clip (\"" + state.Clip + "\" is none)"};
        if (!(state.Speed >= 0.0f))
            return Fault{{At("Layers"), layerStep, At("States"), At(s), At("Speed")}, "a number of 0 or more"};
        if (!state.SpeedParameter.empty()) {
            // One message covers both failures: a name that is not found ends in "is none", and a
            // bool parameter called Run gives ("Run" is a bool).
            const AnimatorParameterSettings* parameter = settings.FindParameter(state.SpeedParameter);
            if (!parameter || parameter->Type != e_AnimatorParameterType::Float)
                return Fault{{At("Layers"), layerStep, At("States"), At(s), At("SpeedParameter")},
                             "the name of a float parameter (\"" + state.SpeedParameter + "\" is " +
                                 (parameter ? std::string("a ") + TypeName(parameter->Type) : std::string("none")) +
                                 ")"};
        }
    }
    // An empty DefaultState is accepted, as the layer is known to have at least one state by now.
    if (!layer.DefaultState.empty() && !HasState(layer, layer.DefaultState))
        return Fault{{At("Layers"), layerStep, At("DefaultState")},
                     "the name of a state of the layer (\"" + layer.DefaultState + "\" is none)"};
    for (std::size_t t = 0; t < layer.Transitions.size(); ++t) {
        const AnimatorTransitionSettings& transition = layer.Transitions[t];
        // Puts the steps shared by all faults of this transition before the tail. An empty tail
        // points at the transition itself.
        const auto path = [&](std::vector<PathStep> tail) {
            std::vector<PathStep> steps{At("Layers"), layerStep, At("Transitions"), At(t)};
            steps.insert(steps.end(), tail.begin(), tail.end());
            return steps;
        };
        // An empty From means any state, so it is not looked up; To gets no such exception.
        if (!transition.From.empty() && !HasState(layer, transition.From))
            return Fault{path({At("From")}), "the name of a state of the layer (\"" + transition.From + "\" is none)"};
        if (!HasState(layer, transition.To))
            return Fault{path({At("To")}), "the name of a state of the layer (\"" + transition.To + "\" is none)"};
        // ExitTime counts only while the flag is set. It has no upper limit: 2 on a clip of 0.8
        // seconds means 1.6 seconds, the end of the second pass.
        if (transition.HasExitTime && !(transition.ExitTime >= 0.0f))
            return Fault{path({At("ExitTime")}), "a number of 0 or more"};
        // With neither, nothing would say when the transition is to fire.
        if (transition.Conditions.empty() && !transition.HasExitTime)
            return Fault{path({}), "Conditions or an ExitTime"};
        for (std::size_t c = 0; c < transition.Conditions.size(); ++c) {
            const AnimatorConditionSettings& condition = transition.Conditions[c];
            // The parameter must be found first, since its type decides which modes are allowed.
            const AnimatorParameterSettings* parameter = settings.FindParameter(condition.Parameter);
            if (!parameter)
                return Fault{path({At("Conditions"), At(c), At("Parameter")}),
                             "the name of a parameter (\"" + condition.Parameter + "\" is none)"};
            if (!ModeFits(condition.Mode, parameter->Type))
                return Fault{path({At("Conditions"), At(c), At("Mode")}), ExpectedModes(parameter->Type)};
        }
    }
    return std::nullopt;
}

// Parameters and clips come before the layers, which look them up by name: the lookups return the
// first match, so names must be unique by then. No result means that every check passed.
std::optional<Fault> Check(const AnimatorControllerSettings& settings)
{
    // An empty SpeedParameter stands for none, so a parameter with an empty name could not be
    // referred to there.
    for (std::size_t p = 0; p < settings.Parameters.size(); ++p)
        if (settings.Parameters[p].Name.empty())
            return Fault{{At("Parameters"), At(p), At("Name")}, "a name that is not empty"};
    if (const auto duplicate = DuplicateName(settings.Parameters))
        return Fault{{At("Parameters"), At(*duplicate), At("Name")}, "a name not used by another parameter"};
    if (const auto duplicate = DuplicateName(settings.Clips))
        return Fault{{At("Clips"), At(*duplicate), At("Name")}, "a name not used by another clip"};
    for (std::size_t c = 0; c < settings.Clips.size(); ++c) {
        const AnimationClipSettings& clip = settings.Clips[c];
        if (!(clip.Length > 0.0f))
            return Fault{{At("Clips"), At(c), At("Length")}, "a number greater than 0"};
        for (std::size_t e = 0; e < clip.Events.size(); ++e) {
            const float time = clip.Events[e].Time;
            // Both ends are allowed: in a clip of 0.8 seconds an event at 0.8 passes, while one at
            // 0.9 is refused with "a number from 0 to 0.8".
            if (!(time >= 0.0f && time <= clip.Length))
                return Fault{{At("Clips"), At(c), At("Events"), At(e), At("Time")},
                             "a number from 0 to " + FormatNumber(clip.Length)};
        }
    }
    if (settings.Layers.empty())
        return Fault{{At("Layers")}, "an array of at least one layer"};
    for (std::size_t l = 0; l < settings.Layers.size(); ++l)
        if (auto fault = CheckLayer(settings, settings.Layers[l], l))
            return fault;
    return std::nullopt;
}

} // namespace

// Type is read before Default because it decides whether Default is a number or a bool. A trigger
// takes no default.
void Read(ContentReader& reader, AnimatorParameterSettings& parameter)
{
    reader.Required("Name", parameter.Name);
    reader.Required("Type", parameter.Type, PARAMETER_TYPE_NAMES);
    if (parameter.Type == e_AnimatorParameterType::Float)
        reader.Optional("Default", parameter.DefaultFloat);
    else if (parameter.Type == e_AnimatorParameterType::Bool)
        reader.Optional("Default", parameter.DefaultBool);
}

void Read(ContentReader& reader, AnimationEventSettings& event)
{
    reader.Required("Name", event.Name);
    // Only the lower limit can be tested here; the clip's length is not at hand, so Check tests
    // the upper one.
    reader.Required("Time", event.Time, AtLeast(0.0));
}

void Read(ContentReader& reader, AnimationClipSettings& clip)
{
    reader.Required("Name", clip.Name);
    reader.Required("Length", clip.Length, GreaterThan(0.0));
    reader.Optional("Loop", clip.Loop);
    reader.Optional("Events", clip.Events);
}

// Mode decides which operand is read: Equals may give a Value, Greater and Less must give a
// Threshold, and Trigger needs neither.
void Read(ContentReader& reader, AnimatorConditionSettings& condition)
{
    reader.Required("Parameter", condition.Parameter);
    reader.Required("Mode", condition.Mode, CONDITION_MODE_NAMES);
    if (condition.Mode == e_AnimatorConditionMode::Equals)
        reader.Optional("Value", condition.BoolValue);
    else if (condition.Mode != e_AnimatorConditionMode::Trigger)
        reader.Required("Threshold", condition.Threshold);
}

void Read(ContentReader& reader, AnimatorTransitionSettings& transition)
{
    reader.Optional("From", transition.From);
    reader.Required("To", transition.To);
    reader.Optional("Conditions", transition.Conditions);
    // The flag comes from whether the field was read, not from its number, so an ExitTime of 0 in
    // content is still an exit time.
    transition.HasExitTime = reader.Optional("ExitTime", transition.ExitTime, AtLeast(0.0));
}

void Read(ContentReader& reader, AnimatorStateSettings& state)
{
    reader.Required("Name", state.Name);
    reader.Required("Clip", state.Clip);
    reader.Optional("Speed", state.Speed, AtLeast(0.0));
    reader.Optional("SpeedParameter", state.SpeedParameter);
}

void Read(ContentReader& reader, AnimatorLayerSettings& layer)
{
    reader.Required("Name", layer.Name);
    reader.Optional("DefaultWeight", layer.DefaultWeight, Between(0.0, 1.0));
    reader.Optional("DefaultState", layer.DefaultState);
    reader.Required("States", layer.States);
    reader.Optional("Transitions", layer.Transitions);
}

// Returns a pointer into Parameters, or null when no name matches exactly. It stays valid only
// while that vector is left unchanged.
const AnimatorParameterSettings* AnimatorControllerSettings::FindParameter(const std::string& name) const
{
    for (const auto& parameter : Parameters)
        if (parameter.Name == name)
            return &parameter;
    return nullptr;
}

const AnimationClipSettings* AnimatorControllerSettings::FindClip(const std::string& name) const
{
    for (const auto& clip : Clips)
        if (clip.Name == name)
            return &clip;
    return nullptr;
}

void Read(ContentReader& reader, AnimatorControllerSettings& settings)
{
    reader.Optional("Parameters", settings.Parameters);
    reader.Required("Clips", settings.Clips);
    reader.Required("Layers", settings.Layers);
    // Runs after all three lists are read, since its checks compare them with one another. The
    // walk uses a copy of the reader, moving one field or element deeper per step, so that the
    // error is reported at the faulty place and the caller's reader keeps its position.
    if (const auto fault = Check(settings)) {
        ContentReader at = reader;
        for (const PathStep& step : fault->Path)
            at = step.Field.empty() ? at.Element(step.Index) : at.Field(step.Field);
        at.Fail(fault->What);
    }
}

// Returns an empty string for settings that pass, otherwise one line such as "Clips[0].Length:
// expected a number greater than 0".
std::string Validate(const AnimatorControllerSettings& settings)
{
    const auto fault = Check(settings);
    if (!fault)
        return {};
    std::string path;
    for (const PathStep& step : fault->Path) {
        // Appended piece by piece: GCC 12 warns (-Wrestrict) on a literal-first concatenation.
        if (!step.Field.empty()) {
            // The dot goes only between steps: Layers, 0, States becomes Layers[0].States, with
            // none at the start or before a bracket.
            if (!path.empty())
                path += '.';
            path += step.Field;
        } else {
            path += '[';
            path += std::to_string(step.Index);
            path += ']';
        }
    }
    return (path.empty() ? std::string() : path + ": ") + "expected " + fault->What;
}

// The lower-case name for messages, as CheckLayer uses it; content uses the capitalised spellings
// of PARAMETER_TYPE_NAMES instead.
const char* TypeName(e_AnimatorParameterType type)
{
    switch (type) {
    case e_AnimatorParameterType::Float:
        return "float";
    case e_AnimatorParameterType::Bool:
        return "bool";
    case e_AnimatorParameterType::Trigger:
        break;
    }
    return "trigger";
}

} // namespace Eng
