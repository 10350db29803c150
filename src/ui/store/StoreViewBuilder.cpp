/*
 * Reads the store tab's layout from a content file and builds the tab and its four popups from it
 * as live UI objects. Read fills a StoreViewLayout and checks the lengths of its position arrays.
 * A short-lived Builder then creates the objects and indexes those arrays with no check of its
 * own, so a layout has to pass through Read first. The builder gathers references to the parts in
 * Widgets structs and moves each struct into the component that will drive them. Presses and
 * prices are not handled here: the GUIStoreView comes back uninitialised, with its popups hidden.
 */
#include "ui/store/StoreViewBuilder.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "ui/boosters/GUIBlessing.h"
#include "ui/boosters/GUIBlessingsPopup.h"
#include "ui/boosters/GUIBoostersView.h"
#include "ui/chests/GUIChestInfoPopup.h"
#include "ui/core/GUIGroup.h"
#include "ui/store/GUIConfirmPurchasePopup.h"
#include "ui/store/GUIFreeRewardsPopup.h"
#include "ui/store/GUIStoreView.h"

namespace Kav::Metagame::GUI {

namespace {

using Gameplay::GUI::ButtonLayout;
using Gameplay::GUI::CreateLayoutButton;
using Gameplay::GUI::CreateLayoutImage;
using Gameplay::GUI::CreateLayoutRect;
using Gameplay::GUI::CreateLayoutText;
using Gameplay::GUI::ImageLayout;
using Gameplay::GUI::ReadButton;
using Gameplay::GUI::ReadImage;
using Gameplay::GUI::ReadRect;
using Gameplay::GUI::ReadText;
using Gameplay::GUI::ReadVector;
using Gameplay::GUI::TextLayout;
using Gameplay::GUI::WidgetRect;

// These counts are shared by Read, which demands arrays of exactly these lengths, and by Builder,
// whose loops index them. Changing one here changes both the layout file's requirement and the
// number of items built.
constexpr std::size_t CHEST_ITEMS = 2;
constexpr std::size_t GOLD_ITEMS = 3;
constexpr std::size_t SPEED_ITEMS = 4; // the advert item and three packs

// Reports any length other than count through Fail, since the builder's unchecked indexing depends
// on it. A layout with 4 gold positions, for instance, is refused with "an array of 3 positions".
void ReadPositions(Eng::ContentReader reader, std::vector<Eng::Vector2>& out, std::size_t count)
{
    const std::size_t size = reader.ArraySize();
    if (size != count)
        reader.Fail("an array of " + std::to_string(count) + " positions");
    out.resize(size);
    for (std::size_t i = 0; i < size; ++i)
        ReadVector(reader.Element(i), out[i]);
}

// Serves both the store items and the free rewards, so a FreeReward entry is read for the same six
// fields, although the rewards popup takes just Size, Background, Icon and Title from it.
void ReadItem(Eng::ContentReader& reader, StoreItemLayout& item)
{
    ReadVector(reader.Field("Size"), item.Size);
    reader.Required("Background", item.Background, ReadImage);
    reader.Required("Icon", item.Icon, ReadImage);
    reader.Required("Title", item.Title, ReadText);
    reader.Required("BuyButton", item.BuyButton, ReadButton);
    reader.Required("InfoButton", item.InfoButton, ReadButton);
}

// One frame look serves all four popups; PopupFrame replaces the window's size with the popup's
// own.
void ReadFrame(Eng::ContentReader& reader, StorePopupFrameLayout& frame)
{
    reader.Required("Dimmer", frame.Dimmer, ReadImage);
    reader.Required("Window", frame.Window, ReadImage);
    reader.Required("Title", frame.Title, ReadText);
    reader.Required("CloseButton", frame.CloseButton, ReadButton);
}

// A rectangle of size at position, anchored at the parent's top centre.
WidgetRect TopCentred(Eng::Vector2 position, Eng::Vector2 size)
{
    WidgetRect rect;
    // Equal anchors keep the size fixed whatever the parent's size. With the pivot in the middle,
    // position runs from the parent's top centre to the rectangle's centre: a height of 100 at y =
    // -150 spans 100 to 200 below the top edge.
    rect.AnchorMin = rect.AnchorMax = {0.5f, 1.0f};
    rect.Pivot = {0.5f, 0.5f};
    rect.Position = position;
    rect.Size = size;
    return rect;
}

// Takes the layout by value, so the change of height stays in the copy. This lets the three
// section headings share one SectionTitle look.
template <class Layout>
Layout At(Layout layout, float y)
{
    layout.Rect.Position.y = y;
    return layout;
}

// Lives for a single Build call. Its methods share nothing but the engine and the layout; the
// widgets they make travel through return values and the Widgets structs.
class Builder {
public:
    Builder(Eng::Engine& engine, const StoreViewLayout& layout) : m_Engine(engine), m_Layout(layout) {}

