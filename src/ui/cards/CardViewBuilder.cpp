/*
 * Turns the layout of the cards tab into live widgets. Parts are created as child objects, and
 * pointers to those that change later are collected in the Widgets struct of the component that
 * will drive them. Such a component is added once its struct is filled, so work runs from the
 * inside out: the slider before its card, the popups before the view that holds them. Creation
 * order also decides what stands in front, since later siblings cover earlier ones. No card or
 * slot exists after the build; the view makes them later through the two makers it is given.
 */
#include "ui/cards/CardViewBuilder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "ui/cards/GUICard.h"
#include "ui/cards/GUICardCountSlider.h"
#include "ui/cards/GUICardInfoPopup.h"
#include "ui/cards/GUICardSlot.h"
#include "ui/cards/GUICardSlotPurchasePopup.h"
#include "ui/cards/GUICardUpgradePopup.h"
#include "ui/cards/GUICardView.h"
#include "ui/core/GUIGroup.h"

#include <memory>
#include <string>

namespace Kav::Metagame::GUI::Cards {

namespace {

using Gameplay::GUI::CreateLayoutButton;
using Gameplay::GUI::CreateLayoutImage;
using Gameplay::GUI::CreateLayoutRect;
using Gameplay::GUI::CreateLayoutText;

class Builder {
public:
    Builder(Eng::Engine& engine, const CardViewLayout& layout) : m_Engine(engine), m_Layout(layout) {}

    // Fills the tab, then the popup container, and only then adds the view, because the view takes
    // the finished struct by move. The title and the caption are not kept in the struct: their
    // text comes from the layout and is set once here.
    GUICardView& Build(Eng::GameObject& tab, Eng::GameObject& popups)
    {
        GUICardView::Widgets widgets;
        Text(tab, "Title", m_Layout.Title, m_Layout.TitleText);
        Text(tab, "SlotsCaption", m_Layout.SlotsCaption, m_Layout.SlotsCaptionText);
        BuildSlotRow(tab, widgets);
        BuildGrid(tab, widgets);
        widgets.InfoPopup = BuildInfoPopup(popups);
        widgets.UpgradePopup = BuildUpgradePopup(popups);
        widgets.SlotPurchasePopup = BuildPurchasePopup(popups);
        // From here to the price colours the view gets plain values, since a new card has an
        // anchor and a size but no position yet. The numbers have to fit the grid's width
        // together: with the layout struct's defaults, four cards of 220 and three gaps of 20 take
        // 940 units before padding.
        widgets.SlotSprite = m_Layout.Slot.Background.Sprite;
        widgets.CardSize = m_Layout.Card.Size;
        widgets.CardSpacing = m_Layout.Spacing;
        widgets.GridPadding = m_Layout.GridPadding;
        widgets.Columns = m_Layout.Columns;
        widgets.SlotSize = m_Layout.Slot.Size;
        widgets.SlotSpacing = m_Layout.SlotSpacing;
        widgets.SlotPadding = m_Layout.SlotPadding;
        widgets.PriceAffordableColor = m_Layout.PriceAffordableColor;
        widgets.PriceUnaffordableColor = m_Layout.PriceUnaffordableColor;
        // The layout outlives the menu scene (the host's content), so the makers may keep it.
        Eng::Engine* engine = &m_Engine;
        const CardViewLayout* layout = &m_Layout;
        // Captures the two pointers by value and not this, because the Builder running here is a
        // temporary of BuildCardView and is gone by the time the view calls the maker. The Builder
        // created inside the lambda lasts to the end of the return expression, which is enough:
        // the returned pointer is to a component on the new card object, not to anything in the
        // Builder.
        widgets.MakeCard = [engine, layout](Eng::RectTransform& content) {
            return &Builder(*engine, *layout).BuildCard(content.GetGameObject());
        };
        widgets.MakeSlot = [engine, layout](Eng::RectTransform& content) {
            return &Builder(*engine, *layout).BuildSlot(content.GetGameObject());
        };
        // The struct is moved from here, so anything the view needs must be set above this line.
        return *tab.AddComponent<GUICardView>(std::move(widgets));
    }

private:
    // Images ignore touches unless the caller asks for them. A decorative image drawn over a
    // button would otherwise take the tap meant for it, as the card's face and icon would over its
    // frame.
    Eng::Image& Image(Eng::GameObject& parent, std::string name, const ImageLayout& layout, bool touches = false)
    {
        Eng::Image& image = CreateLayoutImage(m_Engine, parent, std::move(name), layout);
        image.SetRaycastTarget(touches);
        return image;
    }

