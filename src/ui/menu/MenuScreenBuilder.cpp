/*
 * Creates the menu's object tree from a layout and hands the manager references to the parts it
 * drives. A short-lived Builder does the work: Build creates the canvas, and its helper methods
 * each add one region and enter their parts in a shared Widgets value. The containers come first,
 * because the store, chapter, card, quest, settings and equipment screens are then built inside
 * them. The manager is added last, when Widgets is complete, and is what the caller gets back.
 */
#include "ui/menu/MenuScreenBuilder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "ui/cards/CardViewBuilder.h"
#include "ui/cards/GUICardView.h"
#include "ui/chapters/ChapterViewsBuilder.h"
#include "ui/chapters/GUIChapterProgressInfo.h"
#include "ui/chapters/GUIChapterSelectionView.h"
#include "ui/chapters/GUILevelUnlockedPopup.h"
#include "ui/core/GUIFloatingText.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIScreenTransition.h"
#include "ui/layout/WidgetLayout.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/menu/GUIMenuPanelButton.h"
#include "ui/menu/MenuScreenLayout.h"
#include "metagame/state/PersistantData.h"
#include "ui/equipment/EquipmentViewBuilder.h"
#include "ui/equipment/GUIEquipmentView.h"
#include "ui/rewards/GUIRewardPopup.h"
#include "ui/rewards/RewardPopupBuilder.h"
#include "ui/store/GUIStoreView.h"
#include "ui/superspeed/GUISuperSpeedPopup.h"
#include "ui/superspeed/GUISuperSpeedUnlockedPopup.h"
#include "ui/upgrades/GUIUpgradesView.h"
#include "ui/upgrades/UpgradePanelBuilder.h"

#include <string>

namespace Kav::Metagame::GUI {

namespace {

using Gameplay::GUI::CreateLayoutImage;
using Gameplay::GUI::CreateLayoutRect;
using Gameplay::GUI::CreateLayoutText;
using Gameplay::GUI::WidgetRect;

// An entry's position is the value of its e_MenuViews, and the same position picks the tab's
// layout in Tabs and its slot in PanelButtons. A new or moved view needs the enum, both name
// tables and the layout's tabs changed together, or a tab gets another view's icon and label.
constexpr const char* TAB_OBJECT_NAMES[MENU_VIEW_COUNT] = {"StoreTab", "CardsTab", "PlayTab", "UpgradesTab",
                                                            "EquipmentTab"};
// In the same order as the tab names. The last view, named for equipment here, is the one the code
// reaches as e_MenuViews::Locked.
constexpr const char* VIEW_OBJECT_NAMES[MENU_VIEW_COUNT] = {"StoreView", "CardsView", "PlayView", "UpgradesView",
                                                             "EquipmentView"};

// Turns a view into its place in the per-view arrays. Nothing checks the range, so the value must
// lie between 0 and MENU_VIEW_COUNT - 1.
std::size_t Index(e_MenuViews view) { return static_cast<std::size_t>(view); }

// Holds the engine and the layouts for one build. The layouts are kept by reference and pointer,
// not copied, so they must outlive the object; BuildMenuScreen ensures that by using it as a
// temporary. The Build methods return nothing and instead fill in their share of the Widgets
// passed along.
class Builder {
public:
    Builder(Eng::Engine& engine, const MenuScreenLayout& layout, const Gameplay::GUI::UpgradePanelLayout* upgrades)
        : m_Engine(engine), m_Layout(layout), m_UpgradePanel(upgrades)
    {
    }

