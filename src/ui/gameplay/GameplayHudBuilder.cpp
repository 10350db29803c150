/*
 * Builds the whole in-run HUD in code from a layout: one canvas, the gameplay widgets in a group
 * of their own, then banners, clouds, popups and the screen cover beside that group. Each Build
 * step creates its objects and records them in a shared Widgets struct, which is finally moved
 * into the GUIGameplayManager on the canvas root. The order of the steps is the drawing order, as
 * later siblings lie over earlier ones. Popups follow one pattern: create the widgets, fill a
 * References struct, add the popup component with it, then hide the group. Data the HUD needs
 * after the build is copied into closures and components.
 */
#include "ui/gameplay/GameplayHudBuilder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "ui/core/GUIFloatingText.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIHealthBar.h"
#include "ui/core/GUIPopupWindow.h"
#include "ui/core/GUISafeArea.h"
#include "ui/core/GUIScreenTransition.h"
#include "ui/core/GUIToggle.h"
#include "ui/core/WorldPlacement.h"
#include "ui/gameplay/GUIChapterProgressBar.h"
#include "ui/gameplay/GUICloudScreenCover.h"
#include "ui/gameplay/GUIGameplayManager.h"
#include "ui/gameplay/GUILevelProgressIcon.h"
#include "ui/gameplay/GUIPauseMenuPopup.h"
#include "ui/gameplay/GUIScreenBlink.h"
#include "ui/gameplay/GameplayHudLayout.h"
#include "ui/gameplay/boss/GUIBossDefeatedPopup.h"
#include "ui/gameplay/boss/GUIPerkActivated.h"
#include "ui/gameplay/boss/GUIPerkSelection.h"
#include "ui/gameplay/skills/GUIActiveCard.h"
#include "gameplay/skills/ActiveCard.h"
#include "ui/gameplay/results/GUIGameOverPopup.h"
#include "ui/gameplay/results/GUIRevivePopup.h"
#include "gameplay/towers/Tower.h"
#include "ui/quests/QuestsPopupBuilder.h"

#include <optional>

#include <string>

namespace Kav::Gameplay::GUI {

namespace {

constexpr const char* HUD_OBJECT_NAME = "GUIGameplay";

// Lives just for one BuildGameplayHud call, so a callback that outlasts the build must not capture
// this object.
class Builder {
public:
    Builder(Eng::Engine& engine, const GameplayHudLayout& layout) : m_Engine(engine), m_Layout(layout) {}

    // Returns the manager, which is a component of the canvas root. Moving a step changes what
    // covers what, so keep the order unless the overlap is meant to change.
    GUIGameplayManager* Build()
    {
        Eng::Canvas& canvas = Eng::CreateCanvasObject(m_Engine, HUD_OBJECT_NAME);
        canvas.SetReferenceResolution(m_Layout.FitSize);
        canvas.SetMatch(Eng::e_CanvasMatch::Fit);
        Eng::GameObject& root = canvas.GetGameObject();
        GUIGameplayManager::Widgets widgets;
        widgets.Root = &root.GetTransform();

        // What belongs to normal play hangs under this group and can be shown or hidden as one;
        // the banner, clouds and popups hang on the root, so they do not depend on it.
        Eng::GameObject& hud = Group(root, "Gameplay");
        widgets.GameplayGroup = hud.GetComponent<Core::GUI::GUIGroup>();
        BuildStatus(hud, widgets);
        BuildButtons(hud, widgets);
        BuildLevelStrip(hud, widgets);
        BuildSkillBar(hud, widgets);
        BuildPools(root, hud, widgets);
        // After the pools: enemies' bars and floating texts pass under the tower's bars.
        BuildBars(hud, widgets);
        // Level banners over the bars.
        widgets.BannersTransform = &Rect(hud, "Banners", m_Layout.Banners);
        BuildBanner(root, widgets);
        BuildClouds(root, widgets);

        // Comes after the play widgets and clouds but before the popups: the flash covers the
        // former and stays under the latter.
        Eng::Image& blink = ImageWidget(root, "ScreenBlink", m_Layout.ScreenBlink);
        widgets.ScreenBlink = blink.GetGameObject().AddComponent<GUIScreenBlink>(&blink);

        widgets.BossDefeatedPopup = BuildBossDefeatedPopup(root);
        widgets.PerkActivatedPopup = BuildPerkActivated(root);
        // The menu's banner, where the run has room for it.
        Metagame::GUI::QuestsPopupLayout quests = m_Layout.Quests;
        // Changes a local copy, so the shared layout keeps the menu's own banner place.
        quests.Banner.Rect = m_Layout.QuestCompletedBanner;
        widgets.QuestCompletedPopup =
            Metagame::GUI::BuildQuestCompletedBanner(m_Engine, root, quests, Metagame::e_GameState::Gameplay);
        widgets.PauseMenuPopup = BuildPauseMenu(root);
        widgets.RevivePopup = BuildRevivePopup(root);
        widgets.GameOverPopup = BuildGameOverPopup(root);

        // The last child of the root, so it covers all the widgets above. It neither takes taps
        // itself nor blocks them through its canvas group, or it would lock the whole HUD while
        // transparent.
        Eng::Image& cover = ImageWidget(root, "ScreenTransition", m_Layout.ScreenTransition);
        cover.SetRaycastTarget(false);
        cover.GetGameObject().AddComponent<Eng::CanvasGroup>()->SetBlocksRaycasts(false);
        widgets.ScreenTransition = cover.GetGameObject().AddComponent<Core::GUI::GUIScreenTransition>();

        widgets.UpgradePanelClearance = m_Layout.UpgradePanelClearance;
        widgets.UpgradePanelMargin = m_Layout.UpgradePanelMargin;
        widgets.UpgradePanelMinHeight = m_Layout.UpgradePanelMinHeight;
        // The widgets are moved away here, so each field must be filled before this line.
        return root.AddComponent<GUIGameplayManager>(std::move(widgets));
    }

private:
    Eng::RectTransform& Rect(Eng::GameObject& parent, std::string name, const WidgetRect& layout)
    {
        return CreateLayoutRect(m_Engine, parent, std::move(name), layout);
    }

