/*
 * Reads the layout of the quests interface from content and builds its widgets: a button with a
 * badge on the play view, a popup with two tabs, and a completion banner. Read fills a
 * QuestsPopupLayout, and BuildQuestsUi turns it into game objects, collects pointers to them in a
 * Widgets struct and hands that to the GUIQuestsPopup component it adds. Quest rows are not built
 * up front: the popup receives a CreateRow callback that makes one row for a given tab and slot.
 * The badge, popup and banner groups are hidden immediately after being initialised, so building
 * shows none of them.
 */
#include "ui/quests/QuestsPopupBuilder.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "ui/core/GUIGroup.h"

#include <memory>

namespace Kav::Metagame::GUI {

namespace {

using Gameplay::GUI::BarLayout;
using Gameplay::GUI::CreateLayoutButton;
using Gameplay::GUI::CreateLayoutImage;
using Gameplay::GUI::CreateLayoutRect;
using Gameplay::GUI::CreateLayoutText;
using Gameplay::GUI::ImageLayout;
using Gameplay::GUI::ReadBar;
using Gameplay::GUI::ReadButton;
using Gameplay::GUI::ReadImage;
using Gameplay::GUI::ReadRect;
using Gameplay::GUI::ReadText;
using Gameplay::GUI::TextLayout;

// Passed to reader.Required as the reading function for the nested "Row" object. One
// QuestRowLayout serves the rows of both tabs; only the start position differs between them.
void ReadRow(Eng::ContentReader& reader, QuestRowLayout& row)
{
    reader.Required("Background", row.Background, ReadImage);
    reader.Required("Icon", row.Icon, ReadImage);
    reader.Required("Description", row.Description, ReadText);
    reader.Required("Bar", row.Bar, ReadBar);
    reader.Required("Progress", row.Progress, ReadText);
    reader.Required("RewardIcon", row.RewardIcon, ReadImage);
    reader.Required("RewardText", row.RewardText, ReadText);
    reader.Required("ClaimButton", row.ClaimButton, ReadButton);
    reader.Required("CompletedMark", row.CompletedMark, ReadImage);
    // Has to be above zero, because Place multiplies it by the slot: with 0 every row would land
    // on the start position.
    reader.Required("Spacing", row.Spacing, Eng::GreaterThan(0));
}

// Makes an image that takes no part in raycasts, for pictures that must not catch touches. Widgets
// that have to be pressed are made with CreateLayoutButton or CreateLayoutImage instead.
Eng::Image& Picture(Eng::Engine& engine, Eng::GameObject& parent, std::string name, const ImageLayout& layout)
{
    Eng::Image& image = CreateLayoutImage(engine, parent, std::move(name), layout);
    image.SetRaycastTarget(false);
    return image;
}

// The text counterpart of Picture, also left out of raycasts. Callers leave text empty where the
// string is supplied later, as for counts and progress figures, and pass it for fixed wording such
// as the window title.
Eng::Text& Words(Eng::Engine& engine, Eng::GameObject& parent, std::string name, const TextLayout& layout,
                 std::string text = {})
{
    Eng::Text& words = CreateLayoutText(engine, parent, std::move(name), layout, std::move(text));
    words.SetRaycastTarget(false);
    return words;
}

// Builds a background with a fill inside it and puts the slider on the background's object. The
// returned slider's GetGameObject() is therefore the whole bar, which callers use as the parent
// for the figures written on it. The bar starts empty, at 0.
Eng::Slider& Bar(Eng::Engine& engine, Eng::GameObject& parent, const BarLayout& layout)
{
    Eng::Image& background = Picture(engine, parent, "Bar", layout.Background);
    Eng::Image& fill = Picture(engine, background.GetGameObject(), "Fill", layout.Fill);
    auto* slider = background.GetGameObject().AddComponent<Eng::Slider>();
    slider->SetFillRect(fill.GetGameObject().GetComponent<Eng::RectTransform>());
    slider->SetNormalizedValue(0.0f);
    return *slider;
}

// Adds a warning mark with a count to one tab button. It gives back two things: the mark's object
// as the result, for switching the mark on and off, and the count's text through the text
// parameter. The mark starts inactive.
Eng::GameObject& Warning(Eng::Engine& engine, Eng::GameObject& tab, const QuestsPopupLayout& layout,
                         Eng::Ref<Eng::Text>& text)
{
    Eng::Image& mark = Picture(engine, tab, "Warning", layout.TabWarning);
    text = &Words(engine, mark.GetGameObject(), "Count", layout.TabWarningText);
    mark.GetGameObject().SetActive(false);
    return mark.GetGameObject();
}

// Slot 0 sits at start and each further slot is one spacing lower, since y falls going down: with
// start.y at -100 and a spacing of 200, slot 2 lands at -100 - 400 = -500. An object without a
// RectTransform is left where it is.
void Place(Eng::GameObject& row, Eng::Vector2 start, float spacing, int32_t slot)
{
    if (auto* rect = row.GetComponent<Eng::RectTransform>())
        rect->SetAnchoredPosition({start.x, start.y - spacing * static_cast<float>(slot)});
}

} // namespace

// Each key is asked for by name and stored in the field of the same name, so a new layout field
// needs both a line here and an entry in the content file. Nested parts go through the ReadXxx
// helper that matches their type.
void Read(Eng::ContentReader& reader, QuestsPopupLayout& layout)
{
    reader.Required("QuestsButton", layout.QuestsButton, ReadButton);
    reader.Required("Badge", layout.Badge, ReadImage);
    reader.Required("BadgeText", layout.BadgeText, ReadText);
    reader.Required("Dimmer", layout.Dimmer, ReadImage);
    reader.Required("Window", layout.Window, ReadImage);
    reader.Required("Title", layout.Title, ReadText);
    reader.Required("TitleText", layout.TitleText);
    reader.Required("CloseButton", layout.CloseButton, ReadButton);
    reader.Required("DailyTab", layout.DailyTab, ReadButton);
    reader.Required("AchievementsTab", layout.AchievementsTab, ReadButton);
    // Colours and vectors are read through a reader for the named field, unlike the entries that
    // go through Required.
    Gameplay::GUI::ReadColor(reader.Field("TabColor"), layout.TabColor);
    Gameplay::GUI::ReadColor(reader.Field("SelectedTabColor"), layout.SelectedTabColor);
    reader.Required("TabWarning", layout.TabWarning, ReadImage);
    reader.Required("TabWarningText", layout.TabWarningText, ReadText);
    reader.Required("Content", layout.Content, ReadRect);
    reader.Required("Chest", layout.Chest, ReadButton);
    reader.Required("ChestGlow", layout.ChestGlow, ReadImage);
    reader.Required("ChestBar", layout.ChestBar, ReadBar);
    reader.Required("ChestBarText", layout.ChestBarText, ReadText);
    reader.Required("ChestInfo", layout.ChestInfo, ReadImage);
    reader.Required("ChestInfoText", layout.ChestInfoText, ReadText);
    reader.Required("ChestInfoMessage", layout.ChestInfoMessage);
    Gameplay::GUI::ReadVector(reader.Field("DailyRowsStart"), layout.DailyRowsStart);
    Gameplay::GUI::ReadVector(reader.Field("AchievementRowsStart"), layout.AchievementRowsStart);
    reader.Required("Row", layout.Row, ReadRow);
    Gameplay::GUI::ReadColor(reader.Field("ClaimColor"), layout.ClaimColor);
    // Zero is accepted here, unlike the row spacing, which must be greater than zero.
    reader.Required("ClaimWidth", layout.ClaimWidth, Eng::AtLeast(0));
    reader.Required("GoldIcon", layout.GoldIcon);
    reader.Required("GemsIcon", layout.GemsIcon);
    reader.Required("SmallKeyIcon", layout.SmallKeyIcon);
    reader.Required("BigKeyIcon", layout.BigKeyIcon);
    reader.Required("SuperSpeedIcon", layout.SuperSpeedIcon);
    reader.Required("Banner", layout.Banner, ReadImage);
    reader.Required("BannerTitle", layout.BannerTitle, ReadText);
    reader.Required("BannerDescription", layout.BannerDescription, ReadText);
    reader.Required("BannerIcon", layout.BannerIcon, ReadImage);
}

// The file name is relative to contentDir. The loader's string is passed on to the caller
// unchanged.
std::string LoadQuestsPopupLayout(const std::filesystem::path& contentDir, QuestsPopupLayout& layout)
{
    return Eng::LoadContentFileInto(contentDir, QUESTS_POPUP_LAYOUT_FILE, layout);
}

// The layout is only needed during this call, because the callbacks kept by the popup hold their
// own copies of the values they use. The engine is different: CreateRow keeps a plain pointer to
// it, so it has to outlive any row creation. The pointers in the returned QuestsUi own nothing.
QuestsUi BuildQuestsUi(Eng::Engine& engine, Eng::GameObject& playView, Eng::GameObject& popups,
                       Eng::GameObject& overlay, const QuestsPopupLayout& layout)
{
    QuestsUi ui;

    // The button and its badge.
    Eng::Button& button = CreateLayoutButton(engine, playView, "QuestsButton", layout.QuestsButton);
    ui.QuestsButton = &button;
    Eng::Image& badge = Picture(engine, button.GetGameObject(), "QuestsNewInfo", layout.Badge);
    // The badge lies on the quests button, so its group must not block raycasts, or a touch on the
    // badge would not reach the button.
    badge.GetGameObject().AddComponent<Eng::CanvasGroup>()->SetBlocksRaycasts(false);
    ui.BadgeGroup = badge.GetGameObject().AddComponent<Core::GUI::GUIGroup>();
    ui.BadgeText = &Words(engine, badge.GetGameObject(), "Text", layout.BadgeText);
    ui.BadgeGroup->InitializeGroup(false);
    ui.BadgeGroup->HideGroupImmediately();

    // The popup.
    Eng::RectTransform& rect = Eng::CreateUiObject(engine, "QuestsPopup", popups);
    // Fills the whole popup container, which gives the dimmer and the window a common parent of
    // that size.
    rect.StretchToParent();
    Eng::GameObject& root = rect.GetGameObject();
    root.AddComponent<Eng::CanvasGroup>();
    auto* group = root.AddComponent<Core::GUI::GUIGroup>();

    GUIQuestsPopup::Widgets widgets;
    // The dimmer and the window are made without Picture, which would take them out of raycasts.
    // The dimmer needs touches because it carries the background button.
    Eng::Image& dimmer = CreateLayoutImage(engine, root, "Dimmer", layout.Dimmer);
    widgets.BackgroundButton = dimmer.GetGameObject().AddComponent<Eng::Button>();
    Eng::Image& window = CreateLayoutImage(engine, root, "Window", layout.Window);
    Eng::GameObject& windowObject = window.GetGameObject();
    Words(engine, windowObject, "Title", layout.Title, layout.TitleText);
    widgets.CloseButton = &CreateLayoutButton(engine, windowObject, "CloseButton", layout.CloseButton);
    Eng::Button& dailyTab = CreateLayoutButton(engine, windowObject, "DailyTab", layout.DailyTab);
    Eng::Button& achievementsTab = CreateLayoutButton(engine, windowObject, "AchievementsTab", layout.AchievementsTab);
    widgets.DailyTabButton = &dailyTab;
    widgets.AchievementsTabButton = &achievementsTab;
    // The tab images are the ones on the button objects themselves. They are handed over together
    // with the two tab colours, so the popup can recolour a tab without looking the image up.
    widgets.DailyTabImage = dailyTab.GetGameObject().GetComponent<Eng::Image>();
    widgets.AchievementsTabImage = achievementsTab.GetGameObject().GetComponent<Eng::Image>();
    widgets.TabColor = layout.TabColor;
    widgets.SelectedTabColor = layout.SelectedTabColor;
    widgets.DailyWarning = &Warning(engine, dailyTab.GetGameObject(), layout, widgets.DailyWarningText);
    widgets.AchievementsWarning =
        &Warning(engine, achievementsTab.GetGameObject(), layout, widgets.AchievementsWarningText);

    // Both tabs get the same content rectangle and so cover the same area of the window. Neither
    // is switched off here; the popup receives both objects as DailyGroup and AchievementsGroup.
    Eng::GameObject& daily = CreateLayoutRect(engine, windowObject, "Daily", layout.Content).GetGameObject();
    Eng::GameObject& achievements =
        CreateLayoutRect(engine, windowObject, "Achievements", layout.Content).GetGameObject();
    widgets.DailyGroup = &daily;
    widgets.AchievementsGroup = &achievements;

    Eng::Image& glow = Picture(engine, daily, "ChestGlow", layout.ChestGlow);
    glow.GetGameObject().SetActive(false);
    widgets.ChestGlow = &glow.GetGameObject();
    widgets.ChestButton = &CreateLayoutButton(engine, daily, "Chest", layout.Chest);
    Eng::Slider& chestBar = Bar(engine, daily, layout.ChestBar);
    widgets.ChestBar = &chestBar;
    widgets.ChestBarText = &Words(engine, chestBar.GetGameObject(), "Figures", layout.ChestBarText);
    Eng::Image& info = Picture(engine, daily, "ChestInfo", layout.ChestInfo);
    Words(engine, info.GetGameObject(), "Text", layout.ChestInfoText, layout.ChestInfoMessage);
    // The information box starts folded away, and the popup gets its RectTransform rather than its
    // object.
    info.GetGameObject().SetActive(false);
    widgets.ChestInfo = info.GetGameObject().GetComponent<Eng::RectTransform>();

    // Held by a shared pointer so that copies of the CreateRow callback share one row layout
    // instead of each duplicating all its nested parts.
    auto rowLayout = std::make_shared<QuestRowLayout>(layout.Row);
    const Eng::Vector2 dailyStart = layout.DailyRowsStart;
    const Eng::Vector2 achievementStart = layout.AchievementRowsStart;
    // The callback captures by value, and capturing the engine reference that way would try to
    // copy the engine itself, so a pointer is captured instead.
    Eng::Engine* enginePtr = &engine;
    // These are Refs rather than plain pointers because the callback can be called long after this
    // function returns, and it must be able to tell when a tab's object is gone.
    const Eng::Ref<Eng::GameObject> dailyRef(&daily);
    const Eng::Ref<Eng::GameObject> achievementsRef(&achievements);
    // Builds one row under the tab chosen by achievement and returns pointers to its parts. If
    // that tab no longer exists, the Widgets come back unfilled and the engine pointer is not
    // touched, so a caller has to cope with a null Root.
    widgets.CreateRow = [=](bool achievement, int32_t slot) {
        GUIQuest::Widgets row;
        Eng::GameObject* parent = (achievement ? achievementsRef : dailyRef).Get();
        if (!parent)
            return row;
        Eng::Engine& e = *enginePtr;
        Eng::Image& background = Picture(e, *parent, "Quest " + std::to_string(slot), rowLayout->Background);
        // The background is the row's root: the other parts are created beneath it, and placing it
        // moves the whole row.
        Eng::GameObject& rowObject = background.GetGameObject();
        Place(rowObject, achievement ? achievementStart : dailyStart, rowLayout->Spacing, slot);
        row.Root = &rowObject;
        row.Background = &background;
        row.Icon = &Picture(e, rowObject, "Icon", rowLayout->Icon);
        row.Description = &Words(e, rowObject, "Description", rowLayout->Description);
        Eng::Slider& bar = Bar(e, rowObject, rowLayout->Bar);
        row.Bar = &bar;
        row.Progress = &Words(e, bar.GetGameObject(), "Progress", rowLayout->Progress);
        Eng::Image& rewardIcon = Picture(e, rowObject, "Reward", rowLayout->RewardIcon);
        // Reward is the icon's object, and the reward text is its child, so the two can be
        // switched as one.
        row.Reward = &rewardIcon.GetGameObject();
        row.RewardIcon = &rewardIcon;
        row.RewardText = &Words(e, rewardIcon.GetGameObject(), "Value", rowLayout->RewardText);
        Eng::Button& claim = CreateLayoutButton(e, rowObject, "ClaimButton", rowLayout->ClaimButton);
        // The claim button and the completed mark both start inactive, so a new row shows neither
        // until its state is applied.
        claim.GetGameObject().SetActive(false);
        row.ClaimButton = &claim;
        Eng::Image& mark = Picture(e, rowObject, "Completed", rowLayout->CompletedMark);
        mark.GetGameObject().SetActive(false);
        row.CompletedMark = &mark.GetGameObject();
        return row;
    };
    const float spacing = layout.Row.Spacing;
    // Moves an existing achievement row to another slot with the same start and spacing that
    // CreateRow used, so moved and new rows line up. With a spacing of 200, going from slot 1 to
    // slot 0 raises a row by 200.
    widgets.PlaceAchievementRow = [achievementStart, spacing](Eng::GameObject& row, int32_t slot) {
        Place(row, achievementStart, spacing, slot);
    };

    GUIQuest::Look look;
    look.GoldIcon = layout.GoldIcon;
    look.GemsIcon = layout.GemsIcon;
    look.SmallKeyIcon = layout.SmallKeyIcon;
    look.BigKeyIcon = layout.BigKeyIcon;
    look.SuperSpeedIcon = layout.SuperSpeedIcon;
    look.ClaimColor = layout.ClaimColor;
    look.ClaimWidth = layout.ClaimWidth;
    // The widgets and the look are moved into the component here, so everything they hold must be
    // set before this line and neither may be read after it.
    auto* popup = root.AddComponent<GUIQuestsPopup>(std::move(widgets), std::move(look));
    popup->SetGroup(group);
    popup->SetWindowTransform(&windowObject.GetTransform());
    // The group is handed to the popup and initialised before it is hidden. The banner below
    // follows the same order.
    group->InitializeGroup(false);
    group->HideGroupImmediately();
    ui.Popup = popup;

    ui.CompletedPopup = BuildQuestCompletedBanner(engine, overlay, layout, e_GameState::Menu);
    return ui;
}

// Usable on its own with any parent; BuildQuestsUi calls it with the Menu state. The scene value
// goes straight to the banner component. The banner is returned hidden, and the pointer does not
// own it.
GUIQuestCompletedPopup* BuildQuestCompletedBanner(Eng::Engine& engine, Eng::GameObject& parent,
                                                  const QuestsPopupLayout& layout, e_GameState scene)
{
    // The banner lets every touch through.
    Eng::Image& banner = Picture(engine, parent, "QuestCompleted", layout.Banner);
    Eng::GameObject& bannerObject = banner.GetGameObject();
    bannerObject.AddComponent<Eng::CanvasGroup>()->SetBlocksRaycasts(false);
    auto* bannerGroup = bannerObject.AddComponent<Core::GUI::GUIGroup>();
    GUIQuestCompletedPopup::Widgets bannerWidgets;
    bannerWidgets.Icon = &Picture(engine, bannerObject, "Icon", layout.BannerIcon);
    bannerWidgets.Title = &Words(engine, bannerObject, "Title", layout.BannerTitle);
    bannerWidgets.Description = &Words(engine, bannerObject, "Description", layout.BannerDescription);
    auto* completed = bannerObject.AddComponent<GUIQuestCompletedPopup>(bannerWidgets, scene);
    completed->SetGroup(bannerGroup);
    bannerGroup->InitializeGroup(false);
    bannerGroup->HideGroupImmediately();
    return completed;
}

} // namespace Kav::Metagame::GUI