    // Creates the tab under view and the popups under popups, collecting both in one Widgets
    // struct. The order of creation matters, because later siblings are drawn over earlier ones.
    GUIStoreView* Build(Eng::GameObject& view, Eng::GameObject& popups)
    {
        GUIStoreView::Widgets widgets;
        Eng::GameObject& root = Eng::CreateUiObject(m_Engine, "Store", view).GetGameObject();
        // Stretched over the whole view, so that the item positions are measured from the view's
        // own top centre.
        root.GetComponent<Eng::RectTransform>()->StretchToParent();

        BuildTopRow(root, widgets);
        CreateLayoutText(m_Engine, root, "ChestsTitle", At(m_Layout.SectionTitle, m_Layout.ChestsTitleY), "Chests");
        // Item i stands for entry i of the shop's chest list, so the positions must follow that
        // order. Chests are the items that get an information button, and their icon sprite is not
        // set here.
        for (std::size_t i = 0; i < CHEST_ITEMS; ++i)
            widgets.Chests.push_back(Item(root, "Chest" + std::to_string(i), m_Layout.ChestItemPositions[i], true));
        CreateLayoutText(m_Engine, root, "GoldTitle", At(m_Layout.SectionTitle, m_Layout.GoldTitleY), "Gold");
        for (std::size_t i = 0; i < GOLD_ITEMS; ++i) {
            widgets.GoldPacks.push_back(Item(root, "Gold" + std::to_string(i), m_Layout.GoldItemPositions[i], false));
            SetIcon(widgets.GoldPacks.back(), "GoldIcon");
        }
        // The heading, the advert item and the packs hang under one object, so that switching it
        // shows or hides the whole section. It is stretched like the root, which keeps its
        // positions in the same coordinates as the other items.
        Eng::GameObject& speed = Eng::CreateUiObject(m_Engine, "SuperSpeed", root).GetGameObject();
        speed.GetComponent<Eng::RectTransform>()->StretchToParent();
        widgets.SuperSpeedGroup = &speed;
        CreateLayoutText(m_Engine, speed, "SuperSpeedTitle", At(m_Layout.SectionTitle, m_Layout.SuperSpeedTitleY),
                         "Super Speed");
        widgets.AdItem = Item(speed, "AdItem", m_Layout.SpeedItemPositions[0], false);
        SetIcon(widgets.AdItem, "AdvertIcon");
        // Placed under the button's parent, the item's root, and not under the button itself. The
        // text can therefore stay visible while the button's object is switched off, and its
        // layout rectangle is relative to the item.
        Eng::Text& capped = CreateLayoutText(m_Engine, widgets.AdItem.BuyButton.Get()->GetGameObject().GetTransform().Parent()->GetGameObject(),
                                             "Capped", m_Layout.AdCappedText, "Come back in");
        // The text is a later sibling of the button, so as a raycast target it would take the taps
        // wherever the two overlap.
        capped.SetRaycastTarget(false);
        widgets.AdCappedGroup = &capped.GetGameObject();
        capped.GetGameObject().SetActive(false);
        // Starts at 1 because position 0 belongs to the advert item. The pack index is thus one
        // less than the position index: SpeedPacks[0] is the object "Speed1" at
        // SpeedItemPositions[1].
        for (std::size_t i = 1; i < SPEED_ITEMS; ++i) {
            widgets.SpeedPacks.push_back(Item(speed, "Speed" + std::to_string(i), m_Layout.SpeedItemPositions[i], false));
            SetIcon(widgets.SpeedPacks.back(), "SuperSpeedIcon");
        }

        // Built before the blessings popup, which needs its pointer. That would leave it beneath
        // the other popups, hence the move to last sibling further down.
        widgets.ConfirmPopup = BuildConfirmPopup(popups);
        widgets.ChestInfoPopup = BuildChestInfoPopup(popups);
        widgets.FreeRewardsPopup = BuildFreeRewardsPopup(popups);
        widgets.BlessingsPopup = BuildBlessingsPopup(popups, widgets.ConfirmPopup.Get());
        // The confirmation stands above the blessings popup that opens it.
        widgets.ConfirmPopup.Get()->GetGameObject().GetTransform().SetAsLastSibling();
        // The component is added last, when the struct is complete, because the move empties the
        // local one.
        return root.AddComponent<GUIStoreView>(std::move(widgets));
    }

private:
    // Items are built from one shared look, so a section's own sprite is put in afterwards. An
    // item without an icon is passed over.
    static void SetIcon(const GUIStoreView::ItemWidgets& item, const std::string& sprite)
    {
        if (Eng::Image* icon = item.Icon.Get())
            icon->SetSprite(sprite);
    }