    // A full-size child that can be faded as one. The canvas group is added first because NewGroup
    // puts its GUIGroup over it; callers fetch that GUIGroup with GetComponent.
    Eng::GameObject& Group(Eng::GameObject& parent, std::string name)
    {
        Eng::RectTransform& rect = Eng::CreateUiObject(m_Engine, std::move(name), parent);
        rect.StretchToParent();
        Eng::GameObject& object = rect.GetGameObject();
        object.AddComponent<Eng::CanvasGroup>();
        NewGroup(object);
        return object;
    }

    // A group over the object's canvas group, set up now: a group the build hides must stay hidden
    // when the scene wakes it (its first set-up shows it).
    static Core::GUI::GUIGroup& NewGroup(Eng::GameObject& object)
    {
        auto* group = object.AddComponent<Core::GUI::GUIGroup>();
        group->InitializeGroup(false);
        return *group;
    }

    // A popup keeps its window whole, with a margin, on a window shorter or narrower than it.
    static void FitPopup(Eng::GameObject& popup, const ImageLayout& window)
    {
        constexpr float POPUP_MARGIN = 60.0f;
        // The margin counts on both sides: a window of 800 by 1000 asks for 920 by 1120.
        popup.AddComponent<Core::GUI::GUIFitInside>(window.Rect.Size + Eng::Vector2{2.0f, 2.0f} * POPUP_MARGIN);
    }

    Eng::Image& ImageWidget(Eng::GameObject& parent, std::string name, const ImageLayout& layout)
    {
        return CreateLayoutImage(m_Engine, parent, std::move(name), layout);
    }

    // Labels do not take taps, so a text lying on a button leaves the press to the button.
    Eng::Text& TextWidget(Eng::GameObject& parent, std::string name, const TextLayout& layout, std::string text = {})
    {
        Eng::Text& label = CreateLayoutText(m_Engine, parent, std::move(name), layout, std::move(text));
        label.SetRaycastTarget(false);
        return label;
    }

    Eng::Button& ButtonWidget(Eng::GameObject& parent, std::string name, const ButtonLayout& layout)
    {
        return CreateLayoutButton(m_Engine, parent, std::move(name), layout);
    }

    // The slider sits on the background image and drives the fill inside it. Callers therefore use
    // the returned slider's object as the parent for texts on the bar. It starts full and takes no
    // taps.
    Eng::Slider& Bar(Eng::GameObject& parent, std::string name, const BarLayout& layout)
    {
        Eng::Image& background = ImageWidget(parent, std::move(name), layout.Background);
        background.SetRaycastTarget(false);
        Eng::Image& fill = ImageWidget(background.GetGameObject(), "Fill", layout.Fill);
        fill.SetRaycastTarget(false);
        auto* slider = background.GetGameObject().AddComponent<Eng::Slider>();
        slider->SetFillRect(fill.GetGameObject().GetComponent<Eng::RectTransform>());
        slider->SetNormalizedValue(1.0f);
        return *slider;
    }

    void BuildBars(Eng::GameObject& hud, GUIGameplayManager::Widgets& widgets)
    {
        Eng::RectTransform& bars = Rect(hud, "TowerBars", m_Layout.TowerBars);
        const float lift = m_Layout.TowerBarsLift;
        // The tower is looked up on each call instead of being captured, so the bars cope with a
        // tower that appears later or is replaced; with none there is no point to follow. The lift
        // is copied because the builder is gone by the time this runs.
        bars.GetGameObject().AddComponent<Core::GUI::GUIWorldFollower>([lift]() -> std::optional<Eng::Vector3> {
            const Towers::Tower* tower = Towers::Tower::Instance;
            if (!tower)
                return std::nullopt;
            // The lift goes along the world's z axis: a tower at (2, 0, 5) with a lift of 3 puts
            // the bars at (2, 0, 8).
            return tower->GetTransform().Position() + Eng::Vector3{0.0f, 0.0f, lift};
        });
        Eng::Slider& health = Bar(bars.GetGameObject(), "Healthbar", m_Layout.Healthbar);
        widgets.Healthbar = &health;
        widgets.HealthbarText = &TextWidget(health.GetGameObject(), "Text", m_Layout.HealthbarText);
        widgets.Manabar = &Bar(bars.GetGameObject(), "Manabar", m_Layout.Manabar);
    }

