/*
 * Turns a loaded layout into the widget trees of the chapter views. BuildChapterViews makes a
 * short-lived Builder, whose Build runs one method per view, the popups first because the progress
 * info is handed one of them. Each of these methods creates objects from the parent down through
 * small shared helpers, collects the widgets its view works with in a Widgets struct, and adds the
 * view component with that struct last. The popups share PopupFrame before their own content and
 * FinishPopup after it. Widgets with fixed content, such as captions and titles, are created but
 * not collected.
 */
#include "ui/chapters/ChapterViewsBuilder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "ui/chapters/GUIChapterBasicInfo.h"
#include "ui/chapters/GUIChapterProgressInfo.h"
#include "ui/chapters/GUIChapterReward.h"
#include "ui/chapters/GUIChapterSelectionView.h"
#include "ui/chapters/GUILevelUnlockedPopup.h"
#include "ui/chapters/GUISwipeArea.h"
#include "ui/core/GUIGroup.h"
#include "ui/superspeed/GUISuperSpeedPopup.h"
#include "ui/superspeed/GUISuperSpeedUnlockedPopup.h"

#include <string>

namespace Kav::Metagame::GUI {

namespace {

using Gameplay::GUI::ButtonLayout;
using Gameplay::GUI::CreateLayoutImage;
using Gameplay::GUI::CreateLayoutRect;
using Gameplay::GUI::CreateLayoutText;
using Gameplay::GUI::ImageLayout;
using Gameplay::GUI::TextLayout;
using Gameplay::GUI::WidgetRect;

// Keeps the engine and the layout so that the helpers need only a parent, a name and a piece of
// layout. Both are held by reference, so a Builder must not outlive either.
class Builder {
public:
    Builder(Eng::Engine& engine, const ChapterViewsLayout& layout) : m_Engine(engine), m_Layout(layout) {}

    ChapterViews Build(Eng::GameObject& playView, Eng::GameObject& chapterSelection, Eng::GameObject& popups)
    {
        ChapterViews views;
        views.LevelUnlockedPopup = BuildLevelUnlockedPopup(popups);
        views.SuperSpeedPopup = BuildSuperSpeedPopup(popups);
        views.SuperSpeedUnlockedPopup = BuildSuperSpeedUnlockedPopup(popups);
        // Needs the popup built above: moved before that step, the Ref would still be empty and
        // the progress info would have no popup to open.
        views.ProgressInfo = BuildProgressInfo(playView, views.LevelUnlockedPopup.Get());
        views.SelectionView = BuildSelectionView(chapterSelection);
        return views;
    }

private:
    // Creates a layout image and decides whether it takes touches. The default is no, so that an
    // icon or label strip does not catch a tap meant for the button it lies on.
    Eng::Image& Image(Eng::GameObject& parent, std::string name, const ImageLayout& layout, bool takesTouches = false)
    {
        Eng::Image& image = CreateLayoutImage(m_Engine, parent, std::move(name), layout);
        image.SetRaycastTarget(takesTouches);
        return image;
    }

    // A text takes no touches, since a label inside a button would otherwise stand between the
    // finger and the button's own image. Texts whose words are set later are created with the
    // default empty string.
    Eng::Text& Text(Eng::GameObject& parent, std::string name, const TextLayout& layout, std::string text = {})
    {
        Eng::Text& label = CreateLayoutText(m_Engine, parent, std::move(name), layout, std::move(text));
        label.SetRaycastTarget(false);
        return label;
    }

    // The button component sits on the same object as its image, so this image has to take
    // touches. Icons and texts of the button are added under that object by the callers.
    Eng::Button& Button(Eng::GameObject& parent, std::string name, const ImageLayout& layout)
    {
        Eng::Image& image = Image(parent, std::move(name), layout, true);
        return *image.GetGameObject().AddComponent<Eng::Button>();
    }

