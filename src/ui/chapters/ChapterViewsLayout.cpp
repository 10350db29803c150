/*
 * Reads the chapter views' layout from its content file into the plain structs the builder uses.
 * LoadChapterViewsLayout names the file, and Read gives each top-level section to a helper, which
 * passes nested parts to smaller helpers down to single images, texts, rectangles, numbers and
 * strings. A key in the file has the same name as the struct member it fills, so renaming one
 * means renaming the other. The helpers have no forward declarations, so each must stand above
 * those that use it.
 */
#include "ui/chapters/ChapterViewsBuilder.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"

namespace Kav::Metagame::GUI {

namespace {

using Gameplay::GUI::ReadColor;
using Gameplay::GUI::ReadImage;
using Gameplay::GUI::ReadRect;
using Gameplay::GUI::ReadText;

// For buttons that carry words, such as the back button. Picture-only buttons are read with
// ReadImage instead.
void ReadButton(Eng::ContentReader& reader, Gameplay::GUI::ButtonLayout& button)
{
    reader.Required("Image", button.Image, ReadImage);
    reader.Required("Label", button.Label, ReadText);
    reader.Required("Text", button.Text);
}

// Shared by the play tab's card and the ring's cards, so an entry added here becomes required in
// both places of the file.
void ReadCard(Eng::ContentReader& reader, ChapterCardLayout& card)
{
    reader.Required("Background", card.Background, ReadImage);
    reader.Required("Label", card.Label, ReadImage);
    reader.Required("Name", card.Name, ReadText);
    reader.Required("Index", card.Index, ReadText);
    reader.Required("Length", card.Length, ReadText);
}

void ReadChestSprites(Eng::ContentReader& reader, ChestSpritesLayout& sprites)
{
    reader.Required("Chest", sprites.Chest);
    reader.Required("EndChest", sprites.EndChest);
}

// The caption has two entries, its look and its words, because the words are fixed. BestLevel and
// RewardText have a look only, and the builder creates them empty.
void ReadProgressInfo(Eng::ContentReader& reader, ChapterProgressInfoLayout& info)
{
    reader.Required("Rect", info.Rect, ReadRect);
    reader.Required("Card", info.Card, ReadCard);
    reader.Required("BestLevelCaption", info.BestLevelCaption, ReadText);
    reader.Required("BestLevelCaptionText", info.BestLevelCaptionText);
    reader.Required("BestLevel", info.BestLevel, ReadText);
    reader.Required("RewardGroup", info.RewardGroup, ReadRect);
    reader.Required("RewardHighlight", info.RewardHighlight, ReadImage);
    reader.Required("RewardButton", info.RewardButton, ReadImage);
    reader.Required("RewardIcon", info.RewardIcon, ReadImage);
    reader.Required("RewardText", info.RewardText, ReadText);
}

// One description serves all the reward buttons of the book. The rectangle in Button is the middle
// button's place, while Highlight is placed relative to that rectangle, because the builder makes
// it a child of the button's root.
void ReadReward(Eng::ContentReader& reader, ChapterRewardLayout& reward)
{
    reader.Required("Highlight", reward.Highlight, ReadImage);
    reader.Required("Button", reward.Button, ReadImage);
    reader.Required("Chest", reward.Chest, ReadImage);
    reader.Required("ClaimedMark", reward.ClaimedMark, ReadImage);
    reader.Required("Level", reward.Level, ReadText);
    // Colours are read by ReadColor from the field itself, while the other entries go through
    // Required.
    ReadColor(reader.Field("ClaimedChestColor"), reward.ClaimedChestColor);
}

void ReadRing(Eng::ContentReader& reader, ChapterRingLayout& ring)
{
    reader.Required("Rect", ring.Rect, ReadRect);
    reader.Required("Card", ring.Card, ReadCard);
    reader.Required("SideOffset", ring.SideOffset, Eng::AtLeast(0));
    // At most 1, so that a side card is never larger than the middle one; 0.8 shows it at four
    // fifths of full size.
    reader.Required("SideScale", ring.SideScale, Eng::Between(0, 1));
    reader.Required("SideAlpha", ring.SideAlpha, Eng::Between(0, 1));
    reader.Required("OffscreenOffset", ring.OffscreenOffset, Eng::AtLeast(0));
    // Compares two entries, so it has to come after both are read. With a SideOffset of 700, an
    // OffscreenOffset of 600 is refused and 700 passes.
    if (ring.OffscreenOffset < ring.SideOffset)
        reader.Field("OffscreenOffset").Fail("a number not below SideOffset (the side cards stand on the screen)");
    // A page turn allows the next one 0.38 s after it began; a longer swipe would be cut short.
    reader.Required("SwipeSeconds", ring.SwipeSeconds, Eng::Between(0.05, 0.38));
}

void ReadSelection(Eng::ContentReader& reader, ChapterSelectionLayout& selection)
{
    reader.Required("Ring", selection.Ring, ReadRing);
    reader.Required("Description", selection.Description, ReadText);
    reader.Required("UnlockedGroup", selection.UnlockedGroup, ReadRect);
    reader.Required("Reward", selection.Reward, ReadReward);
    // BuildReward multiplies this by -1, 0 and 1, so a negative spacing would put Reward0 on the
    // right instead of the left.
    reader.Required("RewardSpacing", selection.RewardSpacing, Eng::AtLeast(0));
    reader.Required("RewardsCaption", selection.RewardsCaption, ReadText);
    reader.Required("RewardsCaptionText", selection.RewardsCaptionText);
    reader.Required("LockedGroup", selection.LockedGroup, ReadRect);
    reader.Required("LockIcon", selection.LockIcon, ReadImage);
    reader.Required("LockedText", selection.LockedText, ReadText);
    reader.Required("PreviousPageButton", selection.PreviousPageButton, ReadImage);
    reader.Required("NextPageButton", selection.NextPageButton, ReadImage);
    reader.Required("BackButton", selection.BackButton, ReadButton);
}

// Read under the key Frame in each popup's section; it holds what PopupFrame needs to build the
// shared part.
void ReadFrame(Eng::ContentReader& reader, PopupFrameLayout& frame)
{
    reader.Required("Backdrop", frame.Backdrop, ReadImage);
    reader.Required("Window", frame.Window, ReadImage);
    reader.Required("Title", frame.Title, ReadText);
    reader.Required("TitleText", frame.TitleText);
}

void ReadLevelUnlocked(Eng::ContentReader& reader, LevelUnlockedPopupLayout& popup)
{
    reader.Required("Frame", popup.Frame, ReadFrame);
    reader.Required("Icon", popup.Icon, ReadImage);
    reader.Required("Name", popup.Name, ReadText);
    reader.Required("CloseButton", popup.CloseButton, ReadButton);
}

// CloseButton is a bare image here, whereas the other two popups read a labelled button under the
// same key, so the entries cannot be copied from one section to another.
void ReadSuperSpeed(Eng::ContentReader& reader, SuperSpeedPopupLayout& popup)
{
    reader.Required("Frame", popup.Frame, ReadFrame);
    reader.Required("CloseButton", popup.CloseButton, ReadImage);
    reader.Required("ChargeIcon", popup.ChargeIcon, ReadImage);
    reader.Required("ChargeCount", popup.ChargeCount, ReadText);
    ReadColor(reader.Field("ChargeColor"), popup.ChargeColor);
    ReadColor(reader.Field("NoChargeColor"), popup.NoChargeColor);
    reader.Required("Info", popup.Info, ReadText);
    reader.Required("GoldIcon", popup.GoldIcon, ReadImage);
    reader.Required("Gold", popup.Gold, ReadText);
    reader.Required("ExpIcon", popup.ExpIcon, ReadImage);
    reader.Required("Exp", popup.Exp, ReadText);
    reader.Required("UseButton", popup.UseButton, ReadImage);
    reader.Required("UseLabel", popup.UseLabel, ReadText);
}

void ReadSuperSpeedUnlocked(Eng::ContentReader& reader, SuperSpeedUnlockedPopupLayout& popup)
{
    reader.Required("Frame", popup.Frame, ReadFrame);
    reader.Required("Icon", popup.Icon, ReadImage);
    reader.Required("InfoGroup", popup.InfoGroup, ReadRect);
    reader.Required("InfoText", popup.InfoText, ReadText);
    // The message is fixed text from the file: the builder writes it once and gives the popup only
    // the group around it.
    reader.Required("InfoMessage", popup.InfoMessage);
    reader.Required("CloseButton", popup.CloseButton, ReadButton);
}

} // namespace

// ChestSprites has a section of its own because the progress info and the book's reward buttons
// both use it.
void Read(Eng::ContentReader& reader, ChapterViewsLayout& layout)
{
    reader.Required("ChestSprites", layout.ChestSprites, ReadChestSprites);
    reader.Required("ProgressInfo", layout.ProgressInfo, ReadProgressInfo);
    reader.Required("ChapterSelection", layout.ChapterSelection, ReadSelection);
    reader.Required("LevelUnlockedPopup", layout.LevelUnlockedPopup, ReadLevelUnlocked);
    reader.Required("SuperSpeedPopup", layout.SuperSpeedPopup, ReadSuperSpeed);
    reader.Required("SuperSpeedUnlockedPopup", layout.SuperSpeedUnlockedPopup, ReadSuperSpeedUnlocked);
}

// The file constant already contains the layouts folder, so contentDir is the content root above
// it.
std::string LoadChapterViewsLayout(const std::filesystem::path& contentDir, ChapterViewsLayout& layout)
{
    return Eng::LoadContentFileInto(contentDir, CHAPTER_VIEWS_LAYOUT_FILE, layout);
}

} // namespace Kav::Metagame::GUI
