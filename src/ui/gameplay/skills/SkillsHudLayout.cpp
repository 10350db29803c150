/*
 * Fills the skill bar's record from content. The single button record goes through the shared
 * image and text readers, so a part's fields are checked there.
 */
#include "ui/gameplay/skills/SkillsHudLayout.h"

#include "engine/ContentReader.h"

namespace Kav::Gameplay::GUI {

namespace {

void ReadSkillButton(Eng::ContentReader& reader, SkillButtonLayout& button)
{
    reader.Required("Frame", button.Frame, ReadImage);
    reader.Required("IconBackground", button.IconBackground, ReadImage);
    reader.Required("Icon", button.Icon, ReadImage);
    reader.Required("ActiveFrame", button.ActiveFrame, ReadImage);
    reader.Required("Name", button.Name, ReadText);
}

} // namespace

void Read(Eng::ContentReader& reader, SkillsHudLayout& layout)
{
    reader.Required("Bar", layout.Bar, ReadRect);
    // Read as plain numbers, not fractions, so a step may be zero or negative.
    ReadVector(reader.Field("Step"), layout.Step);
    reader.Required("Button", layout.Button, ReadSkillButton);
}

} // namespace Kav::Gameplay::GUI