    // Works in three stages: the regions and containers under the canvas, then the screens that
    // are built into them, then the manager. Each call creates a new canvas, so it is meant to run
    // once for a menu scene.
    GUIMenuManager* Build()
    {
        Eng::Canvas& canvas = Eng::CreateCanvasObject(m_Engine, MENU_SCREEN_OBJECT_NAME);
        canvas.SetReferenceResolution(m_Layout.FitSize);
        canvas.SetMatch(Eng::e_CanvasMatch::Fit);
        Eng::GameObject& root = canvas.GetGameObject();
        GUIMenuManager::Widgets widgets;
        // Must come before the screens below, which dereference the view groups, PlayViewGroup and
        // ChapterSelectionInfoGroup that it fills in. StatusBarGroup, set by BuildStatusBar, is
        // needed in the same way by the settings popup.
        BuildViews(root, widgets);
        Eng::GameObject& chapterSelection = Group(root, "ChapterSelection");
        widgets.ChapterSelectionGroup = chapterSelection.GetComponent<Core::GUI::GUIGroup>();
        BuildStatusBar(root, widgets);
        BuildBottomBar(root, widgets);

        // One container for all the popups: the builders below receive it beside the view they
        // belong to, so that their popups are not children of a tab view and do not depend on that
        // view being shown.
        Eng::RectTransform& popups = Eng::CreateUiObject(m_Engine, "Popups", root);
        popups.StretchToParent();
        widgets.PopupsTransform = &popups;
        Eng::RectTransform& texts = Eng::CreateUiObject(m_Engine, "FloatingTexts", root);
        texts.StretchToParent();
        widgets.FloatingTextsTransform = &texts;
        BuildSkipTutorialButton(root, widgets);
        BuildLoadingBar(root, widgets);

        // The template stays out of sight; the pool copies it under its container.
        Eng::RectTransform& templates = Eng::CreateUiObject(m_Engine, "Templates", root);
        templates.GetGameObject().SetActive(false);
        Core::GUI::GUIFloatingText& text =
            Core::GUI::GUIFloatingText::Create(m_Engine, "FloatingText", &templates.GetTransform());
        Place(*text.GetGameObject().GetComponent<Eng::RectTransform>(), m_Layout.FloatingText);
        widgets.FloatingTextTemplate = &text;

        // Created after the views, the bars, the popup container and the loading bar, which puts
        // it on top of them. As built it takes no presses, neither by its image nor through its
        // canvas group, so what lies below stays usable.
        Eng::Image& cover = Image(root, "ScreenTransition", m_Layout.ScreenTransition);
        cover.SetRaycastTarget(false);
        cover.GetGameObject().AddComponent<Eng::CanvasGroup>()->SetBlocksRaycasts(false);
        widgets.ScreenTransition = cover.GetGameObject().AddComponent<Core::GUI::GUIScreenTransition>();

        // The colleagues' screens go into the play view, the book group and the popup container.
        widgets.RewardPopup = BuildRewardPopup(m_Engine, popups.GetGameObject(), m_Layout.RewardPopup);
        // The same test as in BuildViews, and the two must agree: with a store layout the view has
        // only its title so far and the store screen is added here; without one the view already
        // has its message and figures, and StoreView stays unset.
        if (m_Layout.StoreView)
            widgets.StoreView = BuildStoreView(m_Engine, widgets.ViewGroups[Index(e_MenuViews::Store)]->GetGameObject(),
                                               popups.GetGameObject(), *m_Layout.StoreView);
        // The empty slot that BuildPlayView made in the play view. The chapter views are spread
        // over three parents: this slot, the book group and the popup container.
        Eng::GameObject& chapterInfo = widgets.ChapterSelectionInfoGroup->GetGameObject();
        ChapterViews chapters =
            BuildChapterViews(m_Engine, chapterInfo, chapterSelection, popups.GetGameObject(), m_Layout.ChapterViews);
        widgets.ChapterProgressInfo = chapters.ProgressInfo;
        widgets.ChapterSelectionView = chapters.SelectionView;
        widgets.LevelUnlockedPopup = chapters.LevelUnlockedPopup;
        widgets.SuperSpeedPopup = chapters.SuperSpeedPopup;
        widgets.SuperSpeedUnlockedPopup = chapters.SuperSpeedUnlockedPopup;
        widgets.CardView = &Cards::BuildCardView(m_Engine, widgets.ViewGroups[Index(e_MenuViews::Cards)]->GetGameObject(),
                                                 popups.GetGameObject(), m_Layout.CardView);

        // Needs the play view, the popup container and the floating-text container, so it can run
        // only after all three exist.
        QuestsUi quests = BuildQuestsUi(m_Engine, widgets.PlayViewGroup->GetGameObject(), popups.GetGameObject(),
                                        texts.GetGameObject(), m_Layout.QuestsPopup);
        widgets.QuestsButton = quests.QuestsButton;
        widgets.QuestsNewInfoGroup = quests.BadgeGroup;
        widgets.QuestsNewInfoText = quests.BadgeText;
        widgets.QuestsPopup = quests.Popup;
        widgets.QuestCompletedPopup = quests.CompletedPopup;
        SettingsPopupParts settings =
            BuildSettingsPopup(m_Engine, widgets.StatusBarGroup->GetGameObject(), popups.GetGameObject(),
                               m_Layout.SettingsPopup);
        widgets.SettingsPopup = settings.Popup;
        widgets.SettingsButton = settings.OpenButton;
        widgets.SaveConflictPopup = BuildSaveConflictPopup(m_Engine, popups.GetGameObject(), root, m_Layout.SaveConflictPopup);

        // The equipment tab keeps its locked words unless the switch is on.
        Eng::GameObject& equipment = widgets.ViewGroups[Index(e_MenuViews::Locked)]->GetGameObject();
        // The switch is read once, during the build. Changing it later does not alter this screen;
        // the menu has to be built again. While it is off, EquipmentView stays unset.
        if (PersistantData::EquipmentUnlocked)
            widgets.EquipmentView = BuildEquipmentView(m_Engine, equipment, popups.GetGameObject(), m_Layout.EquipmentView);
        else
            MessageView(equipment, m_Layout.Equipment);

        widgets.RarityTextColors = m_Layout.RarityTextColors;
        widgets.RarityBackgroundColors = m_Layout.RarityBackgroundColors;
        // Added last because the widgets are moved into the manager here: anything entered in the
        // local value afterwards would not reach it.
        return root.AddComponent<GUIMenuManager>(std::move(widgets));
    }

private:
    // Applies a layout rectangle. The size is relative to the area between the anchors: with both
    // anchors at one point it is the width and height themselves, while with anchors from 0 to 1 a
    // size of 0 fills the parent.
    static void Place(Eng::RectTransform& rect, const WidgetRect& layout)
    {
        rect.SetAnchors(layout.AnchorMin, layout.AnchorMax);
        rect.SetPivot(layout.Pivot);
        rect.SetSizeDelta(layout.Size);
        rect.SetAnchoredPosition(layout.Position);
    }

