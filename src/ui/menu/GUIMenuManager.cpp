/*
 * Runs the main menu screen: loading progress, tabs, popups, balances, badges and swipes. Awake
 * makes the listeners, InitializeGUIMenuManager hides the groups and sets up the views and popups,
 * and ActivatePlayMenu then fades the menu in on the play tab. Swipes and store requests change
 * tabs through SelectView, while MenuPanelButtonSelected slides the old view out and the new one
 * in. Widgets may be absent, so they are tested before use, and many figures are also kept in
 * members that follow even without a widget.
 */
#include "ui/menu/GUIMenuManager.h"

#include "cards/CardSettings.h"
#include "core/systems/FormatNumber.h"
#include "core/systems/ObjectPool.h"
#include "core/systems/SwipeSystem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "metagame/menu/MenuSceneManager.h"
#include "metagame/progression/ChapterRewardData.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"
#include "ui/chapters/GUIChapterProgressInfo.h"
#include "ui/chapters/GUIChapterSelectionView.h"
#include "ui/chapters/GUILevelUnlockedPopup.h"
#include "ui/cloud/GUISaveConflictPopup.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIFloatingText.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIHorizontalScrollRect.h"
#include "ui/core/GUIPopupWindow.h"
#include "ui/core/GUIScreenTransition.h"
#include "ui/equipment/GUIEquipmentView.h"
#include "ui/menu/GUIMenuPanelButton.h"
#include "metagame/quests/QuestSettings.h"
#include "ui/quests/GUIQuestsPopup.h"
#include "ui/quests/GUIQuestCompletedPopup.h"
#include "ui/rewards/GUIRewardPopup.h"
#include "ui/store/GUIStoreView.h"
#include "ui/settings/GUISettingsPopup.h"
#include "ui/superspeed/GUISuperSpeedPopup.h"
#include "ui/superspeed/GUISuperSpeedUnlockedPopup.h"
#include "ui/cards/GUICardView.h"
#include "ui/upgrades/GUIUpgradesView.h"

#include <algorithm>