    // An icon with its value text as a child, so both move and hide together. The text is handed
    // back through out; the icon itself is not recorded.
    void Status(Eng::GameObject& hud, std::string name, const ImageLayout& icon, const TextLayout& text,
                Eng::Ref<Eng::Text>& out)
    {
        Eng::Image& image = ImageWidget(hud, name, icon);
        image.SetRaycastTarget(false);
        out = &TextWidget(image.GetGameObject(), "Text", text);
    }

    void BuildStatus(Eng::GameObject& hud, GUIGameplayManager::Widgets& widgets)
    {
        Status(hud, "DamageStatus", m_Layout.DamageStatusIcon, m_Layout.DamageStatusText, widgets.DamageStatusText);
        Status(hud, "ExpStatus", m_Layout.ExpIcon, m_Layout.ExpStatusText, widgets.ExpStatusText);
        Status(hud, "GoldStatus", m_Layout.GoldStatusIcon, m_Layout.GoldStatusText, widgets.GoldStatusText);

        // One backing image carries both enemy values, and its rect is recorded so that the
        // manager can handle the bar as a whole.
        Eng::Image& bar = ImageWidget(hud, "EnemyStatusBar", m_Layout.EnemyStatusBar);
        bar.SetRaycastTarget(false);
        widgets.LevelStatusBarTransform = bar.GetGameObject().GetComponent<Eng::RectTransform>();
        widgets.EnemyDamageText = &TextWidget(bar.GetGameObject(), "Damage", m_Layout.EnemyDamageText);
        widgets.EnemyHealthText = &TextWidget(bar.GetGameObject(), "Health", m_Layout.EnemyHealthText);
    }

    void BuildButtons(Eng::GameObject& hud, GUIGameplayManager::Widgets& widgets)
    {
        Eng::Image& speed = ImageWidget(hud, "GameSpeed", m_Layout.GameSpeed);
        // The object is recorded as well as its parts: the two buttons and the text are its
        // children, so switching it off removes the whole control.
        widgets.GameSpeed = &speed.GetGameObject();
        widgets.GameSpeedBackwardButton = &ButtonWidget(speed.GetGameObject(), "Backward", m_Layout.GameSpeedBackward);
        widgets.GameSpeedForwardButton = &ButtonWidget(speed.GetGameObject(), "Forward", m_Layout.GameSpeedForward);
        widgets.GameSpeedText = &TextWidget(speed.GetGameObject(), "Text", m_Layout.GameSpeedText);
        widgets.PauseButton = &ButtonWidget(hud, "Pause", m_Layout.Pause);
        widgets.StartGameplayButton = &ButtonWidget(hud, "StartGameplay", m_Layout.StartGameplay);
        widgets.SkipTutorialButton = &ButtonWidget(hud, "SkipTutorial", m_Layout.SkipTutorial);
    }

    void BuildLevelStrip(Eng::GameObject& hud, GUIGameplayManager::Widgets& widgets)
    {
        const LevelStripLayout& strip = m_Layout.LevelProgress;
        // The group covers the full HUD and serves for fading; the strip's real place and size
        // come from the rect inside it.
        Eng::GameObject& group = Group(hud, "LevelProgress");
        widgets.LevelProgressGroup = group.GetComponent<Core::GUI::GUIGroup>();
        Eng::RectTransform& area = Rect(group, "Strip", strip.Rect);

        GUIChapterProgressBar::References references;
        references.Slider = &Bar(area.GetGameObject(), "Slider", strip.Slider);
        Eng::RectTransform& row = Rect(area.GetGameObject(), "Row", strip.Row);
        references.Progress = &row;
        const Eng::Vector2 iconSize = strip.Icon.Rect.Size;
        // Builds a fixed number of icons, set by the layout and not by the chapter's length.
        for (int32_t i = 0; i < strip.IconCount; ++i) {
            Eng::Image& image = ImageWidget(row.GetGameObject(), "Icon" + std::to_string(i), strip.Icon);
            image.SetRaycastTarget(false);
            auto* rect = image.GetGameObject().GetComponent<Eng::RectTransform>();
            // Left to right from the row's left edge.
            rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetAnchoredPosition(
                {iconSize.x * 0.5f + static_cast<float>(i) * (iconSize.x + strip.IconSpacing), 0.0f});
            // The strip fades icons out at its ends.
            image.GetGameObject().AddComponent<Eng::CanvasGroup>()->SetBlocksRaycasts(false);
            Eng::Text& text = TextWidget(image.GetGameObject(), "Level", strip.IconText);
            Eng::Image& boss = ImageWidget(image.GetGameObject(), "Boss", strip.BossIcon);
            boss.SetRaycastTarget(false);
            // The boss mark starts off; the icon component receives it along with the level text
            // and the image.
            boss.GetGameObject().SetActive(false);
            references.LevelIcons.push_back(image.GetGameObject().AddComponent<GUILevelProgressIcon>(&text, &image, &boss));
        }
        // The same width and spacing that placed the icons above go to the progress bar. Take both
        // from the layout in both places, or the bar would work with a different step than the row
        // has.
        references.IconWidth = iconSize.x;
        references.Spacing = strip.IconSpacing;
        references.InfoButton = &ButtonWidget(area.GetGameObject(), "InfoButton", strip.InfoButton);
        // Created after the strip's bar, row and button, so the info box opens over them.
        Eng::Image& info = ImageWidget(area.GetGameObject(), "Info", strip.Info);
        TextWidget(info.GetGameObject(), "Text", strip.InfoText, strip.InfoMessage);
        references.Info = info.GetGameObject().GetComponent<Eng::RectTransform>();
        references.ReachedLevel = strip.ReachedSprite;
        // The sprite the icons were built with, kept next to the reached one so that an icon can
        // be given either.
        references.Default = strip.Icon.Sprite;
        references.StartPosition = strip.StartX;
        references.MiddlePosition = strip.MiddleX;
        references.CurrentIconScale = strip.CurrentIconScale;
        // The references are moved into the component, so nothing may be added to them after this.
        widgets.LevelProgress = area.GetGameObject().AddComponent<GUIChapterProgressBar>(std::move(references));
    }