    // Builds one item from the shared look, back to front: background, icon, title, buttons.
    // Without info, InfoButton keeps its default value, so code that handles items of both sorts
    // must test it before use.
    GUIStoreView::ItemWidgets Item(Eng::GameObject& parent, std::string name, Eng::Vector2 position, bool info)
    {
        const StoreItemLayout& look = m_Layout.Item;
        Eng::GameObject& root = CreateLayoutRect(m_Engine, parent, std::move(name), TopCentred(position, look.Size)).GetGameObject();
        GUIStoreView::ItemWidgets item;
        // Decorations are taken out of raycasts, so that they do not catch taps meant for a button
        // or for what lies behind.
        CreateLayoutImage(m_Engine, root, "Background", look.Background).SetRaycastTarget(false);
        Eng::Image& icon = CreateLayoutImage(m_Engine, root, "Icon", look.Icon);
        icon.SetRaycastTarget(false);
        item.Icon = &icon;
        Eng::Text& title = CreateLayoutText(m_Engine, root, "Title", look.Title);
        title.SetRaycastTarget(false);
        item.Title = &title;
        // The buy button's own caption serves as the price text; CreateLayoutButton hands it back
        // through its last argument.
        Eng::Text* price = nullptr;
        item.BuyButton = &CreateLayoutButton(m_Engine, root, "BuyButton", look.BuyButton, &price);
        item.Price = price;
        if (info)
            item.InfoButton = &CreateLayoutButton(m_Engine, root, "InfoButton", look.InfoButton);
        return item;
    }