    // Labels never take touches, so a tap on a price or a name goes to the button beneath. Leaving
    // out the text gives an empty label, to be filled later through the pointer the caller keeps.
    Eng::Text& Text(Eng::GameObject& parent, std::string name, const TextLayout& layout, std::string text = {})
    {
        Eng::Text& label = CreateLayoutText(m_Engine, parent, std::move(name), layout, std::move(text));
        label.SetRaycastTarget(false);
        return label;
    }

    Eng::Button& Button(Eng::GameObject& parent, std::string name, const ButtonLayout& layout, Eng::Text** label = nullptr)
    {
        return CreateLayoutButton(m_Engine, parent, std::move(name), layout, label);
    }

    // Hands the object back so that a part can be created, hidden and stored in one expression.
    // Use it for parts whose state is off until the owning component says otherwise.
    Eng::GameObject& Hidden(Eng::GameObject& object)
    {
        object.SetActive(false);
        return object;
    }

    // The row image is the fixed window, with the mask and the scroll on it; the content object
    // inside is what moves. Slots and the buy button go into the content, while the count and the
    // arrows are children of the tab, so they are neither clipped nor scrolled.
    void BuildSlotRow(Eng::GameObject& tab, GUICardView::Widgets& widgets)
    {
        // The row takes touches itself, so a drag that starts in a gap between slots still lands
        // on the scrolling object.
        Eng::Image& row = Image(tab, "SlotRow", m_Layout.SlotRow, true);
        Eng::GameObject& rowObject = row.GetGameObject();
        rowObject.AddComponent<Eng::RectMask>();
        auto* scroll = rowObject.AddComponent<Eng::ScrollRect>();
        scroll->SetVertical(false);
        Eng::RectTransform& content = Eng::CreateUiObject(m_Engine, "Content", rowObject);
        // Pinned to the left edge over the full height, with the pivot on the left, so a wider
        // content grows to the right and its first slot stays in place. It starts one slot wide,
        // which is the room the buy button needs.
        content.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        content.SetPivot({0.0f, 0.5f});
        content.SetSizeDelta({m_Layout.Slot.Size.x, 0.0f});
        content.SetAnchoredPosition({0.0f, 0.0f});
        scroll->SetContent(&content);
        widgets.EquipmentScrollRect = scroll;
        widgets.EquipmentContent = &content;

        Eng::Button& buy = Button(content.GetGameObject(), "BuySlotButton", m_Layout.BuySlotButton);
        // Overrides the anchors and size from the button's own layout with those BuildSlot uses,
        // so that the button lines up with the slots as one of the row. Changing the size in the
        // button's layout therefore has no effect.
        if (auto* rect = buy.GetComponent<Eng::RectTransform>()) {
            rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            rect->SetSizeDelta(m_Layout.Slot.Size);
        }
        Image(buy.GetGameObject(), "GemIcon", m_Layout.BuySlotPriceIcon);
        widgets.NewCardSlotPrice = &Text(buy.GetGameObject(), "Price", m_Layout.BuySlotPrice);
        widgets.BuyCardSlotButton = &buy;
        widgets.EquipSlotsCount = &Text(tab, "SlotsCount", m_Layout.SlotsCount);
        widgets.EquipArrowLeft = &Hidden(Image(tab, "ArrowLeft", m_Layout.ArrowLeft).GetGameObject());
        widgets.EquipArrowRight = &Hidden(Image(tab, "ArrowRight", m_Layout.ArrowRight).GetGameObject());
    }

