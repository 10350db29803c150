/*
 * Fills the tutorial structs from content: each Read overload maps one JSON object to one struct,
 * and the reader calls them for nested objects, from content to step lists to single steps.
 * LoadTutorialContent starts both chains, first the steps, then the spotlight's look. Optional
 * keys that are absent leave the struct's own defaults in place.
 */
#include "ui/tutorial/TutorialContent.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"

namespace Kav::Core::Tutorial {

namespace {

// The spellings content may use for a hand; a new e_Hand value needs a row here before a step can
// name it.
constexpr Eng::ContentEnumName<e_Hand> HAND_NAMES[] = {
    {"None", e_Hand::None},
    {"Left", e_Hand::Left},
    {"Right", e_Hand::Right},
};

} // namespace

void Read(Eng::ContentReader& reader, TutorialAperatureTarget& target)
{
    reader.Optional("Target", target.TargetTransform);
    Gameplay::GUI::ReadVector(reader.Field("Size"), target.AperatureSize);
    if (target.AperatureSize.x <= 0.0f || target.AperatureSize.y <= 0.0f)
        reader.Field("Size").Fail("a size greater than 0 in both directions");
    // Content gives two numbers while the field has three, so z is set to 0; without the key the
    // offset stays zero.
    if (reader.Has("Offset")) {
        Eng::Vector2 offset;
        Gameplay::GUI::ReadVector(reader.Field("Offset"), offset);
        target.AperatureOffset = {offset.x, offset.y, 0.0f};
    }
    reader.Optional("Hand", target.Hand, HAND_NAMES);
    reader.Optional("InfoText", target.InfoText);
    if (reader.Has("InfoTextPosition"))
        Gameplay::GUI::ReadVector(reader.Field("InfoTextPosition"), target.InfoTextPosition);
    reader.Optional("HideAfter", target.HideAfter, Eng::AtLeast(0));
    reader.Optional("TimeScale", target.TimeScale, Eng::AtLeast(0));
}

void Read(Eng::ContentReader& reader, TutorialSteps& steps)
{
    // Order matters: scripts address steps by index (GameplayTutorial uses 2 and 9), so inserting
    // a step before those shifts them.
    reader.Required("Steps", steps.Targets);
    reader.Optional("SceneButtons", steps.SceneButtons);
    reader.Optional("SceneScrollRects", steps.SceneScrollRects);
}

void Read(Eng::ContentReader& reader, TutorialContent& content)
{
    reader.Required("Gameplay", content.Gameplay);
    reader.Required("Metagame", content.Metagame);
    reader.Optional("FirstCard", content.FirstCard);
}

void Read(Eng::ContentReader& reader, TutorialApertureLayout& layout)
{
    Gameplay::GUI::ReadColor(reader.Field("Shade"), layout.Shade);
    reader.Required("Frame", layout.Frame, Gameplay::GUI::ReadImage);
    reader.Required("LeftHand", layout.LeftHand, Gameplay::GUI::ReadImage);
    reader.Required("RightHand", layout.RightHand, Gameplay::GUI::ReadImage);
    reader.Required("InfoPanel", layout.InfoPanel, Gameplay::GUI::ReadImage);
    reader.Required("InfoText", layout.InfoText, Gameplay::GUI::ReadText);
}

std::string LoadTutorialContent(const std::filesystem::path& contentDir, TutorialContent& content,
                                TutorialApertureLayout& layout)
{
    // An error here returns before the layout file is opened, so layout is then untouched.
    if (std::string error = Eng::LoadContentFileInto(contentDir, TUTORIALS_FILE, content); !error.empty())
        return error;
    return Eng::LoadContentFileInto(contentDir, TUTORIAL_LAYOUT_FILE, layout);
}

} // namespace Kav::Core::Tutorial