    // Fills the free-rewards part of the store's widgets directly, while the boosters and the
    // blessings button go to a GUIBoostersView of their own, placed on the row object.
    void BuildTopRow(Eng::GameObject& root, GUIStoreView::Widgets& widgets)
    {
        Eng::GameObject& row = CreateLayoutRect(m_Engine, root, "TopRow", m_Layout.TopRow).GetGameObject();
        Eng::Text* freeText = nullptr;
        widgets.FreeRewardsButton = &CreateLayoutButton(m_Engine, row, "FreeRewardsButton", m_Layout.FreeRewardsButton, &freeText);
        widgets.FreeRewardsText = freeText;
        GUIBoostersView::Widgets boosters;
        // The layout's array sets the number of icons, and Read holds it to 2, giving "Booster0"
        // and "Booster1".
        for (std::size_t i = 0; i < m_Layout.BoosterIconPositions.size(); ++i) {
            ImageLayout look = m_Layout.BoosterIcon;
            look.Rect.Position = m_Layout.BoosterIconPositions[i];
            Eng::Image& icon = CreateLayoutImage(m_Engine, row, "Booster" + std::to_string(i), look);
            GUIBooster::Widgets parts;
            parts.Icon = &icon;
            // The icon is itself the button, so its raycast target is not switched off as it is on
            // the purely decorative icons.
            parts.Button = icon.GetGameObject().AddComponent<Eng::Button>();
            // A child of the icon, so its layout rectangle is relative to the icon and it moves
            // with it. It must let taps through to the button beneath.
            Eng::Text& time = CreateLayoutText(m_Engine, icon.GetGameObject(), "Time", m_Layout.BoosterTime);
            time.SetRaycastTarget(false);
            parts.Time = &time;
            boosters.Icons.push_back(icon.GetGameObject().AddComponent<GUIBooster>(std::move(parts)));
        }
        // Last in the row.
        boosters.BlessingsButton = &CreateLayoutButton(m_Engine, row, "BlessingsButton", m_Layout.BlessingsButton);
        widgets.BoostersView = row.AddComponent<GUIBoostersView>(std::move(boosters));
    }

    // The shared frame: dimmer, window of the given size, title and close button.
    struct Frame {
        // Covers the popups' parent and carries the group and the popup's own component.
        Eng::GameObject* Root = nullptr;
        // Parent of the popup's contents, whose layout positions are therefore relative to the
        // window.
        Eng::GameObject* Window = nullptr;
        Core::GUI::GUIGroup* Group = nullptr;
        // Holds the dimmer's button and then the close button. The popup receives both as its
        // CloseButtons and treats them as one list.
        std::vector<Eng::Ref<Eng::Button>> Close;
    };

    // Creates the parts the four popups have in common; the caller adds its contents to Window and
    // its component to Root, then calls Finish. The dimmer is made before the window so that it
    // lies behind it.
    Frame PopupFrame(Eng::GameObject& popups, std::string name, Eng::Vector2 size, const std::string& title)
    {
        Frame frame;
        Eng::RectTransform& rect = Eng::CreateUiObject(m_Engine, std::move(name), popups);
        rect.StretchToParent();
        frame.Root = &rect.GetGameObject();
        frame.Root->AddComponent<Eng::CanvasGroup>();
        frame.Group = frame.Root->AddComponent<Core::GUI::GUIGroup>();
        Eng::Image& dimmer = CreateLayoutImage(m_Engine, *frame.Root, "Dimmer", m_Layout.PopupFrame.Dimmer);
        // A tap beside the window closes it.
        frame.Close.emplace_back(dimmer.GetGameObject().AddComponent<Eng::Button>());
        // A copy, so that giving this popup its size leaves the shared frame look unchanged for
        // the next one.
        ImageLayout window = m_Layout.PopupFrame.Window;
        window.Rect.Size = size;
        // The window's raycast target is deliberately not switched off like those of the
        // decorations. If the window let taps through, a tap inside it would reach the dimmer and
        // close the popup.
        frame.Window = &CreateLayoutImage(m_Engine, *frame.Root, "Window", window).GetGameObject();
        CreateLayoutText(m_Engine, *frame.Window, "Title", m_Layout.PopupFrame.Title, title).SetRaycastTarget(false);
        frame.Close.emplace_back(&CreateLayoutButton(m_Engine, *frame.Window, "CloseButton", m_Layout.PopupFrame.CloseButton));
        return frame;
    }

    // The last step for each popup, once its component exists: it connects the component to the
    // group and the window, then returns the same pointer. It is a template so that the caller
    // gets its own popup type back; the type must have SetGroup and SetWindowTransform.
    template <class Popup>
    Popup* Finish(const Frame& frame, Popup* popup)
    {
        popup->SetGroup(frame.Group);
        popup->SetWindowTransform(&frame.Window->GetTransform());
        // The group is initialised before it is hidden, and both happen during the build, so the
        // popup starts closed.
        frame.Group->InitializeGroup(false);
        frame.Group->HideGroupImmediately();
        return popup;
    }