    // Same arrangement as the slot row, turned to scroll vertically. The grid image carries a
    // button as well, which receives taps that no card takes, so the image has to stay a touch
    // target.
    void BuildGrid(Eng::GameObject& tab, GUICardView::Widgets& widgets)
    {
        Eng::Image& grid = Image(tab, "Grid", m_Layout.Grid, true);
        Eng::GameObject& gridObject = grid.GetGameObject();
        widgets.InventoryBGButton = gridObject.AddComponent<Eng::Button>();
        gridObject.AddComponent<Eng::RectMask>();
        auto* scroll = gridObject.AddComponent<Eng::ScrollRect>();
        scroll->SetHorizontal(false);
        Eng::RectTransform& content = Eng::CreateUiObject(m_Engine, "Content", gridObject);
        // Spans the full width at the top edge with the pivot on top, so added height extends
        // downwards and the first row stays put. The starting height is one card.
        content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content.SetPivot({0.5f, 1.0f});
        content.SetSizeDelta({0.0f, m_Layout.Card.Size.y});
        content.SetAnchoredPosition({0.0f, 0.0f});
        scroll->SetContent(&content);
        widgets.InventoryScrollRect = scroll;
        widgets.InventoryContent = &content;
    }

    // Shared by the cards and the info popup, each with its own layout. The fill and the count are
    // children of the bar, the fill first, so the number is drawn over it.
    GUICardCountSlider& BuildSlider(Eng::GameObject& parent, const CountSliderLayout& layout)
    {
        Eng::GameObject& root = CreateLayoutRect(m_Engine, parent, "CountSlider", layout.Rect).GetGameObject();
        Eng::Image& background = Image(root, "Bar", layout.Bar.Background);
        Eng::Image& fill = Image(background.GetGameObject(), "Fill", layout.Bar.Fill);
        auto* slider = background.GetGameObject().AddComponent<Eng::Slider>();
        slider->SetFillRect(fill.GetGameObject().GetComponent<Eng::RectTransform>());
        // Starts empty, so no stale fill shows before the owner sets a count.
        slider->SetNormalizedValue(0.0f);
        GUICardCountSlider::Widgets widgets;
        widgets.Slider = slider;
        widgets.SliderFill = &fill;
        widgets.Count = &Text(background.GetGameObject(), "Count", layout.Count);
        // The level badge is a child of the root and not of the bar, and comes after it, so it
        // overlaps the bar's end where the two meet.
        Eng::Image& level = Image(root, "LevelBackground", layout.LevelBackground);
        widgets.LevelBG = &level;
        widgets.Level = &Text(level.GetGameObject(), "Level", layout.Level);
        widgets.UpgradeArrow = &Hidden(Image(root, "UpgradeArrow", layout.UpgradeArrow).GetGameObject());
        widgets.DefaultSlider = layout.DefaultSlider;
        widgets.UpgradeSlider = layout.UpgradeSlider;
        widgets.DefaultLevelBG = layout.DefaultLevelBackground;
        widgets.UpgradeLevelBG = layout.UpgradeLevelBackground;
        return *root.AddComponent<GUICardCountSlider>(std::move(widgets));
    }