    // A group over its parent's whole rectangle, or over the given one.
    Eng::GameObject& Group(Eng::GameObject& parent, std::string name, const WidgetRect* layout = nullptr)
    {
        Eng::RectTransform& rect = Eng::CreateUiObject(m_Engine, std::move(name), parent);
        if (layout)
            Place(rect, *layout);
        else
            rect.StretchToParent();
        Eng::GameObject& object = rect.GetGameObject();
        // The group finds its canvas group when it is added.
        object.AddComponent<Eng::CanvasGroup>();
        object.AddComponent<Core::GUI::GUIGroup>();
        return object;
    }

    Eng::Image& Image(Eng::GameObject& parent, std::string name, const Gameplay::GUI::ImageLayout& layout)
    {
        return CreateLayoutImage(m_Engine, parent, std::move(name), layout);
    }

    // Creates a label that takes no presses, so that one lying on a button does not get in its
    // way. CounterButton switches this back on for its figure.
    Eng::Text& Text(Eng::GameObject& parent, std::string name, const Gameplay::GUI::TextLayout& layout,
                    std::string text = {})
    {
        Eng::Text& label = CreateLayoutText(m_Engine, parent, std::move(name), layout, std::move(text));
        label.SetRaycastTarget(false);
        return label;
    }

    Eng::Button& Button(Eng::GameObject& parent, std::string name, const Gameplay::GUI::ButtonLayout& layout)
    {
        return Gameplay::GUI::CreateLayoutButton(m_Engine, parent, std::move(name), layout);
    }

    // The counter's icon object; its figure is the child "Text".
    Eng::GameObject& Counter(Eng::GameObject& bar, std::string name, const StatusCounterLayout& layout,
                             Eng::Ref<Eng::Text>& text)
    {
        Eng::Image& icon = Image(bar, std::move(name), layout.Icon);
        // Presses are off for a plain counter, such as the gems; CounterButton turns them on for
        // the gold and super-speed ones.
        icon.SetRaycastTarget(false);
        text = &Text(icon.GetGameObject(), "Text", layout.Text);
        return icon.GetGameObject();
    }