    // A button with its own text, both placed by the ButtonLayout. CreateLayoutButton reports the
    // text through a pointer, and a caller that means to change the words can receive it in label;
    // nullptr skips that.
    Eng::Button& LabelledButton(Eng::GameObject& parent, std::string name, const ButtonLayout& layout,
                                Eng::Ref<Eng::Text>* label = nullptr)
    {
        Eng::Text* text = nullptr;
        Eng::Button& button = Gameplay::GUI::CreateLayoutButton(m_Engine, parent, std::move(name), layout, &text);
        if (label)
            *label = text;
        return button;
    }

    // A unit shown and hidden as a whole; hidden from the start unless shown.
    Core::GUI::GUIGroup& Group(Eng::GameObject& object, bool shown)
    {
        // The group finds its canvas group when it is added.
        object.AddComponent<Eng::CanvasGroup>();
        auto* group = object.AddComponent<Core::GUI::GUIGroup>();
        group->InitializeGroup(false);
        if (!shown)
            group->HideGroupImmediately();
        return *group;
    }

    // A bare rectangle without an image, used as a parent so that its children are placed relative
    // to it and can be switched on and off together.
    Eng::GameObject& Rect(Eng::GameObject& parent, std::string name, const WidgetRect& layout)
    {
        return CreateLayoutRect(m_Engine, parent, std::move(name), layout).GetGameObject();
    }

    // Adds a card's contents to a background the caller has already made, because the play tab
    // uses a button there and the ring a plain image. It returns the widgets, and the caller adds
    // the GUIChapterBasicInfo component itself.
    GUIChapterBasicInfo::Widgets Card(Eng::GameObject& background, const ChapterCardLayout& layout)
    {
        GUIChapterBasicInfo::Widgets card;
        Eng::Image& label = Image(background, "Label", layout.Label);
        card.Label = &label;
        card.Name = &Text(label.GetGameObject(), "Name", layout.Name);
        // The number stands on the label with the name: both take the chapter's label text colour.
        card.Index = &Text(label.GetGameObject(), "Index", layout.Index);
        // The length hangs on the background and not on the label strip, so its rectangle is
        // measured within the whole card.
        card.Length = &Text(background, "Length", layout.Length);
        return card;
    }

    Eng::Ref<GUIChapterProgressInfo> BuildProgressInfo(Eng::GameObject& playView, GUILevelUnlockedPopup* popup)
    {
        const ChapterProgressInfoLayout& layout = m_Layout.ProgressInfo;
        Eng::GameObject& root = Rect(playView, "ChapterProgressInfo", layout.Rect);
        // The tab swipes start anywhere on the play view.
        root.AddComponent<GUISwipeArea>();
        GUIChapterProgressInfo::Widgets widgets;

        // One object is both button and card: the card component is added to the button's object
        // below, and the label strip and texts on it let touches through to the button.
        Eng::Button& selection = Button(root, "ChapterSelectionButton", layout.Card.Background);
        widgets.ChapterSelectionButton = &selection;
        // Card runs first, as an argument, so the label and texts exist by the time the component
        // is constructed.
        widgets.Card = selection.GetGameObject().AddComponent<GUIChapterBasicInfo>(
            Card(selection.GetGameObject(), layout.Card));

        Text(root, "BestLevelCaption", layout.BestLevelCaption, layout.BestLevelCaptionText);
        widgets.BestLevel = &Text(root, "BestLevel", layout.BestLevel);

        Eng::GameObject& rewardGroup = Rect(root, "RewardGroup", layout.RewardGroup);
        // The layout knows nothing of the player's rewards, so the group starts hidden and its
        // highlight inactive.
        widgets.RewardGroup = &Group(rewardGroup, false);
        // Created before the button so that it lies behind it.
        Eng::Image& highlight = Image(rewardGroup, "Highlight", layout.RewardHighlight);
        highlight.GetGameObject().SetActive(false);
        widgets.RewardHighlight = &highlight.GetGameObject();
        Eng::Button& reward = Button(rewardGroup, "RewardButton", layout.RewardButton);
        widgets.RewardButton = &reward;
        widgets.RewardIcon = &Image(reward.GetGameObject(), "Icon", layout.RewardIcon);
        widgets.RewardText = &Text(reward.GetGameObject(), "Text", layout.RewardText);

        widgets.LevelUnlockedPopup = popup;
        // The component gets both chest sprites because this one button stands for whichever
        // reward is next, an ordinary chest or the end chest.
        widgets.ChestSprite = m_Layout.ChestSprites.Chest;
        widgets.EndChestSprite = m_Layout.ChestSprites.EndChest;
        return root.AddComponent<GUIChapterProgressInfo>(std::move(widgets));
    }

