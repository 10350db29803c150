/*
 * Reads the cards tab's JSON into the nested layout structs, one reader function per struct.
 * LoadCardViewLayout is the way in; Read takes the top level and passes each nested object to its
 * own function, which may pass parts on again, as a card does with its slider. Values go straight
 * into the target struct, field by field. The functions are handed on by name, so each is defined
 * above the ones that use it.
 */
#include "ui/cards/CardViewLayout.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"

namespace Kav::Metagame::GUI::Cards {

namespace {

using Gameplay::GUI::ReadBar;
using Gameplay::GUI::ReadButton;
using Gameplay::GUI::ReadColor;
using Gameplay::GUI::ReadImage;
using Gameplay::GUI::ReadRect;
using Gameplay::GUI::ReadText;
using Gameplay::GUI::ReadVector;

// Fills one colour per rarity, in the order the error text gives: element 0 is Uncommon and
// element 3 is Legendary. The colours carry no names in the file, so swapping two of them gives no
// error, only wrong tints.
void ReadColors(Eng::ContentReader& reader, std::string_view field, std::array<Eng::Color, 4>& colors)
{
    Eng::ContentReader list = reader.Field(field);
    // The count has to match exactly: a list of three fails, and so does one of five. A new rarity
    // means changing the array size, this text and the three colour lists together.
    if (list.ArraySize() != colors.size())
        list.Fail("4 colours, one per rarity (Uncommon, Rare, Epic, Legendary)");
    for (std::size_t i = 0; i < colors.size(); ++i)
        ReadColor(list.Element(i), colors[i]);
}

// Used for the card and for the info popup, so a field added here becomes required in both places
// of the file. The last four are sprite names, read as plain strings; nothing here checks that
// such sprites exist.
void ReadSlider(Eng::ContentReader& reader, CountSliderLayout& slider)
{
    reader.Required("Rect", slider.Rect, ReadRect);
    reader.Required("Bar", slider.Bar, ReadBar);
    reader.Required("Count", slider.Count, ReadText);
    reader.Required("LevelBackground", slider.LevelBackground, ReadImage);
    reader.Required("Level", slider.Level, ReadText);
    reader.Required("UpgradeArrow", slider.UpgradeArrow, ReadImage);
    reader.Required("DefaultSlider", slider.DefaultSlider);
    reader.Required("UpgradeSlider", slider.UpgradeSlider);
    reader.Required("DefaultLevelBackground", slider.DefaultLevelBackground);
    reader.Required("UpgradeLevelBackground", slider.UpgradeLevelBackground);
}

// The order of these calls has no bearing on what is drawn over what; the builder's creation order
// decides that. FocusFrame, for example, is read after Frame but built before it, and so stands
// behind.
void ReadCard(Eng::ContentReader& reader, CardLayout& card)
{
    ReadVector(reader.Field("Size"), card.Size);
    reader.Required("Frame", card.Frame, ReadImage);
    reader.Required("Face", card.Face, ReadImage);
    reader.Required("Icon", card.Icon, ReadImage);
    reader.Required("Name", card.Name, ReadText);
    reader.Required("Slider", card.Slider, ReadSlider);
    reader.Required("ActiveBadge", card.ActiveBadge, ReadImage);
    reader.Required("ActiveBadgeText", card.ActiveBadgeText, ReadText);
    reader.Required("ActiveBadgeLabel", card.ActiveBadgeLabel);
    reader.Required("LockedOverlay", card.LockedOverlay, ReadImage);
    reader.Required("LockIcon", card.LockIcon, ReadImage);
    reader.Required("LockedText", card.LockedText, ReadText);
    reader.Required("LockedLabel", card.LockedLabel);
    reader.Required("NewMark", card.NewMark, ReadImage);
    reader.Required("NewMarkText", card.NewMarkText, ReadText);
    reader.Required("NewMarkLabel", card.NewMarkLabel);
    reader.Required("WarningSign", card.WarningSign, ReadImage);
    reader.Required("FocusFrame", card.FocusFrame, ReadImage);
    reader.Required("SelectionFrame", card.SelectionFrame, ReadImage);
    reader.Required("SelectedBackground", card.SelectedBackground, ReadImage);
    reader.Required("ButtonsPanel", card.ButtonsPanel, ReadImage);
    reader.Required("EquipButton", card.EquipButton, ReadButton);
    reader.Required("UnequipButton", card.UnequipButton, ReadButton);
    reader.Required("InfoButton", card.InfoButton, ReadButton);
}

// Size goes through Field and ReadVector instead of Required, like the card's size and the grid's
// spacing. It also sets the size of the buy button, which takes the slot's and not its own.
void ReadSlot(Eng::ContentReader& reader, CardSlotLayout& slot)
{
    ReadVector(reader.Field("Size"), slot.Size);
    reader.Required("Background", slot.Background, ReadImage);
    reader.Required("Icon", slot.Icon, ReadImage);
    reader.Required("FocusFrame", slot.FocusFrame, ReadImage);
    reader.Required("SelectionFrame", slot.SelectionFrame, ReadImage);
    reader.Required("ActiveBadge", slot.ActiveBadge, ReadImage);
    reader.Required("UpgradeArrow", slot.UpgradeArrow, ReadImage);
}

// The part shared by the three popups, read from a nested Frame object in each of them.
void ReadFrame(Eng::ContentReader& reader, CardPopupFrameLayout& frame)
{
    reader.Required("Backdrop", frame.Backdrop, ReadImage);
    reader.Required("Window", frame.Window, ReadImage);
    reader.Required("CloseButton", frame.CloseButton, ReadButton);
}

// Slider has the same form as on a card but its own values, so the bar can be laid out differently
// here.
void ReadInfoPopup(Eng::ContentReader& reader, CardInfoPopupLayout& popup)
{
    reader.Required("Frame", popup.Frame, ReadFrame);
    reader.Required("IconFrame", popup.IconFrame, ReadImage);
    reader.Required("Icon", popup.Icon, ReadImage);
    reader.Required("Name", popup.Name, ReadText);
    reader.Required("Rarity", popup.Rarity, ReadText);
    reader.Required("Slider", popup.Slider, ReadSlider);
    reader.Required("Description", popup.Description, ReadText);
    reader.Required("ManaIcon", popup.ManaIcon, ReadImage);
    reader.Required("ManaCost", popup.ManaCost, ReadText);
    reader.Required("UpgradeButton", popup.UpgradeButton, ReadButton);
    reader.Required("PriceIcon", popup.PriceIcon, ReadImage);
    reader.Required("Price", popup.Price, ReadText);
    reader.Required("DefaultButtonSprite", popup.DefaultButtonSprite);
    reader.Required("IneffectiveButtonSprite", popup.IneffectiveButtonSprite);
}

void ReadUpgradePopup(Eng::ContentReader& reader, CardUpgradePopupLayout& popup)
{
    reader.Required("Frame", popup.Frame, ReadFrame);
    reader.Required("Title", popup.Title, ReadText);
    reader.Required("TitleText", popup.TitleText);
    reader.Required("Effect", popup.Effect, ReadImage);
    reader.Required("IconFrame", popup.IconFrame, ReadImage);
    reader.Required("Icon", popup.Icon, ReadImage);
    reader.Required("Level", popup.Level, ReadText);
    reader.Required("Name", popup.Name, ReadText);
    reader.Required("Description", popup.Description, ReadText);
    reader.Required("ContinueButton", popup.ContinueButton, ReadButton);
}

void ReadPurchasePopup(Eng::ContentReader& reader, CardSlotPurchasePopupLayout& popup)
{
    reader.Required("Frame", popup.Frame, ReadFrame);
    reader.Required("Label", popup.Label, ReadText);
    reader.Required("Icon", popup.Icon, ReadImage);
    reader.Required("PriceIcon", popup.PriceIcon, ReadImage);
    reader.Required("Price", popup.Price, ReadText);
    reader.Required("BuyButton", popup.BuyButton, ReadButton);
}

} // namespace

// Stands outside the unnamed namespace so that code holding only a reader and a CardViewLayout can
// find this overload by argument type. A new field needs three changes: the struct, a line here or
// in a nested reader, and the JSON file.
void Read(Eng::ContentReader& reader, CardViewLayout& layout)
{
    reader.Required("Title", layout.Title, ReadText);
    reader.Required("TitleText", layout.TitleText);
    reader.Required("SlotsCaption", layout.SlotsCaption, ReadText);
    reader.Required("SlotsCaptionText", layout.SlotsCaptionText);
    reader.Required("SlotRow", layout.SlotRow, ReadImage);
    // Zero is allowed and lets the slots touch; a negative value is refused, as it would make them
    // overlap.
    reader.Required("SlotSpacing", layout.SlotSpacing, Eng::AtLeast(0.0));
    reader.Required("SlotPadding", layout.SlotPadding, Eng::AtLeast(0.0));
    reader.Required("Slot", layout.Slot, ReadSlot);
    reader.Required("BuySlotButton", layout.BuySlotButton, ReadButton);
    reader.Required("BuySlotPriceIcon", layout.BuySlotPriceIcon, ReadImage);
    reader.Required("BuySlotPrice", layout.BuySlotPrice, ReadText);
    reader.Required("SlotsCount", layout.SlotsCount, ReadText);
    reader.Required("ArrowLeft", layout.ArrowLeft, ReadImage);
    reader.Required("ArrowRight", layout.ArrowRight, ReadImage);
    reader.Required("Grid", layout.Grid, ReadImage);
    // At least one, because cards are placed in rows of this many and a row of none could never
    // take a card. With 4 columns, 10 cards need 3 rows, the last holding 2.
    reader.Required("Columns", layout.Columns, Eng::AtLeast(1));
    ReadVector(reader.Field("Spacing"), layout.Spacing);
    reader.Required("GridPadding", layout.GridPadding, Eng::AtLeast(0.0));
    reader.Required("Card", layout.Card, ReadCard);
    // Three separate lists indexed by the same rarity: frames and slots, the darker card face, and
    // the selection frame.
    ReadColors(reader, "RarityColors", layout.RarityColors);
    ReadColors(reader, "RarityFaceColors", layout.RarityFaceColors);
    ReadColors(reader, "SelectionColors", layout.SelectionColors);
    reader.Required("InfoPopup", layout.InfoPopup, ReadInfoPopup);
    reader.Required("UpgradePopup", layout.UpgradePopup, ReadUpgradePopup);
    reader.Required("SlotPurchasePopup", layout.SlotPurchasePopup, ReadPurchasePopup);
    ReadColor(reader.Field("PriceAffordableColor"), layout.PriceAffordableColor);
    ReadColor(reader.Field("PriceUnaffordableColor"), layout.PriceUnaffordableColor);
}

// Use the layout only after an empty result: the readers write field by field and undo nothing, so
// an error can come after some fields are already set.
std::string LoadCardViewLayout(const std::filesystem::path& contentDir, CardViewLayout& layout)
{
    return Eng::LoadContentFileInto(contentDir, CARD_VIEW_LAYOUT_FILE, layout);
}

} // namespace Kav::Metagame::GUI::Cards