    // The sequence of the Image and Text calls is the card's drawing order, back to front; moving
    // a line changes what covers what.
    GUICard& BuildCard(Eng::GameObject& content)
    {
        const CardLayout& layout = m_Layout.Card;
        Eng::RectTransform& rect = Eng::CreateUiObject(m_Engine, "Card", content);
        rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect.SetSizeDelta(layout.Size);
        Eng::GameObject& card = rect.GetGameObject();
        GUICard::Widgets widgets;
        widgets.SelectedBG = &Hidden(Image(card, "SelectedBackground", layout.SelectedBackground).GetGameObject());
        // Both frames stand behind the card, larger than it: they show as its outline.
        widgets.FocusFrame = &Hidden(Image(card, "FocusFrame", layout.FocusFrame).GetGameObject());
        // Hidden by hand and not through Hidden, because the card needs the image itself to tint
        // it by rarity, not just its object.
        Eng::Image& selection = Image(card, "SelectionFrame", layout.SelectionFrame);
        selection.GetGameObject().SetActive(false);
        widgets.SelectionFrame = &selection;
        // The frame is the part of the card that takes the tap, which is why it is a touch target
        // and the button sits on it.
        Eng::Image& frame = Image(card, "Frame", layout.Frame, true);
        widgets.CardFrame = &frame;
        widgets.Button = frame.GetGameObject().AddComponent<Eng::Button>();
        widgets.Card = &Image(card, "Face", layout.Face);
        widgets.Icon = &Image(card, "Icon", layout.Icon);
        widgets.NameText = &Text(card, "Name", layout.Name);
        GUICardCountSlider& slider = BuildSlider(card, layout.Slider);
        widgets.CountSlider = &slider;
        widgets.SliderGroup = &slider.GetGameObject();
        Eng::Image& active = Image(card, "ActiveBadge", layout.ActiveBadge);
        Text(active.GetGameObject(), "Text", layout.ActiveBadgeText, layout.ActiveBadgeLabel);
        widgets.ActiveIconGroup = &Hidden(active.GetGameObject());
        // Comes after the face, icon, name, slider and active badge so that it covers them; the
        // upgrade and new marks follow and stay visible above it. Unlike the other state parts it
        // is left active, so a new card looks locked until its state is set.
        Eng::Image& locked = Image(card, "Locked", layout.LockedOverlay);
        Image(locked.GetGameObject(), "LockIcon", layout.LockIcon);
        Text(locked.GetGameObject(), "Text", layout.LockedText, layout.LockedLabel);
        widgets.LockedGroup = &locked.GetGameObject();
        widgets.WarningSign = &Hidden(Image(card, "UpgradeMark", layout.WarningSign).GetGameObject());
        Eng::Image& mark = Image(card, "NewMark", layout.NewMark);
        Text(mark.GetGameObject(), "Text", layout.NewMarkText, layout.NewMarkLabel);
        widgets.WarningSignNewCard = &Hidden(mark.GetGameObject());

        // Takes touches so that a tap between the three buttons does not fall through to whatever
        // lies behind the panel.
        Eng::Image& panel = Image(card, "Buttons", layout.ButtonsPanel, true);
        widgets.ButtonsTransform = &panel.GetTransform();
        widgets.EquipButton = &Button(panel.GetGameObject(), "EquipButton", layout.EquipButton);
        widgets.UnequipButton = &Button(panel.GetGameObject(), "UnequipButton", layout.UnequipButton);
        widgets.InfoButton = &Button(panel.GetGameObject(), "InfoButton", layout.InfoButton);
        panel.GetGameObject().SetActive(false);
        widgets.FrameColors = m_Layout.RarityColors;
        widgets.FaceColors = m_Layout.RarityFaceColors;
        widgets.SelectionColors = m_Layout.SelectionColors;
        return *card.AddComponent<GUICard>(std::move(widgets));
    }

    // The background is the slot's root, so the icon, frames and badges move with it and its
    // button covers the whole slot. Anchors and size are set again after creation, so the slot
    // size wins over the rect in the background's layout.
    GUICardSlot& BuildSlot(Eng::GameObject& content)
    {
        const CardSlotLayout& layout = m_Layout.Slot;
        Eng::Image& background = Image(content, "Slot", layout.Background, true);
        Eng::GameObject& slot = background.GetGameObject();
        if (auto* rect = slot.GetComponent<Eng::RectTransform>()) {
            rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            rect->SetSizeDelta(layout.Size);
        }
        GUICardSlot::Widgets widgets;
        widgets.Slot = &background;
        widgets.Button = slot.AddComponent<Eng::Button>();
        widgets.Icon = &Image(slot, "Icon", layout.Icon);
        widgets.FocusFrame = &Hidden(Image(slot, "FocusFrame", layout.FocusFrame).GetGameObject());
        Eng::Image& selection = Image(slot, "SelectionFrame", layout.SelectionFrame);
        selection.GetGameObject().SetActive(false);
        widgets.SelectionFrame = &selection;
        widgets.ActiveCardGroup = &Hidden(Image(slot, "ActiveBadge", layout.ActiveBadge).GetGameObject());
        widgets.UpgradeArrow = &Hidden(Image(slot, "UpgradeArrow", layout.UpgradeArrow).GetGameObject());
        // Kept because the rarity tint of a filled slot replaces this colour, and an emptied slot
        // needs it back.
        widgets.DefaultColor = layout.Background.Color;
        widgets.RarityColors = m_Layout.RarityColors;
        return *slot.AddComponent<GUICardSlot>(std::move(widgets));
    }