    // Builds one reward button from the layout all of them share. The index runs from 0 to 2 and
    // also names the object, Reward0 to Reward2.
    Eng::Ref<GUIChapterReward> BuildReward(Eng::GameObject& parent, int index)
    {
        const ChapterRewardLayout& layout = m_Layout.ChapterSelection.Reward;
        WidgetRect rect = layout.Button.Rect;
        // The layout's rectangle is that of the middle button, and index - 1 counts the steps away
        // from it. With a spacing of 250 the three shift by -250, 0 and +250. The index is a
        // signed int so that the first step can be negative.
        rect.Position.x += static_cast<float>(index - 1) * m_Layout.ChapterSelection.RewardSpacing;
        // The root takes the button's place in the row and holds highlight and button as siblings,
        // so both move together.
        Eng::GameObject& root = Rect(parent, "Reward" + std::to_string(index), rect);

        GUIChapterReward::Widgets widgets;
        // The highlight glows behind the button.
        ImageLayout highlightLayout = layout.Highlight;
        Eng::Image& highlight = Image(root, "Highlight", highlightLayout);
        highlight.GetGameObject().SetActive(false);
        widgets.Highlight = &highlight.GetGameObject();
        ImageLayout buttonLayout = layout.Button;
        // The root already stands at the layout's position, so the copy's rectangle is replaced by
        // one relative to the root; kept as it was, it would apply the offset a second time.
        buttonLayout.Rect = WidgetRect{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
        Eng::Button& button = Button(root, "Button", buttonLayout);
        widgets.Button = &button;
        widgets.Chest = &Image(button.GetGameObject(), "Chest", layout.Chest);
        widgets.Level = &Text(button.GetGameObject(), "Level", layout.Level);
        Eng::Image& mark = Image(button.GetGameObject(), "ClaimedMark", layout.ClaimedMark);
        mark.GetGameObject().SetActive(false);
        // The component receives the objects of the mark and the highlight, not their images,
        // because it is the objects that are switched on and off. Both start inactive.
        widgets.ClaimedMark = &mark.GetGameObject();
        widgets.ChestSprite = m_Layout.ChestSprites.Chest;
        widgets.EndChestSprite = m_Layout.ChestSprites.EndChest;
        widgets.ClaimedChestColor = layout.ClaimedChestColor;
        return root.AddComponent<GUIChapterReward>(std::move(widgets));
    }

    Eng::Ref<GUIChapterSelectionView> BuildSelectionView(Eng::GameObject& chapterSelection)
    {
        const ChapterSelectionLayout& layout = m_Layout.ChapterSelection;
        // The view fills its parent, so the layout has no rectangle for this root, unlike the
        // progress info.
        Eng::RectTransform& rootRect = Eng::CreateUiObject(m_Engine, "ChapterSelectionView", chapterSelection);
        rootRect.StretchToParent();
        Eng::GameObject& root = rootRect.GetGameObject();
        // A swipe turns the book's page wherever it starts.
        root.AddComponent<GUISwipeArea>();
        GUIChapterSelectionView::Widgets widgets;

        Eng::GameObject& ring = Rect(root, "Ring", layout.Ring.Rect);
        // The number of cards comes from the Widgets array, as does the number of rewards below.
        // The cards are all created with the same rectangle, one on top of the other; the offsets
        // passed in Ring are what spreads them.
        for (std::size_t i = 0; i < widgets.Cards.size(); ++i) {
            Eng::Image& card = Image(ring, "Card" + std::to_string(i), layout.Ring.Card.Background);
            Eng::GameObject& object = card.GetGameObject();
            // Covers the card with its label and texts, so that they can fade as one to the ring's
            // SideAlpha.
            object.AddComponent<Eng::CanvasGroup>();
            widgets.Cards[i] = object.AddComponent<GUIChapterBasicInfo>(Card(object, layout.Ring.Card));
        }
        // Filled by position, not by name. The order must match the view's Ring, and as all five
        // values are floats the compiler may not notice a swap.
        widgets.Ring = {layout.Ring.SideOffset, layout.Ring.SideScale, layout.Ring.SideAlpha,
                        layout.Ring.OffscreenOffset, layout.Ring.SwipeSeconds};

        widgets.Description = &Text(root, "Description", layout.Description);

        // The unlocked and locked groups are alternatives. This one stays active and the locked
        // one is switched off below, so a fresh tree shows only one of them.
        Eng::GameObject& unlocked = Rect(root, "Unlocked", layout.UnlockedGroup);
        widgets.UnlockedGroup = &unlocked;
        Text(unlocked, "Caption", layout.RewardsCaption, layout.RewardsCaptionText);
        for (std::size_t i = 0; i < widgets.Rewards.size(); ++i)
            widgets.Rewards[i] = BuildReward(unlocked, static_cast<int>(i));

        Eng::GameObject& locked = Rect(root, "Locked", layout.LockedGroup);
        locked.SetActive(false);
        widgets.LockedGroup = &locked;
        Image(locked, "LockIcon", layout.LockIcon);
        widgets.LockedText = &Text(locked, "Text", layout.LockedText);

        widgets.PreviousPageButton = &Button(root, "PreviousPage", layout.PreviousPageButton);
        widgets.NextPageButton = &Button(root, "NextPage", layout.NextPageButton);
        widgets.BackButton = &LabelledButton(root, "BackButton", layout.BackButton);
        return root.AddComponent<GUIChapterSelectionView>(std::move(widgets));
    }

    // A popup's object: full screen, with its canvas group and group (hidden), the backdrop that
    // closes it and the window frame that pops.
    struct Frame {
        // The three pointers own nothing and are used only while a popup is being built.
        // PopupFrame sets each from a reference, so the popup methods dereference them without a
        // check.
        Eng::GameObject* Root = nullptr;
        Eng::Button* Backdrop = nullptr;
        Eng::GameObject* Window = nullptr;
    };

    // The common start of the popups. Callers put their own content under Window, so that it pops
    // with the frame, and copy Backdrop into their widgets.
    Frame PopupFrame(Eng::GameObject& popups, std::string name, const PopupFrameLayout& layout)
    {
        Eng::RectTransform& rect = Eng::CreateUiObject(m_Engine, std::move(name), popups);
        rect.StretchToParent();
        Frame frame;
        frame.Root = &rect.GetGameObject();
        Group(*frame.Root, false);
        // Created before the window, which therefore lies over it: a tap reaches the backdrop only
        // outside the window.
        frame.Backdrop = &Button(*frame.Root, "Backdrop", layout.Backdrop);
        // The window takes the touches that would otherwise reach the backdrop and close it.
        frame.Window = &Image(*frame.Root, "Window", layout.Window, true).GetGameObject();
        Text(*frame.Window, "Title", layout.Title, layout.TitleText);
        return frame;
    }

    // The common end of the popups: adds the popup component to the root and tells it which
    // transform pops. Popup::Widgets cannot be deduced from an argument, so each call has to name
    // the popup type.
    template <class Popup>
    Popup* FinishPopup(const Frame& frame, typename Popup::Widgets widgets)
    {
        auto* popup = frame.Root->AddComponent<Popup>(std::move(widgets));
        popup->SetWindowTransform(&frame.Window->GetTransform());
        return popup;
    }

    Eng::Ref<GUILevelUnlockedPopup> BuildLevelUnlockedPopup(Eng::GameObject& popups)
    {
        const LevelUnlockedPopupLayout& layout = m_Layout.LevelUnlockedPopup;
        const Frame frame = PopupFrame(popups, "LevelUnlockedPopup", layout.Frame);
        GUILevelUnlockedPopup::Widgets widgets;
        widgets.Backdrop = frame.Backdrop;
        widgets.Icon = &Image(*frame.Window, "Icon", layout.Icon);
        widgets.Name = &Text(*frame.Window, "Name", layout.Name);
        widgets.CloseButton = &LabelledButton(*frame.Window, "CloseButton", layout.CloseButton);
        return FinishPopup<GUILevelUnlockedPopup>(frame, std::move(widgets));
    }

    Eng::Ref<GUISuperSpeedPopup> BuildSuperSpeedPopup(Eng::GameObject& popups)
    {
        const SuperSpeedPopupLayout& layout = m_Layout.SuperSpeedPopup;
        const Frame frame = PopupFrame(popups, "SuperSpeedPopup", layout.Frame);
        Eng::GameObject& window = *frame.Window;
        GUISuperSpeedPopup::Widgets widgets;
        widgets.Backdrop = frame.Backdrop;
        // A picture-only button, so Button is used here where the other two popups call
        // LabelledButton.
        widgets.CloseButton = &Button(window, "CloseButton", layout.CloseButton);
        // The count is a child of its icon, as are the gold and exp texts below, so each text is
        // placed relative to its icon and moves with it. Only the texts go into the widgets.
        Eng::Image& charge = Image(window, "ChargeIcon", layout.ChargeIcon);
        widgets.ChargeCount = &Text(charge.GetGameObject(), "Count", layout.ChargeCount);
        widgets.ChargeColor = layout.ChargeColor;
        widgets.NoChargeColor = layout.NoChargeColor;
        widgets.Info = &Text(window, "Info", layout.Info);
        Eng::Image& gold = Image(window, "GoldIcon", layout.GoldIcon);
        widgets.Gold = &Text(gold.GetGameObject(), "Text", layout.Gold);
        Eng::Image& exp = Image(window, "ExpIcon", layout.ExpIcon);
        widgets.Exp = &Text(exp.GetGameObject(), "Text", layout.Exp);
        Eng::Button& use = Button(window, "UseButton", layout.UseButton);
        widgets.UseButton = &use;
        widgets.UseLabel = &Text(use.GetGameObject(), "Label", layout.UseLabel);
        return FinishPopup<GUISuperSpeedPopup>(frame, std::move(widgets));
    }

    Eng::Ref<GUISuperSpeedUnlockedPopup> BuildSuperSpeedUnlockedPopup(Eng::GameObject& popups)
    {
        const SuperSpeedUnlockedPopupLayout& layout = m_Layout.SuperSpeedUnlockedPopup;
        const Frame frame = PopupFrame(popups, "SuperSpeedUnlockedPopup", layout.Frame);
        Eng::GameObject& window = *frame.Window;
        GUISuperSpeedUnlockedPopup::Widgets widgets;
        widgets.Backdrop = frame.Backdrop;
        Image(window, "Icon", layout.Icon);
        Eng::GameObject& info = Rect(window, "InfoGroup", layout.InfoGroup);
        // The info has a group of its own nested in the popup's, so that it can be shown
        // separately from the window.
        widgets.InfoGroup = &Group(info, false);
        Text(info, "Text", layout.InfoText, layout.InfoMessage);
        widgets.CloseButton = &LabelledButton(window, "CloseButton", layout.CloseButton);
        // The component is added before the root is switched off. The other two popups are left
        // hidden through their group alone; this one is made inactive as well.
        auto* popup = FinishPopup<GUISuperSpeedUnlockedPopup>(frame, std::move(widgets));
        // Inactive while closed.
        frame.Root->SetActive(false);
        return popup;
    }

    Eng::Engine& m_Engine;
    const ChapterViewsLayout& m_Layout;
};

} // namespace

ChapterViews BuildChapterViews(Eng::Engine& engine, Eng::GameObject& playView, Eng::GameObject& chapterSelection,
                               Eng::GameObject& popups, const ChapterViewsLayout& layout)
{
    // The temporary Builder lives until this statement ends, which covers the whole build, and the
    // returned ChapterViews keeps no reference to it.
    return Builder(engine, layout).Build(playView, chapterSelection, popups);
}

} // namespace Kav::Metagame::GUI