    // Prepares the two pooled kinds, enemy bars and floating texts: a container for each under the
    // HUD, and a template for each under the root. The containers are separate siblings, with the
    // texts made second so that they pass over the bars.
    void BuildPools(Eng::GameObject& root, Eng::GameObject& hud, GUIGameplayManager::Widgets& widgets)
    {
        Eng::RectTransform& bars = Rect(hud, "EnemyHealthBars", m_Layout.EnemyHealthBars);
        widgets.EnemyHealthBarsTransform = &bars;
        Eng::RectTransform& texts = Rect(hud, "FloatingTexts", m_Layout.FloatingTexts);
        widgets.FloatingTextsTransform = &texts;

        // The templates stay out of sight; the pools copy them under their containers.
        Eng::RectTransform& templates = Eng::CreateUiObject(m_Engine, "Templates", root);
        // Switched off before the templates go in, so neither template shows itself on the screen,
        // even for a moment.
        templates.GetGameObject().SetActive(false);
        Core::GUI::GUIFloatingText& text = Core::GUI::GUIFloatingText::Create(m_Engine, "FloatingText", &templates.GetTransform());
        Place(text.GetGameObject(), m_Layout.FloatingText);
        widgets.FloatingTextTemplate = &text;
        Core::GUI::GUIHealthBar& bar =
            Core::GUI::GUIHealthBar::Create(m_Engine, "EnemyHealthBar", &templates.GetTransform(), false);
        Place(bar.GetGameObject(), m_Layout.EnemyHealthBar);
        widgets.EnemyHealthBarTemplate = &bar;
    }

    // For objects made by a class's own Create, which does not take a HUD layout. Without a rect
    // transform the object is left as it is.
    static void Place(Eng::GameObject& object, const WidgetRect& layout)
    {
        if (auto* rect = object.GetComponent<Eng::RectTransform>()) {
            rect->SetAnchors(layout.AnchorMin, layout.AnchorMax);
            rect->SetPivot(layout.Pivot);
            rect->SetAnchoredPosition(layout.Position);
            rect->SetSizeDelta(layout.Size);
        }
    }

    // The banner hangs on the root and not on the HUD group, so it can show while the gameplay
    // widgets are hidden. The image is recorded as a transform, apart from the group that fades
    // it.
    void BuildBanner(Eng::GameObject& root, GUIGameplayManager::Widgets& widgets)
    {
        Eng::GameObject& group = Group(root, "ChapterBanner");
        widgets.ChapterClearedGroup = group.GetComponent<Core::GUI::GUIGroup>();
        Eng::Image& banner = ImageWidget(group, "Banner", m_Layout.ChapterBanner);
        banner.SetRaycastTarget(false);
        widgets.ChapterBanner = &banner.GetTransform();
        widgets.ChapterNameText = &TextWidget(banner.GetGameObject(), "Name", m_Layout.ChapterName);
        widgets.ChapterClearedText =
            &TextWidget(banner.GetGameObject(), "Cleared", m_Layout.ChapterCleared, m_Layout.ChapterClearedText);
        // The group spans the whole screen, so it must let taps through to the widgets under it.
        group.GetComponent<Eng::CanvasGroup>()->SetBlocksRaycasts(false);
    }

    void BuildClouds(Eng::GameObject& root, GUIGameplayManager::Widgets& widgets)
    {
        Eng::GameObject& group = Group(root, "Clouds");
        std::vector<Eng::Transform*> clouds;
        // The number of clouds follows the layout list. Each is placed at its own layout rect, and
        // the cover gets their transforms in list order together with the start and end x they
        // share.
        for (std::size_t i = 0; i < m_Layout.Clouds.size(); ++i) {
            Eng::Image& cloud = ImageWidget(group, "Cloud" + std::to_string(i), m_Layout.Clouds[i]);
            cloud.SetRaycastTarget(false);
            clouds.push_back(&cloud.GetTransform());
        }
        widgets.CloudScreenCover = group.AddComponent<GUICloudScreenCover>(
            group.GetComponent<Core::GUI::GUIGroup>(), std::move(clouds), m_Layout.CloudStartX, m_Layout.CloudEndX);
    }