    // A single confirmation popup is made and shared: the store view and both blessing panels
    // receive this same instance.
    GUIConfirmPurchasePopup* BuildConfirmPopup(Eng::GameObject& popups)
    {
        Frame frame = PopupFrame(popups, "ConfirmPurchasePopup", m_Layout.ConfirmWindowSize, "Confirm Purchase");
        GUIConfirmPurchasePopup::Widgets widgets;
        Eng::Text& label = CreateLayoutText(m_Engine, *frame.Window, "Label", m_Layout.ConfirmLabel);
        label.SetRaycastTarget(false);
        widgets.Label = &label;
        Eng::Image& icon = CreateLayoutImage(m_Engine, *frame.Window, "Icon", m_Layout.ConfirmIcon);
        icon.SetRaycastTarget(false);
        widgets.Icon = &icon;
        // The popup takes the icon's size as one number, the layout's width: an icon of 120 by 120
        // gives 120.
        widgets.IconSize = m_Layout.ConfirmIcon.Rect.Size.x;
        Eng::Text* price = nullptr;
        widgets.BuyButton = &CreateLayoutButton(m_Engine, *frame.Window, "BuyButton", m_Layout.ConfirmBuyButton, &price);
        widgets.Price = price;
        widgets.CloseButtons = frame.Close;
        return Finish(frame, frame.Root->AddComponent<GUIConfirmPurchasePopup>(std::move(widgets)));
    }

    // The frame gets an empty heading here, because the heading is one of the widgets the popup
    // itself holds and can set.
    GUIChestInfoPopup* BuildChestInfoPopup(Eng::GameObject& popups)
    {
        Frame frame = PopupFrame(popups, "ChestInfoPopup", m_Layout.ChestInfoWindowSize, "");
        GUIChestInfoPopup::Widgets widgets;
        // Finds the heading PopupFrame made, by name. The name here must stay the same as the one
        // given there, since the result is used without a null check.
        widgets.Title = frame.Window->GetTransform().Find("Title")->GetGameObject().GetComponent<Eng::Text>();
        Eng::Image& icon = CreateLayoutImage(m_Engine, *frame.Window, "Icon", m_Layout.ChestInfoIcon);
        icon.SetRaycastTarget(false);
        widgets.Icon = &icon;
        Eng::Text& contents = CreateLayoutText(m_Engine, *frame.Window, "Contents", m_Layout.ChestInfoContents);
        contents.SetRaycastTarget(false);
        widgets.Contents = &contents;
        widgets.CloseButtons = frame.Close;
        return Finish(frame, frame.Root->AddComponent<GUIChestInfoPopup>(std::move(widgets)));
    }