    struct Frame {
        Eng::GameObject* Root = nullptr;
        Eng::GameObject* Window = nullptr;
        Eng::Button* Backdrop = nullptr;
        Eng::Button* Close = nullptr;
    };

    // Builds what the three popups have in common; the caller then fills the window and passes the
    // frame to Finish. The group is hidden at once, before any content exists, so the popup never
    // flashes up while the menu is built. The backdrop is created before the window and so lies
    // behind it.
    Frame PopupFrame(Eng::GameObject& popups, std::string name, const CardPopupFrameLayout& layout)
    {
        Eng::RectTransform& rect = Eng::CreateUiObject(m_Engine, std::move(name), popups);
        rect.StretchToParent();
        Frame frame;
        frame.Root = &rect.GetGameObject();
        frame.Root->AddComponent<Eng::CanvasGroup>();
        auto* group = frame.Root->AddComponent<Core::GUI::GUIGroup>();
        group->InitializeGroup(false);
        group->HideGroupImmediately();
        Eng::Image& backdrop = Image(*frame.Root, "Backdrop", layout.Backdrop, true);
        frame.Backdrop = backdrop.GetGameObject().AddComponent<Eng::Button>();
        // The window takes the touches that would otherwise reach the backdrop and close it.
        frame.Window = &Image(*frame.Root, "Window", layout.Window, true).GetGameObject();
        frame.Close = &Button(*frame.Window, "CloseButton", layout.CloseButton);
        return frame;
    }

    // Adds the popup's component to the frame's root, beside the group, and tells it which
    // transform is the window. Popup cannot be deduced from the arguments, so callers name it; the
    // type needs a nested Widgets struct and SetWindowTransform.
    template <class Popup>
    Popup* Finish(const Frame& frame, typename Popup::Widgets widgets)
    {
        auto* popup = frame.Root->AddComponent<Popup>(std::move(widgets));
        popup->SetWindowTransform(&frame.Window->GetTransform());
        return popup;
    }

    GUICardInfoPopup* BuildInfoPopup(Eng::GameObject& popups)
    {
        const CardInfoPopupLayout& layout = m_Layout.InfoPopup;
        const Frame frame = PopupFrame(popups, "CardInfoPopup", layout.Frame);
        Eng::GameObject& window = *frame.Window;
        GUICardInfoPopup::Widgets widgets;
        widgets.BGButton = frame.Backdrop;
        widgets.CloseButton = frame.Close;
        // The same image PopupFrame created for the window, fetched again because Frame carries
        // only its object.
        widgets.PopupBG = window.GetComponent<Eng::Image>();
        Eng::Image& iconFrame = Image(window, "IconFrame", layout.IconFrame);
        widgets.IconFrame = &iconFrame;
        widgets.Icon = &Image(iconFrame.GetGameObject(), "Icon", layout.Icon);
        widgets.SkillName = &Text(window, "Name", layout.Name);
        widgets.Rarity = &Text(window, "Rarity", layout.Rarity);
        widgets.Slider = &BuildSlider(window, layout.Slider);
        widgets.Description = &Text(window, "Description", layout.Description);
        Eng::Image& mana = Image(window, "ManaCost", layout.ManaIcon);
        widgets.ManaCostText = &Text(mana.GetGameObject(), "Text", layout.ManaCost);
        // The icon's object is the parent of the cost text, so switching this one object shows or
        // hides both.
        widgets.ManaCostGroup = &mana.GetGameObject();
        Eng::Button& upgrade = Button(window, "UpgradeButton", layout.UpgradeButton);
        Image(upgrade.GetGameObject(), "GoldIcon", layout.PriceIcon);
        widgets.Price = &Text(upgrade.GetGameObject(), "Price", layout.Price);
        widgets.UpgradeButton = &upgrade;
        widgets.DefaultButtonBG = layout.DefaultButtonSprite;
        widgets.IneffectiveButtonBG = layout.IneffectiveButtonSprite;
        widgets.RarityColors = m_Layout.RarityColors;
        return Finish<GUICardInfoPopup>(frame, std::move(widgets));
    }