    Core::GUI::GUIToggle* Toggle(Eng::GameObject& parent, std::string name, const ToggleLayout& layout)
    {
        Eng::Image& background = ImageWidget(parent, std::move(name), layout.Background);
        // The button is on the background, so a tap anywhere on the switch flips it; the handle
        // lets taps pass to it.
        auto* button = background.GetGameObject().AddComponent<Eng::Button>();
        Eng::Image& handle = ImageWidget(background.GetGameObject(), "Handle", layout.Handle);
        handle.SetRaycastTarget(false);
        // The label names the setting; the switch shows its state by its colours and handle (a
        // text given to the switch would be overwritten with "On" and "Off").
        TextWidget(background.GetGameObject(), "Label", layout.Label, layout.Text);
        auto* toggle = background.GetGameObject().AddComponent<Core::GUI::GUIToggle>();
        toggle->SetWidgets(&background, &handle, button, nullptr);
        return toggle;
    }

    void BuildSkillBar(Eng::GameObject& hud, GUIGameplayManager::Widgets& widgets)
    {
        Eng::RectTransform& bar = Rect(hud, "ActiveCards", m_Layout.Skills.Bar);
        Eng::GameObject& object = bar.GetGameObject();
        // Not made through Group, which would stretch it over the parent: the bar keeps its layout
        // rect. The canvas group must still come before NewGroup.
        object.AddComponent<Eng::CanvasGroup>();
        widgets.ActiveCardsGroup = &NewGroup(object);
        widgets.ActiveCardsTransform = &bar.GetTransform();
        // Called after the build, when a card needs its button, so it copies the skill layout and
        // does not touch the builder. The engine is held by reference and has to outlive the HUD.
        widgets.MakeSkillButton = [&engine = m_Engine, layout = m_Layout.Skills](Metagame::Cards::ActiveCard& card,
                                                                                Eng::Transform& parent,
                                                                                int32_t index) -> GUIActiveCard* {
            const SkillButtonLayout& look = layout.Button;
            Eng::Image& frame = CreateLayoutImage(engine, parent.GetGameObject(), "Skill" + std::to_string(index),
                                                  look.Frame);
            // Each button moves on by one step from the first: with a step of (0, -150), index 2
            // lies 300 units below index 0. The index is not checked against a limit.
            if (auto* rect = frame.GetGameObject().GetComponent<Eng::RectTransform>())
                rect->SetAnchoredPosition(look.Frame.Rect.Position + layout.Step * static_cast<float>(index));
            Eng::GameObject& object = frame.GetGameObject();
            GUIActiveCard::References references;
            references.Frame = &frame;
            references.Button = object.AddComponent<Eng::Button>();
            // Behind the icon: a rim round the button while the effect runs.
            references.ActiveFrame = &CreateLayoutImage(engine, object, "ActiveFrame", look.ActiveFrame);
            references.ActiveFrame->SetRaycastTarget(false);
            // Icon background, icon and name follow in drawing order, each over the one before.
            // None of them takes taps, so the press reaches the button on the frame.
            references.CardIconBG = &CreateLayoutImage(engine, object, "IconBackground", look.IconBackground);
            references.CardIconBG->SetRaycastTarget(false);
            references.CardIcon = &CreateLayoutImage(engine, object, "Icon", look.Icon);
            references.CardIcon->SetRaycastTarget(false);
            CreateLayoutText(engine, object, "Name", look.Name, card.Name).SetRaycastTarget(false);
            return object.AddComponent<GUIActiveCard>(references);
        };
    }

    // One slot-machine style reel: a clipping window, a strip of perk images inside it and a name
    // below the same parent. The name is outside the window, so the mask does not cut it.
    GUIPerkSelection* BuildReel(Eng::GameObject& parent, int32_t index, Eng::Vector2 position)
    {
        const PerkReelLayout& layout = m_Layout.BossPopups.BossDefeated.Reel;
        // Copies the window's rect and replaces just the position, so reels share one look and
        // differ in place.
        WidgetRect place = layout.Window.Rect;
        place.Position = position;
        Eng::RectTransform& reel = Rect(parent, "Reel" + std::to_string(index), place);
        Eng::Image& window = ImageWidget(reel.GetGameObject(), "Window", layout.Window);
        // Cuts off what lies outside the window, so the strip's other images stay unseen while it
        // moves.
        window.GetGameObject().AddComponent<Eng::RectMask>();
        GUIPerkSelection::References references;
        references.PerkButton = window.GetGameObject().AddComponent<Eng::Button>();
        WidgetRect stripRect;
        // The strip is as large as the window; its other placement values stay at the WidgetRect
        // defaults.
        stripRect.Size = layout.Window.Rect.Size;
        Eng::RectTransform& strip = Rect(window.GetGameObject(), "Strip", stripRect);
        references.ImagesParent = &strip.GetTransform();
        // The images share one layout entry and so start at the same place; nothing here spreads
        // them along the strip.
        for (int32_t i = 0; i < GUIPerkSelection::PERKS_PER_REEL; ++i) {
            Eng::Image& image = ImageWidget(strip.GetGameObject(), "Image" + std::to_string(i), layout.Image);
            image.SetRaycastTarget(false);
            references.Images.push_back(&image);
        }
        references.PerkName = &TextWidget(reel.GetGameObject(), "Name", layout.Name);
        // One move equals the window's width: in a window 220 wide, a shift of 220 carries an
        // image fully out of view.
        references.MoveOffset = layout.Window.Rect.Size.x;
        return reel.GetGameObject().AddComponent<GUIPerkSelection>(references);
    }