    GUIFreeRewardsPopup* BuildFreeRewardsPopup(Eng::GameObject& popups)
    {
        Frame frame = PopupFrame(popups, "FreeRewardsPopup", m_Layout.FreeRewardsWindowSize, "Free Rewards");
        GUIFreeRewardsPopup::Widgets widgets;
        // The rewards hang under one object, so they can be shown or hidden together. It fills the
        // window, so the reward positions count from the window's top centre.
        Eng::GameObject& group = Eng::CreateUiObject(m_Engine, "Rewards", *frame.Window).GetGameObject();
        group.GetComponent<Eng::RectTransform>()->StretchToParent();
        widgets.RewardsGroup = &group;
        const StoreItemLayout& look = m_Layout.FreeReward;
        // Runs over the popup's own slots, not over the layout's array, so there must be at least
        // as many positions as slots.
        for (std::size_t i = 0; i < widgets.Rewards.size(); ++i) {
            Eng::GameObject& root =
                CreateLayoutRect(m_Engine, group, "Reward" + std::to_string(i), TopCentred(m_Layout.FreeRewardPositions[i], look.Size))
                    .GetGameObject();
            GUIFreeRewardsPopup::RewardWidgets& view = widgets.Rewards[i];
            view.Root = &root;
            CreateLayoutImage(m_Engine, root, "Background", look.Background).SetRaycastTarget(false);
            // The icon and text are kept apart from the background, the claimed mark and the
            // shadow, so they can be switched off without touching those.
            Eng::GameObject& content = Eng::CreateUiObject(m_Engine, "Content", root).GetGameObject();
            content.GetComponent<Eng::RectTransform>()->StretchToParent();
            view.Content = &content;
            Eng::Image& icon = CreateLayoutImage(m_Engine, content, "Icon", look.Icon);
            icon.SetRaycastTarget(false);
            view.Icon = &icon;
            Eng::Text& text = CreateLayoutText(m_Engine, content, "Text", look.Title);
            text.SetRaycastTarget(false);
            view.Text = &text;
            // The claimed mark and then the shadow are created after the content, so both are
            // drawn over it, with the shadow on top.
            Eng::Image& claimed = CreateLayoutImage(m_Engine, root, "Claimed", m_Layout.FreeRewardClaimed);
            claimed.SetRaycastTarget(false);
            view.ClaimedMark = &claimed.GetGameObject();
            Eng::Image& shadow = CreateLayoutImage(m_Engine, root, "Shadow", m_Layout.FreeRewardShadow);
            shadow.SetRaycastTarget(false);
            view.Shadow = &shadow;
        }
        widgets.ClaimButton = &CreateLayoutButton(m_Engine, *frame.Window, "ClaimButton", m_Layout.FreeRewardsClaimButton);
        // One text object fills two roles: its object is the group to show or hide, and its text
        // is the time. Showing the group therefore shows the time as well.
        Eng::Text& comeBack = CreateLayoutText(m_Engine, *frame.Window, "ComeBack", m_Layout.FreeRewardsComeBack);
        comeBack.SetRaycastTarget(false);
        widgets.ComeBackGroup = &comeBack.GetGameObject();
        widgets.ComeBackTime = &comeBack;
        comeBack.GetGameObject().SetActive(false);
        widgets.CloseButtons = frame.Close;
        return Finish(frame, frame.Root->AddComponent<GUIFreeRewardsPopup>(std::move(widgets)));
    }

    // Builds one blessing panel with its advert, gem and free buttons. Both panels come from the
    // same looks and differ here just in name and position.
    GUIBlessing* Blessing(Eng::GameObject& window, std::string name, Eng::Vector2 position, GUIConfirmPurchasePopup* confirm)
    {
        Eng::GameObject& root =
            CreateLayoutRect(m_Engine, window, std::move(name), TopCentred(position, m_Layout.BlessingPanelSize)).GetGameObject();
        GUIBlessing::Widgets widgets;
        CreateLayoutImage(m_Engine, root, "Background", m_Layout.BlessingBackground).SetRaycastTarget(false);
        // Created between the background and the icon, so it frames the panel without covering its
        // contents.
        Eng::Image& active = CreateLayoutImage(m_Engine, root, "ActiveFrame", m_Layout.BlessingActiveFrame);
        active.SetRaycastTarget(false);
        widgets.ActiveFrame = &active.GetGameObject();
        Eng::Image& icon = CreateLayoutImage(m_Engine, root, "Icon", m_Layout.BlessingIcon);
        icon.SetRaycastTarget(false);
        widgets.Icon = &icon;
        const auto text = [&](const char* textName, const TextLayout& look) {
            Eng::Text& made = CreateLayoutText(m_Engine, root, textName, look);
            made.SetRaycastTarget(false);
            return Eng::Ref<Eng::Text>(&made);
        };
        widgets.Title = text("Title", m_Layout.BlessingTitle);
        widgets.Description = text("Description", m_Layout.BlessingDescription);
        widgets.RemainingTime = text("Remaining", m_Layout.BlessingRemaining);
        Eng::Text* adTime = nullptr;
        Eng::Button& ad = CreateLayoutButton(m_Engine, root, "AdButton", m_Layout.BlessingAdButton, &adTime);
        widgets.AdButton = &ad;
        widgets.AdTimeText = adTime;
        // The cap texts are children of the advert button, so they vanish with it, unlike the
        // store's own advert item, where the text stands beside the button.
        Eng::Text& cap = CreateLayoutText(m_Engine, ad.GetGameObject(), "Cap", m_Layout.BlessingCapText);
        cap.SetRaycastTarget(false);
        widgets.CapText = &cap;
        widgets.AdInfoGroup = &cap.GetGameObject();
        // Uses the same look as the cap text and so lies in exactly the same place. The two must
        // not be visible together, which is why this one starts hidden.
        Eng::Text& cappedTime = CreateLayoutText(m_Engine, ad.GetGameObject(), "CappedTime", m_Layout.BlessingCapText);
        cappedTime.SetRaycastTarget(false);
        widgets.CappedTime = &cappedTime;
        widgets.CappedGroup = &cappedTime.GetGameObject();
        cappedTime.GetGameObject().SetActive(false);
        Eng::Text* gemTime = nullptr;
        Eng::Button& gem = CreateLayoutButton(m_Engine, root, "GemButton", m_Layout.BlessingGemButton, &gemTime);
        widgets.GemButton = &gem;
        widgets.GemTimeText = gemTime;
        // This button carries two texts: its caption gives the time, so the price needs a text of
        // its own. On a store item the caption is the price.
        Eng::Text& price = CreateLayoutText(m_Engine, gem.GetGameObject(), "Price", m_Layout.BlessingGemPrice);
        price.SetRaycastTarget(false);
        widgets.GemPriceText = &price;
        // Starts hidden, so the panel first stands with its advert and gem buttons.
        Eng::Button& free = CreateLayoutButton(m_Engine, root, "FreeButton", m_Layout.BlessingFreeButton);
        free.GetGameObject().SetActive(false);
        widgets.FreeButton = &free;
        widgets.ConfirmPopup = confirm;
        return root.AddComponent<GUIBlessing>(std::move(widgets));
    }