namespace Kav::Metagame::GUI {

using Core::GUI::GUICore;
using Core::GUI::GUIFloatingText;
using Core::GUI::GUIGroup;
using Core::Systems::FormatNumber;
using Core::Systems::SwipeSystem;

namespace {

// Compared for equality, unlike the two limits below, which are "less than" tests. Phase 0
// therefore counts as outside the menu tutorial but still below both limits.
constexpr int32_t MENU_TUTORIAL_PHASE = 1;
// Below this phase swipes do nothing and the free rewards stay hidden.
constexpr int32_t SWIPE_TUTORIAL_PHASE = 2;
// At phase 2 swipes already work while the free rewards button is still hidden; from 3 on it is
// left alone.
constexpr int32_t FREE_REWARDS_TUTORIAL_PHASE = 3;
// Also the slot used for a rarity outside 1 to 4.
constexpr std::size_t COMMON_RARITY = 0;

// Gives 0 when no game data is loaded, which blocks swipes and hides the free rewards but leaves
// the play buttons shown.
int32_t TutorialPhase()
{
    const GameData* game = PlayerCloudData::Game();
    return game ? game->TutorialPhase : 0;
}

// Does no range check. PanelButton and ShowMenuView ask IsTabView first, because a negative value
// would turn into a huge index here.
std::size_t ViewIndex(e_MenuViews view) { return static_cast<std::size_t>(view); }

bool IsTabView(e_MenuViews view)
{
    const auto index = static_cast<int32_t>(view);
    return index >= 0 && index < MENU_VIEW_COUNT;
}

// Sets the state without a fade and skips a missing group. The group is initialized on each call,
// including the repeated ones from the badge updates.
void ShowGroupAtOnce(const Eng::Ref<GUIGroup>& group, bool state)
{
    if (GUIGroup* shown = group.Get()) {
        shown->InitializeGroup(false);
        shown->ShowGroupImmediately(state);
    }
}

// A listener that does nothing once the screen is gone; its identity is kept by its copies.
Eng::Delegate<> Guarded(GUIMenuManager& menu, void (GUIMenuManager::*update)())
{
    // Each call makes a listener with its own identity, so Awake stores the results and OnDestroy
    // removes those stored ones; a freshly made one would not match.
    return Eng::Delegate<>([screen = Eng::Ref<GUIMenuManager>(&menu), update] {
        if (GUIMenuManager* live = screen.Get())
            (live->*update)();
    });
}

} // namespace

GUIMenuManager::GUIMenuManager() = default;

GUIMenuManager::GUIMenuManager(Widgets widgets) : m_Widgets(std::move(widgets)) {}

GUIMenuManager::~GUIMenuManager() = default;

// Only makes the listeners and subscribes none of them. They have to exist before RegisterSwipes
// or a player counter is given one.
void GUIMenuManager::Awake()
{
    // The upgrade panel refreshes the upgrades badge itself whenever it recounts.
    m_GoldListener = Guarded(*this, &GUIMenuManager::SetStatusGoldText);
    m_GemListener = Guarded(*this, &GUIMenuManager::SetStatusGemText);
    m_SuperSpeedListener = Guarded(*this, &GUIMenuManager::SetStatusSuperSpeedText);
    m_StoreBadgeListener = Guarded(*this, &GUIMenuManager::UpdateStoreNewInfoGroup);
    // The swipe listeners hold this screen directly, without the Ref used by Guarded, so they must
    // be removed before the screen goes. OnDisable and OnDestroy both see to it.
    m_SwipeLeftListener = Eng::Delegate<>(this, &GUIMenuManager::OnSwipeLeft);
    m_SwipeRightListener = Eng::Delegate<>(this, &GUIMenuManager::OnSwipeRight);
    // The loading bar shows only when the start-up asks for it (the first menu of the process).
    if (GUIGroup* loading = m_Widgets.LoadingBarGroup.Get()) {
        loading->InitializeGroup(false);
        loading->HideGroupImmediately();
    }
}

// Runs when the loading bar appears and again at the start of initialization.
// ActivatePlayMenuSequence later brings the groups back, the status bar only from its tutorial
// phase on.
void GUIMenuManager::HideMenuElementsWhenLoading()
{
    for (const Eng::Ref<GUIGroup>& group : {m_Widgets.MenuButtonsGroup, m_Widgets.MenuViewsGroup,
                                            m_Widgets.StatusBarGroup, m_Widgets.PlayViewGroup})
        ShowGroupAtOnce(group, false);
}

// Moves the bar smoothly to a fraction from 0 to 1. The target is stored before the slider is
// looked up, so it is kept even on a screen that has none.
void GUIMenuManager::AnimateLoadingBar(float fraction)
{
    m_LoadingBarTarget = std::clamp(fraction, 0.0f, 1.0f);
    // Ends the earlier movement so that two tweens don't write to one slider. The new one starts
    // from the value shown: a bar at 0.3 on its way to 0.5, now sent to 0.8, goes on from 0.3.
    m_LoadingBarAnimation.Kill();
    Eng::Slider* slider = m_Widgets.LoadingBarSlider.Get();
    if (!slider)
        return;
    // The tween reads and writes through this Ref, so if the slider is destroyed midway it reads 0
    // and writes nothing.
    const Eng::Ref<Eng::Slider> bar(slider);
    m_LoadingBarAnimation = Eng::TweenSystem::Of(GetEngine())
                                .To([bar] { return bar ? bar->NormalizedValue() : 0.0f; },
                                    [bar](float value) {
                                        if (Eng::Slider* live = bar.Get())
                                            live->SetNormalizedValue(value);
                                    },
                                    m_LoadingBarTarget, LOADING_BAR_ANIMATION_SECONDS)
                                .SetTarget(slider);
}

// Clears the menu away before the bar appears. The percentage is reset at once, while the bar
// itself glides to 0 from wherever it stood.
void GUIMenuManager::ShowInitialLoadingBar()
{
    m_LoadingBarShown = true;
    m_LoadingBarPercentage = 0;
    HideMenuElementsWhenLoading();
    if (GUIGroup* loading = m_Widgets.LoadingBarGroup.Get())
        loading->ShowGroupImmediately(true);
    AnimateLoadingBar(0.0f);
}

void GUIMenuManager::SetLoadingBarPercentage(int32_t loadingProgress)
{
    // The value is kept and added to the history as given; only the bar's fraction is clamped. A
    // progress of 120 is stored as 120 and fills the bar to 1.0.
    m_LoadingBarPercentage = loadingProgress;
    m_LoadingBarHistory.push_back(loadingProgress);
    AnimateLoadingBar(static_cast<float>(loadingProgress) / 100.0f);
}

void GUIMenuManager::UpdateSettingsCloudButton()
{
    if (GUISettingsPopup* settings = m_Widgets.SettingsPopup.Get())
        settings->UpdateCloudButton();
}

// Sets the screen up in numbered steps whose order matters: groups are hidden before views are
// initialized, the static pointers are filled before the views and popups start, and the badges
// are counted after the views they read from. Steps that need PersistantData are skipped without
// it, and missing widgets are passed over.
void GUIMenuManager::InitializeGUIMenuManager()
{
    StartUpTrace::Record("GUIMenuManager.InitializeGUIMenuManager");
    // 1.
    HideMenuElementsWhenLoading();
    if (Core::GUI::GUIScreenTransition* transition = m_Widgets.ScreenTransition.Get())
        transition->FadeOut();
    // The Locked slot holds the equipment tab's button, which takes presses only once equipment is
    // unlocked.
    if (GUIMenuPanelButton* equipment = m_Widgets.PanelButtons[ViewIndex(e_MenuViews::Locked)].Get())
        if (Eng::Button* button = equipment->GetButton())
            button->SetInteractable(PersistantData::EquipmentUnlocked);
    // Every tab view starts hidden; the activation slides the play view in.
    for (const Eng::Ref<GUIGroup>& view : m_Widgets.ViewGroups)
        ShowGroupAtOnce(view, false);
    ShowGroupAtOnce(m_Widgets.ChapterSelectionGroup, false);
    // With no current button, the next selection finds no previous tab, so it slides its own view
    // in and slides nothing out.
    m_CurrentMenuPanelButton = nullptr;
    m_ChapterSelectionActive = false;

    // 2.
    if (!Instance)
        Instance = this;
    // These statics give other code direct access to the screen's parts. Each is null when its
    // widget is missing, and OnDestroy clears them while Instance is still this screen.
    RewardPopup = m_Widgets.RewardPopup.Get();
    QuestsPopup = m_Widgets.QuestsPopup.Get();
    QuestCompletedPopup = m_Widgets.QuestCompletedPopup.Get();
    ChapterSelectionView = m_Widgets.ChapterSelectionView.Get();
    SuperSpeedPopup = m_Widgets.SuperSpeedPopup.Get();
    // Left null while equipment is locked, which also skips the view's initialization further
    // down.
    EquipmentView = PersistantData::EquipmentUnlocked ? m_Widgets.EquipmentView.Get() : nullptr;
    // Set before the popups are initialized in step 6. The hook holds a Ref, so a popup that calls
    // it after this screen is destroyed is left where it is.
    GUIPopupWindow::SetTransferPopupHook([screen = Eng::Ref<GUIMenuManager>(this)](GUIPopupWindow& popup) {
        if (GUIMenuManager* live = screen.Get())
            live->TransferPopup(popup);
    });

    // 3. The cards, shop, boosters and item views come with their screens.
    const bool registry = PersistantData::Instance != nullptr;
    // The upgrades, store and card views need the registry as well as their widget. The chapter
    // view needs only its widget.
    if (Gameplay::GUI::GUIUpgradesView* upgrades = m_Widgets.UpgradesView.Get(); upgrades && registry)
        upgrades->InitializeGUIUpgradesView();
    if (GUIChapterSelectionView* chapters = m_Widgets.ChapterSelectionView.Get())
        chapters->InitializeChapterSelectionView();
    // Before the registry's second half loads the inventory into it.
    if (GUIEquipmentView* equipment = EquipmentView)
        equipment->InitializeEquipmentView();
    StoreView = m_Widgets.StoreView.Get();
    if (StoreView && registry)
        StoreView->InitializeStoreView();
    if (Cards::GUICardView* cards = m_Widgets.CardView.Get(); cards && registry)
        cards->InitializeGUICardView();

    // 4.
    for (int32_t index = 0; index < MENU_VIEW_COUNT; ++index)
        if (GUIMenuPanelButton* button = m_Widgets.PanelButtons[static_cast<std::size_t>(index)].Get())
            button->InitializeMenuPanelButton(*this, static_cast<e_MenuViews>(index));

    // 5.
    BindButtons();
    CheckCardPanelButtonInfoNumber();

    // 6. The free rewards, quests, purchase, settings, chest and blessings popups come with theirs.
    if (GUIRewardPopup* reward = m_Widgets.RewardPopup.Get())
        reward->InitializeRewardPopup();
    if (GUIQuestsPopup* questsPopup = m_Widgets.QuestsPopup.Get(); questsPopup && registry)
        questsPopup->InitializeQuestsPopup(PersistantData::GetQuestSettings());
    if (GUILevelUnlockedPopup* unlocked = m_Widgets.LevelUnlockedPopup.Get())
        unlocked->InitializeLevelUnlockedPopup();
    if (GUISuperSpeedPopup* superSpeed = m_Widgets.SuperSpeedPopup.Get())
        superSpeed->InitializeSuperSpeedPopup();
    if (GUISuperSpeedUnlockedPopup* superSpeedUnlocked = m_Widgets.SuperSpeedUnlockedPopup.Get())
        superSpeedUnlocked->InitializeSuperSpeedUnlockedPopup();
    if (GUISettingsPopup* settings = m_Widgets.SettingsPopup.Get())
        settings->InitializeSettingsPopup();
    if (GUISaveConflictPopup* conflict = m_Widgets.SaveConflictPopup.Get())
        conflict->InitializeSaveConflictPopup();

    // 7.
    if (GUIChapterProgressInfo* progress = m_Widgets.ChapterProgressInfo.Get()) {
        progress->GetGameObject().SetActive(true);
        progress->InitializeChapterProgressInfo();
    }
    UpdatePlayNewInfoGroup();

    // 8.
    GUIFloatingText* textTemplate = m_Widgets.FloatingTextTemplate.Get();
    Eng::RectTransform* texts = m_Widgets.FloatingTextsTransform.Get();
    // Made once and only when both the template and its parent exist; a repeated initialization
    // keeps the first pool. Until then SpawnNewFloatingText returns null.
    if (textTemplate && texts && !m_FloatingTextPool)
        m_FloatingTextPool = std::make_unique<Core::Systems::ObjectPool<GUIFloatingText>>(
            textTemplate, FLOATING_TEXT_POOL_SIZE, &texts->GetTransform());

    // 9.
    ApplyTutorialGating();

    // 10.
    RegisterSwipes(true);

    // 11.
    const bool superSpeed = SuperSpeedUnlocked();
    // The status counter and the super speed play button follow one flag, read once, so they
    // appear or stay hidden together.
    if (Eng::GameObject* status = m_Widgets.StatusSuperSpeed.Get())
        status->SetActive(superSpeed);
    SetButtonShown(m_Widgets.PlaySuperSpeedButton, superSpeed);

    // 12. The counters' listeners refresh the figures from the registry's second half on; until
    // then the bar shows the balances as loaded.
    SetStatusGoldText();
    SetStatusGemText();
    SetStatusSuperSpeedText();
    UpdateStoreNewInfoGroup();
    // Reads a count held by the upgrades view's class, so it comes after step 3 has initialized
    // that view.
    UpdateUpgradesNewInfoGroup();
    StartSequence(ShineSequence(), "GUIMenuManager.Shine");
    // Tells OnDestroy that this screen set the popup hook and has to clear it.
    m_Initialized = true;
}

// Binds the buttons once for the life of the screen. AddOnClick adds a listener, so without the
// flag a second initialization would make one press run its action twice.
void GUIMenuManager::BindButtons()
{
    if (m_ButtonsBound)
        return;
    m_ButtonsBound = true;
    const auto bind = [this](const Eng::Ref<Eng::Button>& button, void (GUIMenuManager::*action)()) {
        if (Eng::Button* pressed = button.Get())
            GUICore::AddOnClick(*pressed, Eng::Delegate<>(this, action));
    };
    bind(m_Widgets.PlayButton, &GUIMenuManager::OnPlayButton);
    bind(m_Widgets.PlaySuperSpeedButton, &GUIMenuManager::OnSuperSuperPlayButton);
    bind(m_Widgets.GoldStatusBarButton, &GUIMenuManager::OnGoldStatusBarButton);
    bind(m_Widgets.SuperSpeedStatusBarButton, &GUIMenuManager::OnSuperSpeedStatusBarButton);
    bind(m_Widgets.QuestsButton, &GUIMenuManager::OnQuestsButton);
}

void GUIMenuManager::OnQuestsButton()
{
    if (GUIQuestsPopup* popup = m_Widgets.QuestsPopup.Get())
        popup->ShowPopupWindow();
}

// Hides or shows parts of the menu by phase. Phase 1 hides the quests, blessings and play buttons
// and the chapter info, and schedules the skip button. Phases 0 and 2 show the play buttons and
// chapter info but hide the free rewards; from 3 on nothing is hidden here. The quests and
// blessings buttons are not shown again by this method, only by ShowQuestButton and
// ShowBlessingsButton.
void GUIMenuManager::ApplyTutorialGating()
{
    const int32_t phase = TutorialPhase();
    if (phase == MENU_TUTORIAL_PHASE) {
        SetButtonShown(m_Widgets.QuestsButton, false);
        ShowGroupAtOnce(m_Widgets.PlayButtonsGroup, false);
        ShowGroupAtOnce(m_Widgets.ChapterSelectionInfoGroup, false);
        SetButtonShown(m_Widgets.BlessingsButton, false);
        if (Eng::Button* skip = m_Widgets.SkipMetagameTutorialButton.Get()) {
            // The manager is looked up when the button is pressed, not when it is bound, so the
            // press reaches the one alive at that time or does nothing.
            GUICore::AddOnClick(*skip, Eng::Delegate<>([] {
                if (MetagameManager* manager = MetagameManager::Instance)
                    manager->SkipMetagameTutorial();
            }));
            StartSequence(ShowSkipTutorialButtonLater(), "GUIMenuManager.ShowSkipTutorialButton");
        }
    } else {
        ShowGroupAtOnce(m_Widgets.PlayButtonsGroup, true);
        ShowGroupAtOnce(m_Widgets.ChapterSelectionInfoGroup, true);
    }
    if (phase < FREE_REWARDS_TUTORIAL_PHASE)
        SetButtonShown(m_Widgets.FreeRewardsButton, false);
}

Eng::Sequence GUIMenuManager::ShowSkipTutorialButtonLater()
{
    co_await Eng::Wait(SKIP_TUTORIAL_DELAY_SECONDS);
    // Looked up after the wait, and the phase is read again, because the widget may have gone or
    // the tutorial moved on meanwhile. In either case the button is not shown.
    Eng::Button* skip = m_Widgets.SkipMetagameTutorialButton.Get();
    if (!skip || TutorialPhase() != MENU_TUTORIAL_PHASE)
        co_return;
    // Above everything the tutorial draws.
    skip->GetTransform().SetParent(&GetTransform(), false);
    skip->GetTransform().SetAsLastSibling();
    skip->GetGameObject().SetActive(true);
}

// Plays each shine once. The second delay starts after the first shine begins, so the play button
// shines after the sum of both delays. Each image is fetched after its wait, as it may have gone
// by then.
Eng::Sequence GUIMenuManager::ShineSequence()
{
    co_await Eng::Wait(SUPER_SPEED_SHINE_DELAY_SECONDS);
    Shine(m_Widgets.ShineSuperSpeedButton.Get());
    co_await Eng::Wait(PLAY_SHINE_DELAY_SECONDS);
    Shine(m_Widgets.ShinePlayButton.Get());
}

// Raises the alpha from 0 to 0.6 in 0.3 seconds and then lowers it to 0 in 0.5, so a sweep takes
// 0.8 seconds. The counter goes up even when there is no image to animate.
void GUIMenuManager::Shine(Eng::Image* shine)
{
    ++m_ShinesPlayed;
    if (!shine)
        return;
    // A sweep of light: the shine brightens and fades again.
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    // Ends a sweep still running on this image; otherwise the old and new tweens would both write
    // its alpha.
    tweens.KillByTarget(shine);
    shine->SetAlpha(0.0f);
    tweens.To([shine] { return shine->GetColor().a; }, [shine](float a) { shine->SetAlpha(a); }, 0.6f, 0.3f)
        .SetTarget(shine)
        .SetEase(Eng::e_Ease::OutQuad)
        .OnComplete([&tweens, shine] {
            // The fade starts only when the brightening completes, and it carries the same target,
            // so KillByTarget can stop the sweep in either half.
            tweens.To([shine] { return shine->GetColor().a; }, [shine](float a) { shine->SetAlpha(a); }, 0.0f, 0.5f)
                .SetTarget(shine)
                .SetEase(Eng::e_Ease::OutQuad);
        });
}

// Adds or removes both swipe listeners as a pair. The flag makes a repeated call do nothing, so a
// second initialization doesn't make one swipe count twice, and OnDisable followed by OnDestroy
// removes them just once.
void GUIMenuManager::RegisterSwipes(bool state)
{
    if (state == m_SwipesRegistered)
        return;
    m_SwipesRegistered = state;
    if (state) {
        SwipeSystem::OnSwipeLeft.Add(m_SwipeLeftListener);
        SwipeSystem::OnSwipeRight.Add(m_SwipeRightListener);
    } else {
        SwipeSystem::OnSwipeLeft.Remove(m_SwipeLeftListener);
        SwipeSystem::OnSwipeRight.Remove(m_SwipeRightListener);
    }
}

bool GUIMenuManager::SuperSpeedUnlocked() const
{
    // The registry is tested first because the settings are reached through it; without one, super
    // speed counts as locked.
    return PersistantData::Instance && PersistantData::GetProgressionSettings().SuperSpeedSettings.IsUnlocked();
}

void GUIMenuManager::SetButtonShown(const Eng::Ref<Eng::Button>& button, bool shown)
{
    if (Eng::Button* widget = button.Get())
        widget->GetGameObject().SetActive(shown);
}

// The flags change at once, but the bar fades and the menu appears only later in the sequence.
// Code that reads the flags can therefore see the play menu as active before anything has moved on
// screen.
void GUIMenuManager::ActivatePlayMenu()
{
    m_PlayMenuActive = true;
    m_LoadingBarShown = false;
    StartSequence(ActivatePlayMenuSequence(), "GUIMenuManager.ActivatePlayMenu");
}

Eng::Sequence GUIMenuManager::ActivatePlayMenuSequence()
{
    co_await Eng::Wait(ACTIVATION_DELAY_SECONDS);
    if (GUIGroup* loading = m_Widgets.LoadingBarGroup.Get())
        loading->ShowGroup(false);
    // Selected while the view groups are still hidden, so the play view is already in place, or on
    // its way, when they fade in.
    SelectView(e_MenuViews::Play);
    // Switched on after SelectView, so the tab selection made by the start-up itself does not run
    // under this setting.
    GUICore::PlayButtonSound = true;

    co_await Eng::Wait(MENU_FADE_IN_DELAY_SECONDS);
    for (const Eng::Ref<GUIGroup>& group : {m_Widgets.MenuButtonsGroup, m_Widgets.MenuViewsGroup})
        if (GUIGroup* shown = group.Get())
            shown->ShowGroup(true);
    // A headless screen without tab buttons shows its play view directly.
    if (!m_CurrentMenuPanelButton)
        if (GUIGroup* play = m_Widgets.PlayViewGroup.Get())
            play->ShowGroup(true);
    // The status bar stays hidden without game data or below its phase.
    // ActivateButtonsAfterTutorial can show it later.
    const GameData* game = PlayerCloudData::Game();
    GUIGroup* status = m_Widgets.StatusBarGroup.Get();
    if (status && game && game->TutorialPhase >= STATUS_BAR_TUTORIAL_PHASE)
        status->ShowGroup(true);
}

void GUIMenuManager::WriteText(const Eng::Ref<Eng::Text>& text, const std::string& value)
{
    if (Eng::Text* label = text.Get())
        label->SetText(value);
}

// Keeps the formatted figure in a member as well as in the widget, so it is up to date on a screen
// without that text. Without the registry the last figure stands. The gem and super speed figures
// work the same way.
void GUIMenuManager::SetStatusGoldText()
{
    if (!PersistantData::Instance)
        return;
    m_StatusGoldText = FormatNumber::NormalFormat(PersistantData::GetPlayerData().Gold.Value);
    WriteText(m_Widgets.StatusGoldText, m_StatusGoldText);
}


void GUIMenuManager::SetStatusGemText()
{
    if (!PersistantData::Instance)
        return;
    m_StatusGemText = FormatNumber::NormalFormat(PersistantData::GetPlayerData().Gems.Value);
    WriteText(m_Widgets.StatusGemText, m_StatusGemText);
}

void GUIMenuManager::SetStatusSuperSpeedText()
{
    if (!PersistantData::Instance)
        return;
    m_StatusSuperSpeedText = FormatNumber::NormalFormat(PersistantData::GetPlayerData().SuperSpeed.Value);
    WriteText(m_Widgets.StatusSuperSpeedText, m_StatusSuperSpeedText);
}

// Refreshes the store tab's badge and the lines for keys and super speed charges together. One
// listener can therefore serve all three counters, as the removal in OnDestroy shows.
void GUIMenuManager::UpdateStoreNewInfoGroup()
{
    if (!PersistantData::Instance)
        return;
    const PlayerData& player = PersistantData::GetPlayerData();
    const auto smallKeys = static_cast<int32_t>(player.SmallKeys.Value);
    const auto bigKeys = static_cast<int32_t>(player.BigKeys.Value);
    m_StoreOffers = CountStoreFreeOffers();
    if (GUIMenuPanelButton* store = PanelButton(e_MenuViews::Store))
        store->SetNewInfoNumber(StoreBadge());
    WriteText(m_Widgets.StoreKeysText, "Keys: " + std::to_string(smallKeys) + " small, " + std::to_string(bigKeys) + " big");
    WriteText(m_Widgets.StoreSuperSpeedText,
              "Super speed charges: " + FormatNumber::NormalFormat(player.SuperSpeed.Value));
}

// Returns a length in seconds for the caller to time its next step by. Without a transition widget
// it gives the fixed duration, so that timing still holds.
float GUIMenuManager::AnimateTransition(bool end, float delay)
{
    m_TransitionStarted = true;
    if (Core::GUI::GUIScreenTransition* transition = m_Widgets.ScreenTransition.Get())
        return transition->AnimateTransition(end, delay);
    return TRANSITION_DURATION_SECONDS;
}

// The first press with super speed unlocked offers the popup and stops there; the next press loads
// the gameplay scene. The scene loads at once when super speed is locked, the popup is missing, or
// the popup was already opened with the super speed button.
void GUIMenuManager::OnPlayButton()
{
    if (GUISuperSpeedPopup* popup = m_Widgets.SuperSpeedPopup.Get(); popup && SuperSpeedUnlocked() && !m_SuperSpeedShown) {
        m_SuperSpeedShown = true;
        // Only this path asks the popup to enable its play button on closing;
        // OnSuperSuperPlayButton opens it without that.
        popup->EnablePlayButtonOnClose();
        popup->ShowPopupWindow();
        return;
    }
    if (MetagameManager* manager = MetagameManager::Instance)
        manager->LoadGameplayScene();
}

void GUIMenuManager::OnSuperSuperPlayButton()
{
    // Counts as having seen the offer, so a later press on the play button goes straight to the
    // scene.
    m_SuperSpeedShown = true;
    if (GUISuperSpeedPopup* popup = m_Widgets.SuperSpeedPopup.Get())
        popup->ShowPopupWindow();
}

// Counts the request at once, but opens the popup a frame later and only if it still exists then.
void GUIMenuManager::ShowSuperSpeedUnlockPopup()
{
    ++m_SuperSpeedUnlockPopupsShown;
    StartSequence(ShowSuperSpeedUnlockPopupNextFrame(), "GUIMenuManager.ShowSuperSpeedUnlockPopup");
}

Eng::Sequence GUIMenuManager::ShowSuperSpeedUnlockPopupNextFrame()
{
    co_await Eng::NextFrame();
    if (GUISuperSpeedUnlockedPopup* popup = m_Widgets.SuperSpeedUnlockedPopup.Get())
        popup->ShowPopupWindow();
}

// Brings up the store tab if needed, then scrolls to the section. The section indexes
// StoreSections without a check, so it must be one of the enum's own values.
void GUIMenuManager::ShowStoreSection(e_StoreSection section)
{
    ++m_StoreSectionRequests;
    const GUIGroup* store = m_Widgets.ViewGroups[ViewIndex(e_MenuViews::Store)].Get();
    // Being the current tab is not enough: if the store's group is not enabled, the tab is
    // selected again so that its view shows.
    if (!(HasCurrentView() && CurrentView() == e_MenuViews::Store && store && store->IsEnabled()))
        SelectView(e_MenuViews::Store);
    Eng::ScrollRect* scroll = m_Widgets.StoreScrollRect.Get();
    Eng::RectTransform* target = m_Widgets.StoreSections[static_cast<std::size_t>(section)].Get();
    if (scroll && target)
        ScrollReposition(*scroll, *target);
}

// Moves the content vertically so that the target comes to a fixed place in the scroll area; x is
// left as it is. Nothing moves when the scroll rect lacks content or a rectangle, or when either
// centre can't be converted.
void GUIMenuManager::ScrollReposition(Eng::ScrollRect& scrollRect, Eng::RectTransform& target)
{
    Eng::RectTransform* content = scrollRect.Content();
    Eng::RectTransform* area = scrollRect.GetGameObject().GetComponent<Eng::RectTransform>();
    if (!content || !area)
        return;
    // Both centres are put in the scroll area's own space, since positions under different parents
    // can't be subtracted directly.
    const auto contentAt = area->ScreenToLocal(content->WorldCenter());
    const auto targetAt = area->ScreenToLocal(target.WorldCenter());
    if (!contentAt || !targetAt)
        return;
    // Suppose the content's centre is at y 0, the target's at -600 and the raise is 100. The
    // raised target is -500, and the content goes to 0 - (-500) = 500, up by the target's distance
    // less the raise.
    const Eng::Vector2 raised{targetAt->x, targetAt->y + SCROLL_TARGET_RAISE};
    content->SetAnchoredPosition({content->AnchoredPosition().x, contentAt->y - raised.y});
}

// The badge falls to 0 without the registry, and the number is stored even if the tab has no
// button.
void GUIMenuManager::CheckCardPanelButtonInfoNumber()
{
    m_CardsBadge = PersistantData::Instance ? PersistantData::GetCardSettings().GetAvailableUpgrades() : 0;
    if (GUIMenuPanelButton* cards = PanelButton(e_MenuViews::Cards))
        cards->SetNewInfoNumber(m_CardsBadge);
}

// Counts what can be claimed and feeds three badges. With 2 daily quests, 1 achievement and a
// claimable chapter reward, the quests badge shows 3, the level badge 1 and the play tab 4.
void GUIMenuManager::UpdatePlayNewInfoGroup()
{
    // Counted as the quests popup counts its tabs' warnings.
    int32_t quests = 0;
    if (PersistantData::Instance) {
        const Quests::QuestSettings& settings = PersistantData::GetQuestSettings();
        quests = settings.ClaimableDailyCount() + settings.ClaimableAchievementCount();
    }
    GUIGroup* questsBadge = m_Widgets.QuestsNewInfoGroup.Get();
    // The number is written on each update, but the group fades only when it has to change state,
    // so repeated updates don't restart the fade. At zero the text is left alone, and the badge
    // fades out with its last number.
    if (quests > 0) {
        WriteText(m_Widgets.QuestsNewInfoText, std::to_string(quests));
        if (questsBadge && !questsBadge->IsEnabled())
            questsBadge->ShowGroup(true);
    } else if (questsBadge && questsBadge->IsEnabled()) {
        questsBadge->ShowGroup(false);
    }
    m_QuestsBadge = quests;

    bool claimable = false;
    // No current reward data counts as nothing to claim, as does a reward in any state other than
    // Claimable.
    if (PersistantData::Instance)
        if (const Progression::ChapterRewardData* reward = PersistantData::GetProgressionSettings().CurrentRewardData())
            claimable = reward->State() == Progression::e_ChapterRewardState::Claimable;
    // The current chapter's claimable rewards: the current one is the first unclaimed of them.
    const int32_t levelProgress = claimable ? 1 : 0;
    WriteText(m_Widgets.LevelProgressNewInfoText, std::to_string(levelProgress));
    ShowGroupAtOnce(m_Widgets.LevelProgressNewInfoGroup, levelProgress > 0);

    m_PlayBadge = quests + (claimable ? 1 : 0);
    if (GUIMenuPanelButton* play = PanelButton(e_MenuViews::Play))
        play->SetNewInfoNumber(m_PlayBadge);
}

void GUIMenuManager::UpdateUpgradesNewInfoGroup()
{
    // AvailableUpgrades is static and exists without a view, so the badge uses 0 when this screen
    // has no upgrades view.
    m_UpgradesBadge = m_Widgets.UpgradesView ? Gameplay::GUI::GUIUpgradesView::AvailableUpgrades : 0;
    if (GUIMenuPanelButton* upgrades = PanelButton(e_MenuViews::Upgrades))
        upgrades->SetNewInfoNumber(m_UpgradesBadge);
}

// Replaces the tab buttons and the play view with the chapter selection. The flag makes swipes
// turn pages instead of changing tabs. The current tab is not touched, so it is still known on
// return.
void GUIMenuManager::ShowChapterSelectionView()
{
    m_ChapterSelectionActive = true;
    if (GUIGroup* group = m_Widgets.ChapterSelectionGroup.Get())
        group->ShowGroup(true);
    if (GUIChapterSelectionView* view = m_Widgets.ChapterSelectionView.Get())
        view->SetupChaptersInfo();
    for (const Eng::Ref<GUIGroup>& group : {m_Widgets.MenuButtonsGroup, m_Widgets.PlayViewGroup})
        if (GUIGroup* shown = group.Get())
            shown->ShowGroup(false);
    if (MetagameManager* manager = MetagameManager::Instance)
        manager->SwitchMenuToChapterSelection(true);
}

// Undoes ShowChapterSelectionView. It brings back the play view, not the current tab's view, so
// the selection is expected to be opened from the play tab.
void GUIMenuManager::CloseChapterSelectionView()
{
    m_ChapterSelectionActive = false;
    if (GUIGroup* group = m_Widgets.ChapterSelectionGroup.Get())
        group->ShowGroup(false);
    for (const Eng::Ref<GUIGroup>& group : {m_Widgets.MenuButtonsGroup, m_Widgets.PlayViewGroup})
        if (GUIGroup* shown = group.Get())
            shown->ShowGroup(true);
    if (MetagameManager* manager = MetagameManager::Instance)
        manager->SwitchMenuToChapterSelection(false);
}

void GUIMenuManager::UpdateCurrentChapterReward()
{
    if (GUIChapterProgressInfo* progress = m_Widgets.ChapterProgressInfo.Get())
        progress->UpdateCurrentReward();
}

void GUIMenuManager::UpdateLevelProgressInfo(bool /*updateAll*/)
{
    // The older level-info block is not built; only the badge follows.
    UpdatePlayNewInfoGroup();
}

void GUIMenuManager::ShowLevelUnlockedPopup(const std::string& levelName, const std::string& levelIcon)
{
    if (GUILevelUnlockedPopup* popup = m_Widgets.LevelUnlockedPopup.Get())
        popup->ShowLevelUnlockedPopup(levelName, levelIcon);
}

// Gathers popups under one parent and makes the given one the last sibling, so it draws over those
// opened earlier. Without that parent the popup stays where it is.
void GUIMenuManager::TransferPopup(GUIPopupWindow& popup)
{
    Eng::RectTransform* popups = m_Widgets.PopupsTransform.Get();
    if (!popups)
        return;
    Eng::Transform& transform = popup.GetTransform();
    if (transform.Parent() != &popups->GetTransform())
        transform.SetParent(&popups->GetTransform(), false);
    transform.SetAsLastSibling();
}

// Takes a text from the pool, places it and draws it over the older ones. Returns null before the
// pool is made or when the pool has none to give, so callers must test the result.
GUIFloatingText* GUIMenuManager::SpawnNewFloatingText(Eng::Vector2 position)
{
    if (!m_FloatingTextPool)
        return nullptr;
    GUIFloatingText* floating = m_FloatingTextPool->GetAvailableObject();
    if (!floating)
        return nullptr;
    if (auto* rect = floating->GetGameObject().GetComponent<Eng::RectTransform>())
        rect->SetAnchoredPosition(position);
    floating->GetTransform().SetAsLastSibling();
    return floating;
}

// Shows a warning text unless one came too recently; a refused text is dropped, not queued.
void GUIMenuManager::ShowFloatingTextNegative(Eng::Vector2 position, const std::string& text)
{
    const double now = GetEngine().Time();
    // A time of 0.0 means none was shown yet. With an interval of 0.5 seconds, a text at 10.0
    // blocks one at 10.5, as the limit is inclusive, and lets one at 10.6 through.
    if (m_InfoTextTime != 0.0 && now - m_InfoTextTime <= INFO_TEXT_INTERVAL_SECONDS)
        return;
    m_InfoTextTime = now;
    // The count and the last text are recorded even if no floating text can be spawned.
    ++m_FloatingTextsShown;
    m_LastFloatingText = text;
    if (GUIFloatingText* floating = SpawnNewFloatingText(position))
        floating->ShowFloatingText(text, GUIFloatingText::e_TextColor::LightRed, INFO_TEXT_FONT_SIZE,
                                   INFO_TEXT_DURATION_SECONDS, true, INFO_TEXT_RANDOM_RANGE, 1.0f, INFO_TEXT_RISE, 0.0f,
                                   false, false, false);
}

Eng::Color GUIMenuManager::GetTextColorByRarity(int32_t rarity) const
{
    // Rarities 1 to 4 use their own slot and others use 0, so the index stays from 0 to 4: 3 gives
    // 3, while -1 and 7 both give 0.
    const std::size_t index = rarity >= 1 && rarity <= 4 ? static_cast<std::size_t>(rarity) : COMMON_RARITY;
    return m_Widgets.RarityTextColors[index];
}

Eng::Color GUIMenuManager::GetBackgroundColorByRarity(int32_t rarity) const
{
    const std::size_t index = rarity >= 1 && rarity <= 4 ? static_cast<std::size_t>(rarity) : COMMON_RARITY;
    return m_Widgets.RarityBackgroundColors[index];
}

// Returns null both for a value that is no tab and for a tab without a button, so callers need a
// single test.
GUIMenuPanelButton* GUIMenuManager::PanelButton(e_MenuViews view) const
{
    return IsTabView(view) ? m_Widgets.PanelButtons[ViewIndex(view)].Get() : nullptr;
}

bool GUIMenuManager::HasCurrentView() const { return m_CurrentMenuPanelButton.Get() != nullptr; }

// Gives Play when no tab is selected, which looks the same as the play tab being open. Code that
// must tell them apart asks HasCurrentView first, as the swipe handlers do.
e_MenuViews GUIMenuManager::CurrentView() const
{
    const GUIMenuPanelButton* button = m_CurrentMenuPanelButton.Get();
    return button ? button->GetView() : e_MenuViews::Play;
}

// Goes through the tab's own button instead of moving the views itself. Without that button
// nothing changes, which is why ActivatePlayMenuSequence tests for a current button and shows the
// play view directly.
void GUIMenuManager::SelectView(e_MenuViews view)
{
    if (GUIMenuPanelButton* button = PanelButton(view))
        button->OnMenuPanelButton();
}

// Makes the button's tab current and slides the views by tab order. From index 1 to 3 the old view
// gets fromLeft true and the new one false; from 3 back to 1 it is the reverse. Selecting the
// current tab again, or the first one ever, slides nothing out and passes false.
void GUIMenuManager::MenuPanelButtonSelected(GUIMenuPanelButton& button)
{
    const e_MenuViews next = button.GetView();
    bool fromLeft = false;
    if (GUIMenuPanelButton* previous = m_CurrentMenuPanelButton.Get(); previous && previous != &button) {
        const e_MenuViews old = previous->GetView();
        // The old view leaves to the left when the new tab lies to its right, and the other way.
        ShowMenuView(old, false, static_cast<int32_t>(old) < static_cast<int32_t>(next));
        previous->Deselect();
        fromLeft = static_cast<int32_t>(old) >= static_cast<int32_t>(next);
    }
    m_CurrentMenuPanelButton = &button;
    ShowMenuView(next, true, fromLeft);
}

void GUIMenuManager::ShowMenuView(e_MenuViews view, bool state, bool fromLeft)
{
    // Guards the index into ViewGroups below; a value outside the tabs changes nothing.
    if (!IsTabView(view))
        return;
    // Showing or hiding the cards view first deselects its card.
    if (view == e_MenuViews::Cards)
        if (Cards::GUICardView* cards = m_Widgets.CardView.Get())
            cards->DeselectCurrentSelectedCard();
    if (GUIGroup* group = m_Widgets.ViewGroups[ViewIndex(view)].Get())
        group->ShowGroupSlideTransition(state, fromLeft, false);
}

// A drag in a horizontal scroll area blocks too, as the same movement would otherwise also change
// the tab.
bool GUIMenuManager::PopupBlocksSwipe() const
{
    return GUIPopupWindow::OpenedPopups > 0 || Core::GUI::GUIHorizontalScrollRect::HorizontalScrollRectDragging;
}

// Offers the swipe in order to the chapter book, an open popup and the tabs; the first that
// applies ends it. Among the tabs it goes one step along Store, Cards, Play, Upgrades, Locked.
void GUIMenuManager::OnSwipeLeft()
{
    if (TutorialPhase() < SWIPE_TUTORIAL_PHASE)
        return;
    if (m_ChapterSelectionActive) {
        if (MenuSceneManager* book = MetagameManager::MenuSceneManager.Get())
            book->TurnPage(false);
        return;
    }
    if (PopupBlocksSwipe()) {
        // A visible quests popup uses the swipe to change its own tab. With another popup open, or
        // during a scroll drag, the swipe is used up and the tabs behind stay put.
        if (GUIQuestsPopup* popup = m_Widgets.QuestsPopup.Get(); popup && popup->PopupVisible())
            popup->ShowTab(e_QuestsTab::Achievements);
        return;
    }
    if (!HasCurrentView())
        return;
    switch (CurrentView()) {
    case e_MenuViews::Store: SelectView(e_MenuViews::Cards); break;
    case e_MenuViews::Cards: SelectView(e_MenuViews::Play); break;
    case e_MenuViews::Play: SelectView(e_MenuViews::Upgrades); break;
    case e_MenuViews::Upgrades: {
        Gameplay::GUI::GUIUpgradesView* upgrades = m_Widgets.UpgradesView.Get();
        // The upgrades view pages through its own content first. Only when it can't go further
        // does the swipe lead on to equipment, and only if that is unlocked.
        if (upgrades && upgrades->CanSwipeLeft())
            upgrades->OnSwipeLeft();
        else if (PersistantData::EquipmentUnlocked)
            SelectView(e_MenuViews::Locked);
        break;
    }
    case e_MenuViews::Locked: break;
    }
}

// The mirror of OnSwipeLeft, with the same order of tests. It goes back along the tabs from Locked
// to Store, where it stops, and turns the chapter book the other way.
void GUIMenuManager::OnSwipeRight()
{
    if (TutorialPhase() < SWIPE_TUTORIAL_PHASE)
        return;
    if (m_ChapterSelectionActive) {
        if (MenuSceneManager* book = MetagameManager::MenuSceneManager.Get())
            book->TurnPage(true);
        return;
    }
    if (PopupBlocksSwipe()) {
        if (GUIQuestsPopup* popup = m_Widgets.QuestsPopup.Get(); popup && popup->PopupVisible())
            popup->ShowTab(e_QuestsTab::Daily);
        return;
    }
    if (!HasCurrentView())
        return;
    switch (CurrentView()) {
    case e_MenuViews::Store: break;
    case e_MenuViews::Cards: SelectView(e_MenuViews::Store); break;
    case e_MenuViews::Play: SelectView(e_MenuViews::Cards); break;
    case e_MenuViews::Upgrades: {
        // The condition below does work as well as test: OnSwipeRight is called on the view, and a
        // true result moves on to the play tab. With no view the test ends before that call and
        // the play tab is selected.
        Gameplay::GUI::GUIUpgradesView* upgrades = m_Widgets.UpgradesView.Get();
        // A closed panel (no page open) has nothing to page back either.
        if (!upgrades || upgrades->OnSwipeRight() || upgrades->SelectedCategory() == Gameplay::GUI::GUIUpgradesView::NO_CATEGORY)
            SelectView(e_MenuViews::Play);
        break;
    }
    case e_MenuViews::Locked: SelectView(e_MenuViews::Upgrades); break;
    }
}

// Undoes the hiding done for the menu tutorial in ApplyTutorialGating.
void GUIMenuManager::ShowQuestButton() { SetButtonShown(m_Widgets.QuestsButton, true); }

void GUIMenuManager::ShowBlessingsButton() { SetButtonShown(m_Widgets.BlessingsButton, true); }

// Brings back what the tutorial held back: the play buttons at once, the status bar and chapter
// info with a fade. The quests, blessings and free rewards buttons are left as they are.
void GUIMenuManager::ActivateButtonsAfterTutorial()
{
    ShowGroupAtOnce(m_Widgets.PlayButtonsGroup, true);
    for (const Eng::Ref<GUIGroup>& group : {m_Widgets.StatusBarGroup, m_Widgets.ChapterSelectionInfoGroup})
        if (GUIGroup* shown = group.Get())
            shown->ShowGroup(true);
}

GUIRewardPopup* GUIMenuManager::GetRewardPopup() const { return m_Widgets.RewardPopup.Get(); }

Gameplay::GUI::GUIUpgradesView* GUIMenuManager::UpgradesView() const { return m_Widgets.UpgradesView.Get(); }

Cards::GUICardView* GUIMenuManager::CardView() const { return m_Widgets.CardView.Get(); }

// Uses the same numbering and fallback as the rarity colours, so a name and its colours agree: 2
// is RARE, while 0 and 9 are both COMMON.
std::string GUIMenuManager::GetTextByRarity(int32_t rarity)
{
    switch (rarity) {
    case 1: return "UNCOMMON";
    case 2: return "RARE";
    case 3: return "EPIC";
    case 4: return "LEGENDARY";
    default: return "COMMON";
    }
}

// A disabled screen stops answering swipes; InitializeGUIMenuManager is where they are registered.
void GUIMenuManager::OnDisable() { RegisterSwipes(false); }

// Undoes the ties that reach outside this object: swipe events, the running tween, the player's
// counters, the popup hook and the static pointers.
void GUIMenuManager::OnDestroy()
{
    RegisterSwipes(false);
    m_LoadingBarAnimation.Kill();
    // The counters are reached through the registry, so without it there is nothing to remove the
    // listeners from.
    if (PersistantData::Instance) {
        PlayerData& player = PersistantData::GetPlayerData();
        player.Gold.RemoveCallback(m_GoldListener);
        player.Gems.RemoveCallback(m_GemListener);
        player.SuperSpeed.RemoveCallback(m_SuperSpeedListener);
        // SuperSpeed appears here as well as above because two listeners are removed from it: one
        // for its status figure and one for the store's lines.
        for (Core::Stats::SimpleStat* counter : {&player.SmallKeys, &player.BigKeys, &player.SuperSpeed})
            counter->RemoveCallback(m_StoreBadgeListener);
    }
    // A screen that was never initialized did not set the hook, so it leaves alone one that
    // another screen may have set.
    if (m_Initialized)
        GUIPopupWindow::SetTransferPopupHook({});
    // Only the screen held in Instance clears the shared pointers; another one being destroyed
    // leaves them as they are.
    if (Instance == this) {
        Instance = nullptr;
        RewardPopup = nullptr;
        QuestsPopup = nullptr;
        QuestCompletedPopup = nullptr;
        StoreView = nullptr;
        ChapterSelectionView = nullptr;
        SuperSpeedPopup = nullptr;
        EquipmentView = nullptr;
    }
}

} // namespace Kav::Metagame::GUI