    // Background, label, stats, reels and prompt each get their own handle, so the popup can bring
    // them in separately. They are created back to front.
    GUIBossDefeatedPopup* BuildBossDefeatedPopup(Eng::GameObject& root)
    {
        const BossDefeatedPopupLayout& layout = m_Layout.BossPopups.BossDefeated;
        Eng::GameObject& popup = Group(root, "BossDefeatedPopup");
        GUIBossDefeatedPopup::References references;
        Eng::Image& background = ImageWidget(popup, "Background", layout.Background);
        // The backdrop darkens the field; it does not take the field's taps.
        background.SetRaycastTarget(false);
        references.BackgroundImage = &background;

        Eng::Image& label = ImageWidget(popup, "Label", layout.Label);
        label.SetRaycastTarget(false);
        references.DefeatedLabelGroup = label.GetGameObject().AddComponent<Eng::CanvasGroup>();
        references.DefeatedLabelGroup->SetBlocksRaycasts(false);
        TextWidget(label.GetGameObject(), "Text", layout.LabelText, layout.LabelMessage);
        // The layout's points are flat; the popup takes three-dimensional positions, so z is set
        // to 0. The label's start and end are the two ends of its move.
        references.LabelStartPos = {layout.LabelStart.x, layout.LabelStart.y, 0.0f};
        references.LabelEndPos = {layout.LabelEnd.x, layout.LabelEnd.y, 0.0f};

        Eng::Image& stats = ImageWidget(popup, "Stats", layout.Stats);
        stats.SetRaycastTarget(false);
        references.StatsTransform = &stats.GetTransform();
        // Its texts do not follow the block's width: the block fades as it grows and shrinks.
        stats.GetGameObject().AddComponent<Eng::CanvasGroup>()->SetBlocksRaycasts(false);
        ImageWidget(stats.GetGameObject(), "ExpIcon", layout.ExpIcon).SetRaycastTarget(false);
        // Both values start at "0", so the block never shows empty texts before the real amounts
        // are set.
        references.ExpValueText = &TextWidget(stats.GetGameObject(), "Exp", layout.ExpText, "0");
        ImageWidget(stats.GetGameObject(), "GoldIcon", layout.GoldIcon).SetRaycastTarget(false);
        references.GoldValueText = &TextWidget(stats.GetGameObject(), "Gold", layout.GoldText, "0");

        Eng::RectTransform& reels = Rect(popup, "Reels", layout.Reels);
        reels.GetGameObject().AddComponent<Eng::CanvasGroup>();
        references.PerkSelectionGroup = &NewGroup(reels.GetGameObject());
        // One reel for each position in the layout: three positions give Reel0, Reel1 and Reel2.
        // Adding a reel needs no code here.
        for (std::size_t k = 0; k < layout.ReelPositions.size(); ++k)
            references.PerkSelections.push_back(
                BuildReel(reels.GetGameObject(), static_cast<int32_t>(k), layout.ReelPositions[k]));
        references.UpperLeftCorner = {layout.UpperLeftCorner.x, layout.UpperLeftCorner.y, 0.0f};

        Eng::Text& prompt = TextWidget(popup, "SelectPerk", layout.SelectPerk, layout.SelectPerkMessage);
        references.SelectPerkText = &prompt;
        references.SelectPerkGroup = prompt.GetGameObject().AddComponent<Eng::CanvasGroup>();
        references.SelectPerkGroup->SetBlocksRaycasts(false);

        auto* boss = popup.AddComponent<GUIBossDefeatedPopup>(references);
        // The reels have a group of their own inside the popup's. Hiding both means that showing
        // the popup does not yet bring up the reels.
        references.PerkSelectionGroup->ShowGroupImmediately(false);
        popup.GetComponent<Core::GUI::GUIGroup>()->ShowGroupImmediately(false);
        return boss;
    }

    GUIPerkActivated* BuildPerkActivated(Eng::GameObject& root)
    {
        const PerkActivatedLayout& layout = m_Layout.BossPopups.PerkActivated;
        Eng::Image& banner = ImageWidget(root, "PerkActivated", layout.Banner);
        banner.SetRaycastTarget(false);
        GUIPerkActivated::References references;
        // A plain canvas group at alpha 0, without a GUIGroup: the banner starts invisible but
        // active, and it lets taps through even when shown.
        references.Group = banner.GetGameObject().AddComponent<Eng::CanvasGroup>();
        references.Group->SetBlocksRaycasts(false);
        references.Group->SetAlpha(0.0f);
        references.PerkName = &TextWidget(banner.GetGameObject(), "Name", layout.Name);
        references.PerkDescription = &TextWidget(banner.GetGameObject(), "Description", layout.Description);
        return banner.GetGameObject().AddComponent<GUIPerkActivated>(references);
    }