    GUIBlessingsPopup* BuildBlessingsPopup(Eng::GameObject& popups, GUIConfirmPurchasePopup* confirm)
    {
        Frame frame = PopupFrame(popups, "BlessingsPopup", m_Layout.BlessingsWindowSize, "Blessings");
        GUIBlessingsPopup::Widgets widgets;
        // The order of the layout's positions decides the places: entry 0 is the ExpBlessing
        // panel, entry 1 the DmgBlessing panel.
        widgets.ExpBlessing = Blessing(*frame.Window, "ExpBlessing", m_Layout.BlessingPanelPositions[0], confirm);
        widgets.DmgBlessing = Blessing(*frame.Window, "DmgBlessing", m_Layout.BlessingPanelPositions[1], confirm);
        widgets.CloseButtons = frame.Close;
        return Finish(frame, frame.Root->AddComponent<GUIBlessingsPopup>(std::move(widgets)));
    }

    // Both are references, so the engine and the layout must outlive the builder, which is a
    // temporary in BuildStoreView.
    Eng::Engine& m_Engine;
    const StoreViewLayout& m_Layout;
};

} // namespace

// The strings are the field names in the layout file and must match it. A new position array that
// the builder indexes needs its length checked here too.
void Read(Eng::ContentReader& reader, StoreViewLayout& layout)
{
    reader.Required("TopRow", layout.TopRow, ReadRect);
    reader.Required("FreeRewardsButton", layout.FreeRewardsButton, ReadButton);
    reader.Required("BlessingsButton", layout.BlessingsButton, ReadButton);
    reader.Required("BoosterIcon", layout.BoosterIcon, ReadImage);
    reader.Required("BoosterTime", layout.BoosterTime, ReadText);
    ReadPositions(reader.Field("BoosterIconPositions"), layout.BoosterIconPositions, 2);
    reader.Required("SectionTitle", layout.SectionTitle, ReadText);
    // The headings take everything but their height from SectionTitle, so a single number each is
    // enough.
    reader.Required("ChestsTitleY", layout.ChestsTitleY);
    reader.Required("GoldTitleY", layout.GoldTitleY);
    reader.Required("SuperSpeedTitleY", layout.SuperSpeedTitleY);
    reader.Required("Item", layout.Item, ReadItem);
    ReadPositions(reader.Field("ChestItemPositions"), layout.ChestItemPositions, CHEST_ITEMS);
    ReadPositions(reader.Field("GoldItemPositions"), layout.GoldItemPositions, GOLD_ITEMS);
    ReadPositions(reader.Field("SpeedItemPositions"), layout.SpeedItemPositions, SPEED_ITEMS);
    reader.Required("AdCappedText", layout.AdCappedText, ReadText);
    reader.Required("PopupFrame", layout.PopupFrame, ReadFrame);
    ReadVector(reader.Field("ConfirmWindowSize"), layout.ConfirmWindowSize);
    reader.Required("ConfirmLabel", layout.ConfirmLabel, ReadText);
    reader.Required("ConfirmIcon", layout.ConfirmIcon, ReadImage);
    reader.Required("ConfirmBuyButton", layout.ConfirmBuyButton, ReadButton);
    ReadVector(reader.Field("ChestInfoWindowSize"), layout.ChestInfoWindowSize);
    reader.Required("ChestInfoIcon", layout.ChestInfoIcon, ReadImage);
    reader.Required("ChestInfoContents", layout.ChestInfoContents, ReadText);
    ReadVector(reader.Field("FreeRewardsWindowSize"), layout.FreeRewardsWindowSize);
    reader.Required("FreeReward", layout.FreeReward, ReadItem);
    reader.Required("FreeRewardClaimed", layout.FreeRewardClaimed, ReadImage);
    reader.Required("FreeRewardShadow", layout.FreeRewardShadow, ReadImage);
    // Must not fall below the number of reward slots in GUIFreeRewardsPopup::Widgets, because the
    // builder loops over the slots.
    ReadPositions(reader.Field("FreeRewardPositions"), layout.FreeRewardPositions, 6);
    reader.Required("FreeRewardsClaimButton", layout.FreeRewardsClaimButton, ReadButton);
    reader.Required("FreeRewardsComeBack", layout.FreeRewardsComeBack, ReadText);
    ReadVector(reader.Field("BlessingsWindowSize"), layout.BlessingsWindowSize);
    ReadVector(reader.Field("BlessingPanelSize"), layout.BlessingPanelSize);
    ReadPositions(reader.Field("BlessingPanelPositions"), layout.BlessingPanelPositions, 2);
    reader.Required("BlessingBackground", layout.BlessingBackground, ReadImage);
    reader.Required("BlessingActiveFrame", layout.BlessingActiveFrame, ReadImage);
    reader.Required("BlessingIcon", layout.BlessingIcon, ReadImage);
    reader.Required("BlessingTitle", layout.BlessingTitle, ReadText);
    reader.Required("BlessingDescription", layout.BlessingDescription, ReadText);
    reader.Required("BlessingRemaining", layout.BlessingRemaining, ReadText);
    reader.Required("BlessingAdButton", layout.BlessingAdButton, ReadButton);
    reader.Required("BlessingCapText", layout.BlessingCapText, ReadText);
    reader.Required("BlessingGemButton", layout.BlessingGemButton, ReadButton);
    reader.Required("BlessingGemPrice", layout.BlessingGemPrice, ReadText);
    reader.Required("BlessingFreeButton", layout.BlessingFreeButton, ReadButton);
}

// Passes on the string from LoadContentFileInto unchanged. It belongs before BuildStoreView, which
// relies on a layout that has been read in full.
std::string LoadStoreViewLayout(const std::filesystem::path& contentDir, StoreViewLayout& layout)
{
    return Eng::LoadContentFileInto(contentDir, STORE_VIEW_LAYOUT_FILE, layout);
}

// The returned component sits on the new "Store" object under view. InitializeStoreView is not
// called here and is left to the caller.
GUIStoreView* BuildStoreView(Eng::Engine& engine, Eng::GameObject& view, Eng::GameObject& popups,
                             const StoreViewLayout& layout)
{
    return Builder(engine, layout).Build(view, popups);
}

} // namespace Kav::Metagame::GUI