    GUICardUpgradePopup* BuildUpgradePopup(Eng::GameObject& popups)
    {
        const CardUpgradePopupLayout& layout = m_Layout.UpgradePopup;
        const Frame frame = PopupFrame(popups, "CardUpgradePopup", layout.Frame);
        Eng::GameObject& window = *frame.Window;
        GUICardUpgradePopup::Widgets widgets;
        widgets.Backdrop = frame.Backdrop;
        widgets.CloseButton = frame.Close;
        Text(window, "Title", layout.Title, layout.TitleText);
        // Created before the icon frame so that the effect plays behind the icon.
        widgets.CardFX = &Hidden(Image(window, "Effect", layout.Effect).GetGameObject());
        Eng::Image& iconFrame = Image(window, "IconFrame", layout.IconFrame);
        widgets.IconFrame = &iconFrame;
        widgets.CardIcon = &Image(iconFrame.GetGameObject(), "Icon", layout.Icon);
        widgets.Level = &Text(window, "Level", layout.Level);
        widgets.CardName = &Text(window, "Name", layout.Name);
        widgets.Description = &Text(window, "Description", layout.Description);
        widgets.ContinueButton = &Button(window, "ContinueButton", layout.ContinueButton);
        widgets.RarityColors = m_Layout.RarityColors;
        return Finish<GUICardUpgradePopup>(frame, std::move(widgets));
    }

    GUICardSlotPurchasePopup* BuildPurchasePopup(Eng::GameObject& popups)
    {
        const CardSlotPurchasePopupLayout& layout = m_Layout.SlotPurchasePopup;
        const Frame frame = PopupFrame(popups, "CardSlotPurchasePopup", layout.Frame);
        Eng::GameObject& window = *frame.Window;
        GUICardSlotPurchasePopup::Widgets widgets;
        widgets.Backdrop = frame.Backdrop;
        widgets.CloseButton = frame.Close;
        widgets.Label = &Text(window, "Label", layout.Label);
        widgets.Icon = &Image(window, "Icon", layout.Icon);
        // The gem icon and the price are children of the button and take no touches, so a tap on
        // either one buys.
        Eng::Button& buy = Button(window, "BuyButton", layout.BuyButton);
        Image(buy.GetGameObject(), "GemIcon", layout.PriceIcon);
        widgets.Price = &Text(buy.GetGameObject(), "Price", layout.Price);
        widgets.BuyButton = &buy;
        return Finish<GUICardSlotPurchasePopup>(frame, std::move(widgets));
    }

    Eng::Engine& m_Engine;
    // A reference and not a copy, so the layout passed in has to stay alive for as long as the
    // view may call its makers.
    const CardViewLayout& m_Layout;
};

} // namespace

// The Builder ends with this statement; what it made lives on in the scene under tab and popups,
// and the returned view is a component of tab.
GUICardView& BuildCardView(Eng::Engine& engine, Eng::GameObject& tab, Eng::GameObject& popups,
                           const CardViewLayout& layout)
{
    return Builder(engine, layout).Build(tab, popups);
}

} // namespace Kav::Metagame::GUI::Cards