    GUIPauseMenuPopup* BuildPauseMenu(Eng::GameObject& root)
    {
        const PauseMenuLayout& menu = m_Layout.PauseMenu;
        Eng::GameObject& popup = Group(root, "PauseMenu");
        FitPopup(popup, menu.Window);
        // The shade comes first and so lies behind the window. Unlike the boss popup's backdrop,
        // it is not told to let taps through.
        ImageWidget(popup, "Shade", menu.Shade);
        Eng::Image& window = ImageWidget(popup, "Window", menu.Window);
        // The menu's contents are children of the window, so they follow when the window is moved
        // or scaled through SetWindowTransform.
        Eng::GameObject& frame = window.GetGameObject();
        TextWidget(frame, "Title", menu.Title, menu.TitleText);

        GUIPauseMenuPopup::References references;
        references.ResumeButton = &ButtonWidget(frame, "Resume", menu.Resume);
        references.LeaveButton = &ButtonWidget(frame, "Leave", menu.Leave);
        references.MusicToggle = Toggle(frame, "Music", menu.Music);
        references.SoundsToggle = Toggle(frame, "Sounds", menu.Sounds);
        references.FPSToggle = Toggle(frame, "FPS", menu.FPS);
        Eng::Image& grid = ImageWidget(frame, "PerkGrid", menu.PerkGrid);
        references.PerkActiveGridTransform = &grid.GetTransform();
        references.PerkLabel = &TextWidget(frame, "PerkLabel", menu.PerkLabel, menu.PerkLabelText).GetTransform();

        // A child of the popup and not of the window, created after it: the question lies over the
        // whole menu and disappears with it.
        Eng::GameObject& confirmation = Group(popup, "Confirmation");
        Eng::Image& confirmationWindow = ImageWidget(confirmation, "Window", menu.ConfirmationWindow);
        TextWidget(confirmationWindow.GetGameObject(), "Text", menu.ConfirmationText, menu.ConfirmationMessage);
        references.YesConfirmationButton = &ButtonWidget(confirmationWindow.GetGameObject(), "Yes", menu.Yes);
        references.NoConfirmationButton = &ButtonWidget(confirmationWindow.GetGameObject(), "No", menu.No);
        // The question needs no class of its own: a plain popup window is enough, since the pause
        // menu owns the Yes and No handlers.
        auto* confirmationPopup = confirmation.AddComponent<Metagame::GUI::GUIPopupWindow>();
        confirmationPopup->SetWindowTransform(&confirmationWindow.GetTransform());
        // Hidden on its own, or opening the pause menu would show the question at once.
        confirmation.GetComponent<Core::GUI::GUIGroup>()->ShowGroupImmediately(false);
        references.ConfirmationPopup = confirmationPopup;

        // These replace the defaults in References, and they come from the boss popups' part of
        // the layout, not from the pause menu's.
        references.PerkIconSize = m_Layout.BossPopups.PerkActiveIconSize;
        references.PerkIconSpacing = m_Layout.BossPopups.PerkActiveSpacing;
        auto* pause = popup.AddComponent<GUIPauseMenuPopup>(references);
        pause->SetWindowTransform(&frame.GetTransform());
        popup.GetComponent<Core::GUI::GUIGroup>()->ShowGroupImmediately(false);
        return pause;
    }

    // Same pattern as the pause menu: shade, window, contents, component, hide. The two offers,
    // advert and gem, carry their value texts as children, so a button that is hidden takes its
    // texts along.
    GUIRevivePopup* BuildRevivePopup(Eng::GameObject& root)
    {
        const RevivePopupLayout& layout = m_Layout.Results.Revive;
        Eng::GameObject& popup = Group(root, "RevivePopup");
        FitPopup(popup, layout.Window);
        ImageWidget(popup, "Shade", layout.Shade);
        Eng::Image& window = ImageWidget(popup, "Window", layout.Window);
        Eng::GameObject& frame = window.GetGameObject();
        TextWidget(frame, "Title", layout.Title, layout.TitleText);

        GUIRevivePopup::References references;
        // Starts full, as Bar leaves it, so the time can run down from there.
        Eng::Slider& bar = Bar(frame, "TimeBar", layout.TimeBar);
        bar.GetGameObject().GetComponent<Eng::Image>()->SetRaycastTarget(false);
        references.TimeBar = &bar;
        Eng::Button& ad = ButtonWidget(frame, "AdButton", layout.AdButton);
        references.AdButton = &ad;
        references.AdExpText = &TextWidget(ad.GetGameObject(), "Exp", layout.AdExp);
        Eng::Button& gem = ButtonWidget(frame, "GemButton", layout.GemButton);
        references.GemButton = &gem;
        references.GemExpText = &TextWidget(gem.GetGameObject(), "Exp", layout.GemExp);
        references.PriceText = &TextWidget(gem.GetGameObject(), "Price", layout.Price);
        references.CloseButton = &ButtonWidget(frame, "Close", layout.CloseButton);

        auto* revive = popup.AddComponent<GUIRevivePopup>(references);
        revive->SetWindowTransform(&frame.GetTransform());
        popup.GetComponent<Core::GUI::GUIGroup>()->ShowGroupImmediately(false);
        return revive;
    }