    // A counter that opens its store section when pressed: the icon and its figure take the press.
    Eng::Button& CounterButton(Eng::GameObject& counter)
    {
        if (auto* icon = counter.GetComponent<Eng::Image>())
            icon->SetRaycastTarget(true);
        // Finds the figure by the child name that Counter gives it. The two names must stay the
        // same: if they differ, the lookup finds nothing and the figure silently stops taking
        // presses.
        if (Eng::Transform* figure = counter.GetTransform().Find("Text"))
            if (auto* text = figure->GetGameObject().GetComponent<Eng::Text>())
                text->SetRaycastTarget(true);
        return *counter.AddComponent<Eng::Button>();
    }

    void BuildStatusBar(Eng::GameObject& root, GUIMenuManager::Widgets& widgets)
    {
        Eng::GameObject& group = Group(root, "StatusBar");
        widgets.StatusBarGroup = group.GetComponent<Core::GUI::GUIGroup>();
        Eng::Image& bar = Image(group, "Background", m_Layout.StatusBar);
        Eng::GameObject& counters = bar.GetGameObject();
        Eng::GameObject& gold = Counter(counters, "Gold", m_Layout.Gold, widgets.StatusGoldText);
        widgets.GoldStatusBarButton = &CounterButton(gold);
        Counter(counters, "Gems", m_Layout.Gems, widgets.StatusGemText);
        Eng::GameObject& superSpeed = Counter(counters, "SuperSpeed", m_Layout.SuperSpeed, widgets.StatusSuperSpeedText);
        widgets.StatusSuperSpeed = &superSpeed;
        widgets.SuperSpeedStatusBarButton = &CounterButton(superSpeed);
    }

    // A view of words only: its title and message.
    void MessageView(Eng::GameObject& view, const MessageViewLayout& layout)
    {
        Text(view, "Title", m_Layout.ViewTitle, layout.Title);
        Text(view, "Message", m_Layout.ViewMessage, layout.Message);
    }

    // Creates one group for each view, in the order of the name table, then fills the store, play
    // and upgrades views. The cards and equipment views stay empty here, since their content also
    // needs the popup container, which Build creates later.
    void BuildViews(Eng::GameObject& root, GUIMenuManager::Widgets& widgets)
    {
        Eng::GameObject& views = Group(root, "MenuViews");
        widgets.MenuViewsGroup = views.GetComponent<Core::GUI::GUIGroup>();
        std::array<Eng::GameObject*, MENU_VIEW_COUNT> objects{};
        for (std::size_t i = 0; i < objects.size(); ++i) {
            objects[i] = &Group(views, VIEW_OBJECT_NAMES[i]);
            widgets.ViewGroups[i] = objects[i]->GetComponent<Core::GUI::GUIGroup>();
        }
        // A second reference to the play view's entry in ViewGroups, not a separate group.
        widgets.PlayViewGroup = widgets.ViewGroups[Index(e_MenuViews::Play)];

        Eng::GameObject& store = *objects[Index(e_MenuViews::Store)];
        if (m_Layout.StoreView) {
            // The store's own screen comes once the popup container exists.
            Text(store, "Title", m_Layout.ViewTitle, m_Layout.Store.Title);
        } else {
            // Only this plain form of the store has the two figures; with a store layout
            // StoreKeysText and StoreSuperSpeedText stay unset, so code using them must allow for
            // that.
            MessageView(store, m_Layout.Store);
            widgets.StoreKeysText = &Text(store, "Keys", m_Layout.StoreKeys);
            widgets.StoreSuperSpeedText = &Text(store, "SuperSpeed", m_Layout.StoreSuperSpeed);
        }

        BuildPlayView(*objects[Index(e_MenuViews::Play)], widgets);
        // Without a panel layout the upgrades view keeps its group but has no content, and
        // UpgradesView stays unset.
        if (m_UpgradePanel)
            widgets.UpgradesView = Gameplay::GUI::BuildUpgradePanel(
                m_Engine, objects[Index(e_MenuViews::Upgrades)]->GetTransform(), *m_UpgradePanel);
    }

