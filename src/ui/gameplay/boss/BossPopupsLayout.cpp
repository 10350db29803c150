/*
 * Reads the boss popup, its reels and the perk banner from one JSON object. The public Read hands
 * the two large sections to helpers, which pass nested objects on to smaller ones, and it takes
 * the perk grid's icon size and spacing itself.
 */
#include "ui/gameplay/boss/BossPopupsLayout.h"

#include "engine/ContentReader.h"

namespace Kav::Gameplay::GUI {

namespace {

// Run once per popup: the single reel record describes all three reels, which differ only in their
// entry in ReelPositions.
void ReadReel(Eng::ContentReader& reader, PerkReelLayout& reel)
{
    reader.Required("Window", reel.Window, ReadImage);
    reader.Required("Image", reel.Image, ReadImage);
    reader.Required("Name", reel.Name, ReadText);
}

void ReadPositions(Eng::ContentReader reader, std::vector<Eng::Vector2>& positions)
{
    const std::size_t size = reader.ArraySize();
    // Exactly three, since each reel takes its place by index; two or four entries are refused.
    if (size != 3)
        reader.Fail("an array of 3 positions, one per reel");
    // Replaces earlier positions and creates the elements that the loop then fills in file order.
    positions.assign(size, {});
    for (std::size_t i = 0; i < size; ++i)
        ReadVector(reader.Element(i), positions[i]);
}

void ReadBossDefeated(Eng::ContentReader& reader, BossDefeatedPopupLayout& popup)
{
    reader.Required("Background", popup.Background, ReadImage);
    reader.Required("Label", popup.Label, ReadImage);
    reader.Required("LabelText", popup.LabelText, ReadText);
    reader.Required("LabelMessage", popup.LabelMessage);
    // Points go through Field and ReadVector, without a range, so a banner may start at negative
    // coordinates.
    ReadVector(reader.Field("LabelStart"), popup.LabelStart);
    ReadVector(reader.Field("LabelEnd"), popup.LabelEnd);
    reader.Required("Stats", popup.Stats, ReadImage);
    reader.Required("ExpIcon", popup.ExpIcon, ReadImage);
    reader.Required("ExpText", popup.ExpText, ReadText);
    reader.Required("GoldIcon", popup.GoldIcon, ReadImage);
    reader.Required("GoldText", popup.GoldText, ReadText);
    reader.Required("SelectPerk", popup.SelectPerk, ReadText);
    reader.Required("SelectPerkMessage", popup.SelectPerkMessage);
    reader.Required("Reels", popup.Reels, ReadRect);
    ReadPositions(reader.Field("ReelPositions"), popup.ReelPositions);
    reader.Required("Reel", popup.Reel, ReadReel);
    ReadVector(reader.Field("UpperLeftCorner"), popup.UpperLeftCorner);
}

void ReadPerkActivated(Eng::ContentReader& reader, PerkActivatedLayout& banner)
{
    reader.Required("Banner", banner.Banner, ReadImage);
    reader.Required("Name", banner.Name, ReadText);
    reader.Required("Description", banner.Description, ReadText);
}

} // namespace

void Read(Eng::ContentReader& reader, BossPopupsLayout& layout)
{
    reader.Required("BossDefeated", layout.BossDefeated, ReadBossDefeated);
    reader.Required("PerkActivated", layout.PerkActivated, ReadPerkActivated);
    ReadVector(reader.Field("PerkActiveIconSize"), layout.PerkActiveIconSize);
    // Zero is allowed and makes the icons touch: with 96 wide icons, a spacing of 12 starts the
    // next one 108 further on.
    reader.Required("PerkActiveSpacing", layout.PerkActiveSpacing, Eng::AtLeast(0));
}

} // namespace Kav::Gameplay::GUI