    // An image faded as a whole (the loot items of the results).
    Eng::CanvasGroup& FadedImage(Eng::GameObject& parent, std::string name, const ImageLayout& image,
                                 const TextLayout& text, Eng::Text*& label)
    {
        // The label is returned through the reference parameter and the group as the result, as
        // the caller needs both: one to write the value, the other to fade icon and text together.
        Eng::Image& item = ImageWidget(parent, std::move(name), image);
        item.SetRaycastTarget(false);
        label = &TextWidget(item.GetGameObject(), "Text", text);
        auto* group = item.GetGameObject().AddComponent<Eng::CanvasGroup>();
        group->SetBlocksRaycasts(false);
        return *group;
    }

    GUIGameOverPopup* BuildGameOverPopup(Eng::GameObject& root)
    {
        const GameOverPopupLayout& layout = m_Layout.Results.GameOver;
        Eng::GameObject& popup = Group(root, "GameOverPopup");
        FitPopup(popup, layout.Window);
        ImageWidget(popup, "Shade", layout.Shade);
        Eng::Image& window = ImageWidget(popup, "Window", layout.Window);
        Eng::GameObject& frame = window.GetGameObject();

        GUIGameOverPopup::References references;
        // The title comes from the popup class and not from the layout, so the shown text and the
        // class's constant cannot drift apart.
        references.Title = &TextWidget(frame, "Title", layout.Title, GUIGameOverPopup::TITLE_TEXT);
        Eng::Image& label = ImageWidget(frame, "ChapterLabel", layout.ChapterLabel);
        label.SetRaycastTarget(false);
        references.ChapterLabel = &label;
        references.ChapterName = &TextWidget(label.GetGameObject(), "Name", layout.ChapterName);
        Eng::Image& levelFrame = ImageWidget(frame, "LevelFrame", layout.LevelFrame);
        levelFrame.SetRaycastTarget(false);
        // The frame is recorded as a transform, apart from the number inside it, so it can be
        // animated as a whole with its caption.
        references.LevelFrame = &levelFrame.GetTransform();
        TextWidget(levelFrame.GetGameObject(), "Caption", layout.LevelCaption, layout.LevelCaptionText);
        references.LevelText = &TextWidget(levelFrame.GetGameObject(), "Level", layout.Level, "1");
        Eng::Image& best = ImageWidget(frame, "NewBest", layout.NewBest);
        best.SetRaycastTarget(false);
        TextWidget(best.GetGameObject(), "Label", layout.NewBestLabel, layout.NewBestText);
        // Off from the start: a run that sets no record needs no further step to keep the badge
        // away.
        best.GetGameObject().SetActive(false);
        references.NewBest = &best.GetTransform();
        references.PercentageText = &TextWidget(frame, "Percentage", layout.Percentage);
        references.GoldItem = &FadedImage(frame, "GoldItem", layout.GoldItem, layout.GoldText, references.GoldText);
        references.BonusGoldItem =
            &FadedImage(frame, "BonusGoldItem", layout.BonusGoldItem, layout.BonusGoldText, references.BonusGoldText);
        // Has to follow the FadedImage call above, which is what sets this pointer.
        references.BonusGoldText->SetText("0");

        Eng::RectTransform& claims = Rect(frame, "ClaimButtons", layout.ClaimButtons);
        Eng::GameObject& claimsObject = claims.GetGameObject();
        claimsObject.AddComponent<Eng::CanvasGroup>();
        // The claim buttons form their own group, so the results can be on screen before the
        // player is able to leave them.
        references.ClaimButtons = &NewGroup(claimsObject);
        references.ContinueButton = &ButtonWidget(claimsObject, "Continue", layout.ContinueButton);
        // Its label is rewritten with the advert's multiplier.
        Eng::Image& claim = ImageWidget(claimsObject, "ClaimAd", layout.ClaimAdButton.Image);
        references.ClaimAdButton = claim.GetGameObject().AddComponent<Eng::Button>();
        references.ClaimAdText =
            &TextWidget(claim.GetGameObject(), "Label", layout.ClaimAdButton.Label, layout.ClaimAdButton.Text);

        auto* results = popup.AddComponent<GUIGameOverPopup>(references);
        results->SetWindowTransform(&frame.GetTransform());
        // Hidden separately from the popup, so that showing the results leaves the buttons out
        // until their group is shown.
        references.ClaimButtons->ShowGroupImmediately(false);
        popup.GetComponent<Core::GUI::GUIGroup>()->ShowGroupImmediately(false);
        return results;
    }

    Eng::Engine& m_Engine;
    // A reference to the caller's layout, which must last until Build returns; after that the HUD
    // works on copies.
    const GameplayHudLayout& m_Layout;
};

} // namespace

// The builder is a temporary and is gone on return. The result belongs to the canvas object it
// sits on, so callers should not delete it.
GUIGameplayManager* BuildGameplayHud(Eng::Engine& engine, const GameplayHudLayout& layout)
{
    return Builder(engine, layout).Build();
}

} // namespace Kav::Gameplay::GUI