    // Makes the play view's two areas. The chapter area is left as an empty group for
    // BuildChapterViews, while the buttons are complete here, each with its own shine image for
    // the manager to play.
    void BuildPlayView(Eng::GameObject& view, GUIMenuManager::Widgets& widgets)
    {
        widgets.ChapterSelectionInfoGroup = Group(view, "ChapterInfo", &m_Layout.ChapterInfo).GetComponent<Core::GUI::GUIGroup>();
        Eng::GameObject& buttons = Group(view, "PlayButtons", &m_Layout.PlayButtons);
        widgets.PlayButtonsGroup = buttons.GetComponent<Core::GUI::GUIGroup>();
        Eng::Button& play = Button(buttons, "PlayButton", m_Layout.PlayButton);
        widgets.PlayButton = &play;
        widgets.ShinePlayButton = &Shine(play.GetGameObject());
        Eng::Button& superSpeed = Button(buttons, "PlaySuperSpeedButton", m_Layout.PlaySuperSpeedButton);
        widgets.PlaySuperSpeedButton = &superSpeed;
        widgets.ShineSuperSpeedButton = &Shine(superSpeed.GetGameObject());
    }

    // A light over the whole button, clear until the shine plays.
    Eng::Image& Shine(Eng::GameObject& button)
    {
        Gameplay::GUI::ImageLayout light;
        // Anchors at the button's corners with a size of 0 make the light exactly as large as the
        // button: on a button 400 by 120 it is 400 by 120, and it follows if the button is
        // resized.
        light.Rect.AnchorMin = {0.0f, 0.0f};
        light.Rect.AnchorMax = {1.0f, 1.0f};
        light.Rect.Size = {0.0f, 0.0f};
        light.Sprite = "White";
        // White with an alpha of 0, so the light is present but invisible; raising the alpha is
        // enough to show it.
        light.Color = {1.0f, 1.0f, 1.0f, 0.0f};
        Eng::Image& shine = Image(button, "Shine", light);
        shine.SetRaycastTarget(false);
        return shine;
    }

    // The horizontal layout places the tabs in the order they are created, so the name table also
    // sets their order on screen, with PlayTab third.
    void BuildBottomBar(Eng::GameObject& root, GUIMenuManager::Widgets& widgets)
    {
        Eng::GameObject& group = Group(root, "MenuButtons");
        widgets.MenuButtonsGroup = group.GetComponent<Core::GUI::GUIGroup>();
        Eng::Image& bar = Image(group, "BottomBar", m_Layout.BottomBar);
        auto* layout = bar.GetGameObject().AddComponent<Eng::HorizontalLayoutGroup>();
        // Keeps the row centred while a tab grows. With five tabs 200 wide and no spacing the row
        // is 1000 wide; selecting one widens it by 1.5 to 300, the row becomes 1100, and it
        // spreads by 50 to each side.
        layout->SetChildAlignment(Platform::e_TextAnchor::MiddleCenter);
        for (std::size_t i = 0; i < MENU_VIEW_COUNT; ++i)
            widgets.PanelButtons[i] = &TabButton(bar.GetGameObject(), TAB_OBJECT_NAMES[i], m_Layout.Tabs[i]);
    }

    // Builds one tab. The tabs share a single look for sizes, colours and badge; only the object's
    // name, the icon sprite and the label text differ from tab to tab.
    GUIMenuPanelButton& TabButton(Eng::GameObject& bar, std::string name, const TabLayout& tab)
    {
        const TabButtonLayout& look = m_Layout.TabButton;
        Gameplay::GUI::ImageLayout background;
        // Only the size is given, since the bar's horizontal layout decides where the tab stands.
        background.Rect.Size = look.Size;
        background.Sprite = "TabBackground";
        background.Color = look.Color;
        Eng::Image& image = Image(bar, std::move(name), background);
        Eng::GameObject& object = image.GetGameObject();

        GUIMenuPanelButton::Widgets widgets;
        widgets.Button = object.AddComponent<Eng::Button>();
        widgets.Background = &image;
        // Created before the icon, so the glow lies behind it.
        Eng::Image& glow = Image(object, "Glow", look.IconGlow);
        glow.SetRaycastTarget(false);
        widgets.IconGlow = &glow;
        // A copy, because the look is shared by the tabs and only the sprite changes for this one.
        Gameplay::GUI::ImageLayout icon = look.Icon;
        icon.Sprite = tab.Icon;
        Eng::Image& iconImage = Image(object, "Icon", icon);
        iconImage.SetRaycastTarget(false);
        widgets.Icon = &iconImage;
        widgets.IconEndPos = look.IconRaisedY;
        widgets.Text = &Text(object, "Label", look.Label, tab.Label);
        widgets.BackgroundSelectedColor = look.SelectedColor;

        Eng::Image& badge = Image(object, "Badge", look.Badge);
        badge.SetRaycastTarget(false);
        // The canvas group has to be there before the GUIGroup, which looks for it when it is
        // added; Group keeps the same order.
        badge.GetGameObject().AddComponent<Eng::CanvasGroup>();
        widgets.NewInfoNumberGroup = badge.GetGameObject().AddComponent<Core::GUI::GUIGroup>();
        widgets.NewInfoNumberText = &Text(badge.GetGameObject(), "Text", look.BadgeText, "0");
        // Hidden until a number is set.
        widgets.NewInfoNumberGroup->HideGroupImmediately();
        // The tab's component comes last, once its widgets are complete, because they are moved
        // into it.
        return *object.AddComponent<GUIMenuPanelButton>(std::move(widgets));
    }

    // The button starts inactive and is handed to the manager, so it stays unseen until something
    // activates it.
    void BuildSkipTutorialButton(Eng::GameObject& root, GUIMenuManager::Widgets& widgets)
    {
        Eng::Button& skip = Button(root, "SkipTutorialButton", m_Layout.SkipTutorialButton);
        skip.GetGameObject().SetActive(false);
        widgets.SkipMetagameTutorialButton = &skip;
    }

    // Builds the loading screen as a group of its own, so that backdrop, bar and text show and
    // hide together. Only the backdrop is left able to take presses; the bar and its fill are not.
    void BuildLoadingBar(Eng::GameObject& root, GUIMenuManager::Widgets& widgets)
    {
        Eng::GameObject& group = Group(root, "LoadingBar");
        widgets.LoadingBarGroup = group.GetComponent<Core::GUI::GUIGroup>();
        // The backdrop takes every touch while the menu loads.
        Image(group, "Background", m_Layout.LoadingScreen);
        Eng::Image& background = Image(group, "Bar", m_Layout.LoadingBar.Background);
        background.SetRaycastTarget(false);
        Eng::Image& fill = Image(background.GetGameObject(), "Fill", m_Layout.LoadingBar.Fill);
        fill.SetRaycastTarget(false);
        // The slider sits on the bar's background and drives the fill, its child. A normalized
        // value runs from 0 to 1, so the bar starts empty.
        auto* slider = background.GetGameObject().AddComponent<Eng::Slider>();
        slider->SetFillRect(fill.GetGameObject().GetComponent<Eng::RectTransform>());
        slider->SetNormalizedValue(0.0f);
        widgets.LoadingBarSlider = slider;
        // The message is fixed text: no reference to it goes into the widgets, so the manager
        // cannot change it through them.
        Text(group, "Text", m_Layout.LoadingText, m_Layout.LoadingMessage);
    }

    Eng::Engine& m_Engine;
    const MenuScreenLayout& m_Layout;
    const Gameplay::GUI::UpgradePanelLayout* m_UpgradePanel;
};

} // namespace

// The Builder lives only for this expression, and the returned manager is a component of the new
// canvas object. A null upgradePanel is allowed.
GUIMenuManager* BuildMenuScreen(Eng::Engine& engine, const MenuScreenLayout& layout,
                                const Gameplay::GUI::UpgradePanelLayout* upgradePanel)
{
    return Builder(engine, layout, upgradePanel).Build();
}

} // namespace Kav::Metagame::GUI
